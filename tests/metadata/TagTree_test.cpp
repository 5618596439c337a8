/*
 * Checks lookup, path search and value conversion on a small tree of metadata nodes. The first
 * three tests each build their own SmallTree and compare what a lookup returns with the tree's
 * members, while the last works on single data nodes. The nodes behave as shared handles: a child
 * added to ifd0 after it joined root is still found from root. A failed lookup shows as a node
 * that tests false, so the result can be checked without a separate error path.
 */
#include "metadata/TagTree.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Tavil::Document::FileFormat::PContainerNode;
using Tavil::Document::FileFormat::PDataNode;

/// root > IFD0 (Name as QByteArray, like the tag reader's) > EXIF (QString).
struct SmallTree {
    PContainerNode root;
    PContainerNode ifd0;
    PContainerNode exif{QStringLiteral("EXIF")};

    SmallTree()
    {
        ifd0.SetAttribute(QStringLiteral("Name"), QByteArray("IFD0"));
        // Stored unsigned on purpose: a later lookup passes a signed 8 and must still match.
        ifd0.SetAttribute(QStringLiteral("IFD"), 8u);
        exif.AddNode(PDataNode(QStringLiteral("ExposureTime"), 1.0 / 60));
        ifd0.AddNode(exif);
        root.AddNode(ifd0);
    }
};

TEST(TagTree, FailedLookupsGiveFreshEmptyNodesOutsideTheTree)
{
    SmallTree tree;
    const struct {
        const char* what;
        PContainerNode found;
    } misses[] = {
        {"absent name", tree.root.GetSubContainer(QStringLiteral("GPS"))},
        {"name in other case", tree.root.GetSubContainer(QStringLiteral("ifd0"))},
        {"index -1", tree.root.GetSubContainer(-1)},
        {"index past end", tree.root.GetSubContainer(1)},
        {"absent attribute value", tree.root.GetSubContainer(QStringLiteral("IFD"), 9u)},
    };
    for (const auto& miss : misses) {
        SCOPED_TRACE(miss.what);
        EXPECT_FALSE(miss.found);
        // The write goes through a copy of the returned handle. If failed lookups handed out one
        // common empty node, the stray child would make the next row's EXPECT_FALSE fail; if they
        // handed out a node hooked into the tree, root's counts below would change.
        PContainerNode written = miss.found;
        written.AddNode(PDataNode(QStringLiteral("Stray")));
        EXPECT_TRUE(written);
        EXPECT_EQ(tree.root.SubContainers(), 1);
        EXPECT_EQ(tree.root.DataNodes(), 0);
    }
    EXPECT_FALSE(tree.root.GetDataNode(0));
    EXPECT_FALSE(tree.ifd0.GetDataNode(QStringLiteral("ExposureTime")));   // only direct children
}

TEST(TagTree, NamesCompareAsTextWhetherStoredAsStringOrBytes)
{
    SmallTree tree;
    EXPECT_EQ(tree.root.GetSubContainer(QStringLiteral("IFD0")), tree.ifd0);
    // The two-argument form matches any attribute by name and value, so a string and a byte array
    // must both find the name stored as bytes.
    EXPECT_EQ(tree.root.GetSubContainer(QStringLiteral("Name"), QStringLiteral("IFD0")), tree.ifd0);
    EXPECT_EQ(tree.root.GetSubContainer(QStringLiteral("Name"), QByteArray("IFD0")), tree.ifd0);
    EXPECT_EQ(tree.ifd0.GetSubContainer(QStringLiteral("Name"), QByteArray("EXIF")), tree.exif);
    // Numbers keep QVariant's own (numeric) equality.
    EXPECT_EQ(tree.root.GetSubContainer(QStringLiteral("IFD"), 8), tree.ifd0);
    EXPECT_EQ(tree.exif.GetDataNode(QStringLiteral("ExposureTime")), tree.exif.GetDataNode(0));
}

TEST(TagTree, FindContainerSkipsEmptyComponents)
{
    SmallTree tree;
    for (const char* path : {"IFD0/EXIF", "/IFD0/EXIF", "IFD0//EXIF", "//IFD0/EXIF//"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(tree.root.FindContainer(QString::fromLatin1(path)), tree.exif);
    }
    // The empty path and "/" hold no names and give an empty node, not root, which would test
    // true. "EXIF" fails because the search starts at root's direct children and does not descend
    // by itself.
    for (const char* path : {"", "/", "IFD0/GPS", "EXIF"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(tree.root.FindContainer(QString::fromLatin1(path)));
    }
    // A container that exists but is empty counts as missing.
    tree.root.AddNode(PContainerNode());
    tree.ifd0.AddNode(PContainerNode(QStringLiteral("Empty")));
    EXPECT_TRUE(tree.root.FindContainer(QStringLiteral("IFD0/Empty")));   // it has its Name
}

TEST(TagTree, ValueGettersConvertAndGiveZeroOutsideTheValues)
{
    PDataNode node;
    EXPECT_FALSE(node);
    node.AddValue(QByteArray("\x01\x02\x03\x04", 4));
    node.AddValue(std::numeric_limits<unsigned int>::max());
    node.AddValue(QStringLiteral("12.5"));
    EXPECT_TRUE(node);
    EXPECT_EQ(node.Values(), 3);

    // GetUCharValue's index counts bytes inside value 0, whereas the other getters used here count
    // values, so index 3 means the fourth byte.
    EXPECT_EQ(node.GetUCharValue(3), 4);
    EXPECT_EQ(node.GetUCharValue(4), 0);    // past value 0's bytes; value 1 is never consulted
    EXPECT_EQ(node.GetUCharValue(-1), 0);
    EXPECT_EQ(node.GetUIntValue(1), std::numeric_limits<unsigned int>::max());
    EXPECT_DOUBLE_EQ(node.GetDoubleValue(2), 12.5);
    EXPECT_EQ(node.GetStringValue(2), QStringLiteral("12.5"));

    for (int index : {-1, 3}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(node.GetValue(index).isValid());
        EXPECT_EQ(node.GetUIntValue(index), 0u);
        EXPECT_EQ(node.GetIntValue(index), 0);
        EXPECT_EQ(node.GetDoubleValue(index), 0.0);
        EXPECT_TRUE(node.GetStringValue(index).isEmpty());
        EXPECT_TRUE(node.GetByteArrayValue(index).isEmpty());
    }

    PDataNode negative(QStringLiteral("Signed"), QByteArray("\xFF", 1));
    EXPECT_EQ(negative.GetCharValue(0), -1);
    EXPECT_EQ(negative.GetUCharValue(0), 255);

    // SetValue drops all three earlier values before storing its own, unlike AddValue, which
    // appends.
    node.SetValue(7);
    EXPECT_EQ(node.Values(), 1);
    EXPECT_EQ(node.GetIntValue(0), 7);
    // Setting the same attribute twice overwrites it, and Id() reads its number from that
    // attribute.
    node.SetAttribute(QStringLiteral("Id"), 271);
    node.SetAttribute(QStringLiteral("Id"), 272);
    EXPECT_EQ(node.Id(), 272u);
    EXPECT_EQ(node.Attributes(), 1);
    EXPECT_FALSE(node.GetAttribute(QStringLiteral("id")).isValid());   // attribute names are exact
}

} // namespace
