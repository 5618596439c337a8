#pragma once
// Decoding of entry values and the texts the tag reader derives from them.

#include "metadata/TagTree.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace Tavil::Document::FileFormat::TagText {

/// Four bytes as an unsigned 32-bit number in the given order.
quint32 DecodeLong(const unsigned char* bytes, bool littleEndian);

/// Appends the `count` values of a TIFF field `type` (1 .. 13) held in
/// `raw` (count × the type's width bytes) to the node.
void AppendValues(PDataNode& node, quint16 type, quint32 count, const QByteArray& raw, bool littleEndian);

/// Whether a node of that type and count gets "Str".
bool HasStr(quint16 type, quint32 count);

/// A value as text: doubles with 15 significant digits (1/60 gives
/// 0.0166666666666667), everything else as QVariant converts it.
QString ValueText(const QVariant& value);

/// Bytes of a file's text: UTF-8 when they are valid UTF-8, else Latin-1
/// (older cameras and IPTC writers use Latin-1).
QString DecodeText(const QByteArray& bytes);

/// "Unknown (<id>)".
QString UnknownName(unsigned int id);

/// A text value without its terminating zero characters.
QString WithoutTerminator(const QString& text);

} // namespace Tavil::Document::FileFormat::TagText
