#include "About.h"
#include "Application.h"
#include "W2kMain.h"

int main(int argc, char** argv)
{
    Application application(argc, argv);
    TZir2iZidForm mainWindow;
    TAboutBox aboutBox;
    mainWindow.show();
    return application.exec();
}
