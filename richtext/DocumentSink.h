#pragma once

#include "Formats.h"
#include "Pictures.h"
#include "Tables.h"

#include <string_view>

namespace richtext {

// The semantic events of a document, in reading order. Text is UTF-16; inside a paragraph a tab
// is U+0009 and a line break (RTF \line) is U+2028, as in a QTextDocument. Every paragraph is
// ended by endParagraph, which carries the paragraph's format; a document may have none.
class DocumentSink
{
public:
    virtual ~DocumentSink() = default;
    // A run of text, all in one format. Consecutive runs may share a format.
    virtual void text(std::u16string_view text, const CharFormat& format) = 0;
    virtual void endParagraph(const ParagraphFormat& format) = 0;
    // A picture in the text, in place of one character; it never has empty data.
    virtual void picture(const Picture& picture, const CharFormat& format) = 0;
    // Tables: a cell's last paragraph (of tableDepth depth) is followed by endCell, a row's last
    // cell by endRow, which carries the row's format and one TableCell for each of its cells.
    virtual void endCell(int depth) = 0;
    virtual void endRow(const TableRow& row) = 0;
};

inline constexpr char16_t lineSeparator = u'\u2028';

} // namespace richtext
