#pragma once

#include <cstdint>
#include <string_view>

namespace richtext {

// What the text of a group is: each destination has its own reader of words and text.
enum class Destination : std::uint8_t
{
    Anywhere, // in the control-word table only: the word acts in every destination
    Text,     // the body, field results
    FontTable,
    ColorTable,
    IgnoreText,  // \upr and \object: the text is not shown, but \ud and \result inside are
    ListLabel,   // \listtext, \pntext: a list label as written for readers without a list table
    ListTable,   // \listtable and \listoverridetable
    LevelText,   // a list level's label template
    OldList,     // \pn, the numbering of Word 6 and 95
    OldListText, // its \pntxtb and \pntxta
    FontAltName, // \falt in a font's entry
    StyleSheet,
};

// What the reader does with a control word. Several words share a meaning (\sect and \page
// both break, \li and \lin both indent).
enum class Word : unsigned char
{
    Unknown,
    SkippedDestination,
    Ansi,
    AnsiCodePage,
    Bold,
    Blue,
    Character,
    Background,
    Cell,
    Color,
    FootnoteMark,
    ColorTable,
    Break,
    FontCodePage,
    DefaultFont,
    Font,
    FontCharset,
    FirstLineIndent,
    FieldResult,
    FontTable,
    Footnote,
    FontPitch,
    FontSize,
    Green,
    Italic,
    LeftIndent,
    ListText,
    Mac,
    Row,
    NoSuperSub,
    Object,
    Par,
    Pard,
    Pc,
    Pca,
    Plain,
    AlignCenter,
    AlignJustify,
    AlignLeft,
    AlignRight,
    Red,
    ObjectResult,
    RightIndent,
    SpaceAfter,
    SpaceBefore,
    Strike,
    Subscript,
    Superscript,
    TabCenter,
    TabDecimal,
    TabRight,
    TabPosition,
    Unicode,
    UnicodeSkip,
    UnicodeVersion,
    NestedTableProperties,
    ListTable,
    List,
    ListLevel,
    LevelText,
    LevelFormat,
    LevelStartAt,
    ListId,
    ListOverride,
    ListLevelNumber,
    FieldInstruction,
    OldList,
    OldListBullet,
    OldListNumbered,
    OldListContinued,
    OldListFormat,
    OldListStart,
    OldListBefore,
    OldListAfter,
    Underline,
    UnderlineDotted,
    UnderlineDash,
    UnderlineDashDot,
    UnderlineDashDotDot,
    UnderlineDouble,
    UnderlineWave,
    UnderlineNone,
    UnderlineThick,
    UnderlineWords,
    UnicodeAlternative,
    StyleSheet,
    Style,
    CharacterStyle,
    OtherStyle,
    StyleBasedOn,
    FontFamily,
    FontAltName,
    Hidden,
    Raise,
    Lower,
    AssociatedFont,
    AssociatedFontSize,
    WesternChars,
    DoubleByteChars,
    RightToLeftChars,
    Picture,
    ShapePicture,
    ParagraphBorder,
    BorderStyle,
    BorderWidth,
    BorderColor,
    BorderSpace,
    ParagraphBackground,
    ParagraphPatternColor,
    ParagraphShading,
    NestedCell,
    NestedRow,
    InTable,
    TableDepth,
    TableProperty, // a row or cell property; the TableWord is the character
};

struct ControlWordInfo
{
    std::string_view name;
    Word word = Word::Unknown;
    // For Word::Character; the number format of Word::OldListFormat; the FontFamilyClass of
    // Word::FontFamily; the BorderSide of Word::ParagraphBorder (6: all four, \box); 1 + the
    // index in borderStyleWords of Word::BorderStyle.
    char16_t character = 0;
    // The one destination the word acts in; elsewhere the reader ignores it.
    Destination destination = Destination::Anywhere;
};

// Word::Unknown for a word we do not know; RTF readers ignore those (RTF 1.9.1, "Conventions
// of an RTF Reader").
ControlWordInfo lookupControlWord(std::string_view name);

} // namespace richtext
