/*
 * Writes the lists that paragraphs use as RTF. number() gives each distinct list id an \ls number
 * in order of first use and records the list; labelGroup() writes an item's {\listtext} label from
 * the shared numbering; finishTables() writes the \listtable and \listoverridetable for every
 * recorded list and then clears all state. Only lists that went through number() before
 * finishTables() are written. Override i + 1 names list i + 1, so \lsN and \listidN always match.
 */
#include "RtfListWriter.h"

#include <charconv>
#include <utility>

namespace richtext {

namespace {

void appendNumber(std::string& out, int value)
{
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void appendHex(std::string& out, char16_t c)
{
    static constexpr char hex[] = "0123456789abcdef";
    out += "\\'";
    out += hex[(c >> 4) & 15];
    out += hex[c & 15];
}

// Text of a label or level: control characters (level numbers, the length) as \'hh, characters
// that RTF or the level's terminator ";" would take as syntax, and all beyond ASCII, as \uN.
void appendText(std::string& out, std::u16string_view text)
{
    for (char16_t c : text) {
        if (c < 0x20) {
            appendHex(out, c);
        } else if (c < 0x80 && c != '\\' && c != '{' && c != '}' && c != ';') {
            out += char(c);
        } else {
            out += "\\u";
            appendNumber(out, c < 0x8000 ? int(c) : int(c) - 0x10000);
            out += '?';
        }
    }
}

void appendWord(std::string& out, std::string_view name, int parameter)
{
    out += '\\';
    out += name;
    appendNumber(out, parameter);
}

void appendLevel(std::string& out, const ListLevel& level)
{
    out += "{\\listlevel";
    appendWord(out, "levelnfc", level.format);
    appendWord(out, "levelnfcn", level.format);
    out += "\\leveljc0\\leveljcn0\\levelfollow0";
    appendWord(out, "levelstartat", level.startAt);
    out += "{\\leveltext";
    if (!level.text.empty()) {
        out += ' ';
        appendText(out, level.text);
    }
    out += ";}{\\levelnumbers";
    // For the level text "\x02\x00." (length 2, the level-0 number, then a dot), index 1 holds 0,
    // which is below maxListLevels, so numbers is "\x01" and is written as \'01.
    std::u16string numbers; // where the level numbers are in the text, its length at 0
    for (std::size_t i = 1; i < level.text.size(); ++i) {
        if (level.text[i] < maxListLevels)
            numbers += char16_t(i);
    }
    if (!numbers.empty()) {
        out += ' ';
        appendText(out, numbers);
    }
    out += ";}";
    appendWord(out, "fi", level.firstLineIndent);
    appendWord(out, "li", level.leftIndent);
    appendWord(out, "lin", level.leftIndent);
    out += "}\r\n";
}

} // namespace

int RtfListWriter::number(const Shared<List>& list)
{
    // try_emplace inserts only on an id's first use; the number offered is the count of lists
    // before the push plus one, so the first list gets 1 and the second 2.
    auto [entry, added] = m_numbers.try_emplace(list.get().id, int(m_lists.size()) + 1);
    if (added)
        m_lists.push_back(list);
    return entry->second;
}

std::string RtfListWriter::labelGroup(const ParagraphFormat& paragraph)
{
    std::string group;
    if (paragraph.list.empty())
        return group;
    std::u16string label = listLabel(m_numbering, paragraph);
    if (label.empty())
        return group;
    // appendText would escape a raw tab as \'09, so it is cut here and written as the \tab word
    // instead.
    label.pop_back(); // the tab, written as a word
    group = "{\\listtext\\plain ";
    appendText(group, label);
    group += "\\tab}\r\n";
    return group;
}

std::string RtfListWriter::finishTables()
{
    std::string out;
    if (m_lists.empty())
        return out;
    out = "{\\*\\listtable\r\n";
    for (std::size_t i = 0; i < m_lists.size(); ++i) {
        out += "{\\list";
        appendWord(out, "listtemplateid", int(i) + 1);
        out += "\r\n";
        for (const ListLevel& level : m_lists[i].get().levels)
            appendLevel(out, level);
        out += "{\\listname ;}";
        appendWord(out, "listid", int(i) + 1);
        out += "}\r\n";
    }
    out += "}\r\n{\\*\\listoverridetable";
    for (std::size_t i = 0; i < m_lists.size(); ++i) {
        out += "\r\n{\\listoverride";
        appendWord(out, "listid", int(i) + 1);
        out += "\\listoverridecount0";
        appendWord(out, "ls", int(i) + 1);
        out += '}';
    }
    out += "}\r\n";
    // Clearing the ids and the numbering makes the next document's \ls numbers and label counts
    // start again from 1.
    m_lists.clear();
    m_numbers.clear();
    m_numbering = {};
    return out;
}

} // namespace richtext
