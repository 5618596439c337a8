/*
 * Gives the save options a single place for their per-format values. Each read and write asks
 * FileOptionsStore() again, so a store set with SetFileOptionsStore() takes effect at once.
 * Without a store, reads give the fallback and writes do nothing.
 */
#include "fileformat/FileOptionsStore.h"

#include "appframework/TavilApplication.h"

#include <QCoreApplication>
#include <QSettings>

namespace Tavil::Document::FileFormat {

namespace {

QSettings* g_store = nullptr;

QString optionKey(const char* format, const char* key)
{
    return QStringLiteral("FileOptions/%1/%2").arg(QLatin1String(format), QLatin1String(key));
}

} // namespace

QSettings* FileOptionsStore()
{
    if (g_store)
        return g_store;
    if (auto* app = qobject_cast<TavilApplication*>(QCoreApplication::instance()))
        return &app->settings;
    return nullptr;
}

void SetFileOptionsStore(QSettings* store)
{
    // Save requests write their options when they are destroyed, so a store put in here must
    // outlive the last request.
    g_store = store;
}

bool ReadFileOption(const char* format, const char* key, bool fallback)
{
    QSettings* store = FileOptionsStore();
    if (!store)
        return fallback;
    const QVariant value = store->value(optionKey(format, key), fallback);
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // A text-based store can hand a bool back as a string, so " TRUE " and 1 count as true;
    // unknown text gives the fallback.
    const QString text = value.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return fallback;
}

quint32 ReadFileOptionUnsigned(const char* format, const char* key, int fallback)
{
    QSettings* store = FileOptionsStore();
    if (!store)
        return static_cast<quint32>(fallback);
    bool ok = false;
    const qlonglong value = store->value(optionKey(format, key), fallback).toLongLong(&ok);
    // Keeps the low 32 bits: -5 becomes 4294967291, which the caller must bring into range.
    return ok ? static_cast<quint32>(value) : static_cast<quint32>(fallback);
}

void WriteFileOption(const char* format, const char* key, const QVariant& value)
{
    if (QSettings* store = FileOptionsStore())
        store->setValue(optionKey(format, key), value);
}

} // namespace Tavil::Document::FileFormat
