/*
 * Walks '/'-separated paths through a tree of copy-on-write sections and keeps the named entries
 * of each section. The public path calls normalise with GetNativeSecName, then hand over to
 * findPath, rwWalk or deleteWalk, which step through the components with a PathWalker. Const walks
 * read through the handles and never detach; writing walks call rw() on each handle they descend
 * through, so other stores sharing those subtrees keep their content. Failed lookups give an empty
 * handle, process-wide for reading and per thread for writing. Searches recurse over the same tree
 * and collect full paths.
 */
#include "metadata/MetaDataSection.h"

#include "metadata/SectionPath.h"

#include <QtGlobal>

#include <algorithm>
#include <utility>

namespace Tavil::Document {

namespace {

bool sameName(const QByteArray& a, const char* b)
{
    return qstricmp(a.constData(), b) == 0;
}

/// The writable stand-in for a failed rwGetSection. Cleared on every use, so
/// whatever a caller stored in it last time is gone.
MetaDataSection::Handle& emptyWritableHandle()
{
    // One handle per thread, because callers may write to it. Two failed calls on one thread
    // return the same handle, so the second empties what the first stored.
    thread_local MetaDataSection::Handle handle;
    handle.reset();
    return handle;
}

void logInvalidSectionPath(const QByteArray& remainingPath)
{
    qCritical("Invalid section path '%s'\n", remainingPath.constData());
}

void logInvalidSubsectionPath(const char* path)
{
    qCritical("Invalid subsection path: '%s'\n", path ? path : "");
}

/// Steps through the components of a normalised path. Iterative, so a path
/// of any length or depth is walked without recursion or fixed buffers.
class PathWalker {
public:
    explicit PathWalker(const QByteArray& path) : m_path(path) {}

    bool next()
    {
        // After the last component m_next is size + 1, hence '>' and not '>='. For "a/b" (size 3)
        // it goes 0, 2, 4, and the third call stops. An empty path still yields one empty
        // component, which is why callers reject it first.
        if (m_next > m_path.size())
            return false;
        m_begin = m_next;
        qsizetype slash = m_path.indexOf('/', m_begin);
        if (slash < 0)
            slash = m_path.size();
        m_component = m_path.mid(m_begin, slash - m_begin);
        m_next = slash + 1;
        return true;
    }
    const QByteArray& component() const { return m_component; }
    /// The path from the current component on, for messages.
    QByteArray remaining() const { return m_path.mid(m_begin); }
    bool atLast() const { return m_next > m_path.size(); }

private:
    // Only a reference, so the array must outlive the walker; a temporary would leave it dangling.
    const QByteArray& m_path;
    QByteArray m_component;
    qsizetype m_begin = 0;
    qsizetype m_next = 0;
};

} // namespace

const MetaDataSection::Handle& EmptySectionHandle()
{
    // Built on first use, so it can be called while other statics are still being initialised.
    static const MetaDataSection::Handle handle;
    return handle;
}

MetaDataSection::MetaDataSection()
{
    setObjectName(QStringLiteral("MetaDataSection"));
}

// A path without '/' leaves the short name empty, and lookups by name go by the short name.
// Children made by rwWalk have a slash, as their path is parent path + '/' + component: below a
// pathless root, "Exif" becomes "/Exif".
MetaDataSection::MetaDataSection(const char* fullPath) : m_fullPath(fullPath)
{
    setObjectName(QStringLiteral("MetaDataSection"));
    const qsizetype slash = m_fullPath.lastIndexOf('/');
    if (slash >= 0)
        m_shortName = m_fullPath.mid(slash + 1);
}

// Copying the handles raises the count of each child, so the next rw() on a child through either
// copy clones that child alone.
MetaDataSection::MetaDataSection(const MetaDataSection& other)
    : Scriptable(other), m_fullPath(other.m_fullPath), m_shortName(other.m_shortName), m_entries(other.m_entries),
      m_subsections(other.m_subsections)
{
}

MetaDataSection::~MetaDataSection() = default;

MetaDataSection* MetaDataSection::Clone() const
{
    return new MetaDataSection(*this);
}

// --- Sections -------------------------------------------------------------

const MetaDataSection::Handle& MetaDataSection::GetSection(const char* path) const
{
    const QByteArray normalised = GetNativeSecName(path);
    if (normalised.isEmpty())
        return EmptySectionHandle();
    const Handle* found = findPath(normalised);
    return found ? *found : EmptySectionHandle();
}

bool MetaDataSection::IsExistSection(const char* path) const
{
    const QByteArray normalised = GetNativeSecName(path);
    return !normalised.isEmpty() && findPath(normalised) != nullptr;
}

const MetaDataSection::Handle* MetaDataSection::findPath(const QByteArray& path) const
{
    const MetaDataSection* section = this;
    const Handle* found = nullptr;
    for (PathWalker walker(path); walker.next();) {
        // Inner slashes survive normalisation: "a//b" gives "a", then an empty component, and the
        // message shows "/b". If "a" itself is missing, the walk ends before this check and logs
        // nothing.
        if (walker.component().isEmpty()) {
            logInvalidSectionPath(walker.remaining());
            return nullptr;
        }
        found = section->findSubsection(walker.component());
        if (!found)
            return nullptr;
        section = found->get();
    }
    return found;
}

MetaDataSection::Handle& MetaDataSection::rwGetSection(const char* path)
{
    const QByteArray normalised = GetNativeSecName(path);
    if (!normalised.isEmpty()) {
        if (Handle* found = rwWalk(normalised))
            return *found;
    }
    // Reached for an empty path and for a failed walk; in the second case rwWalk has already
    // logged the remaining part, so two messages appear.
    logInvalidSubsectionPath(path);
    return emptyWritableHandle();
}

MetaDataSection::Handle* MetaDataSection::rwWalk(const QByteArray& path)
{
    MetaDataSection* section = this;
    Handle* target = nullptr;
    for (PathWalker walker(path); walker.next();) {
        if (walker.component().isEmpty()) {
            logInvalidSectionPath(walker.remaining());
            return nullptr;
        }
        // The cast is sound because section is writable here: it is this object or was detached by
        // rw() in the previous step.
        target = const_cast<Handle*>(section->findSubsection(walker.component()));
        if (!target) {
            // Spelled as the caller spelled it.
            const QByteArray childPath = section->m_fullPath + '/' + walker.component();
            section->m_subsections.emplace_back(new MetaDataSection(childPath.constData()));
            target = &section->m_subsections.back();
        }
        // Detaching before the next lookup makes sure that the child found or added belongs to the
        // private copy. It also runs for the last component, so the caller receives an exclusive
        // handle; a section just created has count 1 and is not cloned.
        section = target->rw();
    }
    return target;
}

bool MetaDataSection::DeleteSection(const char* path)
{
    const QByteArray normalised = GetNativeSecName(path);
    if (normalised.isEmpty()) {
        logInvalidSubsectionPath(path);
        return false;
    }
    return deleteWalk(normalised);
}

bool MetaDataSection::deleteWalk(const QByteArray& path)
{
    MetaDataSection* section = this;
    for (PathWalker walker(path); walker.next();) {
        if (walker.component().isEmpty()) {
            logInvalidSectionPath(walker.remaining());
            return false;
        }
        auto& subsections = section->m_subsections;
        const auto it = std::find_if(subsections.begin(), subsections.end(), [&](const Handle& sub) {
            return sameName(sub->m_shortName, walker.component().constData());
        });
        if (it == subsections.end())
            return false;
        // The last section is not detached: erasing drops only this parent's reference. For
        // "a/b/c", a and b are detached and c's handle leaves b. If c is missing, a and b have
        // been detached all the same.
        if (walker.atLast()) {
            subsections.erase(it);
            return true;
        }
        section = it->rw();
    }
    // Not reached for a non-empty path, since the last component returns from inside the loop.
    return false;
}

const MetaDataSection::Handle* MetaDataSection::findSubsection(const QByteArray& name) const
{
    for (const Handle& sub : m_subsections) {
        if (sameName(sub->m_shortName, name.constData()))
            return &sub;
    }
    return nullptr;
}

// --- Entries --------------------------------------------------------------

const MetaDataSection::Entry* MetaDataSection::findEntry(const char* name) const
{
    if (!name)
        return nullptr;
    for (const Entry& entry : m_entries) {
        if (sameName(entry.name, name))
            return &entry;
    }
    return nullptr;
}

MetaDataSection::Entry* MetaDataSection::findEntry(const char* name)
{
    // as_const selects the const overload; without it this function would call itself endlessly.
    return const_cast<Entry*>(std::as_const(*this).findEntry(name));
}

bool MetaDataSection::IsExistValue(const char* name) const
{
    return findEntry(name) != nullptr;
}

QVariant MetaDataSection::GetValue(const char* name) const
{
    const Entry* entry = findEntry(name);
    return entry ? entry->value : QVariant();
}

QVariant MetaDataSection::GetAttribute(const char* name) const
{
    const Entry* entry = findEntry(name);
    return entry ? entry->attribute : QVariant();
}

bool MetaDataSection::GetValueAndAttribute(const char* name, QVariant& value, QVariant& attribute) const
{
    const Entry* entry = findEntry(name);
    if (!entry)
        return false;
    value = entry->value;
    attribute = entry->attribute;
    return true;
}

QVariant* MetaDataSection::rwGetValue(const char* name)
{
    Entry* entry = findEntry(name);
    return entry ? &entry->value : nullptr;
}

bool MetaDataSection::SetValue(const char* name, const QVariant& value)
{
    // The invalid attribute also replaces the one an existing entry had.
    return SetValue(name, value, QVariant());
}

bool MetaDataSection::SetValue(const char* name, const QVariant& value, const QVariant& attribute)
{
    if (Entry* entry = findEntry(name)) {
        entry->value = value;
        entry->attribute = attribute;
        return true;
    }
    m_entries.emplace_back(QByteArray(name ? name : ""), value, attribute);
    return false;
}

bool MetaDataSection::DeleteValue(const char* name)
{
    if (!name)
        return false;
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [name](const Entry& entry) { return sameName(entry.name, name); });
    if (it == m_entries.end())
        return false;
    // Later entries move down, so pointers from rwGetValue must not be kept across this call.
    m_entries.erase(it);
    return true;
}

// --- Searches -------------------------------------------------------------

void MetaDataSection::FindByValueName(const char* name, QStringList& out, bool all) const
{
    out.clear();
    if (name && *name)
        collectByValue(name, out, all);
}

// True means "stop searching", not "found": with all set it returns false even after matches, so
// that every sibling is still visited.
bool MetaDataSection::collectByValue(const char* name, QStringList& out, bool all) const
{
    if (IsExistValue(name)) {
        out.append(QString::fromUtf8(m_fullPath));
        if (!all)
            return true;
    }
    for (const Handle& sub : m_subsections) {
        if (sub->collectByValue(name, out, all))
            return true;
    }
    return false;
}

void MetaDataSection::FindBySection(const char* name, QStringList& out, bool all) const
{
    out.clear();
    if (name && *name)
        collectBySection(name, out, all);
}

bool MetaDataSection::collectBySection(const char* name, QStringList& out, bool all) const
{
    for (const Handle& sub : m_subsections) {
        // The child is tested before its own subtree, which gives the pre-order of the results.
        if (sameName(sub->m_shortName, name)) {
            out.append(QString::fromUtf8(sub->m_fullPath));
            if (!all)
                return true;
        }
        if (sub->collectBySection(name, out, all))
            return true;
    }
    return false;
}

// Subsections move along with the path they were built from, so their full paths still fit their
// parent.
void MetaDataSection::swap(MetaDataSection& other) noexcept
{
    m_fullPath.swap(other.m_fullPath);
    m_shortName.swap(other.m_shortName);
    m_entries.swap(other.m_entries);
    m_subsections.swap(other.m_subsections);
}

} // namespace Tavil::Document
