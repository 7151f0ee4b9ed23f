/*
 * Implements the command actions and the helpers that bind menu items to them. An Action either
 * runs its handler or, without one, hands the command to the focused widget through three virtual
 * hooks, which EditAction overrides for text edits. A menu item stores its action in its data,
 * follows the action's enabled state through enabledChanged and calls activate when triggered, so
 * every click recomputes the state first. Hints are kept in a dynamic property; captions and
 * shortcut text share the item's text, split by a tab.
 */
#include "Action.h"

#include "AccessKeys.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTextEdit>

namespace {

// Name of the dynamic property that carries a hint on any QObject.
constexpr char HintProperty[] = "hint";

} // namespace

Action::Action(const ActionSpec& row, const QIcon& icon, Handler onExecute, QObject* parent)
    : QObject(parent), m_category(row.category), m_caption(row.caption), m_hint(row.hint),
      m_imageIndex(row.imageIndex), m_icon(icon), m_shortcut(row.shortcut), m_enabled(row.enabled),
      m_onExecute(std::move(onExecute))
{
    // The object name is the table row's name, by which the action is found.
    setObjectName(row.name);
}

void Action::setEnabled(bool enabled)
{
    // Emits only on a real change, so bound items are not set again without need.
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    emit enabledChanged(enabled);
}

void Action::update()
{
    QWidget* focus = QApplication::focusWidget();
    if (focus && handlesTarget(focus))
        updateTarget(focus);
    else if (!m_onExecute)
        setEnabled(false);
}

void Action::activate(QObject* sender)
{
    // The state is recomputed first, so a stale enabled flag cannot start a command the focused
    // control would now refuse.
    update();
    if (!m_enabled)
        return;
    if (m_onExecute)
        m_onExecute(sender);
    else if (QWidget* focus = QApplication::focusWidget(); focus && handlesTarget(focus))
        executeTarget(focus);
}

bool Action::handlesTarget(QWidget*) const
{
    return false;
}

void Action::updateTarget(QWidget*) {}

void Action::executeTarget(QWidget*) {}

EditAction::EditAction(Kind kind, const ActionSpec& row, const QIcon& icon, QObject* parent)
    : Action(row, icon, nullptr, parent), m_kind(kind)
{
}

bool EditAction::handlesTarget(QWidget* target) const
{
    // hasFocus is false while the window is inactive, even if the edit is still the focus widget;
    // the action then has no target and, lacking a handler, is disabled.
    return qobject_cast<QTextEdit*>(target) && target->hasFocus();
}

void EditAction::updateTarget(QWidget* target)
{
    // Reached only after handlesTarget has confirmed a QTextEdit.
    auto* edit = static_cast<QTextEdit*>(target);
    const bool hasSelection = edit->textCursor().hasSelection();
    switch (m_kind) {
    case Kind::Cut:
        setEnabled(hasSelection && !edit->isReadOnly());
        break;
    case Kind::Copy:
        setEnabled(hasSelection);
        break;
    case Kind::Paste:
        setEnabled(edit->canPaste() && !edit->isReadOnly());
        break;
    }
}

void EditAction::executeTarget(QWidget* target)
{
    auto* edit = static_cast<QTextEdit*>(target);
    switch (m_kind) {
    case Kind::Cut:
        edit->cut();
        break;
    case Kind::Copy:
        edit->copy();
        break;
    case Kind::Paste:
        edit->paste();
        break;
    }
}

QString shortcutText(const QKeySequence& shortcut)
{
    if (shortcut.isEmpty())
        return {};
    // Only the first key combination of a sequence is shown. Example: Ctrl+Shift+S gives
    // "Shift+Ctrl+S".
    const QKeyCombination key = shortcut[0];
    QString text;
    if (key.keyboardModifiers() & Qt::ShiftModifier)
        text += QStringLiteral("Shift+");
    if (key.keyboardModifiers() & Qt::ControlModifier)
        text += QStringLiteral("Ctrl+");
    if (key.keyboardModifiers() & Qt::AltModifier)
        text += QStringLiteral("Alt+");
    return text + QKeySequence(key.key()).toString(QKeySequence::PortableText);
}

void setHint(QObject* object, const QString& hint)
{
    object->setProperty(HintProperty, hint);
}

QString hintOf(const QObject* object)
{
    return object ? object->property(HintProperty).toString() : QString();
}

QString longHint(const QString& hint)
{
    const qsizetype bar = hint.indexOf(u'|');
    // Example: "Open|Opens a file" gives "Opens a file" here and "Open" from shortHint; a hint
    // without '|' is returned whole by both.
    return bar < 0 ? hint : hint.mid(bar + 1);
}

QString shortHint(const QString& hint)
{
    return hint.section(u'|', 0, 0);
}

void bindMenuItem(QAction* item, Action* action)
{
    item->setData(QVariant::fromValue(action));
    if (hintOf(item).isEmpty())
        setHint(item, action->hint());
    item->setIcon(action->icon());
    // Setting the caption again appends the action's shortcut text after a tab; menuItemCaption
    // has already stripped any old shortcut text.
    setMenuItemCaption(item, menuItemCaption(item));
    item->setEnabled(action->isEnabled());
    QObject::connect(action, &Action::enabledChanged, item, &QAction::setEnabled);
    // The item is passed as the sender, so a handler can tell which item started it.
    QObject::connect(item, &QAction::triggered, action, [action, item] { action->activate(item); });
}

Action* boundAction(const QAction* item)
{
    // Null for an item that has no bound action, because an empty QVariant converts to a null
    // pointer.
    return item->data().value<Action*>();
}

void updateBoundActions(const QMenu* menu)
{
    for (const QAction* item : menu->actions()) {
        if (Action* action = boundAction(item))
            action->update();
    }
}

QString menuItemCaption(const QAction* item)
{
    return item->text().section(u'\t', 0, 0);
}

void setMenuItemCaption(QAction* item, const QString& caption)
{
    // QMenu shows what follows a tab right-aligned, as the shortcut text.
    const Action* action = boundAction(item);
    const QString shortcut = action ? shortcutText(action->shortcut()) : QString();
    item->setText(shortcut.isEmpty() ? caption : caption + u'\t' + shortcut);
}

void assignAccessKeys(const QList<QAction*>& items)
{
    QList<QAction*> captioned;
    std::vector<std::u32string> captions;
    for (QAction* item : items) {
        // Hidden items and separators neither get a key nor reserve one.
        if (item->isVisible() && !item->isSeparator()) {
            captioned.append(item);
            captions.push_back(menuItemCaption(item).toStdU32String());
        }
    }
    const std::vector<std::u32string> marked = assignAccessKeys(captions);
    // marked lines up with captioned index for index, since assignAccessKeys returns one caption
    // for each input.
    for (qsizetype i = 0; i < captioned.size(); ++i)
        setMenuItemCaption(captioned[i], QString::fromStdU32String(marked[i]));
}
