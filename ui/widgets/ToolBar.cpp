/*
 * Tool buttons mirror an action's icon, hint and enabled state, start it on a click, and show a
 * tooltip of hint and shortcut for a set time. The bar places its buttons and separators left to
 * right in rows of RowHeight, wrapping before an item that would pass the width. placeItems is the
 * one layout rule: heightForWidth and resizeEvent both use it, so the height Qt asks for matches
 * the places set. Items go in through addButton or addSeparator, which also ask for a new layout.
 */
#include "ToolBar.h"

#include "Action.h"

#include <QFrame>
#include <QHelpEvent>
#include <QToolTip>

namespace {

constexpr int ToolTipShowTime = 2500; // ms

} // namespace

ToolButton::ToolButton(const QString& name, Action* action, QWidget* parent)
    : QToolButton(parent), m_action(action)
{
    setObjectName(name);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(Width, Height);
    setIconSize(QSize(16, 16));
    setIcon(action->icon());
    setHint(this, action->hint());
    setEnabled(action->isEnabled());
    connect(action, &Action::enabledChanged, this, &QWidget::setEnabled);
    connect(this, &QToolButton::clicked, action, [this] { m_action->activate(this); });
}

QString ToolButton::toolTipText() const
{
    const QString hint = shortHint(hintOf(this));
    const QString shortcut = shortcutText(m_action->shortcut());
    return shortcut.isEmpty() ? hint : QStringLiteral("%1 (%2)").arg(hint, shortcut);
}

bool ToolButton::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // Passing the button's rect hides the tip once the pointer leaves it; returning true keeps
        // QToolButton from showing its own tip.
        QToolTip::showText(help->globalPos(), toolTipText(), this, rect(), ToolTipShowTime);
        return true;
    }
    return QToolButton::event(event);
}

ToolBar::ToolBar(QWidget* parent) : QWidget(parent)
{
    // Not Fixed: a fixed height would cap the rows at one.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ToolBar::addButton(ToolButton* button)
{
    button->setParent(this);
    m_items.push_back(button);
    updateGeometry();
}

void ToolBar::addSeparator(const QString& name)
{
    auto* separator = new QFrame(this);
    separator->setObjectName(name);
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setFixedSize(SeparatorWidth, RowHeight);
    m_items.push_back(separator);
    updateGeometry();
}

std::vector<QRect> ToolBar::placeItems(int width) const
{
    std::vector<QRect> places;
    QPoint at(0, 0);
    for (const QWidget* item : m_items) {
        const int itemWidth = item->width();
        // The first item of a row never wraps, even when wider than the width. Example: widths 23,
        // 23 and 8 at width 50 put the separator at x 46, and 54 > 50 moves it to a second row at
        // y 22.
        if (at.x() > 0 && at.x() + itemWidth > width)
            at = QPoint(0, at.y() + RowHeight);
        places.emplace_back(at, QSize(itemWidth, RowHeight));
        at.rx() += itemWidth;
    }
    return places;
}

int ToolBar::heightForWidth(int width) const
{
    const std::vector<QRect> places = placeItems(width);
    // bottom() is the top plus the height minus one, hence the +1; with no items the bar keeps one
    // row.
    return places.empty() ? RowHeight : places.back().bottom() + 1;
}

QSize ToolBar::sizeHint() const
{
    int width = 0;
    for (const QWidget* item : m_items)
        width += item->width();
    return QSize(width, RowHeight);
}

QSize ToolBar::minimumSizeHint() const
{
    return QSize(ToolButton::Width, RowHeight);
}

void ToolBar::resizeEvent(QResizeEvent* event)
{
    const std::vector<QRect> places = placeItems(width());
    for (std::size_t i = 0; i < m_items.size(); ++i)
        m_items[i]->setGeometry(places[i]);
    QWidget::resizeEvent(event);
}

void ToolBar::updateVisibleActions()
{
    // Goes by the bar's child buttons rather than m_items, and skips hidden ones.
    for (ToolButton* button : findChildren<ToolButton*>()) {
        if (button->isVisible())
            button->action()->update();
    }
}
