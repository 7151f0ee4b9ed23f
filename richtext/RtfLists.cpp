#include "RtfLists.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>

namespace richtext {

namespace {

// Numbers are 16-bit in RTF; the cap keeps counting clear of overflow.
constexpr int maxListStart = 32767;
// As in Word: a level's text is its length in one byte and at most 255 characters.
constexpr std::size_t maxLevelText = 256;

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

} // namespace

Destination RtfListTable::controlWord(Word word, int parameter, Destination in)
{
    switch (word) {
    case Word::List: // found outside \listtable too; never text
        m_levels.clear();
        return Destination::ListTable;
    case Word::ListLevel:
        m_levels.emplace_back();
        break;
    case Word::LevelFormat:
        if (!m_levels.empty())
            m_levels.back().format = parameter;
        break;
    case Word::LevelStartAt:
        if (!m_levels.empty())
            m_levels.back().startAt = std::clamp(parameter, 0, maxListStart);
        break;
    case Word::LevelText:
        if (!m_levels.empty())
            return Destination::LevelText;
        break;
    case Word::ListId:
        // In a list the id follows the levels; in an override it names the list.
        if (in == Destination::ListTable && !m_levels.empty())
            m_lists[parameter] = std::exchange(m_levels, {});
        m_listId = parameter;
        break;
    case Word::ListOverride:
        m_overrides[parameter] = m_listId;
        break;
    default:
        break;
    }
    return in;
}

void RtfListTable::levelText(char16_t c)
{
    // A nested \list may have cleared the levels.
    if (!m_levels.empty() && m_levels.back().text.size() < maxLevelText)
        m_levels.back().text += c;
}

const std::vector<ListLevel>* RtfListTable::listOf(int number) const
{
    auto override = m_overrides.find(number);
    if (number == notInList || override == m_overrides.end())
        return nullptr;
    auto list = m_lists.find(override->second);
    return list == m_lists.end() ? nullptr : &list->second;
}

std::u16string RtfListTable::nextLabel(int number, int level)
{
    const std::vector<ListLevel>& levels = *listOf(number);
    // Levels the list leaves out are bullets, as LibreOffice shows them.
    static const ListLevel bullet{23, 1, {}};
    auto levelAt = [&](std::size_t i) -> const ListLevel& {
        return i < levels.size() ? levels[i] : bullet;
    };
    std::vector<int>& counters = m_counters[number];
    if (counters.empty()) {
        for (std::size_t i = 0; i < std::size_t(maxListLevels); ++i)
            counters.push_back(levelAt(i).startAt - 1);
    }
    auto at = std::size_t(level);
    ++counters[at];
    for (std::size_t deeper = at + 1; deeper < counters.size(); ++deeper)
        counters[deeper] = levelAt(deeper).startAt - 1;
    const ListLevel& current = levelAt(at);
    std::u16string label;
    if (current.format == 23) {
        static constexpr char16_t bullets[] = u"\u2022\u25E6\u25AA";
        label = {bullets[at % 3], u'\t'};
    } else if (current.format != 255 && !current.text.empty()) {
        std::size_t length = std::min<std::size_t>(current.text[0], current.text.size() - 1);
        for (char16_t c : std::u16string_view(current.text).substr(1, length)) {
            if (label.size() >= maxLabelLength)
                break;
            if (c >= 9)
                label += c;
            else
                label += formatNumber(counters[c], levelAt(c).format);
        }
        label.resize(std::min(label.size(), maxLabelLength));
        label += u'\t';
    }
    return label;
}

Destination RtfOldListNumbering::controlWord(const ControlWordInfo& info, int parameter)
{
    switch (info.word) {
    case Word::OldList:
        m_list = Numbering{};
        break;
    case Word::OldListBullet:
    case Word::OldListNumbered:
        if (m_list)
            m_list->bullet = info.word == Word::OldListBullet;
        break;
    case Word::OldListContinued:
        if (m_list)
            m_list->continued = true;
        break;
    case Word::OldListFormat:
        if (m_list)
            m_list->format = info.character;
        break;
    case Word::OldListStart:
        m_number = std::clamp(parameter, 0, maxListStart) - 1;
        break;
    case Word::OldListBefore:
    case Word::OldListAfter:
        m_textBefore = info.word == Word::OldListBefore;
        return Destination::OldListText;
    default:
        break;
    }
    return Destination::OldList;
}

void RtfOldListNumbering::character(char16_t c)
{
    if (!m_list) // a \pard inside may have ended it
        return;
    std::u16string& text = m_textBefore ? m_list->before : m_list->after;
    if (text.size() < maxLabelLength)
        text += c;
}

std::u16string RtfOldListNumbering::nextLabel()
{
    if (m_list->continued)
        return {};
    if (m_list->bullet)
        return u"\u2022\t";
    return m_list->before + formatNumber(++m_number, m_list->format) + m_list->after + u'\t';
}

std::u16string listTextLabel(std::u16string label)
{
    std::size_t glyph = label.find_first_not_of(u"\t ");
    if (glyph != std::u16string::npos && isBullet(label[glyph]) &&
        label.find_first_not_of(u"\t ", glyph + 1) == std::u16string::npos)
        label[glyph] = u'\u2022';
    return label;
}

} // namespace richtext
