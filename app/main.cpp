// The program: the application object, the one window, the event loop.
#include "app/PluginUI.h"
#include "appframework/TavilApplication.h"

int main(int argc, char** argv)
{
    TavilApplication app(argc, argv);
    int status = 0;
    {
        PluginUI window(nullptr, nullptr, nullptr);
        window.show();
        QObject::connect(&app, &QGuiApplication::lastWindowClosed, &app, &TavilApplication::quit);
        status = QApplication::exec();
    }
    return status;
}
