#pragma once

#include <QColor>
#include <QFont>
#include <QList>

class QWidget;

// The font and colour dialogs of the view settings. Each holds its value, which a run changes
// only when the user confirms with OK, so a command loads it, runs it and reads it back without
// asking how it was closed.

// Screen fonts with the effects strikeout and underline, and beside them the text colour, picked
// from a list of sixteen.
class QtFontDialog
{
public:
    explicit QtFontDialog(QWidget* parent) : m_parent(parent) {}

    QFont font() const { return m_font; }
    void setFont(const QFont& font) { m_font = font; }
    QColor colour() const { return m_colour; }
    void setColour(const QColor& colour) { m_colour = colour; }

    void execute();

private:
    QWidget* m_parent;
    QFont m_font;
    QColor m_colour;
};

// A colour with the custom colours of this dialog alone: Qt keeps one set for the whole
// process, so each run puts this dialog's own set in and the previous one back afterwards.
class QtColorDialog
{
public:
    QtColorDialog(const QString& name, QWidget* parent);

    QColor colour() const { return m_colour; }
    void setColour(const QColor& colour) { m_colour = colour; }
    void execute();

private:
    QString m_name;
    QWidget* m_parent;
    QColor m_colour;
    // Those confirmed with OK, until the program ends.
    QList<QColor> m_customColours;
};
