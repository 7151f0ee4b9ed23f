#pragma once

#include "ControlWords.h"
#include "Formats.h"
#include "RtfColorTable.h"

#include <optional>
#include <string_view>

namespace richtext {

// RTF's border styles, the word of Border::style N at N - 1.
inline constexpr std::string_view borderStyleWords[] = {
    "brdrs",        "brdrth",     "brdrsh",     "brdrdb",         "brdrdot",    "brdrdash",
    "brdrhair",     "brdrinset",  "brdroutset", "brdrtriple",     "brdrwavy",   "brdrwavydb",
    "brdrdashsm",   "brdrdashd",  "brdrdashdd", "brdrdashdotstr", "brdremboss", "brdrengrave",
    "brdrframe",    "brdrtnthsg", "brdrthtnsg", "brdrtnthtnsg",   "brdrtnthmg", "brdrthtnmg",
    "brdrtnthtnmg", "brdrtnthlg", "brdrthtnlg", "brdrtnthtnlg",   "brdrnone",   "brdrnil",
    "brdrtbl", // a table cell's: no border
};

// Reads a paragraph's shading and borders. A border's style, width, colour and spacing follow
// the word that names its side (\brdrt\brdrs\brdrw10); any other word ends the border, so that
// the words of a table cell's border (\clbrdrt\brdrs) never reach the paragraph's.
class RtfShading
{
public:
    // Takes any word: true when it was one of the paragraph's shading or borders.
    bool controlWord(const ControlWordInfo& info, int parameter, const RtfColorTable& colors,
                     ParagraphFormat& paragraph);

private:
    // The sides that a border's words apply to: one, or the four of \box.
    BorderSide m_first = BorderSide::Top, m_last = BorderSide::Top;
    bool m_inBorder = false;
};

// The colour that a paragraph's shading shows as: its pattern colour (black when automatic)
// over its background (white when automatic), mixed in proportion; unset without shading.
std::optional<Color> shownBackground(const ParagraphFormat& paragraph);

} // namespace richtext
