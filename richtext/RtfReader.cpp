#include "RtfReader.h"

#include "CodePage.h"
#include "RtfBodyReader.h"
#include "RtfPictures.h"

#include <algorithm>
#include <string>
#include <utility>

namespace richtext {

namespace {

// Deeper groups than this save no state of their own, so that a million nested braces cost no
// memory; closing one returns to the state of the deepest saved group. Real files stay far
// below (Outlook: ~2,700).
constexpr std::size_t maxSavedGroups = 10000;
// Enough of a field instruction to see its type.
constexpr std::size_t maxInstructionLength = 64;

} // namespace

RtfReadResult RtfBodyReader::run()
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

RtfReadResult RtfBodyReader::finish()
{
    flushRun();
    if (m_paragraphHasText)
        endParagraph();
    endRowsDeeperThan(0);
    return m_result;
}

void RtfBodyReader::openGroup()
{
    m_ignorableNext = false;
    if (m_saved.size() < maxSavedGroups)
        m_saved.push_back(m_state);
    else if (m_unsavedDepth++ == 0)
        m_deepestSaved = m_state;
}

void RtfBodyReader::closeGroup()
{
    m_ignorableNext = false;
    // The last paragraph needs no \par: it ends with the document's group, in its own format.
    if (m_unsavedDepth == 0 && m_saved.size() == 1 && m_paragraphHasText)
        endParagraph();
    Destination closing = m_state.destination;
    if (closing == Destination::FontTable)
        m_fonts.closeGroup(depth());
    else if (closing == Destination::ColorTable)
        m_colors.close();
    else if (closing == Destination::StyleSheet)
        m_styles.closeGroup(depth());
    if (m_unsavedDepth > 0) {
        // Nothing a group set past the saved depth leaks out of it.
        --m_unsavedDepth;
        m_state = m_deepestSaved;
    } else {
        m_state = std::move(m_saved.back());
        m_saved.pop_back();
    }
    if (closing == Destination::FontTable && m_state.destination != Destination::FontTable)
        refreshCodePage(); // fonts named before the table are known now
}

// Skips the rest of the current group, which was opened as a destination we do not show.
// Braces are counted, not saved, so the skip costs no memory however deep it nests.
void RtfBodyReader::skipGroup(std::string* text)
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

void RtfBodyReader::textBytes(std::string_view bytes)
{
    std::size_t i = 0;
    if (m_skipCount > 0) {
        // RTF 1.9.1, \ucN: the fallback after \uN counts in bytes.
        std::size_t skipped = std::min<std::size_t>(std::size_t(m_skipCount), bytes.size());
        m_skipCount -= int(skipped);
        i = skipped;
    }
    const GroupState& s = m_state;
    if (atPlainBodyText() && m_leadByte == 0 && !s.symbolFont && !s.codePage.isDoubleByte()) {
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

void RtfBodyReader::byte(std::uint8_t b)
{
    const GroupState& s = m_state;
    if (s.destination == Destination::ColorTable) {
        if (b == ';')
            m_colors.endEntry();
        return;
    }
    if (s.destination == Destination::FontTable && b == ';') {
        m_fonts.commit();
        return;
    }
    if (s.destination == Destination::StyleSheet) {
        if (b == ';')
            m_styles.endEntry();
        return; // a style's name
    }
    if (s.destination == Destination::LevelText) {
        // Bytes 0-8 are level numbers here, not control characters.
        if (b != ';')
            m_lists.levelText(b < 0x20 ? char16_t(b) : s.codePage.decode(b));
        return;
    }
    if (b == 0) {
        // An invalid \' escape, or a NUL: nothing, and no half of a double-byte character.
        m_leadByte = 0;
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

void RtfBodyReader::character(char16_t ch)
{
    switch (m_state.destination) {
    case Destination::Text:
        break;
    case Destination::FontTable:
        m_fonts.character(ch);
        return;
    case Destination::FontAltName:
        m_fonts.altNameCharacter(ch);
        return;
    case Destination::LevelText:
        m_lists.levelText(ch);
        return;
    case Destination::ListLabel:
        m_label.listTextCharacter(ch);
        return;
    case Destination::OldListText:
        m_oldList.character(ch);
        return;
    case Destination::Anywhere:
    case Destination::ColorTable:
    case Destination::IgnoreText:
    case Destination::ListTable:
    case Destination::OldList:
    case Destination::StyleSheet:
        return;
    }
    if (!atPlainBodyText() && !startBodyContent(ch == u' '))
        return;
    appendToRun(ch);
}

// Writes what waits before the body's next character or picture: the paragraph break, the list
// label. False when the content was a space before a label, which the label takes.
bool RtfBodyReader::startBodyContent(bool space)
{
    if (m_pendingBreak) {
        m_pendingBreak = false;
        endParagraph();
    }
    if (m_label.pending(m_state, m_oldList)) {
        if (space) {
            m_label.spaceBefore();
            return false;
        }
        writeListLabel();
    }
    return true;
}

// A picture shows in the body, as text does; elsewhere it is read past.
void RtfBodyReader::picture()
{
    const bool shown = m_state.destination == Destination::Text;
    const CharFormat format = m_formats.resolve(m_state.chars, m_fonts, m_colors);
    const PictureGroup group = readPicture(m_tokens);
    if (group.closed)
        closeGroup();
    if (!shown || group.picture.empty())
        return;
    startBodyContent(false);
    flushRun();
    m_sink.picture(group.picture, format);
    m_paragraphHasText = true;
}

void RtfBodyReader::appendToRun(char16_t ch)
{
    if (!(m_runChars == m_state.chars) && !m_run.empty())
        flushRun();
    m_runChars = m_state.chars;
    m_run += ch;
    m_paragraphHasText = true;
}

// Text here goes straight into the run: the body, with no label or break waiting before it. The
// reader's fast path and its character by character path both ask this.
bool RtfBodyReader::atPlainBodyText() const
{
    return m_state.destination == Destination::Text && !m_label.pending(m_state, m_oldList) &&
           !m_pendingBreak;
}

void RtfBodyReader::flushRun()
{
    if (m_run.empty())
        return;
    m_sink.text(m_run, m_formats.resolve(m_runChars, m_fonts, m_colors));
    m_run.clear();
}

// The label of a paragraph in a list that no table defines, shown before its text.
void RtfBodyReader::writeListLabel()
{
    for (char16_t c : m_label.take(m_state, m_lists, m_oldList))
        character(c);
}

void RtfBodyReader::endParagraph(int cellDepth)
{
    if (m_label.pending(m_state, m_oldList))
        writeListLabel(); // an empty list item still shows its label
    flushRun();
    m_pendingBreak = false;
    m_paragraphHasText = false;
    ParagraphFormat format = m_label.format(m_state.paragraph);
    m_label.endParagraph();
    // A \cell ends a cell even in a paragraph that \intbl did not mark, as in Word.
    if (cellDepth != 0)
        format.tableDepth = cellDepth;
    endRowsDeeperThan(format.tableDepth);
    m_sink.endParagraph(format);
}

void RtfBodyReader::endCell(int depth)
{
    // As in LibreOffice, a \cell outside a table (no \intbl) is nothing.
    if (m_state.paragraph.tableDepth == 0)
        return;
    endParagraph(depth);
    m_sink.endCell(depth);
    ++m_cellsInRow[std::size_t(depth - 1)];
}

void RtfBodyReader::endRow(int depth)
{
    const bool inTable = std::any_of(m_cellsInRow.begin(), m_cellsInRow.end(),
                                     [](std::size_t cells) { return cells > 0; });
    if (!inTable && m_state.paragraph.tableDepth == 0) {
        if (m_paragraphHasText)
            endParagraph(); // a \row outside a table ends the paragraph
        return;
    }
    // Text after the row's last \cell is a cell of its own, not lost.
    if (m_paragraphHasText)
        endCell(depth);
    endRowsDeeperThan(depth);
    std::size_t& cells = m_cellsInRow[std::size_t(depth - 1)];
    if (cells > 0)
        m_sink.endRow(m_tables.row(depth, std::exchange(cells, 0)));
}

void RtfBodyReader::endRowsDeeperThan(int depth)
{
    for (int d = maxTableDepth; d > depth; --d) {
        std::size_t& cells = m_cellsInRow[std::size_t(d - 1)];
        if (cells > 0)
            m_sink.endRow(m_tables.row(d, std::exchange(cells, 0)));
    }
}

void RtfBodyReader::refreshCodePage()
{
    GroupState& s = m_state;
    if (s.destination == Destination::FontTable)
        return;
    const FontEntry* font = m_fonts.find(s.chars.codePageFont);
    s.symbolFont = font && font->symbol;
    int number = font && font->codePage ? font->codePage : m_ansiCodePage;
    if (s.codePage.number() != number)
        s.codePage = CodePage::byNumber(number);
}

namespace {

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
    RtfReadResult result = RtfBodyReader(bytes.substr(start), sink).run();
    if (result.problem != RtfProblem::None)
        result.offset += start;
    return result;
}

} // namespace richtext