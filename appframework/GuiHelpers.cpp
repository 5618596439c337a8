/*
 * Loads button pictures from the resources and combines them into icons, with initButton joining
 * the icon and one shared style on a tool button. iconByPrefix tries a picture per mode and state
 * through loadPixmapForButton, which looks in two resource folders. The remaining functions set
 * window flags or do nothing here.
 */
#include "appframework/GuiHelpers.h"

#include "appframework/TavilToolButtonStyle.h"

#include <QCoreApplication>
#include <QToolButton>
#include <QWidget>

namespace Tavil::GUI {

namespace {

// A style must not outlive the application object: it is deleted with it,
// and a later application object gets a new one.
TavilToolButtonStyle* sharedToolButtonStyle()
{
    static TavilToolButtonStyle* style = nullptr;
    if (!style) {
        style = new TavilToolButtonStyle;
        // The routine runs when the application object is destroyed. Resetting the pointer lets a
        // later call create a style and register again.
        qAddPostRoutine([] {
            delete style;
            style = nullptr;
        });
    }
    return style;
}

} // namespace

void fixWindowIcon(QWidget*) {}

void dumpResourcesNames() {}

void fixWindowFlags(QWidget* widget)
{
    // Replaces all previous flags. Qt hides a visible widget when its flags change, so it must be
    // shown again afterwards.
    widget->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowSystemMenuHint
                           | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
}

QPixmap loadPixmapForButton(const QString& name)
{
    QPixmap pixmap(QStringLiteral(":/png/Resources/") + name);
    if (pixmap.isNull())
        pixmap = QPixmap(QStringLiteral(":/png/") + name);
    return pixmap;
}

QIcon iconByPrefix(const QString& stem)
{
    struct Part
    {
        const char* suffix;
        QIcon::Mode mode;
        QIcon::State state;
    };
    // The pressed picture serves both Normal and Active, so a checked button keeps it under the
    // mouse.
    static const Part parts[] = {
        {"-normal.png", QIcon::Normal, QIcon::Off},
        {"-pressed.png", QIcon::Normal, QIcon::On},
        {"-pressed.png", QIcon::Active, QIcon::On},
        {"-hot.png", QIcon::Active, QIcon::Off},
        {"-disabled.png", QIcon::Disabled, QIcon::Off},
        {"-pressed-disabled.png", QIcon::Disabled, QIcon::On},
    };
    QIcon icon;
    for (const Part& part : parts) {
        const QPixmap pixmap = loadPixmapForButton(stem + QLatin1String(part.suffix));
        // For a combination left out here, QIcon falls back on the pictures it has.
        if (!pixmap.isNull())
            icon.addPixmap(pixmap, part.mode, part.state);
    }
    return icon;
}

void initButton(QToolButton* button, const char* stem)
{
    button->setIcon(iconByPrefix(QString::fromUtf8(stem)));
    button->setStyle(sharedToolButtonStyle());
}

QStringList printerNames()
{
    return {};
}

} // namespace Tavil::GUI
