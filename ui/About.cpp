#include "About.h"

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {}

void showAboutBox()
{
    if (AboutBox)
        AboutBox->exec();
}
