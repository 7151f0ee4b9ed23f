/*
 * Keeps the status bar showing the hint for the highlighted menu entry or the control under the
 * pointer, and swallows Qt's own status tips sent to the window. The status bar is written only
 * when the hint changes and only while the bar is visible.
 */
#include "HintTracker.h"

#include "Action.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

HintTracker::HintTracker(QWidget* window, const QMenuBar* menuBar, QStatusBar* statusBar)
    : QObject(window), m_menuBar(menuBar), m_statusBar(statusBar)
{
    window->installEventFilter(this);
}

void HintTracker::update()
{
    const QString hint = longHint(hintNow());
    // m_hint is kept even while the bar is hidden, so showing the bar later does not resend an
    // unchanged hint.
    if (hint == m_hint)
        return;
    m_hint = hint;
    if (!m_statusBar->isHidden())
        m_statusBar->showMessage(hint);
}

QString HintTracker::hintNow() const
{
    QAction* title = m_menuBar->activeAction();
    if (const auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        if (const QAction* item = menu->activeAction())
            return hintOf(item);
        // With a popup open and no item highlighted, the title's hint is used only if the popup is
        // that title's own menu; any other popup gives an empty hint.
        return title && title->menu() == menu ? hintOf(title) : QString();
    }
    if (title)
        return hintOf(title);
    // Walks up from the widget under the pointer until one has a hint.
    for (QWidget* widget = QApplication::widgetAt(QCursor::pos()); widget;
         widget = widget->parentWidget()) {
        if (const QString hint = hintOf(widget); !hint.isEmpty())
            return hint;
    }
    return {};
}

// Returning true drops the StatusTip event; every other event passes through.
bool HintTracker::eventFilter(QObject*, QEvent* event)
{
    // Qt's status tips, sent (empty) for every highlighted menu item, would overwrite the hint,
    // and even while the status bar is hidden.
    return event->type() == QEvent::StatusTip;
}
