/*
 * Turns a paragraph's shading and border control words into its ParagraphFormat, and mixes the
 * shading into one shown colour. controlWord takes every word in turn. A side word resets the
 * sides it names and opens a border, so the style, width, colour and spacing words that follow
 * apply to those sides. Any other word closes the border. shownBackground blends the pattern
 * colour over the background by the shading's weight.
 */
#include "RtfShading.h"

#include <algorithm>
#include <vector>

namespace richtext {

namespace {

// The border word's character for every side; any other character is taken directly as one
// BorderSide.
constexpr char16_t allFourSides = 6; // \box
constexpr int fullShading = 10000;   // \shading counts hundredths of a per cent

} // namespace

bool RtfShading::controlWord(const ControlWordInfo& info, int p, const RtfColorTable& colors,
                             ParagraphFormat& paragraph)
{
    switch (info.word) {
    case Word::ParagraphBackground:
        // Each shading word also closes an open border, so a later \brdrs cannot reach it.
        paragraph.background = colors.at(p);
        m_inBorder = false;
        return true;
    case Word::ParagraphPatternColor:
        paragraph.shadingColor = colors.at(p);
        m_inBorder = false;
        return true;
    case Word::ParagraphShading:
        // Kept within 0..10000, e.g. 12000 becomes 10000 and -5 becomes 0.
        paragraph.shading = std::clamp(p, 0, fullShading);
        m_inBorder = false;
        return true;
    case Word::ParagraphBorder: {
        const bool box = info.character == allFourSides;
        // \box covers each side whose value runs from Top through Right.
        m_first = box ? BorderSide::Top : BorderSide(info.character);
        m_last = box ? BorderSide::Right : m_first;
        m_inBorder = true;
        std::vector<Border> borders = paragraph.borders;
        // Borders stay ordered by side: a side is inserted at its place, or reset if present, so a
        // repeated side word starts that border over with no width or colour.
        for (int side = int(m_first); side <= int(m_last); ++side) {
            auto at = std::find_if(borders.begin(), borders.end(),
                                   [&](const Border& b) { return int(b.side) >= side; });
            if (at == borders.end() || int(at->side) != side)
                borders.insert(at, Border{BorderSide(side), 0, 0, 0, std::nullopt});
            else
                *at = Border{BorderSide(side), 0, 0, 0, std::nullopt};
        }
        paragraph.borders = std::move(borders);
        return true;
    }
    case Word::BorderStyle:
    case Word::BorderWidth:
    case Word::BorderColor:
    case Word::BorderSpace: {
        // With no side word just before, false leaves the word to the caller.
        if (!m_inBorder)
            return false; // a cell's, a row's, a page's or a character's border
        std::vector<Border> borders = paragraph.borders;
        for (Border& border : borders) {
            if (border.side < m_first || border.side > m_last)
                continue;
            if (info.word == Word::BorderStyle)
                border.style = std::uint8_t(info.character);
            else if (info.word == Word::BorderWidth)
                border.width = std::max(p, 0);
            else if (info.word == Word::BorderColor)
                border.color = colors.at(p);
            else
                border.space = std::max(p, 0);
        }
        paragraph.borders = std::move(borders);
        return true;
    }
    default:
        // Any unhandled word closes the border and returns false.
        m_inBorder = false;
        return false;
    }
}

std::optional<Color> shownBackground(const ParagraphFormat& paragraph)
{
    // Neither background nor shading means nothing is shown; a pattern colour alone gives no
    // colour.
    if (!paragraph.background && paragraph.shading == 0)
        return std::nullopt;
    const Color back = paragraph.background.value_or(Color{255, 255, 255});
    const Color front = paragraph.shadingColor.value_or(Color{0, 0, 0});
    const int s = paragraph.shading;
    auto mix = [&](std::uint8_t b, std::uint8_t f) {
        // Rounded weighted mean, e.g. white under black at 2500: (255*7500 + 0 + 5000) / 10000 =
        // 191.
        return std::uint8_t((b * (fullShading - s) + f * s + fullShading / 2) / fullShading);
    };
    return Color{mix(back.red, front.red), mix(back.green, front.green),
                 mix(back.blue, front.blue)};
}

} // namespace richtext
