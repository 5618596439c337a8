#pragma once
// One thumbnail request and its results, shared by the provider's queue, the
// worker's current job and every icon engine that draws the file. A queued
// request that only the queue still holds (use count 1) shows nowhere.
//
// Threads: has small, has large and the file are read by the worker; the GUI
// thread writes them only while the worker is blocked delivering a result.
// Everything else is GUI-thread data.

#include <QFileInfo>
#include <QIcon>
#include <QModelIndex>
#include <QPixmap>

#include <memory>

namespace Tavil::Document::FileFormat {

struct IconPropertyes {
    IconPropertyes() = default;
    IconPropertyes(const QFileInfo& file, const QIcon& icon) : info(file), defaultIcon(icon) {}

    /// The file's absolute path; empty for the empty request.
    QString FilePath() const { return info.filePath().isEmpty() ? QString() : info.absoluteFilePath(); }
    QIcon Icon() const { return defaultIcon; }
    bool isValid() const { return index.row() >= 0 && index.column() >= 0 && index.model() != nullptr; }

    QFileInfo info;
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
