/*
 * Translates between typed text and model indexes, so that completion can walk the file-system
 * tree from the model's root path. splitPath turns the text into one part for each tree level, and
 * pathFromIndex turns a match back into text with the root cut off. Both read the root path at
 * each call, so they follow a change of folder.
 */
#include "fileformat/FSCompletor.h"

#include <QFileSystemModel>
#include <QRegularExpression>

namespace Tavil::Document::FileFormat {

FSCompletor::FSCompletor(QFileSystemModel* model, QObject* parent) : QCompleter(model, parent) {}

FSCompletor::~FSCompletor() = default;

QFileSystemModel* FSCompletor::fileSystemModel() const
{
    return qobject_cast<QFileSystemModel*>(model());
}

QString FSCompletor::pathFromIndex(const QModelIndex& index) const
{
    const QFileSystemModel* fs = fileSystemModel();
    if (!fs)
        return QCompleter::pathFromIndex(index);
    const QString path = fs->filePath(index);
    const QString root = fs->rootPath();
    if (root.isEmpty() || !path.startsWith(root))
        return path;
    // The root "/" ends with its separator already.
    const qsizetype skip = root.endsWith(QLatin1Char('/')) ? root.size() : root.size() + 1;
    return path.mid(skip);
}

QStringList FSCompletor::splitPath(const QString& path) const
{
    if (path.isEmpty())
        return {completionPrefix()};
    static const QRegularExpression separator(QStringLiteral("[/]"));
    const bool absolute = path.startsWith(QLatin1Char('/'));
    QStringList parts = path.split(separator);
    if (absolute)
        parts[0] = QStringLiteral("/");

    const QFileSystemModel* fs = fileSystemModel();
    const QString root = fs ? fs->rootPath() : QString();
    // With root "/data/art", the text "pic" becomes "/", "data", "art", "pic".
    if ((parts.size() == 1 || !absolute) && root.contains(QLatin1Char('/')) && root != path) {
        QStringList rootParts = root.split(separator);
        if (root.startsWith(QLatin1Char('/')))
            rootParts[0] = QStringLiteral("/");
        // Each leading ".." cancels one root level: "../pic" under "/data/art" gives "/", "data",
        // "pic".
        while (!parts.isEmpty() && !rootParts.isEmpty() && parts.first() == QLatin1String("..")) {
            parts.removeFirst();
            rootParts.removeLast();
        }
        // Splitting the root "/" leaves an empty last part, which would count as a level of its
        // own.
        if (!rootParts.isEmpty() && rootParts.last().isEmpty())
            rootParts.removeLast();
        return rootParts + parts;
    }
    return parts;
}

} // namespace Tavil::Document::FileFormat
