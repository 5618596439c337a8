#pragma once
// The metadata store of an image: one root section of '/'-addressed sections.
// Shared between image copies through shared_ptr<MetaData>; every writable
// accessor detaches exactly the sections on the path it walks.
//
// A writer: rw() on its shared_ptr<MetaData>, rwGetSection(path), then rw()
// on the returned handle (free: it is already exclusive) before SetValue.

#include "metadata/MetaDataSection.h"

namespace Tavil::Document {

class MetaData : public Scriptable {
    Q_OBJECT
public:
    /// A store with one new, empty root section.
    MetaData();
    /// Shares the root.
    MetaData(const MetaData& other);
    ~MetaData() override;

    MetaData* Clone() const override;

    /// The root holds neither entries nor subsections.
    bool IsEmpty() const { return m_root->IsEmpty(); }

    /// A null path, or one of blanks and '/' only, means the root.
    const MetaDataSection::Handle& GetSection(const char* path) const;
    /// Detaches the root, then as MetaDataSection::rwGetSection (creating
    /// missing sections); the root for a null or blank path.
    MetaDataSection::Handle& rwGetSection(const char* path);
    bool IsExistSection(const char* path) const;
    /// False for a null or blank path (the root is never deleted).
    bool DeleteSection(const char* path);

    void FindByValueName(const char* name, QStringList& out, bool all) const;
    void FindBySection(const char* name, QStringList& out, bool all) const;

    /// Exchanges the two roots.
    void swap(MetaData& other) noexcept;

private:
    MetaDataSection::Handle m_root;
};

} // namespace Tavil::Document

Q_DECLARE_METATYPE(Tavil::Document::MetaData)
