/*
 * Writes Qt values to a stream as quoted text, spaced hex bytes, braced lists or a type name with
 * its value, through PrintTo overloads in Qt's own namespace, where GoogleTest finds them by
 * argument-dependent lookup.
 */
#pragma once
// Readable GoogleTest output for the Qt values these tests compare.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QByteArray& b, std::ostream* os)
{
    *os << "bytes \"" << b.toHex(' ').toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '{';
    for (const QString& s : l) {
        PrintTo(s, os);
        *os << ' ';
    }
    *os << '}';
}
inline void PrintTo(const QVariant& v, std::ostream* os)
{
    *os << v.metaType().name() << '(' << v.toString().toStdString() << ')';
}
QT_END_NAMESPACE
