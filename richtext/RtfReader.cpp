#include "RtfReader.h"

#include "CodePage.h"
#include "ControlWords.h"
#include "RtfTokenizer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace richtext {

namespace {

// Deeper groups than this share their parent's state instead of saving their own, so that a
// million nested braces cost no memory. Real files stay far below (Outlook: ~2,700).
constexpr std::size_t maxSavedGroups = 10000;
// \ucN beyond this is damage, not a real fallback length.
constexpr int maxUnicodeSkip = 16;
// RTF 1.9.1, "List Levels": nine levels, \ilvl0 to \ilvl8.
constexpr std::size_t maxListLevels = 9;
// Numbers are 16-bit in RTF; the cap keeps counting clear of overflow.
constexpr int maxListStart = 32767;
// \ls0 is a valid list override (LibreOffice writes it).
constexpr int notInList = -1;
// Enough of a field instruction to see its type.
constexpr std::size_t maxInstructionLength = 64;

enum class Destination : std::uint8_t
{
    Text, // the body, field results
    FontTable,
    ColorTable,
    IgnoreText,  // \upr and \object: the text is not shown, but \ud and \result inside are
    ListLabel,   // \listtext, \pntext: a list label as written for readers without a list table
    ListTable,   // \listtable and \listoverridetable
    LevelText,   // a list level's label template
    OldList,     // \pn, the numbering of Word 6 and 95
    OldListText, // its \pntxtb and \pntxta
};

// Character properties as read, with fonts and colours still table indices.
struct CharState
{
    int font = -1; // font number, -1: none
    int size = -1; // half-points, -1: unset
    int color = -1;
    int background = -1;
    bool bold = false;
    bool italic = false;
    bool strikeout = false;
    Underline underline = Underline::None;
    VerticalPosition vertical = VerticalPosition::Normal;
    friend bool operator==(const CharState&, const CharState&) = default;
};

struct GroupState
{
    CharState chars;
    ParagraphFormat paragraph;
    TabKind nextTabKind = TabKind::Left;
    Destination destination = Destination::Text;
    int unicodeSkip = 1;
    CodePage codePage = CodePage::byNumber(1252);
    bool symbolFont = false;      // \fcharset2: bytes are glyph numbers, not a code page
    int listOverride = notInList; // \lsN of the paragraph
    int listLevel = 0;            // \ilvlN
};

// One level of a \listtable list (RTF 1.9.1, "List Table").
struct ListLevel
{
    int format = 0; // \levelnfc: 0 decimal, 1/2 upper/lower roman, 3/4 upper/lower letter,
                    // 23 bullet, 255 no number
    int startAt = 1;
    std::u16string text; // \leveltext: its length, then text with level numbers as 0-8
};

// A paragraph's \pn (RTF 1.9.1, "Paragraph Numbering"): a bullet or a number with text
// before and after it.
struct OldList
{
    bool continued = false; // \pnlvlcont: a further paragraph of an item, with no label
    bool bullet = false;
    int format = 0; // as ListLevel::format
    std::u16string before, after;
};

struct FontEntry
{
    std::u16string name;
    std::optional<std::uint8_t> charset;
    FontPitch pitch = FontPitch::Default;
    int codePage = 0; // 0: the document's
    bool symbol = false;
};

Underline underlineOf(Word word)
{
    switch (word) {
    case Word::UnderlineDouble:
        return Underline::Double;
    case Word::UnderlineThick:
        return Underline::Thick;
    case Word::UnderlineWords:
        return Underline::Words;
    case Word::UnderlineDotted:
        return Underline::Dotted;
    case Word::UnderlineDash:
        return Underline::Dash;
    case Word::UnderlineDashDot:
        return Underline::DashDot;
    case Word::UnderlineDashDotDot:
        return Underline::DashDotDot;
    case Word::UnderlineWave:
        return Underline::Wave;
    default:
        return Underline::Single;
    }
}

class Reader
{
public:
    Reader(std::string_view bytes, DocumentSink& sink) : m_tokens(bytes), m_sink(sink) {}
    RtfReadResult run();

private:
    RtfReadResult finish();
    void openGroup();
    void closeGroup();
    // Skips the rest of the group; with text, keeps the start of its plain text there.
    void skipGroup(std::string* text = nullptr);
    void controlWord(const Token& token);
    void controlSymbol(char symbol);
    void textBytes(std::string_view bytes);
    void byte(std::uint8_t b);
    void character(char16_t c);
    void flushRun();
    const std::vector<ListLevel>* listOf(const GroupState& s) const;
    void writeListLabel();
    void endParagraph();
    void refreshCodePage();
    void commitFont();
    void addTabStop(int position);
    const CharFormat& toFormat(const CharState& chars) const;
    std::optional<Color> colorAt(int index) const;
    const FontEntry* fontAt(int number) const;

    GroupState& state() { return m_state; }

    RtfTokenizer m_tokens;
    DocumentSink& m_sink;
    RtfReadResult m_result;

    GroupState m_state;
    std::vector<GroupState> m_saved;
    std::size_t m_unsavedDepth = 0; // groups past maxSavedGroups
    bool m_afterGroupOpen = false;
    bool m_ignorableNext = false; // after {\*
    int m_skipCount = 0;          // fallback characters still to skip after \uN
    std::uint8_t m_leadByte = 0;  // first half of a double-byte character

    int m_ansiCodePage = 1252;
    int m_defaultFont = -1;
    std::map<int, FontEntry> m_fonts;
    FontEntry m_font;
    int m_fontNumber = -1;
    bool m_fontPending = false;
    std::vector<std::optional<Color>> m_colors;
    Color m_color;
    bool m_colorSet = false;

    std::u16string m_run;
    CharState m_runChars;
    mutable CharState m_formatChars; // toFormat's cache: 355k runs rarely change font
    mutable CharFormat m_format;
    mutable bool m_formatValid = false;
    bool m_paragraphHasText = false;
    int m_pendingCells = 0;
    bool m_pendingBreak = false;
    int m_footnotes = 0;
    bool m_ignoreFieldResult = false;
    std::u16string m_label; // \listtext of the paragraph, shown when the list is not known
    bool m_hasLabel = false;
    bool m_labelDone = false; // the paragraph's label is written
    std::size_t m_spacesBeforeLabel = 0;
    std::map<int, std::vector<ListLevel>> m_lists; // by \listid
    std::vector<ListLevel> m_listLevels;           // of the list being read
    std::map<int, int> m_listOverrides;            // \ls number -> \listid
    int m_listId = 0;
    std::map<int, std::vector<int>> m_listCounters; // by \ls number
    std::optional<OldList> m_oldList;               // of the paragraphs since \pard
    bool m_oldListTextBefore = false;               // \pntxtb, not \pntxta
    int m_oldListNumber = 0;                        // the last number given
};

RtfReadResult Reader::run()
{
    // The caller has found "{\rtf": the tokenizer starts there.
    TokenKind previous = TokenKind::End;
    for (Token token = m_tokens.next(); token.kind != TokenKind::End; token = m_tokens.next()) {
        if (token.kind != TokenKind::Text && token.kind != TokenKind::HexByte)
            m_leadByte = 0;
        m_afterGroupOpen = std::exchange(previous, token.kind) == TokenKind::GroupOpen;
        switch (token.kind) {
        case TokenKind::GroupOpen:
            m_skipCount = 0;
            openGroup();
            break;
        case TokenKind::GroupClose:
            m_skipCount = 0;
            closeGroup();
            break;
        case TokenKind::ControlWord:
            // A control word ends the fallback of \uN: pandoc writes "\u8226 \tab" with \uc1,
            // and LibreOffice keeps the tab.
            m_skipCount = 0;
            controlWord(token);
            break;
        case TokenKind::ControlSymbol:
            m_skipCount = 0;
            controlSymbol(token.symbol);
            break;
        case TokenKind::HexByte:
            if (m_skipCount > 0) {
                --m_skipCount;
                break;
            }
            byte(token.byte);
            break;
        case TokenKind::Text:
            textBytes(token.text);
            break;
        case TokenKind::Binary: // pictures and objects; never text
            break;
        case TokenKind::End:
            break;
        }
        // The document's group has closed (by a } or a skipped destination that ran to its
        // end): Word and LibreOffice ignore what follows.
        if (m_saved.empty() && m_unsavedDepth == 0)
            return finish();
    }
    m_result = {RtfProblem::UnclosedGroups, m_tokens.offset()};
    return finish();
}

RtfReadResult Reader::finish()
{
    flushRun();
    if (m_paragraphHasText || m_pendingCells > 0)
        endParagraph();
    return m_result;
}

void Reader::openGroup()
{
    m_ignorableNext = false;
    if (m_saved.size() >= maxSavedGroups) {
        ++m_unsavedDepth;
        return;
    }
    m_saved.push_back(m_state);
}

void Reader::closeGroup()
{
    m_ignorableNext = false;
    if (m_unsavedDepth > 0) {
        --m_unsavedDepth;
        return;
    }
    Destination closing = m_state.destination;
    if (closing == Destination::FontTable)
        commitFont();
    else if (closing == Destination::ColorTable && m_colorSet)
        m_colors.push_back(m_color), m_colorSet = false;
    m_state = std::move(m_saved.back());
    m_saved.pop_back();
    if (closing == Destination::FontTable && m_state.destination != Destination::FontTable)
        refreshCodePage(); // fonts named before the table are known now
}

// Skips the rest of the current group, which was opened as a destination we do not show.
// Braces are counted, not saved, so the skip costs no memory however deep it nests.
void Reader::skipGroup(std::string* text)
{
    std::size_t depth = 1;
    for (Token token = m_tokens.next(); token.kind != TokenKind::End; token = m_tokens.next()) {
        if (text && token.kind == TokenKind::Text && text->size() < maxInstructionLength)
            text->append(token.text);
        if (token.kind == TokenKind::GroupOpen) {
            ++depth;
        } else if (token.kind == TokenKind::GroupClose && --depth == 0) {
            closeGroup();
            return;
        }
    }
}

void Reader::controlWord(const Token& token)
{
    const ControlWordInfo info = lookupControlWord(token.text);
    const int p = token.parameter;
    const bool on = !token.hasParameter || p != 0;
    GroupState& s = state();
    CharState& c = s.chars;
    ParagraphFormat& para = s.paragraph;

    if (std::exchange(m_ignorableNext, false) && info.word == Word::Unknown) {
        // RTF 1.9.1, "Destinations": a reader skips an ignorable destination it does not know.
        skipGroup();
        return;
    }
    switch (info.word) {
    case Word::Unknown:
    case Word::NestedTableProperties:
        return;
    case Word::SkippedDestination:
        skipGroup();
        return;
    case Word::FieldInstruction: {
        // Fields whose result Word and LibreOffice compute rather than take from \fldrslt: a
        // drop-down form field shows its chosen entry, of which we know none, and SYMBOL n
        // shows character n.
        std::string instruction;
        skipGroup(&instruction);
        std::size_t at = instruction.find_first_not_of(' ');
        std::string_view type =
            std::string_view(instruction).substr(std::min(at, instruction.size()));
        m_ignoreFieldResult = type.starts_with("FORMDROPDOWN") || type.starts_with("SYMBOL ");
        int code = 0;
        if (type.starts_with("SYMBOL ") &&
            std::from_chars(type.data() + 7, type.data() + type.size(), code).ec == std::errc() &&
            code > 0 && code < 0x10000)
            character(char16_t(code));
        return;
    }
    case Word::Footnote:
        ++m_footnotes;
        skipGroup();
        return;
    case Word::FootnoteMark:
        for (char ch : std::to_string(m_footnotes + 1))
            character(char16_t(ch));
        return;
    case Word::Character:
        character(info.character);
        return;
    case Word::Unicode:
        character(char16_t(p < 0 ? p + 65536 : p));
        m_skipCount = s.unicodeSkip;
        return;
    case Word::UnicodeSkip:
        s.unicodeSkip = std::clamp(p, 0, maxUnicodeSkip);
        return;
    case Word::Par:
        if (s.destination == Destination::Text)
            endParagraph();
        return;
    case Word::Break:
        if (s.destination == Destination::Text && m_paragraphHasText)
            m_pendingBreak = true;
        return;
    case Word::Cell:
        if (s.destination == Destination::Text) {
            ++m_pendingCells;
            m_labelDone = false; // each cell of a list is numbered, as in LibreOffice
        }
        return;
    case Word::Row:
        if (s.destination == Destination::Text) {
            m_pendingCells = 0;
            endParagraph();
        }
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
        if (c.font < 0)
            c.font = p;
        break;

    case Word::FontTable:
        s.destination = Destination::FontTable;
        m_fontPending = false;
        return;
    case Word::ColorTable:
        s.destination = Destination::ColorTable;
        m_colors.clear();
        m_colorSet = false;
        m_color = {};
        return;
    case Word::Red:
        m_color.red = std::uint8_t(p), m_colorSet = true;
        return;
    case Word::Green:
        m_color.green = std::uint8_t(p), m_colorSet = true;
        return;
    case Word::Blue:
        m_color.blue = std::uint8_t(p), m_colorSet = true;
        return;
    case Word::Font:
        if (s.destination == Destination::FontTable) {
            commitFont();
            m_font = {};
            m_fontNumber = p;
            m_fontPending = true;
            s.codePage = CodePage::byNumber(m_ansiCodePage);
            return;
        }
        c.font = p;
        break;
    case Word::FontCharset:
        if (s.destination == Destination::FontTable) {
            m_font.charset = std::uint8_t(p);
            m_font.symbol = p == symbolCharset;
            if (m_font.codePage == 0)
                m_font.codePage = codePageOfCharset(p);
            s.codePage = CodePage::byNumber(m_font.codePage ? m_font.codePage : m_ansiCodePage);
        }
        return;
    case Word::FontCodePage:
        if (s.destination == Destination::FontTable && p > 0) {
            m_font.codePage = p;
            s.codePage = CodePage::byNumber(p);
        }
        return;
    case Word::FontPitch:
        if (s.destination == Destination::FontTable)
            m_font.pitch = p == 1   ? FontPitch::Fixed
                           : p == 2 ? FontPitch::Variable
                                    : FontPitch::Default;
        return;

    case Word::UnicodeAlternative:
    case Word::Object:
        s.destination = Destination::IgnoreText;
        return;
    case Word::ListText:
        s.destination = Destination::ListLabel;
        m_label.clear();
        m_hasLabel = true;
        return;
    case Word::ListTable:
        s.destination = Destination::ListTable;
        return;
    case Word::List: // found outside \listtable too; never text
        s.destination = Destination::ListTable;
        m_listLevels.clear();
        return;
    case Word::ListLevel:
        if (s.destination == Destination::ListTable)
            m_listLevels.emplace_back();
        return;
    case Word::LevelFormat:
        if (s.destination == Destination::ListTable && !m_listLevels.empty())
            m_listLevels.back().format = p;
        return;
    case Word::LevelStartAt:
        if (s.destination == Destination::ListTable && !m_listLevels.empty())
            m_listLevels.back().startAt = std::clamp(p, 0, maxListStart);
        return;
    case Word::LevelText:
        if (s.destination == Destination::ListTable && !m_listLevels.empty())
            s.destination = Destination::LevelText;
        return;
    case Word::ListId:
        // In a list the id follows the levels; in an override it names the list.
        if (s.destination == Destination::ListTable && !m_listLevels.empty())
            m_lists[p] = std::exchange(m_listLevels, {});
        m_listId = p;
        return;
    case Word::ListOverride:
        if (s.destination == Destination::ListTable)
            m_listOverrides[p] = m_listId;
        else
            s.listOverride = p;
        return;
    case Word::OldList:
        s.destination = Destination::OldList;
        m_oldList = OldList{};
        return;
    case Word::OldListBullet:
    case Word::OldListNumbered:
        if (s.destination == Destination::OldList && m_oldList)
            m_oldList->bullet = info.word == Word::OldListBullet;
        return;
    case Word::OldListContinued:
        if (s.destination == Destination::OldList && m_oldList)
            m_oldList->continued = true;
        return;
    case Word::OldListFormat:
        if (s.destination == Destination::OldList && m_oldList)
            m_oldList->format = info.character;
        return;
    case Word::OldListStart:
        if (s.destination == Destination::OldList)
            m_oldListNumber = std::clamp(p, 0, maxListStart) - 1;
        return;
    case Word::OldListBefore:
    case Word::OldListAfter:
        if (s.destination == Destination::OldList) {
            s.destination = Destination::OldListText;
            m_oldListTextBefore = info.word == Word::OldListBefore;
        }
        return;
    case Word::ListLevelNumber:
        s.listLevel = std::clamp(p, 0, int(maxListLevels) - 1);
        return;
    case Word::FieldResult:
        s.destination =
            std::exchange(m_ignoreFieldResult, false) ? Destination::IgnoreText : Destination::Text;
        return;
    case Word::UnicodeVersion:
    case Word::ObjectResult:
        s.destination = Destination::Text;
        return;

    case Word::Plain:
        c = {};
        c.font = m_defaultFont;
        break;
    case Word::Bold:
        c.bold = on;
        return;
    case Word::Italic:
        c.italic = on;
        return;
    case Word::Strike:
        c.strikeout = on;
        return;
    case Word::Underline:
        c.underline = on ? Underline::Single : Underline::None;
        return;
    case Word::UnderlineNone:
        c.underline = Underline::None;
        return;
    case Word::UnderlineDouble:
    case Word::UnderlineThick:
    case Word::UnderlineWords:
    case Word::UnderlineDotted:
    case Word::UnderlineDash:
    case Word::UnderlineDashDot:
    case Word::UnderlineDashDotDot:
    case Word::UnderlineWave:
        c.underline = on ? underlineOf(info.word) : Underline::None;
        return;
    case Word::Superscript:
        c.vertical = on ? VerticalPosition::Superscript : VerticalPosition::Normal;
        return;
    case Word::Subscript:
        c.vertical = on ? VerticalPosition::Subscript : VerticalPosition::Normal;
        return;
    case Word::NoSuperSub:
        c.vertical = VerticalPosition::Normal;
        return;
    case Word::FontSize:
        c.size = token.hasParameter && p > 0 ? p : 24; // RTF's default is 12 pt
        return;
    case Word::Color:
        c.color = p;
        return;
    case Word::Background:
        c.background = p;
        return;

    case Word::Pard:
        para = {};
        s.nextTabKind = TabKind::Left;
        s.listOverride = notInList;
        s.listLevel = 0;
        m_oldList.reset();
        return;
    case Word::AlignLeft:
        para.alignment = Alignment::Left;
        return;
    case Word::AlignRight:
        para.alignment = Alignment::Right;
        return;
    case Word::AlignCenter:
        para.alignment = Alignment::Center;
        return;
    case Word::AlignJustify:
        para.alignment = Alignment::Justify;
        return;
    case Word::LeftIndent:
        para.leftIndent = p;
        return;
    case Word::RightIndent:
        para.rightIndent = p;
        return;
    case Word::FirstLineIndent:
        para.firstLineIndent = p;
        return;
    case Word::SpaceBefore:
        para.spaceBefore = p;
        return;
    case Word::SpaceAfter:
        para.spaceAfter = p;
        return;
    case Word::TabRight:
        s.nextTabKind = TabKind::Right;
        return;
    case Word::TabCenter:
        s.nextTabKind = TabKind::Center;
        return;
    case Word::TabDecimal:
        s.nextTabKind = TabKind::Decimal;
        return;
    case Word::TabPosition:
        addTabStop(p);
        return;
    }
    // The words that break out of the switch change which code page the text is in.
    refreshCodePage();
}

void Reader::controlSymbol(char symbol)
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
        if (state().destination == Destination::Text)
            endParagraph();
        return;
    default: // \| \: and the rest are index and formula marks, not text
        return;
    }
}

void Reader::textBytes(std::string_view bytes)
{
    std::size_t i = 0;
    if (m_skipCount > 0) {
        // RTF 1.9.1, \ucN: the fallback after \uN counts in bytes.
        std::size_t skipped = std::min<std::size_t>(std::size_t(m_skipCount), bytes.size());
        m_skipCount -= int(skipped);
        i = skipped;
    }
    GroupState& s = state();
    if (s.destination == Destination::Text && m_leadByte == 0 && !s.symbolFont &&
        (m_labelDone || (s.listOverride == notInList && !m_hasLabel && !m_oldList)) &&
        !s.codePage.isDoubleByte() && !m_pendingBreak && m_pendingCells == 0) {
        // The common case: a run of text in the body. Decode it straight into the run.
        if (!(m_runChars == s.chars) && !m_run.empty())
            flushRun();
        m_runChars = s.chars;
        std::size_t start = m_run.size();
        m_run.resize(start + (bytes.size() - i));
        char16_t* out = m_run.data() + start;
        for (; i < bytes.size(); ++i) {
            auto b = std::uint8_t(bytes[i]);
            if (b >= 0x20 && b < 0x80)
                *out++ = b;
            else if (b >= 0x80)
                *out++ = s.codePage.decode(b);
            else if (b == '\t')
                *out++ = u'\t';
            // other control characters are not text in RTF; NUL ends nothing
        }
        m_run.resize(std::size_t(out - m_run.data()));
        m_paragraphHasText = m_paragraphHasText || m_run.size() > start;
        return;
    }
    for (; i < bytes.size(); ++i)
        byte(std::uint8_t(bytes[i]));
}

void Reader::byte(std::uint8_t b)
{
    GroupState& s = state();
    if (s.destination == Destination::ColorTable) {
        if (b == ';') {
            m_colors.push_back(m_colorSet ? std::optional(m_color) : std::nullopt);
            m_color = {};
            m_colorSet = false;
        }
        return;
    }
    if (s.destination == Destination::FontTable && b == ';') {
        commitFont();
        return;
    }
    if (s.destination == Destination::LevelText) {
        // Bytes 0-8 are level numbers here, not control characters.
        if (b != ';' && !m_listLevels.empty()) // a nested \list may have cleared them
            m_listLevels.back().text += b < 0x20 ? char16_t(b) : s.codePage.decode(b);
        return;
    }
    if (s.symbolFont) {
        // As Word and LibreOffice do: a symbol font's glyphs sit at U+F020-U+F0FF.
        if (b >= 0x20)
            character(char16_t(0xF000 + b));
        return;
    }
    if (m_leadByte != 0) {
        character(s.codePage.decode(std::exchange(m_leadByte, 0), b));
        return;
    }
    if (s.codePage.isLeadByte(b)) {
        m_leadByte = b;
        return;
    }
    if (b < 0x20 && b != '\t')
        return;
    character(s.codePage.decode(b));
}

void Reader::character(char16_t ch)
{
    GroupState& s = state();
    if (s.destination == Destination::FontTable) {
        if (m_fontPending)
            m_font.name += ch;
        return;
    }
    if (s.destination == Destination::LevelText) {
        if (!m_listLevels.empty())
            m_listLevels.back().text += ch;
        return;
    }
    if (s.destination == Destination::ListLabel) {
        m_label += ch;
        return;
    }
    if (s.destination == Destination::OldListText) {
        if (m_oldList) // a \pard inside may have ended it
            (m_oldListTextBefore ? m_oldList->before : m_oldList->after) += ch;
        return;
    }
    if (s.destination != Destination::Text)
        return;
    if (m_pendingBreak) {
        m_pendingBreak = false;
        endParagraph();
    }
    if (!m_labelDone && (s.listOverride != notInList || m_hasLabel || m_oldList)) {
        // White space before the label group goes after the label, as in LibreOffice.
        if (ch == u' ') {
            ++m_spacesBeforeLabel;
            return;
        }
        writeListLabel();
    }
    if (!(m_runChars == s.chars) && !m_run.empty())
        flushRun();
    m_runChars = s.chars;
    for (; m_pendingCells > 0; --m_pendingCells)
        m_run += u'\t';
    m_run += ch;
    m_paragraphHasText = true;
}

void Reader::flushRun()
{
    if (m_run.empty())
        return;
    m_sink.text(m_run, toFormat(m_runChars));
    m_run.clear();
}

const std::vector<ListLevel>* Reader::listOf(const GroupState& s) const
{
    auto override = m_listOverrides.find(s.listOverride);
    if (s.listOverride == notInList || override == m_listOverrides.end())
        return nullptr;
    auto list = m_lists.find(override->second);
    return list == m_lists.end() ? nullptr : &list->second;
}

std::u16string formatNumber(int number, int format)
{
    std::u16string out;
    if ((format == 3 || format == 4) && number > 0) {
        for (; number > 0; number = (number - 1) / 26)
            out.insert(out.begin(), char16_t((format == 3 ? 'A' : 'a') + (number - 1) % 26));
        return out;
    }
    if ((format == 1 || format == 2) && number > 0 && number < 4000) {
        static const char* const romans[] = {"m",  "cm", "d",  "cd", "c",  "xc", "l",
                                             "xl", "x",  "ix", "v",  "iv", "i"};
        static const int values[] = {1000, 900, 500, 400, 100, 90, 50, 40, 10, 9, 5, 4, 1};
        for (int i = 0; i < 13; ++i) {
            for (; number >= values[i]; number -= values[i]) {
                for (const char* c = romans[i]; *c; ++c)
                    out += char16_t(format == 1 ? *c - 'a' + 'A' : *c);
            }
        }
        return out;
    }
    for (char c : std::to_string(number))
        out += char16_t(c);
    return out;
}

// Bullets are often glyphs of symbol fonts (Symbol's 0xB7, Wingdings' 0xA7), which this desktop
// lacks; like LibreOffice, we show every bullet as U+2022.
bool isBullet(char16_t c)
{
    return (c < 0x80 && !std::isalnum(c)) || c == 0xB7 || c == 0xA7 ||
           (c >= 0x2000 && c < 0x3000) || (c >= 0xE000 && c < 0xF900);
}

// The label of a list paragraph, shown before its text. As in LibreOffice, a list that the
// list table defines is numbered from it, counting per \ls and starting deeper levels again;
// the label written in \listtext or \pntext is shown only for lists not defined there.
void Reader::writeListLabel()
{
    GroupState& s = m_state;
    std::u16string label;
    if (const std::vector<ListLevel>* levels = listOf(s)) {
        // Levels the list leaves out are bullets, as LibreOffice shows them.
        auto levelAt = [&](std::size_t i) {
            return i < levels->size() ? (*levels)[i] : ListLevel{23, 1, {}};
        };
        std::vector<int>& counters = m_listCounters[s.listOverride];
        if (counters.empty()) {
            for (std::size_t i = 0; i < maxListLevels; ++i)
                counters.push_back(levelAt(i).startAt - 1);
        }
        auto at = std::size_t(s.listLevel);
        ++counters[at];
        for (std::size_t deeper = at + 1; deeper < counters.size(); ++deeper)
            counters[deeper] = levelAt(deeper).startAt - 1;
        const ListLevel level = levelAt(at);
        if (level.format == 23) {
            static constexpr char16_t bullets[] = u"\u2022\u25E6\u25AA";
            label = {bullets[at % 3], u'\t'};
        } else if (level.format != 255 && !level.text.empty()) {
            std::size_t length = std::min<std::size_t>(level.text[0], level.text.size() - 1);
            for (char16_t c : std::u16string_view(level.text).substr(1, length)) {
                if (c >= 9)
                    label += c;
                else
                    label += formatNumber(counters[c], levelAt(c).format);
            }
            label += u'\t';
        }
    } else if (s.listOverride != notInList) {
        // A list the table lacks: LibreOffice shows no label at all.
    } else if (m_oldList) {
        if (m_oldList->bullet && !m_oldList->continued)
            label = u"\u2022\t";
        else if (!m_oldList->continued)
            label = m_oldList->before + formatNumber(++m_oldListNumber, m_oldList->format) +
                    m_oldList->after + u'\t';
    } else {
        label = std::move(m_label);
        std::size_t glyph = label.find_first_not_of(u"\t ");
        if (glyph != std::u16string::npos && isBullet(label[glyph]) &&
            label.find_first_not_of(u"\t ", glyph + 1) == std::u16string::npos)
            label[glyph] = u'\u2022';
    }
    m_hasLabel = false;
    m_labelDone = true;
    m_label.clear();
    label.append(std::exchange(m_spacesBeforeLabel, 0), u' ');
    for (char16_t c : label)
        character(c);
}

void Reader::endParagraph()
{
    const GroupState& s = m_state;
    if (!m_labelDone && (s.listOverride != notInList || m_hasLabel || m_oldList))
        writeListLabel(); // an empty list item still shows its label
    flushRun();
    m_pendingCells = 0;
    m_pendingBreak = false;
    m_paragraphHasText = false;
    m_hasLabel = false;
    m_labelDone = false;
    m_sink.endParagraph(state().paragraph);
}

void Reader::refreshCodePage()
{
    GroupState& s = state();
    if (s.destination == Destination::FontTable)
        return;
    const FontEntry* font = fontAt(s.chars.font);
    s.symbolFont = font && font->symbol;
    int number = font && font->codePage ? font->codePage : m_ansiCodePage;
    if (s.codePage.number() != number)
        s.codePage = CodePage::byNumber(number);
}

void Reader::commitFont()
{
    if (!m_fontPending)
        return;
    m_fontPending = false;
    // Names end with ';' and may carry spaces around them.
    auto& name = m_font.name;
    name.erase(0, std::min(name.find_first_not_of(u' '), name.size()));
    name.erase(std::min(name.find_last_not_of(u' ') + 1, name.size()));
    m_fonts[m_fontNumber] = std::move(m_font);
    m_font = {};
    m_formatValid = false;
}

void Reader::addTabStop(int position)
{
    GroupState& s = state();
    auto& stops = s.paragraph.tabStops;
    auto at = std::find_if(stops.begin(), stops.end(),
                           [&](const TabStop& t) { return t.position >= position; });
    if (at != stops.end() && at->position == position)
        at->kind = s.nextTabKind;
    else
        stops.insert(at, {position, s.nextTabKind});
    s.nextTabKind = TabKind::Left;
}

const FontEntry* Reader::fontAt(int number) const
{
    if (number < 0)
        return nullptr;
    auto it = m_fonts.find(number);
    return it == m_fonts.end() ? nullptr : &it->second;
}

std::optional<Color> Reader::colorAt(int index) const
{
    if (index < 0 || std::size_t(index) >= m_colors.size())
        return std::nullopt;
    return m_colors[std::size_t(index)];
}

const CharFormat& Reader::toFormat(const CharState& chars) const
{
    if (m_formatValid && m_formatChars == chars)
        return m_format;
    CharFormat f;
    if (const FontEntry* font = fontAt(chars.font)) {
        f.fontFamily = font->name;
        f.fontCharset = font->charset;
        f.fontPitch = font->pitch;
    }
    if (chars.size > 0)
        f.sizeHalfPoints = chars.size;
    f.bold = chars.bold;
    f.italic = chars.italic;
    f.strikeout = chars.strikeout;
    f.underline = chars.underline;
    f.vertical = chars.vertical;
    f.color = colorAt(chars.color);
    f.background = colorAt(chars.background);
    m_format = std::move(f);
    m_formatChars = chars;
    m_formatValid = true;
    return m_format;
}

std::size_t rtfStart(std::string_view bytes)
{
    std::size_t pos = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    while (pos < bytes.size() &&
           (bytes[pos] == ' ' || bytes[pos] == '\t' || bytes[pos] == '\r' || bytes[pos] == '\n'))
        ++pos;
    return bytes.substr(pos).starts_with("{\\rtf") ? pos : std::string_view::npos;
}

} // namespace

bool looksLikeRtf(std::string_view bytes)
{
    return rtfStart(bytes) != std::string_view::npos;
}

RtfReadResult readRtf(std::string_view bytes, DocumentSink& sink)
{
    std::size_t start = rtfStart(bytes);
    if (start == std::string_view::npos)
        return {RtfProblem::NotRtf, 0};
    RtfReadResult result = Reader(bytes.substr(start), sink).run();
    if (result.problem != RtfProblem::None)
        result.offset += start;
    return result;
}

} // namespace richtext
