#pragma once

#include <QIcon>
#include <QKeySequence>
#include <QObject>
#include <functional>

class QAction;
class QMenu;
class QTextEdit;
class QWidget;

// What a row of the command table holds.
struct ActionSpec
{
    const char* name;
    const char* category;
    const char* caption;
    const char* hint;
    int imageIndex; // into the image list; -1 for none
    QKeySequence shortcut;
    bool enabled; // as loaded
};

// A command of the command table. Menu items and tool buttons bound to it present its hint, image,
// shortcut and enabled state and start it.
class Action : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<void(QObject* sender)>;

    Action(const ActionSpec& row, const QIcon& icon, Handler onExecute, QObject* parent);

    QString category() const { return m_category; }
    QString caption() const { return m_caption; }
    QString hint() const { return m_hint; }
    int imageIndex() const { return m_imageIndex; }
    QIcon icon() const { return m_icon; }
    QKeySequence shortcut() const { return m_shortcut; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // Recomputes the enabled state: the focused control may take the action and set it; an
    // action that nobody takes keeps its state if it has a handler and is disabled otherwise.
    void update();
    // Starts the action as a click on a bound item does: updates it and, if it is then enabled,
    // runs its handler, or without one lets the focused control carry it out.
    void activate(QObject* sender);

signals:
    void enabledChanged(bool enabled);

protected:
    virtual bool handlesTarget(QWidget* target) const;
    virtual void updateTarget(QWidget* target);
    virtual void executeTarget(QWidget* target);

private:
    QString m_category;
    QString m_caption;
    QString m_hint;
    int m_imageIndex;
    QIcon m_icon;
    QKeySequence m_shortcut;
    bool m_enabled;
    Handler m_onExecute;
};

// Cut, Copy and Paste: taken by a text edit while it has the keyboard focus, carried out by it.
class EditAction : public Action
{
    Q_OBJECT
public:
    enum class Kind
    {
        Cut,
        Copy,
        Paste
    };

    EditAction(Kind kind, const ActionSpec& row, const QIcon& icon, QObject* parent);

protected:
    bool handlesTarget(QWidget* target) const override;
    void updateTarget(QWidget* target) override;
    void executeTarget(QWidget* target) override;

private:
    Kind m_kind;
};

// "Shift+", "Ctrl+" and "Alt+" for the modifiers present, in that order, then the key's name.
QString shortcutText(const QKeySequence& shortcut);

// Hints as menu items, tool buttons and menu titles carry them: the long hint (after the first
// '|', or all of it) goes to the status bar, the short one (before it, or all) into tooltips.
void setHint(QObject* object, const QString& hint);
QString hintOf(const QObject* object);
QString longHint(const QString& hint);
QString shortHint(const QString& hint);

// Binds a menu item to an action. The item keeps its own caption, and its own hint if it has
// one; it takes the rest from the action and follows its enabled state; a click starts it.
void bindMenuItem(QAction* item, Action* action);
Action* boundAction(const QAction* item);
// Updates the actions of a menu's items, as before the menu opens.
void updateBoundActions(const QMenu* menu);
// The caption of a menu item, without the shortcut text that follows a tab.
QString menuItemCaption(const QAction* item);
void setMenuItemCaption(QAction* item, const QString& caption);
// Gives the visible items of one menu level their access keys (see assignAccessKeys).
void assignAccessKeys(const QList<QAction*>& items);
