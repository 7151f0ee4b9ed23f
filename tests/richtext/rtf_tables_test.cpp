// The destination units of the reader, fed words and text as the reader feeds them.
#include "CaseNames.h"
#include "RtfColorTable.h"
#include "RtfFontTable.h"
#include "RtfLists.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace richtext;
using namespace std::literals;

namespace {

// A step of a table: a control word with its parameter, or text (a ';' in text ends an entry).
struct Step
{
    // Unknown marks a step with no control word, only text.
    Word word = Word::Unknown;
    int parameter = 0;
    std::u16string text;
};

Step word(Word w, int parameter = 0)
{
    return {w, parameter, {}};
}

Step text(std::u16string t)
{
    return {Word::Unknown, 0, std::move(t)};
}

struct FontCase
{
    const char* what;
    std::vector<Step> steps;
    int number;
    std::u16string name;
    int codePage;
    bool symbol;
};

// gtest finds this overload by argument-dependent lookup and prints only the case's description
// for the parameter.
void PrintTo(const FontCase& c, std::ostream* out)
{
    *out << c.what;
}

class FontTable : public testing::TestWithParam<FontCase>
{
};

// Drives the table as the reader would: control words are sent at group depth 1, each ';' commits
// an entry, and every other character goes into the pending name.
TEST_P(FontTable, keepsTheEntry)
{
    RtfFontTable fonts;
    fonts.begin();
    for (const Step& step : GetParam().steps) {
        if (step.word != Word::Unknown)
            fonts.controlWord(step.word, step.parameter, 1); // in the entry's group
        for (char16_t c : step.text) {
            if (c == u';')
                fonts.commit();
            else
                fonts.character(c);
        }
    }
    // Cases that already end with ';' get a second commit here, so that commit must leave the
    // committed entry in place.
    fonts.commit(); // the table's group closes
    const FontEntry* entry = fonts.find(GetParam().number);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, GetParam().name);
    EXPECT_EQ(entry->codePage, GetParam().codePage);
    EXPECT_EQ(entry->symbol, GetParam().symbol);
}

// By these cases, \fcharset 238 gives code page 1250, an explicit code page wins even when a
// charset follows it, charset 2 marks a symbol font with code page 0, a new font number commits
// the unfinished entry, and a repeated number replaces the earlier entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, FontTable,
    testing::Values(
        FontCase{"name trimmed at its semicolon",
                 {word(Word::Font, 3), text(u"  Times New Roman ;")},
                 3,
                 u"Times New Roman",
                 0,
                 false},
        FontCase{"charset gives the code page",
                 {word(Word::Font, 0), word(Word::FontCharset, 238), text(u"Arial;")},
                 0,
                 u"Arial",
                 1250,
                 false},
        FontCase{"cpg wins over a later charset",
                 {word(Word::Font, 1), word(Word::FontCodePage, 1251), word(Word::FontCharset, 238),
                  text(u"X;")},
                 1,
                 u"X",
                 1251,
                 false},
        FontCase{"symbol charset",
                 {word(Word::Font, 2), word(Word::FontCharset, 2), text(u"Symbol;")},
                 2,
                 u"Symbol",
                 0,
                 true},
        FontCase{"the next font commits one with no semicolon",
                 {word(Word::Font, 4), text(u"First"), word(Word::Font, 5), text(u"Second;")},
                 4,
                 u"First",
                 0,
                 false},
        FontCase{"a later entry of the same number replaces it",
                 {word(Word::Font, 6), text(u"Old;"), word(Word::Font, 6), text(u"New;")},
                 6,
                 u"New",
                 0,
                 false}),
    NamedByWhat());

// A character with no font number pending is dropped, the empty commit adds no entry, and
// revision() stays at 0.
TEST(FontTable, textWithNoPendingFontIsDropped)
{
    RtfFontTable fonts;
    fonts.begin();
    fonts.character(u'x');
    fonts.commit();
    EXPECT_EQ(fonts.find(0), nullptr);
    EXPECT_EQ(fonts.find(-1), nullptr);
    EXPECT_EQ(fonts.revision(), 0u);
}

struct ColorCase
{
    const char* what;
    std::vector<Step> steps;
    // When set, close() ends the table as its group's end would, after all steps.
    bool closeGroup;
    // One expected value per index; nullopt marks an entry with no components.
    std::vector<std::optional<Color>> colors;
};

void PrintTo(const ColorCase& c, std::ostream* out)
{
    *out << c.what;
}

class ColorTable : public testing::TestWithParam<ColorCase>
{
};

// Only ';' in the text matters here: the colour table receives the entry ends and no characters.
TEST_P(ColorTable, keepsTheColors)
{
    RtfColorTable colors;
    colors.begin();
    for (const Step& step : GetParam().steps) {
        if (step.word != Word::Unknown)
            colors.controlWord(step.word, step.parameter);
        for (char16_t c : step.text) {
            if (c == u';')
                colors.endEntry();
        }
    }
    if (GetParam().closeGroup)
        colors.close();
    const auto& expected = GetParam().colors;
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(colors.at(int(i)), expected[i]) << i;
    // Indexes past the last entry, and negative ones, give nullopt.
    EXPECT_EQ(colors.at(int(expected.size())), std::nullopt);
    EXPECT_EQ(colors.at(-1), std::nullopt);
}

// The second case shows components reset after each ';': green 128 then blue 9 gives {0, 0, 9},
// not {0, 128, 9}. In the last case 257 wraps to 257 - 256 = 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColorTable,
    testing::Values(ColorCase{"an empty first entry is the default colour",
                              {text(u";"), word(Word::Red, 255), text(u";")},
                              false,
                              {std::nullopt, Color{255, 0, 0}}},
                    ColorCase{"components start afresh after each semicolon",
                              {word(Word::Green, 128), text(u";"), word(Word::Blue, 9), text(u";")},
                              false,
                              {Color{0, 128, 0}, Color{0, 0, 9}}},
                    ColorCase{
                        "a last colour with no semicolon counts when the group closes",
                        {text(u";"), word(Word::Red, 1), word(Word::Green, 2), word(Word::Blue, 3)},
                        true,
                        {std::nullopt, Color{1, 2, 3}}},
                    ColorCase{"values wrap to a byte as before",
                              {word(Word::Red, 257), text(u";")},
                              false,
                              {Color{1, 0, 0}}}),
    NamedByWhat());

struct ListCase
{
    const char* what;
    std::vector<ListLevel> levels;
    // Each value selects which level's counter the label advances.
    std::vector<int> paragraphLevels; // \ilvl of each paragraph of the list
    std::vector<std::u16string> labels;
};

void PrintTo(const ListCase& c, std::ostream* out)
{
    *out << c.what;
}

class ListTable : public testing::TestWithParam<ListCase>
{
};

TEST_P(ListTable, numbersItsParagraphs)
{
    RtfListTable lists;
    // The destination returned for the list is passed back with each later word, as the reader
    // would pass it.
    Destination in = lists.controlWord(Word::List, 0, Destination::ListTable);
    for (const ListLevel& level : GetParam().levels) {
        lists.controlWord(Word::ListLevel, 0, in);
        lists.controlWord(Word::LevelFormat, level.format, in);
        lists.controlWord(Word::LevelStartAt, level.startAt, in);
        // Level text characters are only fed when the table asks for the level-text destination.
        if (lists.controlWord(Word::LevelText, 0, in) == Destination::LevelText) {
            for (char16_t c : level.text)
                lists.levelText(c);
        }
    }
    lists.controlWord(Word::ListId, 7, in);
    lists.controlWord(Word::ListId, 7, in); // in \listoverride it names the list
    // With override number 2, listOf(2) resolves and its list reports id 2; 3 was never defined,
    // so listOf(3) is empty.
    lists.controlWord(Word::ListOverride, 2, in);
    const Shared<List> list = lists.listOf(2);
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.get().id, 2);
    EXPECT_TRUE(lists.listOf(3).empty());
    // One numbering object labels all paragraphs, so its counters carry from call to call.
    ListNumbering numbering;
    std::vector<std::u16string> labels;
    for (int level : GetParam().paragraphLevels)
        labels.push_back(numbering.next(list, level));
    EXPECT_EQ(labels, GetParam().labels);
}

// In "deeper levels start again", levels 0, 1, 1, 0, 1 give 1., 1.a, 1.b, 2., 2.a: returning to
// level 0 advances it and restarts level 1. Starting at 27 with letters gives AA.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListTable,
    testing::Values(
        ListCase{"decimal from its start", {{0, 3, u"\x02\x00."s}}, {0, 0}, {u"3.", u"4."}},
        ListCase{"deeper levels start again",
                 {{0, 1, u"\x02\x00."s}, {4, 1, u"\x03\x00.\x01"s}},
                 {0, 1, 1, 0, 1},
                 {u"1.", u"1.a", u"1.b", u"2.", u"2.a"}},
        ListCase{
            "roman numbers", {{1, 4, u"\x01\x00"s}, {2, 9, u"\x01\x01"}}, {0, 1}, {u"IV", u"ix"}},
        ListCase{"letters past z", {{3, 27, u"\x01\x00"s}}, {0}, {u"AA"}},
        ListCase{"bullets by depth, whatever the glyph; missing levels are bullets",
                 {{23, 1, u"\x01\u00B7"}},
                 {0, 1, 2},
                 {u"\u2022", u"\u25E6", u"\u25AA"}},
        ListCase{"no number, or no text, gives no label",
                 {{255, 1, u"\x01\x00"s}, {0, 1, u""}},
                 {0, 1},
                 {u"", u""}}),
    NamedByWhat());

TEST(OldListNumbering, numbersUntilPardAndKeepsContinuations)
{
    RtfOldListNumbering numbering;
    auto info = [](Word w, char16_t format = 0) { return ControlWordInfo{"", w, format}; };
    // The old-style words are fed with their parameters; the number after OldListStart, 3, is
    // where counting begins.
    EXPECT_EQ(numbering.controlWord(info(Word::OldList), 0), Destination::OldList);
    numbering.controlWord(info(Word::OldListNumbered), 0);
    numbering.controlWord(info(Word::OldListFormat, 2), 0);
    numbering.controlWord(info(Word::OldListStart), 3);
    // The after-text destination takes the ')' that follows each number.
    EXPECT_EQ(numbering.controlWord(info(Word::OldListAfter), 0), Destination::OldListText);
    numbering.character(u')');
    // Two items of the same paragraph run share one list, so the labels continue: 3 and 4 in roman
    // give iii) and iv).
    const Shared<List> first = numbering.nextItem();
    const Shared<List> second = numbering.nextItem();
    EXPECT_EQ(first.get().id, second.get().id) << "one list";
    ListNumbering labels;
    EXPECT_EQ(labels.next(first, 0), u"iii)");
    EXPECT_EQ(labels.next(second, 0), u"iv)");
    numbering.controlWord(info(Word::OldListContinued), 0);
    // A continued paragraph gets no list, and therefore no number.
    EXPECT_TRUE(numbering.nextItem().empty());
    numbering.endParagraphs();
    EXPECT_FALSE(numbering.active());
    numbering.character(u'x'); // text of a \pntxta after \pard has nowhere to go
    EXPECT_FALSE(numbering.active());
}

TEST(ListTextLabel, turnsALoneBulletGlyphIntoU2022)
{
    // A lone bullet glyph, with spaces or a tab around it, becomes U+2022; numbers and labels of
    // two glyphs are left as they are.
    EXPECT_EQ(listTextLabel(u"\uF0B7\t"), u"\u2022\t");
    EXPECT_EQ(listTextLabel(u" \u00B7\t"), u" \u2022\t");
    EXPECT_EQ(listTextLabel(u"2.\t"), u"2.\t");
    EXPECT_EQ(listTextLabel(u"-)\t"), u"-)\t"); // two glyphs: not a bullet
}

} // namespace
