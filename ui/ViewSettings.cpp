#include "ViewSettings.h"

#include "RichEdit.h"
#include "ToolBar.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>

namespace {

// Fills the widget's background with its present window colour, so that neither it nor its
// children take the main window's colour later.
void keepOwnBackground(QWidget& widget)
{
    QPalette palette = widget.palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, QPalette::Window, palette.brush(group, QPalette::Window));
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

QColor windowColour(const QWidget& window)
{
    return window.palette().color(QPalette::Window);
}

void setWindowColour(QWidget& window, const QColor& colour)
{
    if (colour == windowColour(window))
        return;
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, colour);
    window.setPalette(palette);
}

} // namespace

ViewSettings::ViewSettings(QMainWindow& window, RichEdit& editingArea, ToolBar& toolBar,
                           QStatusBar& statusBar)
    : FontDialog1(&window), ColorDialog1(QStringLiteral("ColorDialog1"), &window),
      ColorDialog2(QStringLiteral("ColorDialog2"), &window), m_window(window),
      m_editingArea(editingArea), m_toolBar(toolBar), m_statusBar(statusBar)
{
    // The toolbar has no background of its own and shows the window's.
    keepOwnBackground(*window.menuBar());
    keepOwnBackground(editingArea);
    keepOwnBackground(statusBar);
}

QAction& ViewSettings::menuItem(const char* name) const
{
    return *m_window.findChild<QAction*>(QLatin1String(name));
}

void ViewSettings::toggleWordWrap(QObject*)
{
    const bool wrap = !m_editingArea.wordWrap();
    m_editingArea.setWordWrap(wrap);
    menuItem("Zalamovndk1").setChecked(wrap);
}

void ViewSettings::chooseFont(QObject*)
{
    FontDialog1.setFont(m_editingArea.font());
    FontDialog1.setColour(m_editingArea.defaultTextColour());
    FontDialog1.execute();
    m_editingArea.setEditingFont(FontDialog1.font(), FontDialog1.colour());
}

void ViewSettings::toggleStatusBar(QObject*)
{
    const bool shown = m_statusBar.isHidden();
    m_statusBar.setVisible(shown);
    menuItem("Statusbar1").setChecked(shown);
}

void ViewSettings::toggleToolBar(QObject*)
{
    const bool shown = m_toolBar.isHidden();
    m_toolBar.setVisible(shown);
    menuItem("Ikonovmenu1").setChecked(shown);
    menuItem("Barvadialogu1").setEnabled(shown);
}

void ViewSettings::chooseToolBarColour(QObject*)
{
    ColorDialog1.setColour(windowColour(m_window));
    ColorDialog1.execute();
    setWindowColour(m_window, ColorDialog1.colour());
}

void ViewSettings::chooseEditingAreaColour(QObject*)
{
    ColorDialog2.setColour(m_editingArea.colour());
    ColorDialog2.execute();
    m_editingArea.setColour(ColorDialog2.colour());
}
