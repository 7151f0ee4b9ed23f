/*
 * Builds list definitions and turns list levels into the labels shown before items. makeList fixes
 * a list at maxListLevels levels, filling gaps with bullets. ListNumbering keeps one counter per
 * level for each list id, fills them on first use, and reads a level's text as a length followed
 * by literal characters and level placeholders, each placeholder replaced by that level's counter
 * in the format formatNumber gives. listLabel adds the tab that separates a label from its item's
 * text.
 */
#include "Lists.h"

#include "Formats.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace richtext {

ListLevel bulletLevel(int level)
{
    // Bullets by depth, as LibreOffice and Qt show them.
    static constexpr char16_t bullets[] = u"\u2022\u25E6\u25AA";
    // The text is a length of 1 then one glyph, chosen by level % 3, so level 4 shows the glyph of
    // level 1.
    return {bulletFormat, 1, {u'\x01', bullets[level % 3]}, 0, 0};
}

List makeList(int id, std::vector<ListLevel> levels)
{
    levels.resize(std::min<std::size_t>(levels.size(), maxListLevels));
    for (std::size_t i = 0; i < levels.size(); ++i) {
        // Bullets show by depth, whatever glyph of which font the file names.
        if (levels[i].format == bulletFormat)
            levels[i].text = bulletLevel(int(i)).text;
    }
    while (levels.size() < std::size_t(maxListLevels))
        levels.push_back(bulletLevel(int(levels.size())));
    return {id, std::move(levels)};
}

std::u16string formatNumber(int number, int format)
{
    std::u16string out;
    if ((format == 3 || format == 4) && number > 0) {
        // Letters count in bijective base 26: 28 in format 3 gives "AB", as 27 is "AA".
        for (; number > 0; number = (number - 1) / 26)
            out.insert(out.begin(), char16_t((format == 3 ? 'A' : 'a') + (number - 1) % 26));
        return out;
    }
    // Roman numerals cover 1 to 3999 by greedy subtraction, 1994 giving "mcmxciv"; other numbers
    // and formats fall through to decimal.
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

std::u16string ListNumbering::next(const List& list, int level)
{
    auto levelAt = [&](std::size_t i) {
        return i < list.levels.size() ? list.levels[i] : bulletLevel(int(i));
    };
    // Counters are keyed by id alone, and start at startAt - 1 so the first item of a level shows
    // startAt.
    std::vector<int>& counters = m_counters[list.id];
    if (counters.empty()) {
        for (std::size_t i = 0; i < std::size_t(maxListLevels); ++i)
            counters.push_back(levelAt(i).startAt - 1);
    }
    auto at = std::size_t(std::clamp(level, 0, maxListLevels - 1));
    ++counters[at];
    // Counting a level restarts every deeper one, so a new item at level 0 makes the next level 1
    // item start over.
    for (std::size_t deeper = at + 1; deeper < counters.size(); ++deeper)
        counters[deeper] = levelAt(deeper).startAt - 1;
    const ListLevel current = levelAt(at);
    std::u16string label;
    if (current.format == noNumberFormat || current.text.empty())
        return label;
    // text[0] is the length, capped at what follows; with text "\x03\x00.\x01" and counters 2 and
    // 1 the label is "2.1".
    std::size_t length = std::min<std::size_t>(current.text[0], current.text.size() - 1);
    for (char16_t c : std::u16string_view(current.text).substr(1, length)) {
        if (label.size() >= maxLabelLength)
            break;
        if (c >= maxListLevels)
            label += c;
        else
            label += formatNumber(counters[c], levelAt(c).format);
    }
    // A number appended just before the limit can overshoot it, hence the cut after the loop.
    label.resize(std::min(label.size(), maxLabelLength));
    return label;
}

std::u16string listLabel(ListNumbering& numbering, const ParagraphFormat& paragraph)
{
    if (paragraph.list.empty())
        return {};
    std::u16string label = numbering.next(paragraph.list, paragraph.listLevel);
    if (!label.empty())
        label += u'\t';
    return label;
}

} // namespace richtext
