#pragma once

#include "ControlWords.h"
#include "Formats.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace richtext {

struct FontEntry
{
    Shared<std::u16string> name; // shared with the format of every run in the font
    std::optional<std::uint8_t> charset;
    FontPitch pitch = FontPitch::Default;
    int codePage = 0; // 0: the document's
    bool symbol = false;
};

// The \fonttbl destination (RTF 1.9.1, "Font Table"): entries by font number. An entry is
// pending from its \fN until the ';' after its name, or the end of its group, commits it.
class RtfFontTable
{
public:
    // \fonttbl: a new table begins; no entry is pending.
    void begin();
    // A word of the table. True when the pending entry's code page may have changed, so that
    // its name is decoded in pendingCodePage().
    bool controlWord(Word word, int parameter);
    void character(char16_t c);
    // Stores the pending entry, if there is one.
    void commit();

    // The code page of the pending entry; 0: the document's.
    int pendingCodePage() const { return m_pending.codePage; }
    // Inline: each run's format and each change of font ask it.
    const FontEntry* find(int number) const
    {
        if (number < 0)
            return nullptr;
        auto it = m_fonts.find(number);
        return it == m_fonts.end() ? nullptr : &it->second;
    }
    // Counts the commits, so that a cache of what fonts resolve to knows when it is stale.
    std::size_t revision() const { return m_revision; }

private:
    std::map<int, FontEntry> m_fonts;
    FontEntry m_pending;
    std::u16string m_pendingName;
    int m_pendingNumber = -1;
    bool m_hasPending = false;
    std::size_t m_revision = 0;
};

} // namespace richtext
