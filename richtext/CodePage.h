#pragma once

#include <cstddef>
#include <cstdint>

namespace richtext {

namespace tables {
struct CodePageTable;
}

// A Windows (or Mac) code page from our own tables: the single-byte pages 437, 850, 852, 866,
// 874, 1250-1258, 10000 (Mac Roman), 10006, 10007, 10029, 10079, 10081 and the double-byte
// pages 932, 936, 949 and 950. Cheap to copy.
class CodePage
{
public:
    // The page of that number, mapping the Mac East Asian pages to their Windows twins;
    // Windows-1252 for a number we do not know.
    static CodePage byNumber(int number);
    static CodePage windows1250() { return byNumber(1250); }

    int number() const;
    bool isDoubleByte() const;
    bool isLeadByte(std::uint8_t byte) const;
    // A byte that is not a lead byte. A byte a single-byte page leaves undefined gives the C1
    // control of its value, as on Windows; a lead byte alone gives U+FFFD.
    char16_t decode(std::uint8_t byte) const;
    // A lead byte and its trail; U+FFFD for a pair the page leaves undefined.
    char16_t decode(std::uint8_t lead, std::uint8_t trail) const;
    // For a single-byte page, the byte of each UTF-16 unit, 0 where the page lacks it (ASCII
    // maps to itself). A double-byte page gives ASCII only. Built on first use, never freed.
    const std::uint8_t* encoder() const;

private:
    explicit CodePage(std::size_t index) : m_index(index) {}
    const tables::CodePageTable& table() const;
    std::size_t m_index;
};

// The code page that an RTF \fcharset names; 0 for the default charset, which takes the
// document's \ansicpg, for the symbol charset, whose bytes are glyph numbers, and for unknown
// charsets.
int codePageOfCharset(int charset);

inline constexpr int symbolCharset = 2;

} // namespace richtext
