/*
 * Offers a text selection as plain text, RTF and HTML, each built only when asked for. The
 * constructor keeps a cursor over the range; selection() turns it once into a fragment and a
 * length, then drops the cursor. retrieveData builds every format from that fragment, keeping the
 * plain text and the RTF for later requests but making the HTML anew each time.
 */
#include "SelectionMimeData.h"

#include "BusyCursor.h"
#include "TextDocumentIo.h"

#include <QTextDocument>

const QString SelectionMimeData::RtfFormats[2] = {QStringLiteral("text/rtf"),
                                                  QStringLiteral("application/rtf")};
const QString SelectionMimeData::HtmlFormat = QStringLiteral("text/html");
const QString SelectionMimeData::PlainTextFormat = QStringLiteral("text/plain");

SelectionMimeData::SelectionMimeData(const QTextCursor& selection, Taken when) : m_range(selection)
{
    // Taken::Now fixes the fragment at once, before later edits can change what the range covers.
    if (when == Taken::Now)
        this->selection();
}

const QTextDocumentFragment& SelectionMimeData::selection() const
{
    if (!m_selection) {
        const BusyCursor busy;
        // A closed document leaves the range without text.
        m_selection = m_range.isNull() ? QTextDocumentFragment() : m_range.selection();
        m_length = qMax(0, m_range.selectionEnd() - m_range.selectionStart());
        // Once dropped, the cursor no longer moves with edits, so later calls return the same
        // fragment and length.
        m_range = QTextCursor();
    }
    return *m_selection;
}

int SelectionMimeData::length() const
{
    selection();
    return m_length;
}

bool SelectionMimeData::hasFormat(const QString& format) const
{
    return formats().contains(format);
}

QStringList SelectionMimeData::formats() const
{
    // A fixed list: hasFormat answers from it without building any format.
    return {PlainTextFormat, RtfFormats[0], RtfFormats[1], HtmlFormat};
}

QVariant SelectionMimeData::retrieveData(const QString& format, QMetaType type) const
{
    if (format == PlainTextFormat) {
        if (!m_text) {
            const BusyCursor busy;
            m_text = selection().toPlainText();
        }
        return *m_text;
    }
    if (format == HtmlFormat) {
        const BusyCursor busy;
        // Not kept, so each request for HTML converts the fragment again.
        return selection().toHtml();
    }
    if (format != RtfFormats[0] && format != RtfFormats[1])
        return QMimeData::retrieveData(format, type);
    // Both names ask for the same bytes; a program may well ask for each.
    if (m_rtf.isEmpty()) {
        const BusyCursor busy;
        QTextDocument selected;
        // writeRtf takes a whole document, so the fragment is first copied into one of its own.
        QTextCursor(&selected).insertFragment(selection());
        m_rtf = writeRtf(selected);
    }
    return m_rtf;
}
