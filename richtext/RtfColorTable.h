#pragma once

#include "ControlWords.h"
#include "Formats.h"

#include <optional>
#include <vector>

namespace richtext {

// The \colortbl destination (RTF 1.9.1, "Color Table"): entries ended by ';', an entry with no
// \red, \green or \blue being the default colour (the "auto" of index 0).
class RtfColorTable
{
public:
    // \colortbl: a new table replaces the old one.
    void begin();
    // \red, \green or \blue; as before, these set the colour being read wherever they stand.
    void controlWord(Word word, int parameter);
    void endEntry(); // a ';'
    // The group of the table closes: a last colour with no ';' counts.
    void close();

    // Inline: each run's format asks it twice.
    std::optional<Color> at(int index) const
    {
        if (index < 0 || std::size_t(index) >= m_colors.size())
            return std::nullopt;
        return m_colors[std::size_t(index)];
    }

private:
    std::vector<std::optional<Color>> m_colors;
    Color m_pending;
    bool m_hasPending = false;
};

} // namespace richtext
