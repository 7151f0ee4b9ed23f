#include "RichEdit.h"

#include "BusyCursor.h"
#include "CaretMoves.h"
#include "DocumentLayout.h"
#include "FittingLayout.h"
#include "LongParagraphInputMethod.h"
#include "TextDocumentIo.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextFrame>
#include <cmath>
#include <optional>

namespace {

bool insertsText(const QKeyEvent& event)
{
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        return true;
    const QString text = event.text();
    return !text.isEmpty() && text.front().isPrint();
}

} // namespace

RichEdit::RichEdit(QWidget* parent) : QTextEdit(parent)
{
    // Tab moves the focus instead of going into the text.
    setTabChangesFocus(true);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (auto* layout = qobject_cast<DocumentLayout*>(document()->documentLayout()))
            layout->setViewTop(value);
    });
    // After Qt's own scrolling to the caret, which does not find lines laid out in slices.
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichEdit::keepCaretVisible,
            Qt::QueuedConnection);
    connect(this, &QTextEdit::cursorPositionChanged, &m_blink, &CaretBlink::restart);
    connect(this, &QTextEdit::textChanged, &m_blink, &CaretBlink::restart);
    adoptDocument();
}

void RichEdit::adoptDocument()
{
    // A paste, an undo or a redo may bring or take tables: the layout is chosen again after an
    // edit that brought text with a table in it or changed how many tables the text holds, not
    // after every letter, as a text of thousands of tables takes a while to look through.
    QTextDocument* document = this->document();
    m_tableCount = document->rootFrame()->childFrames().size();
    connect(
        document, &QTextDocument::contentsChange, this, [this, document](int from, int, int added) {
            m_typing.documentChanged();
            m_tablesMayHaveChanged = m_tablesMayHaveChanged || bringsTables(*document, from, added);
        });
    connect(document, &QTextDocument::contentsChanged, this, [this, document] {
        const qsizetype tables = document->rootFrame()->childFrames().size();
        if (!m_tablesMayHaveChanged && tables == m_tableCount)
            return;
        m_tablesMayHaveChanged = false;
        m_tableCount = tables;
        useFittingLayout(*document);
    });
    connect(document, &QTextDocument::documentLayoutChanged, this, &RichEdit::followLayout);
    useFittingLayout(*document);
    followLayout();
}

void RichEdit::followLayout()
{
    // Paragraphs above the view laid out in the background would move the text under the
    // reader's eyes: the view moves with them.
    if (auto* layout = qobject_cast<DocumentLayout*>(document()->documentLayout())) {
        layout->setViewTop(verticalScrollBar()->value());
        connect(layout, &DocumentLayout::contentShifted, this, &RichEdit::shiftView,
                Qt::UniqueConnection);
    }
}

void RichEdit::shiftView(int dy)
{
    verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
}

bool RichEdit::modified() const
{
    return document()->isModified();
}

void RichEdit::setModified(bool modified)
{
    document()->setModified(modified);
}

void RichEdit::setReadOnly(bool readOnly)
{
    CaretBlink::withoutQtsBlinking([&] {
        QTextEdit::setReadOnly(readOnly);
        if (readOnly)
            setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    });
    m_blink.restart();
}

void RichEdit::loadContent(const QByteArray& fileContent)
{
    const BusyCursor busy;
    std::unique_ptr<QTextDocument> loaded = readTextDocument(fileContent);
    loaded->setDefaultFont(font());
    loaded->setUndoRedoEnabled(true);
    loaded->setModified(false);
    loaded->setParent(this);
    setFittingLayout(*loaded, document()->documentLayout()->property("cursorWidth"));
    // The widget's first document belongs to it and goes when replaced; a loaded one is ours.
    QPointer<QTextDocument> previous = document();
    const bool previousIsOurs = previous->parent() == this;
    setDocument(loaded.release());
    adoptDocument();
    if (previous && previousIsOurs)
        delete previous;
}

void RichEdit::setWordWrap(bool wrap)
{
    if (wrap != wordWrap()) {
        const QTextBlock top = cursorForPosition(QPoint(0, 0)).block();
        setLineWrapMode(wrap ? WidgetWidth : NoWrap);
        // The text is laid out anew. Asked for the top paragraph's place, Qt's layout lays out
        // all the text before it at once: worth it only near the start. Ours places any at once.
        if (onOurLayout(*document()) || top.position() <= QuickLayoutLength) {
            const QRectF place = document()->documentLayout()->blockBoundingRect(top);
            verticalScrollBar()->setValue(int(place.top()));
        }
    }
    m_textLimit = InitialTextLimit;
}

void RichEdit::setEditingFont(const QFont& font, const QColor& textColour)
{
    // Equal values are not written, so that nothing is redrawn for them. QTextEdit hands its
    // font on to the document as the default font; text without a colour of its own is drawn
    // in the palette's text colour.
    if (font != this->font())
        setFont(font);
    if (textColour != defaultTextColour()) {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Text, textColour);
        setPalette(palette);
    }
}

void RichEdit::setColour(const QColor& colour)
{
    if (colour == this->colour())
        return;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, colour);
    setPalette(palette);
}

QStringList RichEdit::displayedLines() const
{
    QStringList lines;
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    auto* ours = qobject_cast<DocumentLayout*>(layout);
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        // Qt's lays the document out up to this block, which a hidden or fresh area has not
        // done; ours lays out what it is asked for.
        if (!ours)
            layout->blockBoundingRect(block);
        const QString text = block.text();
        const auto spans =
            ours ? ours->lineSpans(block) : DocumentLayout::lineSpans(*block.layout());
        for (const auto& [start, length] : spans) {
            QString lineText = text.mid(start, length);
            // A manual line break ends its line but is not part of the text.
            if (lineText.endsWith(QChar::LineSeparator))
                lineText.chop(1);
            lines.append(lineText);
        }
    }
    return lines;
}

QByteArray RichEdit::contentAsRtf() const
{
    const BusyCursor busy;
    return writeRtf(*document());
}

qint64 RichEdit::room() const
{
    const QTextCursor cursor = textCursor();
    const qint64 length = document()->characterCount() - 1;
    return m_textLimit - (length - (cursor.selectionEnd() - cursor.selectionStart()));
}

void RichEdit::keyPressEvent(QKeyEvent* event)
{
    // Tab only moves the focus; with no other control to take it, it does nothing at all.
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if (tab && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        event->ignore();
        return;
    }
    if (!isReadOnly() && insertsText(*event) && room() < event->text().size()) {
        QApplication::beep();
        return;
    }
    const QScopedValueRollback offering(m_offeringToMiddleButton,
                                        !event->matches(QKeySequence::Copy) &&
                                            !event->matches(QKeySequence::Cut));
    const bool editable = textInteractionFlags() & Qt::TextEditable;
    if (editable && m_typing.type(*this, *event))
        showTypedCaret();
    else if (!moveThroughSlices(*event))
        QTextEdit::keyPressEvent(event);
}

bool RichEdit::moveThroughSlices(const QKeyEvent& event)
{
    auto* layout = qobject_cast<DocumentLayout*>(document()->documentLayout());
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    const bool byWords = modifiers & Qt::ControlModifier;
    const bool selecting = modifiers & Qt::ShiftModifier;
    if (!layout || (modifiers & ~(Qt::ShiftModifier | Qt::ControlModifier)))
        return false;
    QTextCursor cursor = textCursor();
    // Without Shift, Qt's step to the side first takes the selection away.
    const bool sideways = event.key() == Qt::Key_Left || event.key() == Qt::Key_Right;
    if (sideways && cursor.hasSelection() && !modifiers)
        return false;
    const std::optional<double> goalX =
        cursor.position() == m_goalPosition ? m_goalX : std::nullopt;
    const std::optional<CaretMove> move = caretMoveThroughSlices(
        *layout, cursor.position(), event.key(), byWords, goalX, viewport()->height());
    if (!move)
        return false;
    cursor.setPosition(move->position,
                       selecting ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    setTextCursor(cursor);
    if (selecting)
        offerSelectionToMiddleButton();
    m_goalX = move->goalX;
    m_goalPosition = move->position;
    if (event.key() == Qt::Key_PageUp || event.key() == Qt::Key_PageDown) {
        QScrollBar& bar = *verticalScrollBar();
        bar.setValue(bar.value() + (event.key() == Qt::Key_PageUp ? -1 : 1) * bar.pageStep());
    }
    keepCaretVisible();
    return true;
}

void RichEdit::showTypedCaret()
{
    // A paragraph break or a deletion may leave the caret in a paragraph of Qt's lines.
    const auto* layout = qobject_cast<DocumentLayout*>(document()->documentLayout());
    if (layout && layout->laidOutInSlices(textCursor().block()))
        keepCaretVisible();
    else
        ensureCursorVisible();
}

void RichEdit::keepCaretVisible()
{
    auto* layout = qobject_cast<DocumentLayout*>(document()->documentLayout());
    const QTextCursor cursor = textCursor();
    if (!layout || !layout->laidOutInSlices(cursor.block()))
        return;
    const DocumentLayout::Line line = layout->lineAt(cursor.position());
    // The least scrolling that shows the caret, a few pixels beside it too, as Qt does.
    const QRectF caret(line.caretX - 5, line.rect.top(), 11, line.rect.height());
    const QRectF view(QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value()),
                      QSizeF(viewport()->size()));
    if (caret.top() < view.top())
        verticalScrollBar()->setValue(int(std::floor(caret.top())));
    else if (caret.bottom() > view.bottom())
        verticalScrollBar()->setValue(int(std::ceil(caret.bottom() - view.height())));
    if (caret.left() < view.left())
        horizontalScrollBar()->setValue(int(std::floor(caret.left())));
    else if (caret.right() > view.right())
        horizontalScrollBar()->setValue(int(std::ceil(caret.right() - view.width())));
}

void RichEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const qint64 room = this->room();
    if (isReadOnly() || event->commitString().size() <= room) {
        if (!isReadOnly() && m_typing.commit(*this, *event))
            showTypedCaret();
        else
            inputThroughQt(event);
        return;
    }
    QApplication::beep();
    QInputMethodEvent cut(event->preeditString(), event->attributes());
    cut.setCommitString(event->commitString().left(qMax<qint64>(room, 0)),
                        event->replacementStart(), event->replacementLength());
    inputThroughQt(&cut);
}

void RichEdit::inputThroughQt(QInputMethodEvent* event)
{
    const auto* layout = qobject_cast<DocumentLayout*>(document()->documentLayout());
    if (!layout || !layout->laidOutInSlices(textCursor().block())) {
        QTextEdit::inputMethodEvent(event);
        return;
    }
    // Qt scrolls to the caret as the paragraph's own layout has it, at the paragraph's top.
    const QPoint scrolled(horizontalScrollBar()->value(), verticalScrollBar()->value());
    QTextEdit::inputMethodEvent(event);
    horizontalScrollBar()->setValue(scrolled.x());
    verticalScrollBar()->setValue(scrolled.y());
    showTypedCaret();
}

QVariant RichEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (const std::optional<QVariant> answer = inputMethodAnswerInSlices(*this, query))
        return *answer;
    return QTextEdit::inputMethodQuery(query);
}

void RichEdit::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_popupMenu) {
        QTextEdit::contextMenuEvent(event);
        return;
    }
    const bool byKey = event->reason() == QContextMenuEvent::Keyboard;
    m_popupMenu->popup(byKey ? mapToGlobal(QPoint(0, 0)) : event->globalPos());
}

void RichEdit::focusInEvent(QFocusEvent* event)
{
    CaretBlink::withoutQtsBlinking([&] { QTextEdit::focusInEvent(event); });
    m_blink.start();
}

void RichEdit::focusOutEvent(QFocusEvent* event)
{
    m_blink.stop();
    QTextEdit::focusOutEvent(event);
}

void RichEdit::paintEvent(QPaintEvent* event)
{
    if (hasFocus() && !m_blink.caretShown()) {
        // Qt's text control draws the caret whenever the area has the focus: between blinks it
        // is drawn 0 px wide.
        QAbstractTextDocumentLayout& layout = *document()->documentLayout();
        const QVariant width = layout.property("cursorWidth");
        layout.setProperty("cursorWidth", 0);
        QTextEdit::paintEvent(event);
        layout.setProperty("cursorWidth", width);
        return;
    }
    if (hasFocus() || !textCursor().hasSelection()) {
        QTextEdit::paintEvent(event);
        return;
    }
    // Without the focus the selection is not shown. Drawn here, not through the palette,
    // because Qt paints selected text in one palette colour and would hide the text's own.
    QPainter painter(viewport());
    const QPoint offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRect clip = event->rect().translated(offset);
    painter.translate(-offset);
    painter.setClipRect(clip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.clip = clip;
    document()->documentLayout()->draw(&painter, context);
}
