#include "app/TexturePrew.h"

#include <QMouseEvent>

TexturePrew::TexturePrew(QWidget* parent) : QToolButton(parent) {}

void TexturePrew::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    emit mouseDblClickEvent();
}
