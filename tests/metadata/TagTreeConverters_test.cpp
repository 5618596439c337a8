/*
 * Checks the conversion of a tag tree into the sections of a MetaData store, the way back, and
 * what survives a round trip. Containers become sections reached by a path such as "/IFD0/EXIF",
 * and data nodes become their entries. An entry's attribute word packs the tag's Type into the
 * upper 16 bits and its Id into the lower 16. The trees are built by hand from the two small
 * helpers, so no image file or tag reader takes part.
 */
#include "metadata/TagTreeConverters.h"

#include "QtPrinters.h"
#include "tests/support/CriticalLog.h"

#include <gtest/gtest.h>

namespace {

using namespace Tavil::Document;
using namespace Tavil::Document::FileFormat;

// Sets just the two attributes that make up the attribute word. An empty list gives a node without
// values.
PDataNode tag(const char* name, int id, int type, QVariantList values)
{
    PDataNode node{QString::fromLatin1(name)};
    node.SetAttribute(QStringLiteral("Id"), id);
    node.SetAttribute(QStringLiteral("Type"), type);
    for (const QVariant& v : values)
        node.AddValue(v);
    return node;
}

// The name is stored as a QByteArray; the merge test below also uses a container named by a
// QString, and both must match.
PContainerNode container(const char* name)
{
    PContainerNode c;
    c.SetAttribute(QStringLiteral("Name"), QByteArray(name));
    return c;
}

TEST(TagTreeConverters, TagsBecomeEntriesWithTheirAttributeWord)
{
    PContainerNode root;
    PContainerNode ifd0 = container("IFD0");
    ifd0.AddNode(tag("Make", 271, 2, {QStringLiteral("Maker")}));
    ifd0.AddNode(tag("StripOffsets", 273, 4, {8u, 100u, 200u}));
    ifd0.AddNode(tag("Empty", 5, 7, {}));
    root.AddNode(ifd0);
    root.AddNode(tag("AtRoot", 1, 3, {42}));

    shared_ptr<MetaData> store(new MetaData());
    NodeContainerToMetaData(store, root);

    const MetaDataSection::Handle& section = store->GetSection("/IFD0");
    ASSERT_TRUE(section);
    EXPECT_EQ(section->GetValue("Make"), QVariant(QStringLiteral("Maker")));
    // (2 << 16) | 271 = 131343: type 2, id 271.
    EXPECT_EQ(section->GetAttribute("Make"), QVariant((2u << 16) | 271u));
    EXPECT_EQ(section->GetValue("StripOffsets"), QVariant(QVariantList{8u, 100u, 200u}));
    EXPECT_FALSE(section->GetValue("Empty").isValid());
    // A tag without values still makes an entry, so an invalid value alone does not mean that the
    // name is absent.
    EXPECT_TRUE(section->IsExistValue("Empty"));
    EXPECT_EQ(store->GetSection("")->GetValue("AtRoot"), QVariant(42));   // the root container is no section

    shared_ptr<MetaData> none;
    NodeContainerToMetaData(none, root);   // an empty handle stays empty
    EXPECT_FALSE(none);
}

TEST(TagTreeConverters, EqualNamesMergeAndInnerSlashesNest)
{
    PContainerNode root;
    PContainerNode ifd0 = container("IFD0");
    PContainerNode first = container("SubIFD");
    first.AddNode(tag("ImageWidth", 256, 3, {100}));
    first.AddNode(tag("Only1", 1, 3, {1}));
    PContainerNode second(QStringLiteral("SubIFD"));   // Name as a QString this time
    second.AddNode(tag("imagewidth", 256, 4, {200u}));
    second.AddNode(tag("Only2", 2, 3, {2}));
    ifd0.AddNode(first);
    ifd0.AddNode(second);
    ifd0.AddNode(container("MakerNote/Preview"));
    // Works only because the node returned by GetSubContainer still refers to the one in the tree;
    // the check of PreviewLength at the end depends on it.
    ifd0.GetSubContainer(2).AddNode(tag("PreviewLength", 3, 4, {99u}));
    root.AddNode(ifd0);
    PContainerNode unnamed;
    unnamed.AddNode(tag("Lost", 9, 3, {9}));
    root.AddNode(unnamed);

    shared_ptr<MetaData> store(new MetaData());
    {
        // The inner braces limit the log to this one conversion, so just its message is compared.
        TestSupport::CriticalLog log;
        NodeContainerToMetaData(store, root);
        EXPECT_EQ(log.lines(), QStringList({"Invalid subsection path: ''\n"}));
    }
    EXPECT_EQ(store->GetSection("")->Subsections().size(), 1u);   // the unnamed container is skipped
    EXPECT_FALSE(store->GetSection("")->IsExistValue("Lost"));
    // Five containers were involved, but IFD0 has two subsections: the two SubIFDs merged into
    // one, and "MakerNote/Preview" made MakerNote with Preview inside it.
    ASSERT_EQ(store->GetSection("/IFD0")->Subsections().size(), 2u);
    const MetaDataSection::Handle& sub = store->GetSection("/IFD0/SubIFD");
    ASSERT_EQ(sub->Entries().size(), 3u);
    EXPECT_EQ(sub->Entries()[0].name, QByteArray("ImageWidth"));   // the first spelling stays
    EXPECT_EQ(sub->GetValue("ImageWidth"), QVariant(200u));           // the later value wins
    // Type and value come from the same later tag: (4 << 16) | 256, no longer type 3.
    EXPECT_EQ(sub->GetAttribute("ImageWidth"), QVariant((4u << 16) | 256u));
    EXPECT_EQ(store->GetSection("/IFD0/MakerNote/Preview")->GetValue("PreviewLength"), QVariant(99u));
}

TEST(TagTreeConverters, StoreToTreeAndBackKeepsNamesValuesListsAndAttributes)
{
    shared_ptr<MetaData> store(new MetaData());
    MetaData* data = store.rw();
    MetaDataSection* ifd0 = data->rwGetSection("/IFD0").rw();
    ifd0->SetValue("Make", QStringLiteral("Maker"), (2u << 16) | 271u);
    ifd0->SetValue("StripOffsets", QVariantList{8u, 100u}, (4u << 16) | 273u);
    ifd0->SetValue("OneElement", QVariantList{5});
    // The id 33434 is above 32767, so it comes back right only if the lower half of the word is
    // treated as unsigned.
    data->rwGetSection("/IFD0/EXIF").rw()->SetValue("ExposureTime", 0.5, (5u << 16) | 33434u);

    PContainerNode tree;
    MetaDataToNodeContainer(tree, store);
    ASSERT_EQ(tree.SubContainers(), 1);
    const PContainerNode ifd0Node = tree.GetSubContainer(0);
    EXPECT_EQ(ifd0Node.GetAttribute(QStringLiteral("Name")).typeId(), QMetaType::QByteArray);
    // One container per subsection first, then one data node per entry.
    EXPECT_EQ(ifd0Node.SubContainers(), 1);
    ASSERT_EQ(ifd0Node.DataNodes(), 3);
    const PDataNode make = ifd0Node.GetDataNode(0);
    EXPECT_EQ(make.Name(), QStringLiteral("Make"));
    // The word is split again on the way to the tree: the lower 16 bits give 271, the upper ones
    // 2.
    EXPECT_EQ(make.GetAttribute(QStringLiteral("Id")), QVariant(271));
    EXPECT_EQ(make.GetAttribute(QStringLiteral("Type")), QVariant(2));
    EXPECT_EQ(ifd0Node.GetDataNode(1).Values(), 2);

    shared_ptr<MetaData> back(new MetaData());
    NodeContainerToMetaData(back, tree);
    const MetaDataSection::Handle& again = back->GetSection("/IFD0");
    EXPECT_EQ(again->GetValue("Make"), QVariant(QStringLiteral("Maker")));
    EXPECT_EQ(again->GetAttribute("Make"), QVariant((2u << 16) | 271u));
    EXPECT_EQ(again->GetValue("StripOffsets"), QVariant(QVariantList{8u, 100u}));
    // A node with one value looks the same whether it came from a list or a plain value, so the
    // list cannot be restored.
    EXPECT_EQ(again->GetValue("OneElement"), QVariant(5));       // a one-element list comes back plain
    EXPECT_EQ(again->GetAttribute("OneElement"), QVariant(0u));  // no attribute comes back as 0
    EXPECT_EQ(back->GetSection("/IFD0/EXIF")->GetAttribute("ExposureTime"), QVariant((5u << 16) | 33434u));
}

} // namespace
