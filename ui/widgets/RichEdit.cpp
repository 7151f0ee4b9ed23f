#include "RichEdit.h"

#include "QtPictures.h"
#include "TextDocumentIo.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextLayout>

namespace {

// Word processors offer rich text under either name.
const QString RtfFormats[] = {QStringLiteral("text/rtf"), QStringLiteral("application/rtf")};
const QString HtmlFormat = QStringLiteral("text/html");
const QString PlainTextFormat = QStringLiteral("text/plain");

// Characters that Qt lays out well within 100 ms on a slow machine.
constexpr int QuickLayoutLength = 100'000;

bool hasRtf(const QMimeData& data)
{
    return data.hasFormat(RtfFormats[0]) || data.hasFormat(RtfFormats[1]);
}

bool insertsText(const QKeyEvent& event)
{
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        return true;
    const QString text = event.text();
    return !text.isEmpty() && text.front().isPrint();
}

// The first `length` characters of the fragment, with their formatting.
QTextDocumentFragment leadingPart(const QTextDocumentFragment& fragment, qint64 length)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertFragment(fragment);
    cursor.setPosition(int(length));
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.select(QTextCursor::Document);
    return cursor.selection();
}

} // namespace

RichEdit::RichEdit(QWidget* parent) : QTextEdit(parent)
{
    // Tab moves the focus instead of going into the text.
    setTabChangesFocus(true);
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
    QTextEdit::setReadOnly(readOnly);
    if (readOnly)
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void RichEdit::loadContent(const QByteArray& fileContent)
{
    std::unique_ptr<QTextDocument> loaded = readTextDocument(fileContent);
    loaded->setDefaultFont(font());
    loaded->setUndoRedoEnabled(true);
    loaded->setModified(false);
    loaded->setParent(this);
    // The widget's first document belongs to it and goes when replaced; a loaded one is ours.
    QPointer<QTextDocument> previous = document();
    const bool previousIsOurs = previous->parent() == this;
    setDocument(loaded.release());
    if (previous && previousIsOurs)
        delete previous;
}

void RichEdit::setWordWrap(bool wrap)
{
    if (wrap != wordWrap()) {
        const QTextBlock top = cursorForPosition(QPoint(0, 0)).block();
        setLineWrapMode(wrap ? WidgetWidth : NoWrap);
        // Qt lays the text out anew, lazily, and asking for the top paragraph's place lays out
        // all the text before it at once: worth it only for the paragraphs near the start.
        if (top.position() <= QuickLayoutLength) {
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
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        // Lays the document out up to this block, which a hidden or fresh area has not done.
        layout->blockBoundingRect(block);
        const QString text = block.text();
        const QTextLayout* lineLayout = block.layout();
        for (int i = 0; i < lineLayout->lineCount(); ++i) {
            const QTextLine line = lineLayout->lineAt(i);
            QString lineText = text.mid(line.textStart(), line.textLength());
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
    QTextEdit::keyPressEvent(event);
}

void RichEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const qint64 room = this->room();
    if (isReadOnly() || event->commitString().size() <= room) {
        QTextEdit::inputMethodEvent(event);
        return;
    }
    QApplication::beep();
    QInputMethodEvent cut(event->preeditString(), event->attributes());
    cut.setCommitString(event->commitString().left(qMax<qint64>(room, 0)),
                        event->replacementStart(), event->replacementLength());
    QTextEdit::inputMethodEvent(&cut);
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

void RichEdit::paintEvent(QPaintEvent* event)
{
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

bool RichEdit::canInsertFromMimeData(const QMimeData* source) const
{
    // Asks only which formats are there: this runs at every idle moment and must not fetch data.
    return hasRtf(*source) || source->hasFormat(HtmlFormat) || source->hasFormat(PlainTextFormat);
}

QMimeData* RichEdit::createMimeDataFromSelection() const
{
    const QTextDocumentFragment selection = textCursor().selection();
    auto* data = new QMimeData;
    data->setText(selection.toPlainText());
    data->setHtml(selection.toHtml());
    QTextDocument selected;
    QTextCursor(&selected).insertFragment(selection);
    const QByteArray rtf = writeRtf(selected);
    for (const QString& format : RtfFormats)
        data->setData(format, rtf);
    return data;
}

void RichEdit::insertFromMimeData(const QMimeData* source)
{
    // The richest format offered wins: RTF, then HTML, else plain text.
    if (hasRtf(*source)) {
        const QByteArray rtf =
            source->data(source->hasFormat(RtfFormats[0]) ? RtfFormats[0] : RtfFormats[1]);
        const std::unique_ptr<QTextDocument> pasted = readTextDocument(rtf);
        insertWithinLimit(QTextDocumentFragment(pasted.get()));
    } else if (source->hasFormat(HtmlFormat))
        insertWithinLimit(QTextDocumentFragment::fromHtml(source->html(), document()));
    else if (source->hasFormat(PlainTextFormat))
        insertWithinLimit(QTextDocumentFragment::fromPlainText(source->text()));
}

void RichEdit::insertWithinLimit(QTextDocumentFragment fragment)
{
    const qint64 room = qMax<qint64>(this->room(), 0);
    if (fragment.toPlainText().size() > room) {
        QApplication::beep();
        fragment = leadingPart(fragment, room);
    }
    QTextCursor cursor = textCursor();
    cursor.insertFragment(fragment);
    showPictures(*document());
    setTextCursor(cursor);
    ensureCursorVisible();
}
