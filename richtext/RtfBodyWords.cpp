#include "RtfBodyReader.h"

#include <algorithm>
#include <utility>

namespace richtext {

namespace {

// \ucN beyond this is damage, not a real fallback length.
constexpr int maxUnicodeSkip = 16;

// The depth of a \nestcell or \nestrow: the paragraph's \itap, nested at least once.
int nestedDepth(const GroupState& s)
{
    return std::max(s.paragraph.tableDepth, 2);
}

// A border word after a cell's or row's border word (\clbrdrt\brdrdb) sets that border, in the
// styles a table shows: double, thick, none, and single for the rest.
TableWord tableWord(const ControlWordInfo& info)
{
    switch (info.word) {
    case Word::BorderWidth:
        return TableWord::BorderWidth;
    case Word::BorderColor:
        return TableWord::BorderColor;
    case Word::BorderStyle: {
        const std::string_view style = borderStyleWords[info.character - 1];
        if (style == "brdrdb")
            return TableWord::BorderDouble;
        if (style == "brdrth")
            return TableWord::BorderThick;
        if (style == "brdrnone" || style == "brdrnil" || style == "brdrtbl")
            return TableWord::BorderNone;
        return TableWord::BorderSingle;
    }
    default:
        return TableWord(info.character);
    }
}

} // namespace

void RtfBodyReader::controlWord(const Token& token)
{
    const ControlWordInfo info = lookupControlWord(token.text);
    const int p = token.parameter;
    GroupState& s = m_state;

    if (std::exchange(m_ignorableNext, false) && info.word == Word::Unknown) {
        // RTF 1.9.1, "Destinations": a reader skips an ignorable destination it does not know.
        skipGroup();
        return;
    }
    if (s.destination == Destination::StyleSheet &&
        m_styles.controlWord(info, token.hasParameter, p))
        return;
    if (info.destination != Destination::Anywhere && info.destination != s.destination)
        return;
    if (m_shading.controlWord(info, p, m_colors, s.paragraph))
        return;
    switch (info.word) {
    case Word::Unknown:
        return;
    case Word::NestedTableProperties:
        s.nestedTableProperties = true;
        return;
    case Word::ShapePicture: // its \pict shows, and \nonshppict's copy does not
        return;
    case Word::Picture:
        picture();
        return;
    case Word::SkippedDestination:
        skipGroup();
        return;
    case Word::FieldInstruction: {
        std::string instruction;
        skipGroup(&instruction);
        if (char16_t symbol = m_fields.instruction(instruction))
            character(symbol);
        return;
    }
    case Word::Footnote:
        m_fields.footnote();
        skipGroup();
        return;
    case Word::FootnoteMark:
        for (char ch : m_fields.footnoteMark())
            character(char16_t(ch));
        return;
    case Word::Character:
        character(info.character);
        return;
    case Word::Unicode:
        // RTF 1.9.1, \uN: N is a signed 16-bit number; beyond that it is damage, not text.
        if (p >= -32768 && p <= 65535)
            character(char16_t(p < 0 ? p + 65536 : p));
        m_skipCount = s.unicodeSkip;
        return;
    case Word::UnicodeSkip:
        s.unicodeSkip = std::clamp(p, 0, maxUnicodeSkip);
        return;
    case Word::Par:
        endParagraph();
        return;
    case Word::Break:
        if (m_paragraphHasText)
            m_pendingBreak = true;
        return;
    case Word::Cell:
        endCell(1);
        return;
    case Word::Row:
        endRow(1);
        return;
    case Word::NestedCell:
        endCell(nestedDepth(s));
        return;
    case Word::NestedRow:
        endRow(nestedDepth(s));
        return;
    case Word::InTable:
        s.paragraph.tableDepth = std::max(s.paragraph.tableDepth, 1);
        return;
    case Word::TableDepth:
        s.paragraph.tableDepth = std::clamp(p, 0, maxTableDepth);
        return;
    case Word::BorderStyle:
    case Word::BorderWidth:
    case Word::BorderColor:
    case Word::TableProperty:
        if (s.destination != Destination::Text)
            return; // a table style's borders, say: not a row's
        // Outside {\*\nesttableprops} a row's properties are those of the outermost table.
        m_tables.controlWord(tableWord(info), p, s.nestedTableProperties ? nestedDepth(s) : 1,
                             m_colors);
        return;

    case Word::Ansi:
        m_ansiCodePage = 1252;
        break;
    case Word::Mac:
        m_ansiCodePage = 10000;
        break;
    case Word::Pc:
        m_ansiCodePage = 437;
        break;
    case Word::Pca:
        m_ansiCodePage = 850;
        break;
    case Word::AnsiCodePage:
        if (p > 0)
            m_ansiCodePage = p;
        break;
    case Word::DefaultFont:
        m_defaultFont = p;
        if (s.chars.font < 0)
            s.chars.font = s.chars.codePageFont = p;
        break;

    case Word::FontTable:
        s.destination = Destination::FontTable;
        m_fonts.begin();
        return;
    case Word::Font:
        if (s.destination == Destination::FontTable) {
            fontTableWord(info.word, p);
            return;
        }
        applyFormatWord(info, token.hasParameter, p, s);
        break;
    case Word::FontCharset:
    case Word::FontCodePage:
    case Word::FontPitch:
        fontTableWord(info.word, p);
        return;
    case Word::FontFamily:
        fontTableWord(info.word, int(info.character));
        return;
    case Word::FontAltName:
        s.destination = Destination::FontAltName;
        return;
    case Word::StyleSheet:
        s.destination = Destination::StyleSheet;
        m_styles.begin(depth());
        return;
    case Word::Style:
        m_styles.apply(StyleKind::Paragraph, p, s);
        break;
    case Word::CharacterStyle:
        m_styles.apply(StyleKind::Character, p, s);
        break;
    case Word::ColorTable:
        s.destination = Destination::ColorTable;
        m_colors.begin();
        return;
    case Word::Red:
    case Word::Green:
    case Word::Blue:
        m_colors.controlWord(info.word, p);
        return;

    case Word::UnicodeAlternative:
    case Word::Object:
        s.destination = Destination::IgnoreText;
        return;
    case Word::ListText:
        s.destination = Destination::ListLabel;
        m_label.beginListText();
        return;
    case Word::ListTable:
        s.destination = Destination::ListTable;
        return;
    case Word::ListOverride:
        if (s.destination == Destination::ListTable)
            s.destination = m_lists.controlWord(info.word, p, s.destination);
        else
            s.listOverride = p;
        return;
    case Word::List:
    case Word::ListLevel:
    case Word::LevelFormat:
    case Word::LevelStartAt:
    case Word::LevelText:
    case Word::ListId:
        s.destination = m_lists.controlWord(info.word, p, s.destination);
        return;
    case Word::OldList:
    case Word::OldListBullet:
    case Word::OldListNumbered:
    case Word::OldListContinued:
    case Word::OldListFormat:
    case Word::OldListStart:
    case Word::OldListBefore:
    case Word::OldListAfter:
        s.destination = m_oldList.controlWord(info, p);
        return;
    case Word::FieldResult:
        s.destination = m_fields.resultDestination();
        return;
    case Word::UnicodeVersion:
    case Word::ObjectResult:
        s.destination = Destination::Text;
        return;

    case Word::Plain:
        s.chars = {};
        s.chars.font = s.chars.codePageFont = m_defaultFont;
        break;
    case Word::Pard:
        s.resetParagraph();
        m_oldList.endParagraphs();
        return;
    default:
        if (s.destination == Destination::ListTable) // a level's indents
            m_lists.controlWord(info.word, p, s.destination);
        s.takeGroupFromStyle(info.word);
        applyFormatWord(info, token.hasParameter, p, s);
        return;
    }
    // The words that break out of the switch change which code page the text is in.
    refreshCodePage();
}

void RtfBodyReader::fontTableWord(Word word, int parameter)
{
    // The font's name is in its own code page.
    if (m_fonts.controlWord(word, parameter, depth())) {
        int codePage = m_fonts.pendingCodePage();
        m_state.codePage = CodePage::byNumber(codePage ? codePage : m_ansiCodePage);
    }
}

void RtfBodyReader::controlSymbol(char symbol)
{
    switch (symbol) {
    case '*':
        // Only "{\*" marks an ignorable destination; Word ignores a \* anywhere else.
        m_ignorableNext = m_afterGroupOpen;
        return;
    case '\\':
    case '{':
    case '}':
        character(char16_t(symbol));
        return;
    case '~':
        character(u'\u00A0');
        return;
    case '-':
        character(u'\u00AD');
        return;
    case '_':
        character(u'\u2011');
        return;
    case '\t':
        character(u'\t');
        return;
    case '\n': // RTF 1.9.1: a backslash before a line end is \par
        if (m_state.destination == Destination::Text)
            endParagraph();
        return;
    default: // \| \: and the rest are index and formula marks, not text
        return;
    }
}

} // namespace richtext
