/*
 * Copies a tag tree into a metadata store and builds a tree from a store. Both directions recurse
 * over the nested containers or sections first and then handle the entries of the current level.
 * Type and id of a tag travel as one packed number in the entry's attribute, so the packing in one
 * direction and the unpacking in the other must change together.
 */
#include "metadata/TagTreeConverters.h"

#include <QVariantList>

namespace Tavil::Document::FileFormat {

namespace {

const QString kName = QStringLiteral("Name");
const QString kId = QStringLiteral("Id");
const QString kType = QStringLiteral("Type");

// A node without values gives an invalid QVariant, a single value is passed on bare, and only two
// or more are wrapped in a list.
QVariant entryValue(const PDataNode& node)
{
    if (node.Values() <= 1)
        return node.GetValue(0);
    QVariantList values;
    values.reserve(node.Values());
    for (int i = 0; i < node.Values(); ++i)
        values.append(node.GetValue(i));
    return values;
}

} // namespace

void NodeContainerToMetaData(shared_ptr<MetaData>& store, const PContainerNode& container)
{
    MetaData* data = store.rw();
    if (!data)
        return;
    NodeContainerToMetaDataSection(*data->rwGetSection(nullptr).rw(), container);
}

void NodeContainerToMetaDataSection(MetaDataSection& section, const PContainerNode& container)
{
    for (int i = 0; i < container.SubContainers(); ++i) {
        const PContainerNode sub = container.GetSubContainer(i);
        // The local array keeps the characters alive while the section lookup uses the bare
        // pointer.
        const QByteArray name = sub.GetAttribute(kName).toByteArray();
        MetaDataSection* target = section.rwGetSection(name.constData()).rw();
        // Without a target section the whole subtree below this container is left out.
        if (target)
            NodeContainerToMetaDataSection(*target, sub);
    }
    for (int i = 0; i < container.DataNodes(); ++i) {
        const PDataNode node = container.GetDataNode(i);
        // Type 3 with id 274 (0x0112) packs to 0x00030112. The id must fit in 16 bits, or its
        // upper bits would mix with the type.
        const unsigned int attribute = node.GetAttribute(kId).toUInt() | node.GetAttribute(kType).toUInt() << 16;
        const QByteArray name = node.GetAttribute(kName).toByteArray();
        section.SetValue(name.constData(), entryValue(node), attribute);
    }
}

void MetaDataToNodeContainer(PContainerNode& container, const shared_ptr<MetaData>& store)
{
    if (store)
        MetaDataSectionToNodeContainer(container, store->GetSection("/"));
}

void MetaDataSectionToNodeContainer(PContainerNode& container, const shared_ptr<MetaDataSection>& section)
{
    if (!section)
        return;
    for (const MetaDataSection::Handle& sub : section->Subsections()) {
        PContainerNode child;
        child.SetAttribute(kName, sub->ShortName());
        MetaDataSectionToNodeContainer(child, sub);
        container.AddNode(child);
    }
    for (const MetaDataSection::Entry& entry : section->Entries()) {
        const unsigned int attribute = entry.attribute.toUInt();
        PDataNode node;
        node.SetAttribute(kName, entry.name);
        node.SetAttribute(kId, static_cast<int>(attribute & 0xFFFF));
        node.SetAttribute(kType, static_cast<int>(attribute >> 16));
        // Only a QVariantList is spread over several values; a QStringList, for instance, stays
        // one value. An invalid entry value gives a node with one invalid value, not with none.
        if (entry.value.typeId() == QMetaType::QVariantList) {
            for (const QVariant& element : entry.value.toList())
                node.AddValue(element);
        } else {
            node.SetValue(entry.value);
        }
        container.AddNode(node);
    }
}

} // namespace Tavil::Document::FileFormat
