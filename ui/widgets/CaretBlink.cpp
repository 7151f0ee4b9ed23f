#include "CaretBlink.h"

#include "DocumentLayout.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleHints>
#include <QTextEdit>

CaretBlink::CaretBlink(QTextEdit& edit) : m_edit(edit)
{
    connect(&m_timer, &QTimer::timeout, this, &CaretBlink::toggle);
    // Queued: after Qt's text control has started its own blinking.
    connect(QGuiApplication::styleHints(), &QStyleHints::cursorFlashTimeChanged, this,
            &CaretBlink::keepQtsBlinkingOff, Qt::QueuedConnection);
}

void CaretBlink::withoutQtsBlinking(const std::function<void()>& handle)
{
    // Qt's text control reads the flash time as it starts blinking. No one else is told of the
    // change: other widgets blink on as before.
    QStyleHints& hints = *QGuiApplication::styleHints();
    const int flashTime = hints.cursorFlashTime();
    {
        const QSignalBlocker quiet(&hints);
        hints.setCursorFlashTime(0);
    }
    handle();
    const QSignalBlocker quiet(&hints);
    hints.setCursorFlashTime(flashTime);
}

void CaretBlink::keepQtsBlinkingOff()
{
    // Qt's text control starts or stops blinking as the text becomes editable or not.
    const Qt::TextInteractionFlags flags = m_edit.textInteractionFlags();
    if (m_edit.hasFocus() && (flags & Qt::TextEditable)) {
        withoutQtsBlinking([&] {
            m_edit.setTextInteractionFlags(flags & ~Qt::TextEditable);
            m_edit.setTextInteractionFlags(flags);
        });
    }
    restart();
}

void CaretBlink::start()
{
    restart();
}

void CaretBlink::stop()
{
    m_timer.stop();
    m_on = true;
}

void CaretBlink::restart()
{
    // A flash time of 0 (or 1) is the desktop's wish for a caret that does not blink.
    const int flashTime = QGuiApplication::styleHints()->cursorFlashTime();
    if (!m_on) {
        m_on = true;
        updateCaret();
    }
    // As in Qt, a read-only text's caret does not blink.
    const bool editable = m_edit.textInteractionFlags() & Qt::TextEditable;
    if (flashTime >= 2 && editable && m_edit.hasFocus())
        m_timer.start(flashTime / 2);
    else
        m_timer.stop();
}

void CaretBlink::toggle()
{
    m_on = !m_on;
    // As in Qt: with text selected the caret blinks only where the style asks for it.
    if (m_edit.textCursor().hasSelection() &&
        !m_edit.style()->styleHint(QStyle::SH_BlinkCursorWhenTextSelected, nullptr, &m_edit))
        m_on = false;
    updateCaret();
}

void CaretBlink::updateCaret()
{
    QRectF caret;
    if (const auto* layout = qobject_cast<DocumentLayout*>(m_edit.document()->documentLayout())) {
        const DocumentLayout::Line line = layout->lineAt(m_edit.textCursor().position());
        const QPointF offset(m_edit.horizontalScrollBar()->value(),
                             m_edit.verticalScrollBar()->value());
        caret = QRectF(line.caretX, line.rect.top(), 1, line.rect.height()).translated(-offset);
    } else
        caret = m_edit.cursorRect();
    // Wide enough for any caret width and the direction marks Qt draws beside it.
    m_edit.viewport()->update(caret.adjusted(-8, 0, 8, 0).toAlignedRect());
}
