/*
 * Moves a paragraph's shading and borders into a QTextBlockFormat and back. setShadingAndBorders
 * paints the blended colour from richtext::shownBackground as the block's background. It also
 * stores the raw background, pattern colour and shading amount, and each border, as variant lists
 * under two user properties. getShadingAndBorders reads those lists back, and for a block without
 * them takes a plain background brush as the paragraph's background. Colours travel as 24-bit RGB
 * ints, with -1 for an unset colour.
 */
#include "QtShading.h"

#include "RtfShading.h"

#include <QBrush>
#include <QColor>
#include <QVariantList>

namespace {

// The file's \cbpat, \cfpat and \shading, colours as RGB or -1 where automatic.
constexpr int ShadingProperty = QTextFormat::UserProperty + 0x141;
// A list of borders, each a list of side, style, width, space and colour (RGB or -1).
constexpr int BordersProperty = QTextFormat::UserProperty + 0x142;

int rgbOf(const std::optional<richtext::Color>& c)
{
    // The mask keeps only red, green and blue, so the value is never negative and cannot be
    // mistaken for -1; red 255, green 0, blue 0 gives 0xFF0000.
    return c ? int(qRgb(c->red, c->green, c->blue) & 0xFFFFFF) : -1;
}

std::optional<richtext::Color> colorOf(int rgb)
{
    // Any negative value, not only -1, reads as an automatic colour.
    if (rgb < 0)
        return std::nullopt;
    return richtext::Color{std::uint8_t(qRed(QRgb(rgb))), std::uint8_t(qGreen(QRgb(rgb))),
                           std::uint8_t(qBlue(QRgb(rgb)))};
}

} // namespace

void setShadingAndBorders(QTextBlockFormat& block, const richtext::ParagraphFormat& p)
{
    if (const auto shown = richtext::shownBackground(p)) {
        block.setBackground(QColor(shown->red, shown->green, shown->blue));
        block.setProperty(ShadingProperty,
                          QVariantList{rgbOf(p.background), rgbOf(p.shadingColor), p.shading});
    }
    if (!p.borders.empty()) {
        QVariantList borders;
        for (const richtext::Border& b : p.borders)
            borders.append(QVariant(
                QVariantList{int(b.side), int(b.style), b.width, b.space, rgbOf(b.color)}));
        block.setProperty(BordersProperty, borders);
    }
}

void getShadingAndBorders(const QTextBlockFormat& block, richtext::ParagraphFormat& p)
{
    if (const QVariantList shading = block.property(ShadingProperty).toList();
        shading.size() == 3) {
        p.background = colorOf(shading.at(0).toInt());
        p.shadingColor = colorOf(shading.at(1).toInt());
        p.shading = shading.at(2).toInt();
    } else if (block.hasProperty(QTextFormat::BackgroundBrush) &&
               block.background().style() != Qt::NoBrush) {
        // A background of pasted HTML.
        const QColor c = block.background().color();
        p.background =
            richtext::Color{std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue())};
    }
    std::vector<richtext::Border> borders;
    for (const QVariant& entry : block.property(BordersProperty).toList()) {
        const QVariantList b = entry.toList();
        // A border entry of any other length is dropped, so a damaged list loses only that border.
        if (b.size() == 5)
            borders.push_back({richtext::BorderSide(b.at(0).toInt()), std::uint8_t(b.at(1).toInt()),
                               b.at(2).toInt(), b.at(3).toInt(), colorOf(b.at(4).toInt())});
    }
    p.borders = std::move(borders);
}
