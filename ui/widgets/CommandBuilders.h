#pragma once

#include "Action.h"

#include <QMenuBar>
#include <optional>
#include <span>
#include <vector>

class ToolBar;

// The tables of commands, menus and toolbar, as the window declares them, and the builders that
// turn them into actions, menus and tool buttons. Handlers are members of the owner, the window.

template <class Owner> using Handler = void (Owner::*)(QObject* sender);

// A row of the command table. The clipboard commands have no handler: the focused control
// carries them out.
template <class Owner> struct CommandSpec
{
    ActionSpec action;
    Handler<Owner> onExecute;
    std::optional<EditAction::Kind> edit = {};
};

// A menu item is bound to an action, or has a click handler of its own, or is a separator ("-").
template <class Owner> struct ItemSpec
{
    const char* name;
    const char* caption;
    const char* action = nullptr;
    Handler<Owner> onClick = nullptr;
    const char* hint = "";
    bool checked = false;
};

template <class Owner> struct MenuSpec
{
    const char* name;
    const char* caption;
    const char* hint;
    std::vector<ItemSpec<Owner>> items;
};

// A toolbar button without an action is a separator.
struct ToolButtonSpec
{
    const char* name;
    const char* action;
};

// The image list's 16 x 16 image at this index of its names; none for -1.
QIcon imageListIcon(std::span<const char* const> names, int index);
Action* findAction(const QObject* actionList, const QString& name);
void fillToolBar(ToolBar* toolBar, std::span<const ToolButtonSpec> rows, const QObject* actionList);

// What the templates below reduce each row to.
struct MenuItem
{
    const char* name;
    const char* caption;
    const char* hint;
    bool checked;
};
QMenu* newMenu(const char* name, const char* caption, const char* hint, QWidget* parent);
void addMenuItem(QMenu* menu, const MenuItem& row, Action* action, Action::Handler onClick);
void finishMenu(QMenu* menu);
void finishMenuBar(QMenuBar* menuBar);

template <class Owner> Action::Handler bindHandler(Owner& owner, Handler<Owner> handler)
{
    if (!handler)
        return {};
    return [&owner, handler](QObject* sender) { (owner.*handler)(sender); };
}

// Creates the actions of the command table as children of actionList, in the table's order.
template <class Owner>
void createActions(std::span<const CommandSpec<Owner>> rows, std::span<const char* const> images,
                   Owner& owner, QObject* actionList)
{
    for (const CommandSpec<Owner>& row : rows) {
        const QIcon icon = imageListIcon(images, row.action.imageIndex);
        if (row.edit)
            new EditAction(*row.edit, row.action, icon, actionList);
        else
            new Action(row.action, icon, bindHandler(owner, row.onExecute), actionList);
    }
}

// A menu whose items update their actions as it opens, with access keys given.
template <class Owner>
QMenu* createMenu(const MenuSpec<Owner>& spec, Owner& owner, const QObject* actionList,
                  QWidget* parent)
{
    QMenu* menu = newMenu(spec.name, spec.caption, spec.hint, parent);
    for (const ItemSpec<Owner>& item : spec.items) {
        addMenuItem(menu, {item.name, item.caption, item.hint, item.checked},
                    item.action ? findAction(actionList, item.action) : nullptr,
                    bindHandler(owner, item.onClick));
    }
    finishMenu(menu);
    return menu;
}

template <class Owner>
void fillMenuBar(QMenuBar* menuBar, std::span<const MenuSpec<Owner>> menus, Owner& owner,
                 const QObject* actionList)
{
    for (const MenuSpec<Owner>& spec : menus)
        menuBar->addMenu(createMenu(spec, owner, actionList, menuBar));
    finishMenuBar(menuBar);
}
