#include "RtfLists.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <string_view>
#include <utility>

namespace richtext {

namespace {

// Numbers are 16-bit in RTF; the cap keeps counting clear of overflow.
constexpr int maxListStart = 32767;
// As in Word: a level's text is its length in one byte and at most 255 characters.
constexpr std::size_t maxLevelText = 256;

// Bullets are often glyphs of symbol fonts (Symbol's 0xB7, Wingdings' 0xA7), which this desktop
// lacks; like LibreOffice, we show every bullet as U+2022.
bool isBullet(char16_t c)
{
    return (c < 0x80 && !std::isalnum(c)) || c == 0xB7 || c == 0xA7 ||
           (c >= 0x2000 && c < 0x3000) || (c >= 0xE000 && c < 0xF900);
}

bool sameButStart(ListLevel a, const ListLevel& b)
{
    a.startAt = b.startAt;
    return a == b;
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
    case Word::LeftIndent:
        if (!m_levels.empty())
            m_levels.back().leftIndent = parameter;
        break;
    case Word::FirstLineIndent:
        if (!m_levels.empty())
            m_levels.back().firstLineIndent = parameter;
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

Shared<List> RtfListTable::listOf(int number)
{
    auto override = m_overrides.find(number);
    if (number == notInList || override == m_overrides.end())
        return {};
    auto levels = m_lists.find(override->second);
    if (levels == m_lists.end())
        return {};
    Shared<List>& made = m_made[number];
    if (made.empty())
        made = makeList(number, levels->second);
    return made;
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

Shared<List> RtfOldListNumbering::nextItem()
{
    if (m_list->continued)
        return {};
    ListLevel level = bulletLevel(0);
    if (!m_list->bullet) {
        std::u16string text = m_list->before + u'\0' + m_list->after;
        level = {m_list->format, ++m_number, char16_t(text.size()) + text, 0, 0};
    }
    // Word 95 repeats \pn on every paragraph: a paragraph that counts on from the last one in
    // the same numbering stays in its list.
    if (m_item.empty() || !(m_list->bullet || m_number == m_itemNumber + 1) ||
        !sameButStart(m_item.get().levels[0], level))
        m_item = makeList(std::numeric_limits<int>::min() + m_lists++, {level});
    m_itemNumber = m_number;
    return m_item;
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
