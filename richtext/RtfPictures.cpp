#include "RtfPictures.h"

#include "RtfTokenizer.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <string_view>

namespace richtext {

namespace {

// A picture's words are a dozen; more are damage, and each would be written back.
constexpr std::size_t maxWordsLength = 1024;
constexpr int twipsPerPixel = 15;          // at 96 dpi
constexpr double twipsPerHimetric = 0.567; // metafiles measure in 0.01 mm
constexpr int maxScale = 10000;            // per cent

struct PictureSize
{
    int pixelWidth = 0, pixelHeight = 0; // \picw, \pich: pixels, or 0.01 mm for metafiles
    int goalWidth = 0, goalHeight = 0;   // \picwgoal, \pichgoal: twips
    int scaleX = 100, scaleY = 100;      // \picscalex, \picscaley: per cent
};

PictureKind kindOf(std::string_view word)
{
    static constexpr std::pair<std::string_view, PictureKind> kinds[] = {
        {"pngblip", PictureKind::Png},          {"jpegblip", PictureKind::Jpeg},
        {"emfblip", PictureKind::Emf},          {"wmetafile", PictureKind::Wmf},
        {"macpict", PictureKind::MacPict},      {"dibitmap", PictureKind::DeviceIndependentBitmap},
        {"wbitmap", PictureKind::DeviceBitmap},
    };
    for (auto [name, kind] : kinds) {
        if (word == name)
            return kind;
    }
    return PictureKind::Other;
}

void readSizeWord(const Token& token, PictureSize& size)
{
    std::pair<std::string_view, int*> words[] = {
        {"picw", &size.pixelWidth},     {"pich", &size.pixelHeight}, {"picwgoal", &size.goalWidth},
        {"pichgoal", &size.goalHeight}, {"picscalex", &size.scaleX}, {"picscaley", &size.scaleY},
    };
    for (auto [name, value] : words) {
        if (token.text == name)
            *value = std::max(token.parameter, 0);
    }
}

// One side as shown, in twips: the goal, else the size in pixels (or 0.01 mm), scaled.
int shownLength(int pixels, int goal, int scale, PictureKind kind)
{
    const bool metafile = kind == PictureKind::Wmf || kind == PictureKind::Emf ||
                          kind == PictureKind::MacPict || kind == PictureKind::Other;
    double twips = goal > 0 ? goal : pixels * (metafile ? twipsPerHimetric : twipsPerPixel);
    twips = twips * std::min(scale, maxScale) / 100;
    return int(std::min<double>(twips, maxShownPictureTwips));
}

} // namespace

PictureGroup readPicture(RtfTokenizer& tokens)
{
    PictureGroup group;
    Picture& picture = group.picture;
    PictureSize size;
    std::size_t depth = 1;
    int pendingNibble = -1;
    for (Token token = tokens.next(); token.kind != TokenKind::End; token = tokens.next()) {
        if (token.kind == TokenKind::GroupOpen) {
            ++depth;
        } else if (token.kind == TokenKind::GroupClose) {
            if (--depth == 0) {
                group.closed = true;
                break;
            }
        } else if (token.kind == TokenKind::Binary) {
            picture.data.append(token.text); // in a group of its own too, as rtf.js writes it
        } else if (depth > 1) {
            continue; // {\*\blipuid} and the like: about the picture, not of it
        } else if (token.kind == TokenKind::Text) {
            for (char c : token.text) {
                const int digit = hexValue(c);
                if (digit < 0)
                    continue; // white space between the digits
                if (pendingNibble < 0) {
                    pendingNibble = digit;
                } else {
                    picture.data += char(pendingNibble << 4 | digit);
                    pendingNibble = -1;
                }
            }
        } else if (token.kind == TokenKind::ControlWord && token.text != "bin") {
            if (PictureKind kind = kindOf(token.text); kind != PictureKind::Other)
                picture.kind = kind;
            readSizeWord(token, size);
            if (picture.words.size() + token.text.size() + 12 <= maxWordsLength) {
                picture.words += '\\';
                picture.words += token.text;
                if (token.hasParameter) {
                    char digits[12];
                    picture.words.append(
                        digits, std::to_chars(digits, digits + sizeof digits, token.parameter).ptr);
                }
            }
        }
    }
    picture.width = shownLength(size.pixelWidth, size.goalWidth, size.scaleX, picture.kind);
    picture.height = shownLength(size.pixelHeight, size.goalHeight, size.scaleY, picture.kind);
    return group;
}

} // namespace richtext
