/*
 * Turns key presses in one window into commands before the focused widget gets them. watch puts
 * this router as an event filter on the window and its widgets, and ChildAdded events extend it to
 * widgets added later. Each press becomes a sequence of its Shift, Control and Alt modifiers plus
 * the key. start looks for it among menu items, then among the action list's direct children.
 */
#include "ShortcutRouter.h"

#include "Action.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <vector>

ShortcutRouter::ShortcutRouter(QWidget* area, const QMenu* areaMenu, const QMenuBar* menuBar,
                               const QObject* actionList, QObject* parent)
    : QObject(parent), m_area(area), m_areaMenu(areaMenu), m_menuBar(menuBar),
      m_actionList(actionList)
{
}

void ShortcutRouter::watch(QWidget* window)
{
    m_window = window;
    watchTree(window);
}

void ShortcutRouter::watchTree(QWidget* widget)
{
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->installEventFilter(this);
}

QAction* ShortcutRouter::itemFor(const QKeySequence& key) const
{
    std::vector<const QMenu*> menus;
    // Searched first, so its item wins over a menu bar item with the same key.
    if (m_area->hasFocus())
        menus.push_back(m_areaMenu);
    for (const QAction* title : m_menuBar->actions())
        menus.push_back(title->menu());
    for (const QMenu* menu : menus) {
        for (QAction* item : menu->actions()) {
            const Action* action = boundAction(item);
            // Items with no bound Action are skipped.
            if (action && action->shortcut() == key)
                return item;
        }
    }
    return nullptr;
}

bool ShortcutRouter::start(const QKeySequence& key)
{
    if (QAction* item = itemFor(key)) {
        updateBoundActions(qobject_cast<QMenu*>(item->parent()));
        if (item->isEnabled())
            boundAction(item)->activate(item);
        // True even when disabled: Ctrl+V with Paste disabled is used up here.
        return true;
    }
    for (Action* action : m_actionList->findChildren<Action*>(Qt::FindDirectChildrenOnly)) {
        if (action->shortcut() == key) {
            action->activate(action);
            return true;
        }
    }
    return false;
}

bool ShortcutRouter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ChildAdded) {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType())
            watchTree(static_cast<QWidget*>(child));
    } else if (event->type() == QEvent::KeyPress) {
        // A dialog or pop-up menu of the window is a window of its own, with its own keys.
        const auto* widget = qobject_cast<QWidget*>(watched);
        // A dialog's widgets have another window(), so their keys pass on.
        if (widget && widget->window() == m_window) {
            const auto* keyEvent = static_cast<QKeyEvent*>(event);
            // Other modifiers are dropped: Ctrl+1 on the keypad still matches Ctrl+1.
            const Qt::KeyboardModifiers modifiers =
                keyEvent->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
            return start(QKeySequence(QKeyCombination(modifiers, Qt::Key(keyEvent->key()))));
        }
    }
    return false;
}
