/*
 * Builds the toolbar and the menus from the window's table rows: actions are looked up by object
 * name among actionList's direct children, and a tool button or menu item is made for each row. A
 * finished menu refreshes its bound actions each time it is about to show and gets access keys
 * over its items, as does the menu bar.
 */
#include "CommandBuilders.h"

#include "ToolBar.h"

#include <QMenu>

QIcon imageListIcon(std::span<const char* const> names, int index)
{
    // Any negative index means no image; a nonnegative one must lie within names.
    if (index < 0)
        return {};
    return QIcon(QStringLiteral(":/icons/imagelist/%1.svg").arg(QLatin1String(names[index])));
}

Action* findAction(const QObject* actionList, const QString& name)
{
    // Only direct children of actionList are searched; a name with no match gives null.
    return actionList->findChild<Action*>(name, Qt::FindDirectChildrenOnly);
}

void fillToolBar(ToolBar* toolBar, std::span<const ToolButtonSpec> rows, const QObject* actionList)
{
    for (const ToolButtonSpec& row : rows) {
        if (row.action)
            toolBar->addButton(
                new ToolButton(row.name, findAction(actionList, row.action), toolBar));
        else
            toolBar->addSeparator(row.name);
    }
}

QMenu* newMenu(const char* name, const char* caption, const char* hint, QWidget* parent)
{
    auto* menu = new QMenu(QString::fromUtf8(caption), parent);
    menu->setObjectName(name);
    setHint(menu->menuAction(), QString::fromUtf8(hint));
    return menu;
}

void addMenuItem(QMenu* menu, const MenuItem& row, Action* action, Action::Handler onClick)
{
    auto* item = new QAction(QString::fromUtf8(row.caption), menu);
    item->setObjectName(row.name);
    setHint(item, QString::fromUtf8(row.hint));
    // The test is on the caption's text, so a caption of "-" makes a separator whatever else the
    // row holds.
    if (item->text() == u"-") {
        item->setSeparator(true);
    } else if (action) {
        bindMenuItem(item, action);
    } else {
        // A row with neither an action nor a separator caption is checkable only if it starts
        // checked.
        item->setCheckable(row.checked);
        item->setChecked(row.checked);
        QObject::connect(item, &QAction::triggered, menu, [item, onClick] {
            // The handlers set the check marks themselves; undo Qt's own toggle.
            if (item->isCheckable())
                item->setChecked(!item->isChecked());
            onClick(item);
        });
    }
    menu->addAction(item);
}

void finishMenu(QMenu* menu)
{
    // With the menu as the connection's context, the connection ends with the menu.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { updateBoundActions(menu); });
    assignAccessKeys(menu->actions());
}

void finishMenuBar(QMenuBar* menuBar)
{
    assignAccessKeys(menuBar->actions());
}
