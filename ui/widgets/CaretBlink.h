#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

class QTextEdit;

// Blinks the editing area's caret in place of Qt's text control. Each of Qt's blinks asks for the
// caret's rectangle through its paragraph's own QTextLayout, which after an edit in a paragraph
// laid out in slices has Qt analyse all the paragraph's text again: about 25 ms a megabyte,
// twice a second while the user types.
class CaretBlink : public QObject
{
public:
    explicit CaretBlink(QTextEdit& edit);

    // Runs Qt's handling of a focus change or of the text becoming editable or not, which would
    // start Qt's own blinking, with that blinking kept off.
    static void withoutQtsBlinking(const std::function<void()>& handle);

    // Blinking while the area has the focus.
    void start();
    void stop();
    // Shows the caret at once and blinks on from there: after the caret moved or the text changed.
    void restart();
    // Whether the caret is to be drawn now, as far as blinking goes.
    bool caretShown() const { return m_on; }

private:
    // After a change of the desktop's blink rate, which Qt's text control blinks at again.
    void keepQtsBlinkingOff();
    void toggle();
    void updateCaret();

    QTextEdit& m_edit;
    QTimer m_timer;
    bool m_on = true;
};
