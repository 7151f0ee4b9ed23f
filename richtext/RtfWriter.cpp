#include "RtfWriter.h"

#include "CodePage.h"

#include <charconv>
#include <memory>

namespace richtext {

namespace {

// Lines are broken at the first token boundary past this column. RTF readers ignore CR and LF
// outside \bin (RTF 1.9.1, "RTF Syntax"), so the break never changes the text.
constexpr std::size_t lineLength = 80;
constexpr std::uint8_t centralEuropeanCharset = 238;
constexpr std::size_t chunkSize = 1 << 20;

// Symbol fonts hold glyph numbers, which the reader gives as U+F020-U+F0FF.
const std::uint8_t* symbolEncoder()
{
    static const auto table = [] {
        auto t = std::make_unique<std::uint8_t[]>(0x10000);
        for (int b = 0x20; b < 0x100; ++b)
            t[0xF000 + b] = std::uint8_t(b);
        return t;
    }();
    return table.get();
}

const std::uint8_t* encoderFor(std::uint8_t charset)
{
    if (charset == symbolCharset)
        return symbolEncoder();
    // The default charset, charsets we have no page for, double-byte pages and ANSI (which
    // readers take either as Windows-1252 or as \ansicpg) get their text as \u, which every
    // reader agrees on.
    static const auto none = [] {
        auto t = std::make_unique<std::uint8_t[]>(0x10000);
        for (int c = 0x20; c < 0x80; ++c)
            t[c] = std::uint8_t(c);
        return t;
    }();
    int page = codePageOfCharset(charset);
    CodePage codePage = CodePage::byNumber(page);
    if (page == 0 || page == 1252 || codePage.isDoubleByte())
        return none.get();
    return codePage.encoder();
}

void appendNumber(std::string& out, int value)
{
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// What tells fonts in the table apart, as one string: the family's length keeps it apart from
// the fallback.
std::u16string fontKey(const CharFormat& format, std::uint8_t charset)
{
    const std::u16string& family = format.fontFamily;
    const std::u16string& fallback = format.fontFallback;
    std::u16string key;
    key.reserve(5 + family.size() + fallback.size());
    key += char16_t(charset);
    key += char16_t(format.fontPitch);
    key += char16_t(format.fontClass);
    key += char16_t(family.size() & 0xFFFF);
    key += char16_t(family.size() >> 16);
    key += family;
    key += fallback;
    return key;
}

// The writer names a charset for every font, and a charset without its font is not written.
void fillCharset(const std::u16string& family, std::optional<std::uint8_t>& charset)
{
    if (family.empty())
        charset.reset();
    else if (!charset)
        charset = centralEuropeanCharset;
}

} // namespace

void RtfWriter::text(std::u16string_view text, const CharFormat& format)
{
    if (text.empty())
        return;
    if (!m_encoder || !(format == m_charFormat))
        writeCharFormat(format);
    writeText(text, m_encoder);
}

void RtfWriter::endParagraph(const ParagraphFormat& format)
{
    noteRowStart(format);
    std::string before = m_lists.labelGroup(format);
    if (!(format == m_paragraphFormat)) {
        // Only now is the paragraph's format known; it goes on a line of its own before the
        // paragraph, which moves just this paragraph's bytes.
        std::string properties;
        m_target = &properties;
        m_lineStart = 0;
        writeParagraphFormat(format);
        m_target = &m_out;
        before.insert(0, properties);
    }
    if (!before.empty())
        m_out.insert(m_paragraphStart, before);
    // LibreOffice 7.4 misplaces the paragraph break after super- or subscript that only
    // \plain ends; an explicit \nosupersub keeps it in place.
    if (m_charFormat.vertical != VerticalPosition::Normal) {
        word("nosupersub");
        m_charFormat.vertical = VerticalPosition::Normal;
    }
    m_out += "\\par\r\n";
    if (m_out.size() >= chunkSize) {
        // Growing one buffer to the size of the file would copy it over and over.
        m_chunks.push_back(std::move(m_out));
        m_out = std::string();
        m_out.reserve(chunkSize + chunkSize / 8);
    }
    m_lineStart = m_paragraphStart = m_out.size();
}

std::string RtfWriter::finish()
{
    std::string file = "{\\rtf1\\ansi\\ansicpg1250\\uc1\r\n{\\fonttbl";
    m_target = &file;
    for (std::size_t i = 0; i < m_fonts.size(); ++i) {
        const Font& font = m_fonts[i];
        file += "\r\n{";
        m_lineStart = file.size();
        static constexpr std::string_view families[] = {"fnil",    "froman", "fswiss", "fmodern",
                                                        "fscript", "fdecor", "ftech",  "fbidi"};
        word("f", int(i));
        word(families[std::size_t(font.familyClass)]);
        word("fcharset", font.charset);
        if (font.pitch != FontPitch::Default)
            word("fprq", font.pitch == FontPitch::Fixed ? 1 : 2);
        // A symbol font's encoder gives glyphs, not letters: its name is in the document's page.
        const std::uint8_t* nameEncoder =
            font.charset == symbolCharset ? CodePage::windows1250().encoder() : font.encoder;
        if (!font.fallback.empty()) {
            file += "{\\*\\falt ";
            writeText(font.fallback, nameEncoder);
            file += '}';
        }
        file += ' ';
        writeText(font.family, nameEncoder);
        file += ";}";
    }
    file += "}\r\n";
    m_lineStart = file.size();
    file += "{\\colortbl;";
    for (const Color& color : m_colors) {
        word("red", color.red);
        word("green", color.green);
        word("blue", color.blue);
        file += ';';
    }
    file += "}\r\n";
    file += m_lists.finishTables();
    file += "{\\*\\generator Brindlemark;}\r\n";
    std::size_t size = file.size() + m_out.size() + 3;
    for (const std::string& chunk : m_chunks)
        size += chunk.size();
    file.reserve(size);
    for (const std::string& chunk : m_chunks)
        file += chunk;
    file += m_out; // with any text after the last paragraph end
    file += "}\r\n";
    m_chunks.clear();
    m_out.clear();
    m_target = &m_out;
    m_lineStart = m_paragraphStart = 0;
    m_charFormat = {};
    m_encoder = nullptr;
    m_paragraphFormat = {};
    m_fonts.clear();
    m_fontIndex.clear();
    m_colors.clear();
    m_colorIndex.clear();
    m_rowStart.reset();
    return file;
}

void RtfWriter::writeCharFormat(const CharFormat& format)
{
    if (m_encoder && m_charFormat.vertical != VerticalPosition::Normal)
        word("nosupersub"); // as before a paragraph break
    word("plain");
    std::uint8_t charset = format.fontCharset.value_or(centralEuropeanCharset);
    if (format.fontFamily.empty()) {
        // Without a font the text is in the document's code page.
        m_encoder = CodePage::windows1250().encoder();
    } else {
        const Font& entry = font(format, charset);
        word("f", int(&entry - m_fonts.data()));
        m_encoder = entry.encoder;
    }
    if (format.sizeHalfPoints)
        word("fs", *format.sizeHalfPoints);
    // As Word writes them: \af and \afs name the East Asian font only after \dbch and the
    // complex-script one only after \rtlch; readers take them for Western text elsewhere.
    if (!format.complexFontFamily.empty() || format.complexSizeHalfPoints) {
        word("rtlch");
        if (!format.complexFontFamily.empty())
            word("af", associatedFont(format.complexFontFamily, format.complexFontCharset));
        if (format.complexSizeHalfPoints)
            word("afs", *format.complexSizeHalfPoints);
        word("ltrch");
    }
    if (!format.eastAsianFontFamily.empty()) {
        word("dbch");
        word("af", associatedFont(format.eastAsianFontFamily, format.eastAsianFontCharset));
        word("loch");
    }
    if (format.bold)
        word("b");
    if (format.italic)
        word("i");
    if (format.strikeout)
        word("strike");
    static constexpr std::string_view underlines[] = {
        "", "ul", "uldb", "ulth", "ulw", "uld", "uldash", "uldashd", "uldashdd", "ulwave"};
    if (format.underline != Underline::None)
        word(underlines[std::size_t(format.underline)]);
    if (format.vertical == VerticalPosition::Superscript)
        word("super");
    else if (format.vertical == VerticalPosition::Subscript)
        word("sub");
    if (format.raise > 0)
        word("up", format.raise);
    else if (format.raise < 0)
        word("dn", -format.raise);
    if (format.hidden)
        word("v");
    if (format.color)
        word("cf", colorIndex(*format.color));
    if (format.background)
        word("highlight", colorIndex(*format.background));
    *m_target += ' ';
    m_charFormat = format;
}

void RtfWriter::writeParagraphFormat(const ParagraphFormat& format)
{
    word("pard");
    static constexpr std::string_view alignments[] = {"ql", "qr", "qc", "qj"};
    if (format.alignment != Alignment::Left)
        word(alignments[std::size_t(format.alignment)]);
    if (format.leftIndent)
        word("li", format.leftIndent);
    if (format.rightIndent)
        word("ri", format.rightIndent);
    if (format.firstLineIndent)
        word("fi", format.firstLineIndent);
    if (format.spaceBefore)
        word("sb", format.spaceBefore);
    if (format.spaceAfter)
        word("sa", format.spaceAfter);
    if (format.tableDepth > 0)
        word("intbl");
    if (format.tableDepth > 1)
        word("itap", format.tableDepth);
    static constexpr std::string_view tabKinds[] = {"", "tqr", "tqc", "tqdec"};
    for (const TabStop& tab : format.tabStops) {
        if (tab.kind != TabKind::Left)
            word(tabKinds[std::size_t(tab.kind)]);
        word("tx", tab.position);
    }
    writeShadingAndBorders(format);
    if (!format.list.empty()) {
        word("ls", m_lists.number(format.list));
        word("ilvl", format.listLevel);
    }
    *m_target += "\r\n";
    m_paragraphFormat = format;
}

void RtfWriter::writeText(std::u16string_view text, const std::uint8_t* encoder)
{
    static constexpr char hex[] = "0123456789abcdef";
    std::string& out = *m_target;
    // In a symbol font even ASCII bytes are glyph numbers, so ASCII text needs \u there.
    const bool asciiAsIs = encoder[std::uint8_t('a')] == 'a';
    auto plain = [&](char16_t c) {
        return c >= 0x20 && c < 0x80 && c != '\\' && c != '{' && c != '}' && asciiAsIs;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (out.size() - m_lineStart >= lineLength) {
            out += "\r\n";
            m_lineStart = out.size();
        }
        char16_t c = text[i];
        if (plain(c)) {
            // Most text is plain ASCII: copy it in one go, up to the end of the line.
            std::size_t room = lineLength - (out.size() - m_lineStart);
            std::size_t end = i + 1;
            while (end < text.size() && end - i < room && plain(text[end]))
                ++end;
            std::size_t at = out.size();
            out.resize(at + (end - i));
            for (std::size_t k = i; k < end; ++k)
                out[at++] = char(text[k]);
            i = end - 1;
        } else if (c >= 0x20 && c < 0x80 && asciiAsIs) {
            out += '\\';
            out += char(c);
        } else if (c == u'\t') {
            out += "\\tab ";
        } else if (c == lineSeparator) {
            out += "\\line ";
        } else if (std::uint8_t b = c >= 0x80 || !asciiAsIs ? encoder[c] : 0) {
            out += "\\'";
            out += hex[b >> 4];
            out += hex[b & 15];
        } else {
            out += "\\u";
            appendNumber(out, c < 0x8000 ? int(c) : int(c) - 0x10000);
            out += '?';
        }
    }
}

void RtfWriter::breakLongLine()
{
    if (m_target->size() - m_lineStart >= lineLength) {
        *m_target += "\r\n";
        m_lineStart = m_target->size();
    }
}

void RtfWriter::word(std::string_view name)
{
    breakLongLine();
    *m_target += '\\';
    *m_target += name;
}

void RtfWriter::word(std::string_view name, int parameter)
{
    word(name);
    appendNumber(*m_target, parameter);
}

const RtfWriter::Font& RtfWriter::font(const CharFormat& format, std::uint8_t charset)
{
    const auto matches = [&](const Font& font) {
        return font.charset == charset && font.pitch == format.fontPitch &&
               font.familyClass == format.fontClass && font.family == format.fontFamily.get() &&
               font.fallback == format.fontFallback.get();
    };
    if (m_lastFont < m_fonts.size() && matches(m_fonts[m_lastFont]))
        return m_fonts[m_lastFont];
    // A document may use thousands of fonts: the table is searched by hash.
    auto [entry, added] = m_fontIndex.try_emplace(fontKey(format, charset), m_fonts.size());
    if (added)
        m_fonts.push_back({format.fontFamily, format.fontFallback, charset, format.fontPitch,
                           format.fontClass, encoderFor(charset)});
    m_lastFont = entry->second;
    return m_fonts[m_lastFont];
}

int RtfWriter::associatedFont(const Shared<std::u16string>& family,
                              std::optional<std::uint8_t> charset)
{
    CharFormat format;
    format.fontFamily = family;
    const Font& entry = font(format, charset.value_or(centralEuropeanCharset));
    return int(&entry - m_fonts.data());
}

int RtfWriter::colorIndex(Color color)
{
    const std::uint32_t key = std::uint32_t(color.red) << 16 | color.green << 8 | color.blue;
    auto [entry, added] = m_colorIndex.try_emplace(key, int(m_colors.size()) + 1);
    if (added)
        m_colors.push_back(color); // entry 0 is "automatic"
    return entry->second;
}

Document asWritten(Document document)
{
    std::unordered_map<int, Shared<List>> lists; // by the id before, numbered as the writer does
    for (Paragraph& p : document.paragraphs) {
        if (!p.format.list.empty()) {
            auto [entry, added] = lists.try_emplace(p.format.list.get().id);
            if (added)
                entry->second = makeList(int(lists.size()), p.format.list.get().levels);
            p.format.list = entry->second;
        }
        std::vector<TextRun> runs;
        for (TextRun& run : p.runs) {
            if (run.format.fontFamily.empty()) {
                run.format.fontCharset.reset();
                run.format.fontPitch = FontPitch::Default;
                run.format.fontFallback = {};
                run.format.fontClass = FontFamilyClass::Nil;
            } else if (!run.format.fontCharset) {
                run.format.fontCharset = centralEuropeanCharset;
            }
            fillCharset(run.format.eastAsianFontFamily, run.format.eastAsianFontCharset);
            fillCharset(run.format.complexFontFamily, run.format.complexFontCharset);
            // Runs that differed only there are one run now.
            if (!runs.empty() && runs.back().format == run.format && run.picture.empty() &&
                runs.back().picture.empty())
                runs.back().text += run.text;
            else
                runs.push_back(std::move(run));
        }
        p.runs = std::move(runs);
    }
    return document;
}

} // namespace richtext
