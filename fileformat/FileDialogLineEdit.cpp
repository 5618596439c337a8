/*
 * Lets the line edit handle each key first and then sets the accept flag anew, since that flag
 * decides whether the parent gets the key.
 */
#include "fileformat/FileDialogLineEdit.h"

#include <QKeyEvent>

namespace Tavil::Document::FileFormat {

FileDialogLineEdit::FileDialogLineEdit(QWidget* parent) : QLineEdit(parent) {}

FileDialogLineEdit::~FileDialogLineEdit() = default;

void FileDialogLineEdit::keyPressEvent(QKeyEvent* event)
{
    QLineEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Escape)
        event->ignore();
    else
        event->accept();
}

} // namespace Tavil::Document::FileFormat
