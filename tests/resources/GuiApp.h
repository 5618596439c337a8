#pragma once
// Painting needs a GUI application object; one, off screen, serves every test.

#include <QGuiApplication>

inline void ensureGuiApp()
{
    if (QGuiApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "test_resources";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}
