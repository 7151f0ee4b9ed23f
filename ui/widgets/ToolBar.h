#pragma once

#include <QToolButton>
#include <QWidget>
#include <vector>

class Action;

// A flat toolbar button that presents an action: its image, its hint in the status bar and in a
// tooltip "hint (shortcut)", and its enabled state; a click starts it.
class ToolButton : public QToolButton
{
    Q_OBJECT
public:
    static constexpr int Width = 23;
    static constexpr int Height = 22;

    ToolButton(const QString& name, Action* action, QWidget* parent);

    Action* action() const { return m_action; }
    QString toolTipText() const;

protected:
    bool event(QEvent* event) override;

private:
    Action* m_action;
};

// A row of tool buttons and separators, each at its own width, that wraps onto further rows of
// 22 pixels when it is narrower than the row, and grows with them.
class ToolBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int RowHeight = ToolButton::Height;
    static constexpr int SeparatorWidth = 8;

    explicit ToolBar(QWidget* parent = nullptr);

    void addButton(ToolButton* button);
    void addSeparator(const QString& name);
    // Updates the actions of the buttons that are shown.
    void updateVisibleActions();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Each item's place at the given width, in order.
    std::vector<QRect> placeItems(int width) const;

    std::vector<QWidget*> m_items;
};
