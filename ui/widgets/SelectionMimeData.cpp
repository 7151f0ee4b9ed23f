#include "SelectionMimeData.h"

#include "BusyCursor.h"
#include "TextDocumentIo.h"

#include <QTextDocument>

const QString SelectionMimeData::RtfFormats[2] = {QStringLiteral("text/rtf"),
                                                  QStringLiteral("application/rtf")};
const QString SelectionMimeData::HtmlFormat = QStringLiteral("text/html");
const QString SelectionMimeData::PlainTextFormat = QStringLiteral("text/plain");

SelectionMimeData::SelectionMimeData(const QTextDocumentFragment& selection)
    : m_selection(selection), m_text(selection.toPlainText())
{
}

SelectionMimeData::SelectionMimeData(const QTextCursor& range) : m_range(range) {}

const QTextDocumentFragment& SelectionMimeData::selection() const
{
    // A closed document leaves the range without text.
    if (!m_selection)
        m_selection = m_range.isNull() ? QTextDocumentFragment() : m_range.selection();
    return *m_selection;
}

bool SelectionMimeData::hasFormat(const QString& format) const
{
    return formats().contains(format);
}

QStringList SelectionMimeData::formats() const
{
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
        return selection().toHtml();
    }
    if (format != RtfFormats[0] && format != RtfFormats[1])
        return QMimeData::retrieveData(format, type);
    // Both names ask for the same bytes; a program may well ask for each.
    if (m_rtf.isEmpty()) {
        const BusyCursor busy;
        QTextDocument selected;
        QTextCursor(&selected).insertFragment(selection());
        m_rtf = writeRtf(selected);
    }
    return m_rtf;
}
