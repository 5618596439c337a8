#pragma once
// Pouring a tag tree into a metadata store and back. A container becomes a
// section named after its "Name"; a data node becomes an entry named after
// its "Name" whose value is the node's single value (or a QVariantList of
// all values) and whose attribute is "Type" << 16 | "Id".

#include "metadata/MetaData.h"
#include "metadata/TagTree.h"

namespace Tavil::Document::FileFormat {

/// Detaches the store and pours the container's content into its root (the
/// container itself becomes no section). Nothing for an empty handle.
void NodeContainerToMetaData(shared_ptr<MetaData>& store, const PContainerNode& container);
/// Pours into the section: sub-containers first (equal names merge into one
/// section; inner '/' in a name nests; an empty name is skipped), then one
/// entry per data node, replacing an entry of the same name.
void NodeContainerToMetaDataSection(MetaDataSection& section, const PContainerNode& container);

/// The store's root section into the container. Nothing for an empty handle.
void MetaDataToNodeContainer(PContainerNode& container, const shared_ptr<MetaData>& store);
/// One container per subsection, then one data node per entry ("Id" and
/// "Type" from the attribute, 0 when it has none).
void MetaDataSectionToNodeContainer(PContainerNode& container, const shared_ptr<MetaDataSection>& section);

} // namespace Tavil::Document::FileFormat
