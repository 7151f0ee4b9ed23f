#pragma once

#include <QObject>
#include <QString>

class QMenuBar;
class QStatusBar;
class QWidget;

// The hint that the status bar shows: at each idle moment, the hint of an open menu's highlighted
// item, or with none its highlighted menu-bar title, or else of the control under the pointer or
// its nearest parent that has one.
class HintTracker : public QObject
{
    Q_OBJECT
public:
    // Takes over the window's status tips, so only the tracked hint reaches the status bar.
    HintTracker(QWidget* window, const QMenuBar* menuBar, QStatusBar* statusBar);

    // Takes the hint of the moment; a hidden status bar keeps the text it had.
    void update();
    QString hint() const { return m_hint; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString hintNow() const;

    const QMenuBar* m_menuBar;
    QStatusBar* m_statusBar;
    QString m_hint;
};
