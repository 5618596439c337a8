/*
 * Gives document objects their QObject side; a copy keeps parent and object name but starts its
 * own reference count.
 */
#include "metadata/Scriptable.h"

namespace Tavil::Document {

Scriptable::Scriptable() : QObject(nullptr) {}

Scriptable::Scriptable(const Scriptable& other) : QObject(other.parent()), RefCounted<MultiThreadedLocks>()
{
    setObjectName(other.objectName());
}

Scriptable::~Scriptable() = default;

QObject* Scriptable::MakePropertyUI(const void*) const
{
    return nullptr;
}

} // namespace Tavil::Document
