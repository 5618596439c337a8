/*
 * Keeps options as a list searched from the front and converts it to and from one line of text.
 * The int and text forms of get and set share the same stored strings. loadFrom first picks the
 * separators by the version marker, then reads name, version and entries in that order, whereas
 * saveTo knows only the current form.
 */
#include "appframework/BasePreset.h"

#include <QStringList>

namespace Tavil {

const char* const BasePreset::currentVer = "1.1";

namespace {

const QString kItem = QStringLiteral("{;}");
const QString kPair = QStringLiteral("{=}");
const QString kLegacyItem = QStringLiteral(";");
const QString kLegacyPair = QStringLiteral("=");

// A key that is no unsigned decimal number within 32 bits reads as 0.
quint32 keyFromText(const QString& text)
{
    bool ok = false;
    // "4294967295" is the largest key accepted; "4294967296" and "-1" both become 0.
    const qulonglong value = text.toULongLong(&ok, 10);
    return ok && value <= 0xFFFFFFFFull ? quint32(value) : 0;
}

} // namespace

BasePreset::BasePreset() : BasePreset(QStringLiteral("Default")) {}

BasePreset::BasePreset(const QString& presetName)
    : name(presetName), version(QString::fromLatin1(currentVer))
{
}

int BasePreset::get(quint32 key, int fallback) const
{
    for (const KeyAndValue& entry : entries) {
        if (entry.key == key)
            return entry.value.toInt(nullptr, 10);
    }
    return fallback;
}

QString BasePreset::get(quint32 key, const QString& fallback) const
{
    for (const KeyAndValue& entry : entries) {
        if (entry.key == key)
            return entry.value;
    }
    return fallback;
}

void BasePreset::set(quint32 key, const QString& value)
{
    // loadFrom does not merge repeated keys, so several entries may share one; only the first is
    // changed, the same one get reads.
    for (KeyAndValue& entry : entries) {
        if (entry.key == key) {
            entry.value = value;
            return;
        }
    }
    entries.append(KeyAndValue(key, value));
}

void BasePreset::set(quint32 key, int value)
{
    set(key, QString::number(value));
}

void BasePreset::saveTo(QString& out) const
{
    // Writes currentVer and not the version member, so a record read from the legacy form is saved
    // as the current one.
    out = QStringLiteral("name") + kPair + name + kItem + QStringLiteral("version") + kPair
        + QString::fromLatin1(currentVer) + kItem;
    for (const KeyAndValue& entry : entries)
        out += QString::number(entry.key) + kPair + entry.value + kItem;
}

bool BasePreset::loadFrom(const QString& text)
{
    // The marker needs a separator on both sides, so it matches only when the version stands
    // between two other items, as in "name=A;version=1.0;5=10;".
    const bool legacy = text.contains(QStringLiteral(";version=1.0;"));
    const QString& itemSeparator = legacy ? kLegacyItem : kItem;
    const QString& pairSeparator = legacy ? kLegacyPair : kPair;

    const QStringList items = text.split(itemSeparator, Qt::SkipEmptyParts);
    if (items.size() <= 2)
        return false;

    // The old entries go only after the item count has passed; the name and version are replaced
    // as their items are met.
    entries.clear();
    for (qsizetype i = 0; i < items.size(); ++i) {
        // The current form keeps an empty value; the legacy form drops it.
        const QStringList parts =
            items[i].split(pairSeparator, legacy ? Qt::SkipEmptyParts : Qt::KeepEmptyParts);
        if (parts.size() != 2)
            return false;
        const QString key = parts[0].simplified();
        // Fixes the order of the first two items. The same keys further on are not refused and
        // overwrite the earlier text.
        if ((i == 0 && key != QLatin1String("name")) || (i == 1 && key != QLatin1String("version")))
            return false;
        if (key == QLatin1String("name"))
            name = parts[1];
        else if (key == QLatin1String("version"))
            version = parts[1];
        else
            entries.append(KeyAndValue(keyFromText(key), parts[1]));
    }
    return true;
}

} // namespace Tavil
