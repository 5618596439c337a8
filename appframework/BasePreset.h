#pragma once
// A named, versioned list of (key, value) option entries with its one-line
// text form "name{=}N{;}version{=}1.1{;}" + "key{=}value{;}" per entry. Keys
// carry no meaning here; values are texts. Nothing is escaped: a name or
// value holding "{;}" or "{=}" does not read back as written.

#include <QList>
#include <QString>
#include <QtGlobal>

namespace Tavil {

class BasePreset
{
public:
    struct KeyAndValue
    {
        KeyAndValue(quint32 k, const QString& v) : key(k), value(v) {}
        KeyAndValue(quint32 k, int v) : key(k), value(QString::number(v)) {}

        quint32 key;
        QString value;
    };

    /// The version every constructor sets and every written text carries.
    static const char* const currentVer;

    BasePreset();
    explicit BasePreset(const QString& name);

    /// The first entry's value as a signed 32-bit number (0 when it is not
    /// one); `fallback` when no entry has the key.
    int get(quint32 key, int fallback) const;
    /// The first entry's value; `fallback` when no entry has the key.
    QString get(quint32 key, const QString& fallback) const;

    /// Replaces the first entry with the key, or appends one.
    void set(quint32 key, const QString& value);
    void set(quint32 key, int value);

    /// Writes the current text form into `out`.
    void saveTo(QString& out) const;
    /// Reads the current or the legacy ("=" and ";", version 1.0) form; true
    /// when the whole text was read. A text of two items or fewer leaves the
    /// record unchanged; a failure later leaves what was read so far.
    bool loadFrom(const QString& text);

    QString name;
    QString version;
    QList<KeyAndValue> entries;
};

} // namespace Tavil
