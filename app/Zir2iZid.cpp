#include "About.h"
#include "Application.h"
#include "W2kMain.h"

int main(int argc, char** argv)
{
    // The desktop entry's id and the X11 window class, so the desktop shows the program's name
    // and icon for its window whatever the program file is called.
    QGuiApplication::setDesktopFileName(QStringLiteral("cz.brindlemark.Brindlemark"));
    QCoreApplication::setApplicationName(QStringLiteral("brindlemark"));
    Application application(argc, argv);
    TZir2iZidForm mainWindow;
    TAboutBox aboutBox;
    mainWindow.show();
    return application.exec();
}
