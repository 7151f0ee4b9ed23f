#pragma once

#include "DocumentSink.h"

#include <optional>
#include <string>
#include <vector>

namespace richtext {

// A small in-memory document: paragraphs of formatted runs.
struct TextRun
{
    std::u16string text;
    CharFormat format;
    Shared<Picture> picture = {}; // set: the run is this picture, its text one U+FFFC
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

struct Paragraph
{
    std::vector<TextRun> runs; // never two neighbours with the same format, never an empty run
    ParagraphFormat format;
    friend bool operator==(const Paragraph&, const Paragraph&) = default;
};

// The end of a table cell or row: after the first `paragraphs` paragraphs of the document.
struct TableEnd
{
    std::size_t paragraphs = 0;
    int depth = 1;
    std::optional<TableRow> row; // set for the end of a row
    friend bool operator==(const TableEnd&, const TableEnd&) = default;
};

struct Document
{
    std::vector<Paragraph> paragraphs;
    std::vector<TableEnd> tableEnds; // in document order
    friend bool operator==(const Document&, const Document&) = default;
};

// Builds a Document from sink events, merging neighbouring runs of the same format.
class DocumentBuilder : public DocumentSink
{
public:
    void text(std::u16string_view text, const CharFormat& format) override;
    void endParagraph(const ParagraphFormat& format) override;
    void picture(const Picture& picture, const CharFormat& format) override;
    void endCell(int depth) override;
    void endRow(const TableRow& row) override;
    // The document so far; a paragraph that was never ended is left out.
    Document take();

private:
    Document m_document;
    Paragraph m_current;
};

// Replays a document into a sink (for instance an RtfWriter).
void replay(const Document& document, DocumentSink& sink);

// The text as UTF-8, one line per paragraph (each ended by '\n'), line breaks as '\n', a list
// item's label and a tab before its text; pictures are no text; a table's row is one line, its
// cells separated by tabs.
std::string plainTextUtf8(const Document& document);

// UTF-16 to UTF-8; lone surrogates become U+FFFD.
void appendUtf8(std::string& out, std::u16string_view text);

} // namespace richtext
