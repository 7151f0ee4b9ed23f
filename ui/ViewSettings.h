#pragma once

#include "SettingsDialogs.h"

class QAction;
class QMainWindow;
class QObject;
class QStatusBar;
class RichEdit;
class ToolBar;

// The view, format and colour settings of the main window. They live in the window's components
// themselves, so nothing here is stored or restored. The window's own colour is the toolbar
// strip's: the menu bar, the editing area and the status bar keep colours of their own.
class ViewSettings
{
public:
    ViewSettings(QMainWindow& window, RichEdit& editingArea, ToolBar& toolBar,
                 QStatusBar& statusBar);

    // Each is the click handler of its menu item, the sender. A toggle takes its new value from
    // the control and then writes it into the item's check mark.
    void toggleWordWrap(QObject* sender);
    void chooseFont(QObject* sender);
    void toggleStatusBar(QObject* sender);
    void toggleToolBar(QObject* sender);
    void chooseToolBarColour(QObject* sender);
    void chooseEditingAreaColour(QObject* sender);

private:
    QtFontDialog FontDialog1;
    QtColorDialog ColorDialog1;
    QtColorDialog ColorDialog2;

    QAction& menuItem(const char* name) const;

    QMainWindow& m_window;
    RichEdit& m_editingArea;
    ToolBar& m_toolBar;
    QStatusBar& m_statusBar;
};
