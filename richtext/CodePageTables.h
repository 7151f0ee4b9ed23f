#pragma once

#include <cstddef>
#include <cstdint>

namespace richtext::tables {

// One Windows or Mac code page as generated into CodePageTables.cpp.
// upper[0..127] decodes the bytes 0x80-0xFF; 0 there marks a lead byte of a double-byte page,
// whose rows follow: (lastLead - firstLead + 1) rows of (lastTrail - firstTrail + 1) cells.
struct CodePageTable
{
    int number;
    const char16_t* upper;
    std::uint8_t firstLead, lastLead, firstTrail, lastTrail;
};

extern const CodePageTable codePageTables[];
extern const std::size_t codePageTableCount;

} // namespace richtext::tables
