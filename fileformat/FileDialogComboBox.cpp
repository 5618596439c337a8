/*
 * Keeps one URL model with two fillings: setHistory leaves just the current folder in it, and
 * showPopup refills it with the parent chain and the recent folders before the list opens. init
 * must come before both, since they reach the folder through m_dialog and write to m_urlModel.
 * Painting shortens the current text to the space beside the icon.
 */
#include "fileformat/FileDialogComboBox.h"

#include "fileformat/FileUrlModel.h"
#include "fileformat/TavilFileDialog.h"

#include <QFileSystemModel>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QUrl>

namespace Tavil::Document::FileFormat {

FileDialogComboBox::FileDialogComboBox(QWidget* parent) : QComboBox(parent) {}

FileDialogComboBox::~FileDialogComboBox() = default;

void FileDialogComboBox::init(TavilFileDialog* dialog)
{
    m_dialog = dialog;
    m_urlModel = new FileUrlModel(this);
    m_urlModel->fullPathNames = true;
    m_urlModel->setFileSystemModel(dialog->model());
    setModel(m_urlModel);
}

void FileDialogComboBox::setHistory(const QStringList& paths)
{
    m_history = paths;
    const QUrl current = QUrl::fromLocalFile(m_dialog->model()->rootPath());
    QList<QUrl> urls;
    if (current.isValid())
        urls.append(current);
    m_urlModel->setUrls(urls);
}

void FileDialogComboBox::fillPopupEntries()
{
    m_urlModel->setUrls({});
    const QFileSystemModel* fs = m_dialog->model();
    QList<QUrl> chain;
    // Climbs until a parent is invalid: /data/art gives /data/art, /data and /, and the computer
    // entry follows as the last link.
    for (QModelIndex index = fs->index(fs->rootPath()); index.isValid(); index = index.parent()) {
        const QUrl url = QUrl::fromLocalFile(fs->filePath(index));
        if (url.isValid())
            chain.append(url);
    }
    chain.append(FileUrlModel::ComputerUrl());
    m_urlModel->addUrls(chain, 0, true);

    // Newest first; a folder visited several times takes the place of its
    // first visit.
    QList<QUrl> recent;
    // Prepending turns the order round: a history of a, b, a gives b, a, as the second a is
    // already listed.
    for (const QString& path : m_history) {
        const QUrl url = QUrl::fromLocalFile(path);
        if (!recent.contains(url))
            recent.prepend(url);
    }
    if (recent.isEmpty())
        return;
    const int heading = m_urlModel->rowCount();
    m_urlModel->insertRow(heading);
    const QModelIndex index = m_urlModel->index(heading, 0);
    m_urlModel->setData(index, QStringLiteral("Recent Places"), Qt::DisplayRole);
    // The heading is a label and not a folder, so it is disabled to keep it from being picked.
    if (QStandardItem* item = m_urlModel->itemFromIndex(index))
        item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
    m_urlModel->addUrls(recent, -1, false);
}

void FileDialogComboBox::showPopup()
{
    fillPopupEntries();
    // The refill replaced the rows, so the box is set to the first one again.
    setCurrentIndex(0);
    QComboBox::showPopup();
}

QString FileDialogComboBox::shownText() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return elided(option);
}

// Long paths keep their beginning and their end.
QString FileDialogComboBox::elided(const QStyleOptionComboBox& option) const
{
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // A field 200 pixels wide with a 16 pixel icon leaves 180 for the text.
    const int width = field.width() - option.iconSize.width() - 4;
    return option.fontMetrics.elidedText(option.currentText, Qt::ElideMiddle, width);
}

void FileDialogComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Replaced before the label is drawn, which would otherwise use the full text.
    option.currentText = elided(option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

} // namespace Tavil::Document::FileFormat
