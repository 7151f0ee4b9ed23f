/*
 * Writes a paragraph's shading and each of its borders as control words through word(), which also
 * breaks long lines; every colour goes through colorIndex(), which adds it to the colour table
 * finish() writes.
 */
#include "RtfShading.h"
#include "RtfWriter.h"

namespace richtext {

void RtfWriter::writeShadingAndBorders(const ParagraphFormat& format)
{
    if (format.background)
        word("cbpat", colorIndex(*format.background));
    if (format.shadingColor)
        word("cfpat", colorIndex(*format.shadingColor));
    if (format.shading)
        word("shading", format.shading);
    static constexpr std::string_view sides[] = {"brdrt", "brdrb",   "brdrl",
                                                 "brdrr", "brdrbtw", "brdrbar"};
    for (const Border& border : format.borders) {
        word(sides[std::size_t(border.side)]);
        // Style 0 writes no style word and style N the Nth entry of borderStyleWords; a style past
        // its end writes none.
        if (border.style > 0 && border.style <= std::size(borderStyleWords))
            word(borderStyleWords[border.style - 1]);
        if (border.width)
            word("brdrw", border.width);
        if (border.space)
            word("brsp", border.space);
        if (border.color)
            word("brdrcf", colorIndex(*border.color));
    }
}

} // namespace richtext
