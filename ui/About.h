#pragma once

#include <QDialog>

// The About box: the product name, version and licence, and a link to the maker's web site.
class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
};

// The one About box, which the program entry creates at start; null until then.
extern TAboutBox* AboutBox;

// Shows the About box modally until the user closes it.
void showAboutBox();
