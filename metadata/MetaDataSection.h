#pragma once
// One section of a metadata store: named entries (value and attribute) and
// subsections, addressed by '/'-separated paths relative to this section.
//
// Names compare case-insensitively (Latin-1 folding, qstricmp); lookups are
// linear and the first match in insertion order wins. Invalid paths never
// throw: they write a critical line and give the empty handle or false.
// A section is changed by one thread at a time; shared sections may be read
// from several threads because writers detach first.

#include "metadata/ScriptablePtr.h"

#include <QByteArray>
#include <QMetaType>
#include <QStringList>
#include <QVariant>

#include <deque>
#include <vector>

namespace Tavil::Document {

class MetaDataSection : public Scriptable {
    Q_OBJECT
public:
    using Handle = shared_ptr<MetaDataSection>;

    struct Entry {
        Entry() = default;
        Entry(const QByteArray& entryName, const QVariant& entryValue) : name(entryName), value(entryValue) {}
        Entry(const QByteArray& entryName, const QVariant& entryValue, const QVariant& entryAttribute)
            : name(entryName), value(entryValue), attribute(entryAttribute)
        {
        }

        QByteArray name;
        QVariant value;
        /// Invalid unless the writer gave one; tags carry type << 16 | id.
        QVariant attribute;
    };

    /// An empty root-style section (no path).
    MetaDataSection();
    /// Full path as given; the short name is what follows its last '/'.
    explicit MetaDataSection(const char* fullPath);
    /// Copies path, name and entries; shares every subsection.
    MetaDataSection(const MetaDataSection& other);
    ~MetaDataSection() override;

    MetaDataSection* Clone() const override;

    const QByteArray& FullPath() const noexcept { return m_fullPath; }
    const QByteArray& ShortName() const noexcept { return m_shortName; }
    const std::vector<Entry>& Entries() const noexcept { return m_entries; }
    /// Subsections in order of creation. A deque, so that handle references
    /// returned by rwGetSection stay valid while siblings are added.
    const std::deque<Handle>& Subsections() const noexcept { return m_subsections; }

    /// No entries and no subsections.
    bool IsEmpty() const noexcept { return m_entries.empty() && m_subsections.empty(); }

    // Sections. Paths are normalised by GetNativeSecName.

    /// The subsection at the relative path, or the empty handle when the
    /// path is empty or a component is missing.
    const Handle& GetSection(const char* path) const;
    /// The subsection's handle inside its parent, detached, creating every
    /// missing section on the way (kept even when a later component fails);
    /// the empty handle on failure. Use the reference right away: it stays
    /// valid while siblings are added, but not once the section is deleted
    /// or its parent is detached again (after the store was shared anew).
    Handle& rwGetSection(const char* path);
    bool IsExistSection(const char* path) const;
    /// Removes the section from its parent (detaching every section passed);
    /// true when one was removed. Other stores sharing it keep it.
    bool DeleteSection(const char* path);

    // Entries of this section only.

    bool IsExistValue(const char* name) const;
    QVariant GetValue(const char* name) const;
    QVariant GetAttribute(const char* name) const;
    /// True and both assigned when the entry exists; false and both untouched
    /// otherwise.
    bool GetValueAndAttribute(const char* name, QVariant& value, QVariant& attribute) const;
    /// The entry's value for change in place; null when missing. Valid until
    /// the entry vector changes.
    QVariant* rwGetValue(const char* name);
    /// Replaces value and attribute of an existing entry (keeping its
    /// spelling) and returns true; otherwise appends and returns false.
    bool SetValue(const char* name, const QVariant& value);
    bool SetValue(const char* name, const QVariant& value, const QVariant& attribute);
    bool DeleteValue(const char* name);

    // Searches; results are full paths ("" for a root section).

    /// Sections holding an entry of that name, in pre-order starting with
    /// this section; only the first when `all` is false.
    void FindByValueName(const char* name, QStringList& out, bool all) const;
    /// Subsections (never this section) of that short name, in pre-order.
    void FindBySection(const char* name, QStringList& out, bool all) const;

    /// Exchanges path, name, entries and subsections; object name and
    /// reference count stay.
    void swap(MetaDataSection& other) noexcept;

private:
    const Handle* findPath(const QByteArray& normalisedPath) const;
    Handle* rwWalk(const QByteArray& normalisedPath);
    bool deleteWalk(const QByteArray& normalisedPath);
    const Handle* findSubsection(const QByteArray& name) const;
    const Entry* findEntry(const char* name) const;
    Entry* findEntry(const char* name);
    bool collectByValue(const char* name, QStringList& out, bool all) const;
    bool collectBySection(const char* name, QStringList& out, bool all) const;

    QByteArray m_fullPath;
    QByteArray m_shortName;
    std::vector<Entry> m_entries;
    std::deque<Handle> m_subsections;
};

/// The process-wide result of failed const lookups; always empty.
const MetaDataSection::Handle& EmptySectionHandle();

} // namespace Tavil::Document

Q_DECLARE_METATYPE(Tavil::Document::MetaDataSection)
