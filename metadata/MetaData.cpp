/*
 * Gives path-based access to a tree of sections through one root handle. Paths that
 * GetNativeSecName reduces to nothing mean the root itself and are answered here; other paths, and
 * the name searches, go to the root section.
 */
#include "metadata/MetaData.h"

#include "metadata/SectionPath.h"

#include <utility>

namespace Tavil::Document {

namespace {

bool isRootPath(const char* path)
{
    return GetNativeSecName(path).isEmpty();
}

} // namespace

MetaData::MetaData() : m_root(new MetaDataSection())
{
    setObjectName(QStringLiteral("MetaData"));
}

MetaData::MetaData(const MetaData& other) : Scriptable(other), m_root(other.m_root) {}

MetaData::~MetaData() = default;

MetaData* MetaData::Clone() const
{
    return new MetaData(*this);
}

const MetaDataSection::Handle& MetaData::GetSection(const char* path) const
{
    return isRootPath(path) ? m_root : m_root->GetSection(path);
}

MetaDataSection::Handle& MetaData::rwGetSection(const char* path)
{
    // Called before the path is examined, so the root has gone through rw() even when its own
    // handle is what the caller receives.
    MetaDataSection* root = m_root.rw();
    return isRootPath(path) ? m_root : root->rwGetSection(path);
}

bool MetaData::IsExistSection(const char* path) const
{
    return isRootPath(path) || m_root->IsExistSection(path);
}

bool MetaData::DeleteSection(const char* path)
{
    if (isRootPath(path))
        return false;
    return m_root.rw()->DeleteSection(path);
}

void MetaData::FindByValueName(const char* name, QStringList& out, bool all) const
{
    m_root->FindByValueName(name, out, all);
}

void MetaData::FindBySection(const char* name, QStringList& out, bool all) const
{
    m_root->FindBySection(name, out, all);
}

void MetaData::swap(MetaData& other) noexcept
{
    // Exchanges just the root handles; each object keeps its own Scriptable part.
    std::swap(m_root, other.m_root);
}

} // namespace Tavil::Document
