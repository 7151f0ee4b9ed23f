#pragma once

#include <QDialog>

class QLabel;

// The About box: product name, version, licence and a link to the maker's web site, on black.
// Created once at start, hidden; shown modally and hidden again on closing.
class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    TAboutBox();
    ~TAboutBox() override;

    // The components.
    QLabel* Image2;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label10;
    QLabel* Label3;
    QLabel* Label12;

    void Image2Click(QObject* sender);
    void Label3Click(QObject* sender);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The About box, set at start and valid until the program ends.
extern TAboutBox* AboutBox;
