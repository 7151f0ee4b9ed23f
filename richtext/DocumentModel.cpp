/*
 * Collects DocumentSink events into an in-memory Document, plays a Document back into any sink,
 * and flattens one to UTF-8 text. DocumentBuilder gathers runs into a pending paragraph until
 * endParagraph files it. Table ends are stored apart from the paragraphs, each as the count of
 * paragraphs already ended when it came. replay and plainTextUtf8 walk the paragraphs with one
 * cursor over tableEnds and emit every end whose count has been reached before the next paragraph
 * and after the last.
 */
#include "DocumentModel.h"

#include <utility>

namespace richtext {

void DocumentBuilder::text(std::u16string_view text, const CharFormat& format)
{
    if (text.empty())
        return;
    // A run is extended only if it has the same format and is not a picture, so text never joins a
    // picture's one U+FFFC.
    if (!m_current.runs.empty() && m_current.runs.back().format == format &&
        m_current.runs.back().picture.empty())
        m_current.runs.back().text.append(text);
    else
        m_current.runs.push_back({std::u16string(text), format});
}

void DocumentBuilder::picture(const Picture& picture, const CharFormat& format)
{
    m_current.runs.push_back({u"\uFFFC", format, picture});
}

void DocumentBuilder::endParagraph(const ParagraphFormat& format)
{
    m_current.format = format;
    m_document.paragraphs.push_back(std::move(m_current));
    // The moved-from paragraph is reset so the next one starts with no runs.
    m_current = {};
}

void DocumentBuilder::endCell(int depth)
{
    // The count of paragraphs ended so far places the end, so an end that comes after three
    // paragraphs is stored as 3.
    m_document.tableEnds.push_back({m_document.paragraphs.size(), depth, std::nullopt});
}

void DocumentBuilder::endRow(const TableRow& row)
{
    m_document.tableEnds.push_back({m_document.paragraphs.size(), row.depth, row});
}

Document DocumentBuilder::take()
{
    // The pending paragraph is dropped, so a paragraph never ended does not reach a later take().
    m_current = {};
    return std::exchange(m_document, {});
}

void replay(const Document& document, DocumentSink& sink)
{
    auto end = document.tableEnds.begin();
    // The cursor only moves forward, which relies on tableEnds being in document order; before
    // paragraph i it emits every end stored with a count up to i.
    auto endTablesUpTo = [&](std::size_t paragraphs) {
        for (; end != document.tableEnds.end() && end->paragraphs <= paragraphs; ++end) {
            if (end->row)
                sink.endRow(*end->row);
            else
                sink.endCell(end->depth);
        }
    };
    for (std::size_t i = 0; i < document.paragraphs.size(); ++i) {
        endTablesUpTo(i);
        const Paragraph& paragraph = document.paragraphs[i];
        for (const TextRun& run : paragraph.runs) {
            if (run.picture.empty())
                sink.text(run.text, run.format);
            else
                sink.picture(run.picture, run.format);
        }
        sink.endParagraph(paragraph.format);
    }
    // Ends stored after the last paragraph are emitted here.
    endTablesUpTo(document.paragraphs.size());
}

void appendUtf8(std::string& out, std::u16string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high surrogate followed by a low one joins into one code point (D83D DE00 gives
        // 0x1F600); a lone or reversed surrogate becomes U+FFFD.
        if (c >= 0xD800 && c <= 0xDFFF) {
            bool pair =
                c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
            c = pair ? 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00) : 0xFFFD;
        }
        // Each code point takes one to four bytes by range, for instance U+00E9 as C3 A9.
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
}

std::string plainTextUtf8(const Document& document)
{
    std::string out;
    std::u16string line;
    ListNumbering lists;
    auto end = document.tableEnds.begin();
    auto endTablesUpTo = [&](std::size_t paragraphs) {
        // A cell's last paragraph ends with a tab, and the row's last cell with the line end.
        for (; end != document.tableEnds.end() && end->paragraphs <= paragraphs; ++end) {
            // The byte replaced is the '\n' written after the cell's last paragraph; a cell end
            // and its row end share a count, so the tab is then overwritten by the newline.
            if (!out.empty())
                out.back() = end->row ? '\n' : '\t';
        }
    };
    for (std::size_t i = 0; i < document.paragraphs.size(); ++i) {
        endTablesUpTo(i);
        const Paragraph& paragraph = document.paragraphs[i];
        // One ListNumbering serves every paragraph in order, so each list's counters run on across
        // the whole document.
        line = listLabel(lists, paragraph.format);
        for (const TextRun& run : paragraph.runs) {
            if (run.picture.empty())
                line += run.text;
        }
        for (char16_t& c : line) {
            if (c == lineSeparator)
                c = u'\n';
        }
        appendUtf8(out, line);
        out += '\n';
    }
    endTablesUpTo(document.paragraphs.size());
    return out;
}

} // namespace richtext
