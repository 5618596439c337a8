#pragma once
// Helpers the program's windows share: window decoration, button pictures
// from the compiled-in resources, and the question whether to save changes.
// GUI thread only, except where noted.

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class QToolButton;
class QWidget;

namespace Tavil::GUI {

/// No effect on this platform: the application's icon serves every window.
void fixWindowIcon(QWidget* widget);
/// No effect on this platform.
void dumpResourcesNames();
/// A dialog window with system menu, minimise and maximise buttons and
/// neither title nor context-help hints.
void fixWindowFlags(QWidget* widget);

/// ":/png/Resources/" + name (product bundle), else ":/png/" + name
/// (framework bundle); null when neither exists. No message.
QPixmap loadPixmapForButton(const QString& name);
/// An icon from stem + "-normal.png", "-pressed.png", "-hot.png",
/// "-disabled.png" and "-pressed-disabled.png", each present picture filling
/// its mode and state. Missing pictures add nothing.
QIcon iconByPrefix(const QString& stem);
/// Gives `button` the icon of iconByPrefix(stem) and the shared tool-button
/// style (made on first use, GUI thread only; buttons do not own it, and it
/// goes with the application object).
void initButton(QToolButton* button, const char* stem);
/// Always empty on this platform.
QStringList printerNames();

/// Asks modally whether to save the changes to `name` (any name when empty).
/// Returns QMessageBox::Save, Discard or Cancel; closing otherwise is Cancel.
int askSaveChanges(QWidget* parent, const QString& name);

/// A document offered to the list form of the save question.
using NamedDocument = std::pair<QString, void*>;
/// With two or more documents, asks with a checkable list sorted by name;
/// on Save `documents` is replaced by the checked ones in list order. With
/// fewer, asks the one-document question for the last name.
int askSaveChanges(QWidget* parent, std::vector<NamedDocument>& documents);

} // namespace Tavil::GUI
