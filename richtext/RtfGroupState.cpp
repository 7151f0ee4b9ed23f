/*
 * Applies character and paragraph format control words to a group's state and turns that state
 * into run formats. applyFormatWord maps each word onto a field of the state's chars or paragraph
 * and reports whether it knew the word; tab stops and list levels live in the same state.
 * RunFormatCache::rebuild resolves font and colour numbers through the font and colour tables into
 * a CharFormat and records the state and font-table revision it came from.
 */
#include "RtfGroupState.h"

#include <algorithm>
#include <utility>

namespace richtext {

namespace {

// In half-points, so 1 to 1638 pt; a size outside is clamped to the nearer bound.
constexpr int minFontSize = 2, maxFontSize = 3276; // half-points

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

void addTabStop(GroupState& s, int position)
{
    // Works on a copy that replaces the paragraph's list at the end; the list stays sorted by
    // position.
    std::vector<TabStop> stops = s.paragraph.tabStops;
    auto at = std::lower_bound(stops.begin(), stops.end(), position,
                               [](const TabStop& t, int p) { return t.position < p; });
    // A stop already at this position only takes the new kind, and once maxTabStops are held a new
    // position is dropped; with stops at 720 and 1440, \tqr\tx1440 makes 1440 right-aligned and
    // \tx1080 goes between them.
    if (at != stops.end() && at->position == position)
        at->kind = s.nextTabKind;
    else if (stops.size() < maxTabStops)
        stops.insert(at, {position, s.nextTabKind});
    s.paragraph.tabStops = std::move(stops);
    // A kind word such as \tqc applies only to the one \tx after it.
    s.nextTabKind = TabKind::Left;
}

} // namespace

void GroupState::resetParagraph()
{
    // The paragraph's format, its list membership and the flags saying indents or spacing came
    // from a style all return to their defaults.
    paragraph = {};
    nextTabKind = TabKind::Left;
    listOverride = notInList;
    listLevel = 0;
    indentsFromStyle = spacingFromStyle = false;
}

void GroupState::takeGroupFromStyle(Word word)
{
    // The first indent word after a style's indents clears all three, so a style's \li720\fi-360
    // followed by \li1440 leaves a first-line indent of 0; std::exchange lets later indent words
    // keep each other's values.
    const bool indent =
        word == Word::LeftIndent || word == Word::RightIndent || word == Word::FirstLineIndent;
    if (indent && std::exchange(indentsFromStyle, false))
        paragraph.leftIndent = paragraph.rightIndent = paragraph.firstLineIndent = 0;
    // Spacing works the same way, before and after together.
    if ((word == Word::SpaceBefore || word == Word::SpaceAfter) &&
        std::exchange(spacingFromStyle, false))
        paragraph.spaceBefore = paragraph.spaceAfter = 0;
}

bool applyFormatWord(const ControlWordInfo& info, bool hasParameter, int p, GroupState& s)
{
    // A word with no parameter or a nonzero one turns on; \b0 turns bold off.
    const bool on = !hasParameter || p != 0;
    CharState& c = s.chars;
    ParagraphFormat& para = s.paragraph;
    switch (info.word) {
    case Word::Bold:
        c.bold = on;
        return true;
    case Word::Italic:
        c.italic = on;
        return true;
    case Word::Strike:
        c.strikeout = on;
        return true;
    case Word::Underline:
        c.underline = on ? Underline::Single : Underline::None;
        return true;
    case Word::UnderlineNone:
        c.underline = Underline::None;
        return true;
    case Word::UnderlineDouble:
    case Word::UnderlineThick:
    case Word::UnderlineWords:
    case Word::UnderlineDotted:
    case Word::UnderlineDash:
    case Word::UnderlineDashDot:
    case Word::UnderlineDashDotDot:
    case Word::UnderlineWave:
        c.underline = on ? underlineOf(info.word) : Underline::None;
        return true;
    case Word::Superscript:
        c.vertical = on ? VerticalPosition::Superscript : VerticalPosition::Normal;
        return true;
    case Word::Subscript:
        c.vertical = on ? VerticalPosition::Subscript : VerticalPosition::Normal;
        return true;
    case Word::NoSuperSub:
        c.vertical = VerticalPosition::Normal;
        return true;
    case Word::Raise:
    // The amount is stored signed: \dn4 becomes a raise of -4.
    case Word::Lower: {
        // RTF 1.9.1: \up and \dn default to 6 half-points.
        int by = hasParameter ? std::clamp(p, -32767, 32767) : 6;
        c.raise = info.word == Word::Raise ? by : -by;
        return true;
    }
    case Word::Hidden:
        c.hidden = on;
        return true;
    case Word::Font:
        // \f also names the font whose code page decodes the text; \af sets only the slot's font.
        c.codePageFont = p;
        [[fallthrough]];
    case Word::AssociatedFont:
        // Word writes \af after \rtlch and \dbch, \f elsewhere, but reads both by the slot.
        (c.slot == FontSlot::EastAsian ? c.eastAsianFont
         : c.slot == FontSlot::Complex ? c.complexFont
                                       : c.font) = p;
        return true;
    // No parameter or a size of 0 or less gives 24; \fs1 becomes 2 and \fs9000 becomes 3276,
    // written to the complex size under \rtlch and to the other size otherwise.
    case Word::FontSize:
    case Word::AssociatedFontSize: {
        // RTF's default is 12 pt; Word takes sizes from 1 to 1638 pt, and each further size is
        // one more font for the editing area to build. East Asian text has the Western size.
        const int size = hasParameter && p > 0 ? std::clamp(p, minFontSize, maxFontSize) : 24;
        (c.slot == FontSlot::Complex ? c.complexSize : c.size) = size;
        return true;
    }
    case Word::WesternChars:
        c.slot = FontSlot::Western;
        return true;
    case Word::DoubleByteChars:
        c.slot = FontSlot::EastAsian;
        return true;
    case Word::RightToLeftChars:
        c.slot = FontSlot::Complex;
        return true;
    // Colours are kept as table indexes and resolved in rebuild, so a bad index ends as no colour
    // there.
    case Word::Color:
        c.color = p;
        return true;
    case Word::Background:
        c.background = p;
        return true;

    case Word::AlignLeft:
        para.alignment = Alignment::Left;
        return true;
    case Word::AlignRight:
        para.alignment = Alignment::Right;
        return true;
    case Word::AlignCenter:
        para.alignment = Alignment::Center;
        return true;
    case Word::AlignJustify:
        para.alignment = Alignment::Justify;
        return true;
    case Word::LeftIndent:
        para.leftIndent = p;
        return true;
    case Word::RightIndent:
        para.rightIndent = p;
        return true;
    case Word::FirstLineIndent:
        para.firstLineIndent = p;
        return true;
    case Word::SpaceBefore:
        para.spaceBefore = p;
        return true;
    case Word::SpaceAfter:
        para.spaceAfter = p;
        return true;
    case Word::TabRight:
        s.nextTabKind = TabKind::Right;
        return true;
    case Word::TabCenter:
        s.nextTabKind = TabKind::Center;
        return true;
    case Word::TabDecimal:
        s.nextTabKind = TabKind::Decimal;
        return true;
    case Word::TabPosition:
        addTabStop(s, p);
        return true;
    case Word::ListLevelNumber:
        // Clamped to 0 through maxListLevels - 1.
        s.listLevel = std::clamp(p, 0, maxListLevels - 1);
        return true;
    default:
        return false;
    }
}

const CharFormat& RunFormatCache::rebuild(const CharState& chars, const RtfFontTable& fonts,
                                          const RtfColorTable& colors)
{
    // Starts from CharFormat's defaults, so a font number missing from the table leaves those
    // fields unset.
    CharFormat f;
    if (const FontEntry* font = fonts.find(chars.font)) {
        f.fontFamily = font->name;
        f.fontFallback = font->altName;
        f.fontClass = font->familyClass;
        f.fontCharset = font->charset;
        f.fontPitch = font->pitch;
    }
    // A size of 0 or less keeps the format's default size.
    if (chars.size > 0)
        f.sizeHalfPoints = chars.size;
    if (const FontEntry* font = fonts.find(chars.eastAsianFont)) {
        f.eastAsianFontFamily = font->name;
        f.eastAsianFontCharset = font->charset;
    }
    if (const FontEntry* font = fonts.find(chars.complexFont)) {
        f.complexFontFamily = font->name;
        f.complexFontCharset = font->charset;
    }
    if (chars.complexSize > 0)
        f.complexSizeHalfPoints = chars.complexSize;
    f.bold = chars.bold;
    f.italic = chars.italic;
    f.strikeout = chars.strikeout;
    f.underline = chars.underline;
    f.vertical = chars.vertical;
    f.raise = chars.raise;
    f.hidden = chars.hidden;
    // at gives nullopt for an index outside the table and for an entry written with no components.
    f.color = colors.at(chars.color);
    f.background = colors.at(chars.background);
    // The state and font-table revision are kept beside the result so they can be compared with a
    // later state and a later revision.
    m_format = std::move(f);
    m_chars = chars;
    m_fontsRevision = fonts.revision();
    m_valid = true;
    return m_format;
}

} // namespace richtext
