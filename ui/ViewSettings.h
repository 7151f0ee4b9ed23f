#pragma once

class QObject;
class QStatusBar;
class QWidget;
class RichEdit;
class ToolBar;

// The view, format and colour settings of the main window. They live in the window's components
// themselves, so nothing here is stored or restored.
class ViewSettings
{
public:
    ViewSettings(QWidget& window, RichEdit& editingArea, ToolBar& toolBar, QStatusBar& statusBar);

    // Each is the click handler of its menu item, the sender.
    void toggleWordWrap(QObject* sender);
    void chooseFont(QObject* sender);
    void toggleStatusBar(QObject* sender);
    void toggleToolBar(QObject* sender);
    void chooseToolBarColour(QObject* sender);
    void chooseEditingAreaColour(QObject* sender);

private:
    QWidget& m_window;
    RichEdit& m_editingArea;
    ToolBar& m_toolBar;
    QStatusBar& m_statusBar;
};
