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
    Shared<std::u16string> name;    // shared with the format of every run in the font
    Shared<std::u16string> altName; // \falt, shared likewise
    std::optional<std::uint8_t> charset;
    FontPitch pitch = FontPitch::Default;
    FontFamilyClass familyClass = FontFamilyClass::Nil;
    int codePage = 0; // 0: the document's
    bool symbol = false;
};

// The \fonttbl destination (RTF 1.9.1, "Font Table"): entries by font number. An entry is
// pending from its \fN until the ';' after its name, or the end of the group that holds the
// \fN, commits it. Groups inside the entry ({\*\panose}, {\*\falt}) do not: Word writes
// them before the name.
class RtfFontTable
{
public:
    // \fonttbl: a new table begins; no entry is pending.
    void begin();
    // A word of the table, read in a group `depth` deep. True when the pending entry's code
    // page may have changed, so that its name is decoded in pendingCodePage().
    bool controlWord(Word word, int parameter, std::size_t depth);
    void character(char16_t c);
    void altNameCharacter(char16_t c); // in {\*\falt}
    // Stores the pending entry, if there is one.
    void commit();
    // A group `depth` deep closes: commits the pending entry if the group held its \fN.
    void closeGroup(std::size_t depth);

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
    std::u16string m_pendingAltName;
    int m_pendingNumber = -1;
    std::size_t m_pendingDepth = 0; // of the group that holds the pending \fN
    bool m_hasPending = false;
    std::size_t m_revision = 0;
};

} // namespace richtext
