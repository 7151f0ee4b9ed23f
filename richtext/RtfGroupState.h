#pragma once

#include "CodePage.h"
#include "ControlWords.h"
#include "Formats.h"
#include "RtfColorTable.h"
#include "RtfFontTable.h"
#include "RtfLists.h"

namespace richtext {

// Which of a run's fonts \f and \af name: \loch, \hich and \ltrch the Western one, \dbch the
// East Asian, \rtlch the complex-script one; the last of these words decides, as in Word.
enum class FontSlot : std::uint8_t
{
    Western,
    EastAsian,
    Complex,
};

// Character properties as read, with fonts and colours still table indices.
struct CharState
{
    int font = -1; // font number, -1: none
    int size = -1; // half-points, -1: unset
    int eastAsianFont = -1;
    int complexFont = -1;
    int complexSize = -1;
    int codePageFont = -1; // the font \f last named, whichever slot: its charset decodes bytes
    FontSlot slot = FontSlot::Western;
    int color = -1;
    int background = -1;
    bool bold = false;
    bool italic = false;
    bool strikeout = false;
    Underline underline = Underline::None;
    VerticalPosition vertical = VerticalPosition::Normal;
    int raise = 0; // half-points
    bool hidden = false;
    friend bool operator==(const CharState&, const CharState&) = default;
};

// What a group saves when it opens and gives back when it closes.
struct GroupState
{
    CharState chars;
    ParagraphFormat paragraph;
    TabKind nextTabKind = TabKind::Left;
    Destination destination = Destination::Text;
    int unicodeSkip = 1;
    CodePage codePage = CodePage::byNumber(1252);
    bool symbolFont = false;            // \fcharset2: bytes are glyph numbers, not a code page
    int listOverride = notInList;       // \lsN of the paragraph
    int listLevel = 0;                  // \ilvlN
    bool nestedTableProperties = false; // in {\*\nesttableprops}: of a nested row
    // The paragraph's indents and spacing are its style's, not yet set by words of its own.
    bool indentsFromStyle = false, spacingFromStyle = false;

    // \pard: the paragraph properties return to their defaults.
    void resetParagraph();
    // Before a paragraph's own indent or spacing word: Word writes each of these groups whole,
    // and LibreOffice reads them so, so the word replaces its whole group from the style, the
    // members it leaves out being 0.
    void takeGroupFromStyle(Word word);
};

// Sets the character or paragraph property that a formatting word names (\b, \ul, \f, \fs,
// \qc, \li, \tx...); false for a word that names none. Of them only \f changes the code page.
bool applyFormatWord(const ControlWordInfo& info, bool hasParameter, int parameter,
                     GroupState& state);

// The format of a run, its font and colours looked up in the tables. It keeps the last answer:
// 355k runs rarely change font.
class RunFormatCache
{
public:
    // The check for the last answer is inline: the reader asks once a run.
    const CharFormat& resolve(const CharState& chars, const RtfFontTable& fonts,
                              const RtfColorTable& colors)
    {
        if (m_valid && m_chars == chars && m_fontsRevision == fonts.revision())
            return m_format;
        return rebuild(chars, fonts, colors);
    }

private:
    const CharFormat& rebuild(const CharState& chars, const RtfFontTable& fonts,
                              const RtfColorTable& colors);

    CharState m_chars;
    CharFormat m_format;
    std::size_t m_fontsRevision = 0;
    bool m_valid = false;
};

} // namespace richtext
