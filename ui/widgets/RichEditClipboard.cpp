// RichEdit's clipboard: what it gives to the clipboard, to drags and to the middle button, and
// what it takes from them.
#include "BusyCursor.h"
#include "FittingLayout.h"
#include "QtPictures.h"
#include "RichEdit.h"
#include "SelectionMimeData.h"
#include "TextDocumentIo.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <optional>

namespace {

const auto& RtfFormats = SelectionMimeData::RtfFormats;
const QString& HtmlFormat = SelectionMimeData::HtmlFormat;
const QString& PlainTextFormat = SelectionMimeData::PlainTextFormat;

bool hasRtf(const QMimeData& data)
{
    return data.hasFormat(RtfFormats[0]) || data.hasFormat(RtfFormats[1]);
}

} // namespace

bool RichEdit::canInsertFromMimeData(const QMimeData* source) const
{
    // Asks only which formats are there: this runs at every idle moment and must not fetch data.
    return hasRtf(*source) || source->hasFormat(HtmlFormat) || source->hasFormat(PlainTextFormat);
}

QMimeData* RichEdit::createMimeDataFromSelection() const
{
    using Taken = SelectionMimeData::Taken;
    return new SelectionMimeData(textCursor(),
                                 m_offeringToMiddleButton ? Taken::WhenAskedFor : Taken::Now);
}

void RichEdit::offerSelectionToMiddleButton()
{
    // As Qt offers what its own moves and clicks select.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection() && textCursor().hasSelection())
        clipboard->setMimeData(
            new SelectionMimeData(textCursor(), SelectionMimeData::Taken::WhenAskedFor),
            QClipboard::Selection);
}

void RichEdit::insertFromMimeData(const QMimeData* source)
{
    const BusyCursor busy;
    // What we copied ourselves goes in as it was copied. Else the richest format offered wins:
    // RTF, then HTML, else plain text.
    if (const auto* own = qobject_cast<const SelectionMimeData*>(source))
        insertWithinLimit(own->selection(), own->length());
    else if (hasRtf(*source)) {
        const QByteArray rtf =
            source->data(source->hasFormat(RtfFormats[0]) ? RtfFormats[0] : RtfFormats[1]);
        // At most as many characters as bytes.
        insertWithinLimit(rtf.size(),
                          [&](QTextCursor& cursor) { insertTextDocument(cursor, rtf); });
    } else if (source->hasFormat(HtmlFormat)) {
        const auto pasted = QTextDocumentFragment::fromHtml(source->html(), document());
        insertWithinLimit(pasted, pasted.toPlainText().size());
    } else if (source->hasFormat(PlainTextFormat)) {
        // Far faster than a fragment of it: the text goes in as it is, in the current format.
        const QString text = source->text();
        insertWithinLimit(text.size(), [&](QTextCursor& cursor) { cursor.insertText(text); });
    }
}

void RichEdit::insertWithinLimit(const QTextDocumentFragment& fragment, qint64 length)
{
    insertWithinLimit(length, [&](QTextCursor& cursor) { cursor.insertFragment(fragment); });
}

void RichEdit::insertWithinLimit(qint64 length, const std::function<void(QTextCursor&)>& insert)
{
    const qint64 room = qMax<qint64>(this->room(), 0);
    const bool large = length > QuickLayoutLength;
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    {
        std::optional<LayoutPause> pause;
        if (large)
            pause.emplace(*document());
        // One edit block: one undo undoes the paste, cut included.
        cursor.beginEditBlock();
        insert(cursor);
        if (cursor.position() - start > room) {
            QApplication::beep();
            const int end = cursor.position();
            cursor.setPosition(int(start + room));
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
        cursor.endEditBlock();
    }
    showPictures(*document());
    // The area's own cursor has moved on with the text. Showing it where Qt's layout has not got
    // to yet would lay out all the text before it at once; ours places it at once.
    if (!large || onOurLayout(*document()) || cursor.position() <= QuickLayoutLength)
        ensureCursorVisible();
}
