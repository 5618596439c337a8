/*
 * Implements the shared handles of the tag tree. Each handle wraps a shared_ptr, so copies of a
 * handle read and write the same node, and adding a child stores another handle to it. Attributes
 * live in a map and values and children in vectors, which keep insertion order. Child lookups go
 * through three templates that serve data nodes and containers alike, and FindContainer chains the
 * lookup by name along a path.
 */
#include "metadata/TagTree.h"

#include <boost/make_shared.hpp>

namespace Tavil::Document::FileFormat {

namespace {

const QString kName = QStringLiteral("Name");

bool isText(const QVariant& v)
{
    const int type = v.typeId();
    return type == QMetaType::QString || type == QMetaType::QByteArray;
}

// The negative test has to come before the cast, which would turn -1 into a huge size_t.
template <class Handle, class Children>
Handle childAt(const Children& children, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= children.size())
        return Handle();
    return children[static_cast<size_t>(index)];
}

// Scans in insertion order, so the earliest of several matching children wins. A child without the
// attribute offers an invalid QVariant, which equals only another invalid one; searching for an
// invalid value therefore finds the first child lacking the attribute.
template <class Handle, class Children>
Handle childWith(const Children& children, const QString& attribute, const QVariant& value)
{
    for (const Handle& child : children) {
        if (AttributeEquals(child.GetAttribute(attribute), value))
            return child;
    }
    return Handle();
}

template <class Handle, class Children>
Handle childNamed(const Children& children, const QString& name)
{
    for (const Handle& child : children) {
        if (child.Name() == name)
            return child;
    }
    return Handle();
}

} // namespace

bool AttributeEquals(const QVariant& a, const QVariant& b)
{
    // Qt 6 no longer equates a QString with a QByteArray of the same text.
    if (isText(a) && isText(b))
        return a.toString() == b.toString();
    // QVariant compares numbers across integer types, so an "Id" stored as int 274 matches a
    // search for unsigned 274.
    return a == b;
}

// --- PDataNode ------------------------------------------------------------

PDataNode::PDataNode() : m_node(boost::make_shared<DataNode>()) {}

// Delegating first allocates the node that SetAttribute then writes through.
PDataNode::PDataNode(const QString& name) : PDataNode()
{
    SetAttribute(kName, name);
}

PDataNode::PDataNode(const QString& name, const QVariant& value) : PDataNode(name)
{
    AddValue(value);
}

void PDataNode::SetAttribute(const QString& name, const QVariant& value)
{
    // Inserting under an existing name replaces the old value, so the attribute count stays the
    // same.
    m_node->attributes.insert(name, value);
}

QVariant PDataNode::GetAttribute(const QString& name) const
{
    return m_node->attributes.value(name);
}

int PDataNode::Attributes() const
{
    return static_cast<int>(m_node->attributes.size());
}

void PDataNode::AddValue(const QVariant& value)
{
    m_node->values.push_back(value);
}

void PDataNode::SetValue(const QVariant& value)
{
    m_node->values.clear();
    m_node->values.push_back(value);
}

QVariant PDataNode::GetValue(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_node->values.size())
        return QVariant();
    return m_node->values[static_cast<size_t>(index)];
}

int PDataNode::Values() const
{
    return static_cast<int>(m_node->values.size());
}

// A node holding only a name counts as filled, even when that name is an empty string, because the
// attribute's presence is what is tested.
PDataNode::operator bool() const
{
    return !m_node->attributes.isEmpty() || !m_node->values.empty();
}

QString PDataNode::Name() const
{
    return GetAttribute(kName).toString();
}

unsigned int PDataNode::Id() const
{
    return GetAttribute(QStringLiteral("Id")).toUInt();
}

unsigned int PDataNode::GetUIntValue(int index) const
{
    return GetValue(index).toUInt();
}

int PDataNode::GetIntValue(int index) const
{
    return GetValue(index).toInt();
}

double PDataNode::GetDoubleValue(int index) const
{
    return GetValue(index).toDouble();
}

QString PDataNode::GetStringValue(int index) const
{
    return GetValue(index).toString();
}

QByteArray PDataNode::GetByteArrayValue(int index) const
{
    return GetValue(index).toByteArray();
}

// Here index is a byte offset into value 0, not a value number. A value that is not bytes is
// converted first: the integer 12 becomes the text "12", so index 0 gives 49, the character '1'.
unsigned char PDataNode::GetUCharValue(int index) const
{
    const QByteArray bytes = GetValue(0).toByteArray();
    if (index < 0 || index >= bytes.size())
        return 0;
    return static_cast<unsigned char>(bytes[index]);
}

signed char PDataNode::GetCharValue(int index) const
{
    // Reinterprets the same byte as signed: 0xFF gives -1 and 0x80 gives -128.
    return static_cast<signed char>(GetUCharValue(index));
}

// --- PContainerNode -------------------------------------------------------

PContainerNode::PContainerNode() : m_node(boost::make_shared<ContainerNode>()) {}

PContainerNode::PContainerNode(const QString& name) : PContainerNode()
{
    SetAttribute(kName, name);
}

void PContainerNode::SetAttribute(const QString& name, const QVariant& value)
{
    m_node->attributes.insert(name, value);
}

QVariant PContainerNode::GetAttribute(const QString& name) const
{
    return m_node->attributes.value(name);
}

int PContainerNode::Attributes() const
{
    return static_cast<int>(m_node->attributes.size());
}

QString PContainerNode::Name() const
{
    return GetAttribute(kName).toString();
}

void PContainerNode::AddNode(const PDataNode& node)
{
    m_node->dataNodes.push_back(node);
}

// Callers must keep the tree free of cycles: a container placed below itself would hold its own
// reference and never be released, and recursive walks over it would not end.
void PContainerNode::AddNode(const PContainerNode& container)
{
    m_node->subContainers.push_back(container);
}

int PContainerNode::DataNodes() const
{
    return static_cast<int>(m_node->dataNodes.size());
}

int PContainerNode::SubContainers() const
{
    return static_cast<int>(m_node->subContainers.size());
}

PContainerNode::operator bool() const
{
    return !m_node->attributes.isEmpty() || !m_node->dataNodes.empty() || !m_node->subContainers.empty();
}

PDataNode PContainerNode::GetDataNode(int index) const
{
    // The returned handle shares the child's node, so changes made through it show up in the tree.
    return childAt<PDataNode>(m_node->dataNodes, index);
}

PContainerNode PContainerNode::GetSubContainer(int index) const
{
    return childAt<PContainerNode>(m_node->subContainers, index);
}

PDataNode PContainerNode::GetDataNode(const QString& name) const
{
    return childNamed<PDataNode>(m_node->dataNodes, name);
}

PContainerNode PContainerNode::GetSubContainer(const QString& name) const
{
    return childNamed<PContainerNode>(m_node->subContainers, name);
}

PDataNode PContainerNode::GetDataNode(const QString& attribute, const QVariant& value) const
{
    return childWith<PDataNode>(m_node->dataNodes, attribute, value);
}

PContainerNode PContainerNode::GetSubContainer(const QString& attribute, const QVariant& value) const
{
    return childWith<PContainerNode>(m_node->subContainers, attribute, value);
}

// "/IFD0/EXIF/" splits into "IFD0" and "EXIF" and takes two lookups. Among siblings of equal name
// only the first is followed; there is no backtracking when a later component is missing below it.
PContainerNode PContainerNode::FindContainer(const QString& path) const
{
    const QStringList components = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (components.isEmpty())
        return PContainerNode();
    // Assigning to current only points this local handle at another node; the container that is
    // searched stays unchanged.
    PContainerNode current = *this;
    for (const QString& component : components) {
        current = current.GetSubContainer(component);
        // A failed lookup returns an empty container, which tests false, so the walk stops here
        // instead of searching on inside a detached node.
        if (!current)
            return PContainerNode();
    }
    return current;
}

} // namespace Tavil::Document::FileFormat
