#pragma once
// Hooks through which the framework's widgets ask the product for its own
// look. This product adds nothing: its pictures come through the ordinary
// resource lookup (GuiHelpers.h).

#include <QIcon>
#include <QString>

class QAbstractButton;
class QWidget;

namespace Tavil {

namespace Style {

/// A product-specific icon for `button`; none here.
void setTavilIcon(QAbstractButton* button, const char* name);
/// A product-specific shape for `widget`; none here.
void setTavilShape(QWidget* widget, const char* name);
/// Always a null icon, whatever the prefix.
QIcon iconByPrefix(const QString& prefix);

} // namespace Style

/// Releases a block taken with malloc.
void tileAwareDeallocate(void* block);

} // namespace Tavil
