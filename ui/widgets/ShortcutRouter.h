#pragma once

#include <QKeySequence>
#include <QObject>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

// Starts the command of a shortcut key before the focused control sees the key, so that a key
// with a menu item is used up even while the item is disabled: QTextEdit would otherwise cut,
// copy or paste by itself.
class ShortcutRouter : public QObject
{
    Q_OBJECT
public:
    // The area's pop-up menu is searched while the area has the focus, then the menu bar's
    // menus, then the actions of the command table (the children of actionList).
    ShortcutRouter(QWidget* area, const QMenu* areaMenu, const QMenuBar* menuBar,
                   const QObject* actionList, QObject* parent);

    // Watches the key presses to the window and every widget in it, also those added later.
    void watch(QWidget* window);

    // The menu item that the key starts; null if no menu has it.
    QAction* itemFor(const QKeySequence& key) const;
    // Starts the key's command if it has one, updating it first; true when the key is used up.
    bool start(const QKeySequence& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchTree(QWidget* widget);

    QWidget* m_area;
    const QMenu* m_areaMenu;
    const QMenuBar* m_menuBar;
    const QObject* m_actionList;
    QWidget* m_window = nullptr;
};
