#pragma once

#include "Formats.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace richtext {

// The lists of a document as the writer gives them: each list a \listtable entry with its nine
// levels and an override, \lsN (numbered from 1 in order of first use) and \ilvlN on each of its
// paragraphs, and a {\listtext} label before each item for readers without a list table.
class RtfListWriter
{
public:
    // The \ls number of the paragraph's list, added when new.
    int number(const Shared<List>& list);
    // The {\listtext} group of the next paragraph; empty for one in no list.
    std::string labelGroup(const ParagraphFormat& paragraph);
    // \listtable and \listoverridetable, for the header; empty without lists. The writer is then
    // ready for another document.
    std::string finishTables();

private:
    std::vector<Shared<List>> m_lists;      // \ls i + 1
    std::unordered_map<int, int> m_numbers; // by list id
    ListNumbering m_numbering;
};

} // namespace richtext
