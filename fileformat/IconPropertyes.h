#pragma once
// One thumbnail request and its results, shared by the provider's queue, the
// worker's current job and every icon engine that draws the file. A queued
// request that only the queue still holds (use count 1) shows nowhere.
//
// Threads: has small, has large and the path are read by the worker; the GUI
// thread writes the flags only while the worker is blocked delivering a
// result. The path is fixed at creation. The file info is a private copy
// made from it: a QFileInfo shares its data, caches included, with every
// copy of it, and the file-system model keeps using the one it hands to
// icon() on other threads. Everything else is GUI-thread data.

#include <QFileInfo>
#include <QIcon>
#include <QModelIndex>
#include <QPixmap>

#include <memory>

namespace Tavil::Document::FileFormat {

struct IconPropertyes {
    IconPropertyes() = default;
    IconPropertyes(const QFileInfo& file, const QIcon& icon)
        : info(file.filePath().isEmpty() ? QString() : file.absoluteFilePath()), path(info.filePath()),
          defaultIcon(icon)
    {
    }

    /// The file's absolute path, as it was when the request was made; empty
    /// for the empty request.
    const QString& FilePath() const { return path; }
    QIcon Icon() const { return defaultIcon; }
    bool isValid() const { return index.row() >= 0 && index.column() >= 0 && index.model() != nullptr; }

    QFileInfo info;
    QString path;
    QIcon defaultIcon;
    QPixmap smallThumbnail; ///< 96 pixels
    QPixmap largeThumbnail; ///< 256 pixels
    bool visible = false;
    bool hasSmall = false;
    bool hasLarge = false;
    QModelIndex index;
};

using PIconPropertyes = std::shared_ptr<IconPropertyes>;

/// Queue order, true when `a` goes before `b`: visible first, then a valid
/// index, then the fewest thumbnails (none, small only, large only, both).
bool Greater(const PIconPropertyes& a, const PIconPropertyes& b);

} // namespace Tavil::Document::FileFormat
