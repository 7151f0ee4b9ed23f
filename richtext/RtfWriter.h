#pragma once

#include "DocumentModel.h"
#include "DocumentSink.h"
#include "RtfListWriter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace richtext {

// Writes RTF 1.x as Word, WordPad and LibreOffice read it, paragraph by paragraph and run by
// run, so a caller can stream a document without building a model:
//
//   RtfWriter writer;
//   writer.text(u"Dobrý den", format);
//   writer.endParagraph(paragraphFormat);
//   std::string rtf = writer.finish();
//
// The file is \ansi\ansicpg1250 with a font table (every font with its family, its \fcharset
// and its \falt; a font without a charset is written as Central European, 238) and a colour
// table. Font names are in their font's code page, symbol fonts' in the document's. Text in a font
// whose charset has a single-byte code page is written as \'hh in that page; every other
// character as \uN with a "?" fallback, UTF-16 surrogates as two \u. Every paragraph ends with
// \par. Lines stay short and break only between tokens, where RTF ignores line ends. The same
// input always gives the same bytes.
class RtfWriter : public DocumentSink
{
public:
    RtfWriter() = default;
    RtfWriter(const RtfWriter&) = delete;
    RtfWriter& operator=(const RtfWriter&) = delete;

    void text(std::u16string_view text, const CharFormat& format) override;
    void endParagraph(const ParagraphFormat& format) override;
    // As {\pict} with the picture's own words and its data in hex (RtfWriterPictures.cpp).
    void picture(const Picture& picture, const CharFormat& format) override;
    void endCell(int depth) override;
    void endRow(const TableRow& row) override;
    // The whole file; the writer is then ready for another document.
    std::string finish();

private:
    struct Font
    {
        std::u16string family;
        std::u16string fallback;
        std::uint8_t charset;
        FontPitch pitch;
        FontFamilyClass familyClass;
        const std::uint8_t* encoder; // for text in this font
    };

    void writeCharFormat(const CharFormat& format);
    void writeParagraphFormat(const ParagraphFormat& format);
    void writeShadingAndBorders(const ParagraphFormat& format); // RtfWriterShading.cpp
    void writeText(std::u16string_view text, const std::uint8_t* encoder);
    // Tables (RtfTableWriter.cpp): a row's definition goes before its first paragraph.
    void noteRowStart(const ParagraphFormat& format);
    void writeRowDefinition(const TableRow& row);
    void writeBorder(std::string_view side, const CellBorder& border);
    void replaceParagraphEnd(std::string_view end);
    void word(std::string_view name, int parameter);
    void word(std::string_view name);
    void breakLongLine();
    // The entry in the font table of the format's font, added when new.
    const Font& font(const CharFormat& format, std::uint8_t charset);
    // The number of an East Asian or complex-script font, which has no fallback or class.
    int associatedFont(const Shared<std::u16string>& family, std::optional<std::uint8_t> charset);
    int colorIndex(Color color);

    std::vector<std::string> m_chunks; // the body so far; the header goes before it in finish()
    std::string m_out;                 // the body's last chunk, with the current paragraph
    std::string* m_target = &m_out;
    std::size_t m_paragraphStart = 0; // where the current paragraph begins in m_out
    std::size_t m_lineStart = 0;
    CharFormat m_charFormat; // as the reader will see it at this point
    const std::uint8_t* m_encoder = nullptr;
    ParagraphFormat m_paragraphFormat;
    std::vector<Font> m_fonts;
    std::unordered_map<std::u16string, std::size_t> m_fontIndex; // by fontKey()
    std::size_t m_lastFont = 0; // runs mostly keep the font of the run before
    std::vector<Color> m_colors;
    std::unordered_map<std::uint32_t, int> m_colorIndex; // by red, green and blue
    RtfListWriter m_lists;
    struct Position
    {
        std::size_t chunk = 0, offset = 0;
    };
    std::optional<Position> m_rowStart; // of the open row of the outermost table
};

// The document as reading the writer's output gives it back: the writer names a charset for
// every font (Central European where none was set), and a charset without a font has nowhere
// to go; lists are numbered in order of first use.
Document asWritten(Document document);

} // namespace richtext
