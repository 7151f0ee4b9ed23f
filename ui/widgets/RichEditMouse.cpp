// RichEdit's left button.
#include "CaretMoves.h"
#include "DocumentLayout.h"
#include "RichEdit.h"

#include <QApplication>
#include <QDrag>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

// At each press Qt's text control looks through every paragraph of the text for a check box
// under the pointer: a tenth of a second in a text of millions of paragraphs. So a press here
// places the caret, starts a selection or may start a drag as Qt's does, at the cost of a hit
// test, and the moves and the release that follow do the rest. Qt's control still takes the
// presses on a check box, while an input method composes text, and after a double-click (it then
// selects by words or paragraphs, from a state of its own that only its presses end).

void RichEdit::mousePressEvent(QMouseEvent* event)
{
    m_gesture = Gesture::None;
    if (event->button() != Qt::LeftButton) {
        QTextEdit::mousePressEvent(event);
        return;
    }
    const QPoint point = event->position().toPoint();
    const QTextCursor hit = cursorForPosition(point);
    QTextCursor cursor = textCursor();
    const bool inSelection = cursor.hasSelection() && hit.position() >= cursor.selectionStart() &&
                             hit.position() <= cursor.selectionEnd();
    if (!pressesWithoutQt(hit.block())) {
        QTextEdit::mousePressEvent(event);
        // A press that only places the caret ends Qt's selection by words or paragraphs; a
        // triple-click selects its paragraph, a press in the selection may drag it.
        if (event->modifiers() != Qt::ShiftModifier && !textCursor().hasSelection())
            m_qtSelectsByUnits = false;
        return;
    }
    m_pressedAt = point;
    if (event->modifiers() == Qt::ShiftModifier) {
        cursor.setPosition(hit.position(), QTextCursor::KeepAnchor);
    } else if (inSelection && onText(point)) {
        m_gesture = Gesture::MayDrag;
        return;
    } else {
        cursor.setPosition(hit.position());
    }
    m_gesture = Gesture::Selecting;
    setTextCursor(cursor);
}

bool RichEdit::pressesWithoutQt(const QTextBlock& pressed) const
{
    if (m_qtSelectsByUnits || !(textInteractionFlags() & Qt::TextSelectableByMouse))
        return false;
    const QTextLayout* composing = textCursor().block().layout();
    if (composing && !composing->preeditAreaText().isEmpty())
        return false;
    return pressed.blockFormat().marker() == QTextBlockFormat::MarkerType::NoMarker;
}

bool RichEdit::onText(QPoint point) const
{
    const QPointF inDocument = point + QPointF(isRightToLeft() ? horizontalScrollBar()->maximum() -
                                                                     horizontalScrollBar()->value()
                                                               : horizontalScrollBar()->value(),
                                               verticalScrollBar()->value());
    return document()->documentLayout()->hitTest(inDocument, Qt::ExactHit) != -1;
}

void RichEdit::mouseMoveEvent(QMouseEvent* event)
{
    // At each move of the pointer with no button held, Qt's text control also looks through
    // every paragraph for a check box under it. Our texts show no links to hover, and a check
    // box still toggles when clicked.
    if (event->buttons() == Qt::NoButton)
        return;
    const QPoint point = event->position().toPoint();
    if (m_gesture == Gesture::MayDrag) {
        if ((point - m_pressedAt).manhattanLength() > QApplication::startDragDistance()) {
            m_gesture = Gesture::None;
            dragSelection();
        }
        return;
    }
    if (m_gesture == Gesture::Selecting && (event->buttons() & Qt::LeftButton)) {
        QTextCursor cursor = textCursor();
        cursor.setPosition(cursorForPosition(point).position(), QTextCursor::KeepAnchor);
        // Beyond the edges the view scrolls at the pace of Qt's scrolling while selecting, not
        // to the caret at once.
        const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
        setTextCursor(cursor);
        horizontalScrollBar()->setValue(scrolled.x());
        verticalScrollBar()->setValue(scrolled.y());
    }
    // Qt's scrolling while the pointer is beyond the edges; Qt's control leaves our selection.
    QTextEdit::mouseMoveEvent(event);
}

void RichEdit::dragSelection()
{
    // Owned by Qt once it runs; from the area's viewport, as Qt's drop within the same text
    // takes the selection away only for a drag from there.
    auto* drag = new QDrag(viewport());
    drag->setMimeData(createMimeDataFromSelection());
    const Qt::DropAction action = textInteractionFlags() & Qt::TextEditable
                                      ? drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction)
                                      : drag->exec(Qt::CopyAction, Qt::CopyAction);
    if (action == Qt::MoveAction && drag->target() != viewport())
        textCursor().removeSelectedText();
}

void RichEdit::mouseReleaseEvent(QMouseEvent* event)
{
    const QScopedValueRollback offering(m_offeringToMiddleButton, true);
    if (event->button() == Qt::LeftButton && m_gesture == Gesture::MayDrag)
        setTextCursor(cursorForPosition(event->position().toPoint()));
    else if (event->button() == Qt::LeftButton && m_gesture == Gesture::Selecting)
        offerSelectionToMiddleButton();
    if (event->button() == Qt::LeftButton)
        m_gesture = Gesture::None;
    QTextEdit::mouseReleaseEvent(event);
}

void RichEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QScopedValueRollback offering(m_offeringToMiddleButton, true);
    if (event->button() == Qt::LeftButton)
        m_qtSelectsByUnits = true;
    QTextEdit::mouseDoubleClickEvent(event);
    selectWordInSlices(*event);
}

void RichEdit::selectWordInSlices(const QMouseEvent& event)
{
    const auto* layout = qobject_cast<DocumentLayout*>(document()->documentLayout());
    QTextCursor cursor = textCursor();
    if (event.button() != Qt::LeftButton || !layout || cursor.hasSelection() ||
        !(textInteractionFlags() & Qt::TextSelectableByMouse) ||
        !layout->laidOutInSlices(cursor.block()))
        return;
    const auto [start, end] = wordAt(cursor.block(), cursor.position());
    if (start == end)
        return;
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    offerSelectionToMiddleButton();
}
