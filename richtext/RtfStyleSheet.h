#pragma once

#include "ControlWords.h"
#include "RtfGroupState.h"

#include <cstddef>
#include <map>
#include <vector>

namespace richtext {

// One formatting word of a style, kept to be applied where a paragraph or run names the style.
struct StyleWord
{
    ControlWordInfo info;
    bool hasParameter = false;
    int parameter = 0;
};

enum class StyleKind : unsigned char
{
    Paragraph, // \sN
    Character, // \csN
    Other,     // \dsN, \tsN: section and table styles, which we do not apply
};

// The \stylesheet destination (RTF 1.9.1, "Style Sheet"): each entry's formatting words and the
// style it is based on. An entry is pending from the start of its group, or the ';' before it,
// until its ';' or the end of its group. Names are not kept.
class RtfStyleSheet
{
public:
    // \stylesheet, read in a group `depth` deep.
    void begin(std::size_t depth);
    // A word inside the sheet: true when it belongs to the pending entry (its number, its base
    // or a formatting word), which keeps it.
    bool controlWord(const ControlWordInfo& info, bool hasParameter, int parameter);
    void endEntry(); // a ';'
    // A group of the sheet closes, `depth` deep: an entry's group ends its entry.
    void closeGroup(std::size_t depth);

    // \sN or \csN in the text: applies the style's words, its base's first (as far as
    // maxBaseDepth) so that its own win; a character style sets only character properties.
    void apply(StyleKind kind, int number, GroupState& state) const;

private:
    struct Style
    {
        std::vector<StyleWord> words;
        int basedOn = -1;
    };
    // Bounds what one \s costs, whatever a file's chain of bases or its entries hold.
    static constexpr int maxBaseDepth = 4;
    static constexpr std::size_t maxWords = 32;

    void applyWords(StyleKind kind, int number, GroupState& state, int depth) const;

    std::map<std::pair<StyleKind, int>, Style> m_styles;
    Style m_pending;
    StyleKind m_pendingKind = StyleKind::Paragraph;
    int m_pendingNumber = 0; // an entry without \s is the Normal style, 0
    bool m_hasPending = false;
    std::size_t m_sheetDepth = 0;
};

} // namespace richtext
