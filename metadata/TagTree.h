#pragma once
// The tag tree that file readers fill before the tags go into a metadata
// store: containers (one per IFD, EXIF, GPS, maker-note, IPTC ... block)
// holding data nodes (one per tag, with attributes and values) and further
// containers. Nodes are shared through boost::shared_ptr; the handles are
// passed by value and are never null.
//
// Attribute names ("Name", "Id", "Type", "Length", "Str", "Pointer", "IFD")
// and lookups by name compare exactly. A failed lookup gives a fresh empty
// node that belongs to no container: its truth value is false, and writing
// into it changes nothing in the tree. One thread builds and reads a tree.

#include <QMap>
#include <QString>
#include <QVariant>

#include <boost/shared_ptr.hpp>

#include <vector>

namespace Tavil::Document::FileFormat {

class PDataNode;
class PContainerNode;

struct TreeNode {
    QMap<QString, QVariant> attributes;
};

struct DataNode : TreeNode {
    std::vector<QVariant> values;
};

struct ContainerNode : TreeNode {
    std::vector<PDataNode> dataNodes;
    std::vector<PContainerNode> subContainers;
};

/// Attribute equality as the tree uses it: QVariant's own, except that text
/// held as QString and as QByteArray compares as text ("Name" is stored as
/// either).
bool AttributeEquals(const QVariant& a, const QVariant& b);

class PDataNode {
public:
    /// A new, empty node.
    PDataNode();
    explicit PDataNode(const QString& name);
    PDataNode(const QString& name, const QVariant& value);

    void SetAttribute(const QString& name, const QVariant& value);
    /// Invalid when absent.
    QVariant GetAttribute(const QString& name) const;
    int Attributes() const;

    void AddValue(const QVariant& value);
    /// Replaces all values by this one.
    void SetValue(const QVariant& value);
    /// Invalid when index is outside 0 .. Values()-1.
    QVariant GetValue(int index) const;
    int Values() const;

    /// At least one attribute or value.
    explicit operator bool() const;

    /// "Name" as text.
    QString Name() const;
    /// "Id" as unsigned int; 0 when absent.
    unsigned int Id() const;

    // Value number `index` converted; 0 or empty when absent or unconvertible.
    unsigned int GetUIntValue(int index) const;
    int GetIntValue(int index) const;
    double GetDoubleValue(int index) const;
    QString GetStringValue(int index) const;
    QByteArray GetByteArrayValue(int index) const;
    // Byte number `index` of value 0 (as bytes); 0 outside it.
    signed char GetCharValue(int index) const;
    unsigned char GetUCharValue(int index) const;

    /// Same node (identity).
    friend bool operator==(const PDataNode& a, const PDataNode& b) { return a.m_node == b.m_node; }

private:
    boost::shared_ptr<DataNode> m_node;
};

class PContainerNode {
public:
    /// A new, empty container.
    PContainerNode();
    explicit PContainerNode(const QString& name);

    void SetAttribute(const QString& name, const QVariant& value);
    QVariant GetAttribute(const QString& name) const;
    int Attributes() const;
    QString Name() const;

    /// Appends the handle; the node is shared, not copied.
    void AddNode(const PDataNode& node);
    void AddNode(const PContainerNode& container);
    int DataNodes() const;
    int SubContainers() const;

    /// At least one attribute, data node or sub-container.
    explicit operator bool() const;

    /// The child at that index, or a new empty node.
    PDataNode GetDataNode(int index) const;
    PContainerNode GetSubContainer(int index) const;
    /// The first child whose "Name" equals the text exactly, or a new empty
    /// node.
    PDataNode GetDataNode(const QString& name) const;
    PContainerNode GetSubContainer(const QString& name) const;
    /// The first child whose attribute equals the value (AttributeEquals),
    /// or a new empty node.
    PDataNode GetDataNode(const QString& attribute, const QVariant& value) const;
    PContainerNode GetSubContainer(const QString& attribute, const QVariant& value) const;

    /// Follows a '/'-separated path of container names; empty components
    /// (leading, trailing, doubled slashes) are skipped. A new empty
    /// container when the path is empty or a container is missing or empty.
    PContainerNode FindContainer(const QString& path) const;

    friend bool operator==(const PContainerNode& a, const PContainerNode& b) { return a.m_node == b.m_node; }

private:
    boost::shared_ptr<ContainerNode> m_node;
};

} // namespace Tavil::Document::FileFormat
