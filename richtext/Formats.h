#pragma once

#include "Lists.h"
#include "Shared.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace richtext {

// Lengths are in twips (1/20 pt) and font sizes in half-points, as RTF keeps them.

struct Color
{
    std::uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

enum class Underline : std::uint8_t
{
    None,
    Single,
    Double,
    Thick,
    Words, // under words, not spaces
    Dotted,
    Dash,
    DashDot,
    DashDotDot,
    Wave,
};

enum class VerticalPosition : std::uint8_t
{
    Normal,
    Superscript,
    Subscript,
};

enum class FontPitch : std::uint8_t
{
    Default,
    Fixed,
    Variable,
};

// RTF's font families (\fnil, \froman...): what a missing font falls back to.
enum class FontFamilyClass : std::uint8_t
{
    Nil,
    Roman,  // serif
    Swiss,  // sans serif
    Modern, // monospace
    Script,
    Decor,
    Tech, // symbols
    Bidi,
};

struct CharFormat
{
    Shared<std::u16string> fontFamily;        // empty: the editor's font
    Shared<std::u16string> fontFallback;      // RTF \falt: used when fontFamily is missing
    std::optional<std::uint8_t> fontCharset;  // RTF \fcharset; unset: not named
    FontPitch fontPitch = FontPitch::Default; // RTF \fprq
    FontFamilyClass fontClass = FontFamilyClass::Nil;
    std::optional<int> sizeHalfPoints; // unset: the editor's size
    // RTF \dbch\af: the font of East Asian text, which has the size above.
    Shared<std::u16string> eastAsianFontFamily;
    std::optional<std::uint8_t> eastAsianFontCharset;
    // RTF \rtlch\af and \afs: the font and size of complex-script (Arabic, Hebrew...) text.
    Shared<std::u16string> complexFontFamily;
    std::optional<std::uint8_t> complexFontCharset;
    std::optional<int> complexSizeHalfPoints;
    bool bold = false;
    bool italic = false;
    bool strikeout = false;
    Underline underline = Underline::None;
    VerticalPosition vertical = VerticalPosition::Normal;
    int raise = 0;                   // RTF \up (positive) and \dn (negative), in half-points
    bool hidden = false;             // RTF \v
    std::optional<Color> color;      // unset: automatic (the editor's text colour)
    std::optional<Color> background; // unset: none
    friend bool operator==(const CharFormat&, const CharFormat&) = default;
};

enum class Alignment : std::uint8_t
{
    Left,
    Right,
    Center,
    Justify,
};

enum class TabKind : std::uint8_t
{
    Left,
    Right,
    Center,
    Decimal,
};

struct TabStop
{
    int position = 0; // twips from the left indent
    TabKind kind = TabKind::Left;
    friend bool operator==(const TabStop&, const TabStop&) = default;
};

// As in Word: more stops than this in one paragraph are damage, and each costs a search.
inline constexpr std::size_t maxTabStops = 64;

// A paragraph's border on one side (RTF \brdrt, \brdrb, \brdrl, \brdrr, \brdrbtw, \brdrbar).
enum class BorderSide : std::uint8_t
{
    Top,
    Bottom,
    Left,
    Right,
    Between, // between paragraphs of the same borders
    Bar,     // a vertical bar beside the paragraph
};

struct Border
{
    BorderSide side = BorderSide::Top;
    std::uint8_t style = 0;     // 1 + the index of its word in borderStyleWords; 0: none named
    int width = 0;              // \brdrw; 0: unset
    int space = 0;              // \brsp: from the text
    std::optional<Color> color; // \brdrcf; unset: automatic
    friend bool operator==(const Border&, const Border&) = default;
};

struct ParagraphFormat
{
    Alignment alignment = Alignment::Left;
    int leftIndent = 0;
    int rightIndent = 0;
    int firstLineIndent = 0; // relative to leftIndent, may be negative
    int spaceBefore = 0;
    int spaceAfter = 0;
    Shared<std::vector<TabStop>> tabStops; // ascending positions, at most maxTabStops
    // RTF \cbpat, \cfpat and \shading: a pattern of shadingColor over background, covering
    // shading hundredths of a percent of it. Shown blended to one colour, kept as the file has it.
    std::optional<Color> background;
    std::optional<Color> shadingColor;
    int shading = 0;
    Shared<std::vector<Border>> borders; // at most one a side, in the order of BorderSide
    Shared<List> list;                   // the list the paragraph is an item of; empty: none
    int listLevel = 0;                   // its level in that list, 0 to maxListLevels - 1
    int tableDepth = 0; // 0: the body; else the depth of the table whose cell holds it (RTF \itap)
    friend bool operator==(const ParagraphFormat&, const ParagraphFormat&) = default;
};

} // namespace richtext
