#pragma once
// Common base of every shared document object: a QObject (named, reachable
// through the meta-object system) that is also reference-counted and cloned
// on write through its handles (ScriptablePtr.h).

#include "core/RefCounted.h"

#include <QObject>

namespace Tavil::Document {

class Scriptable : public QObject, public RefCounted<MultiThreadedLocks> {
    Q_OBJECT
public:
    /// No parent, reference count 0.
    Scriptable();
    /// Same parent and object name as the source, fresh count 0; subclasses
    /// copy their own fields.
    Scriptable(const Scriptable& other);
    Scriptable& operator=(const Scriptable&) = delete;
    ~Scriptable() override;

    /// A new heap copy made by the most derived copy constructor (count 0).
    /// Composite objects share their children: copying is shallow at every
    /// level and each level detaches only when a writer walks through it.
    virtual Scriptable* Clone() const = 0;

    /// Hook for a property editor; no class of the system provides one.
    virtual QObject* MakePropertyUI(const void* context) const;
};

} // namespace Tavil::Document
