#pragma once

#include <string_view>

namespace richtext {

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
};

struct ControlWordInfo
{
    std::string_view name;
    Word word = Word::Unknown;
    char16_t character = 0; // for Word::Character; the number format of Word::OldListFormat
};

// Word::Unknown for a word we do not know; RTF readers ignore those (RTF 1.9.1, "Conventions
// of an RTF Reader").
ControlWordInfo lookupControlWord(std::string_view name);

} // namespace richtext
