// The Qt application object of the stand-in layer.
#include "winapi/host/QtApplication.h"

#include <QApplication>

#include <cstdlib>

void InitializeQtApplication(int& argc, char** argv)
{
    if (QCoreApplication::instance())
        return;
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);  // lives until the process ends
}

void EnsureQtApplication()
{
    // Qt keeps references to argc and argv for the life of the application.
    static int argc = 1;
    static char name[] = "tarnel";
    static char* argv[] = {name, nullptr};
    InitializeQtApplication(argc, argv);
}
