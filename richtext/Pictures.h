#pragma once

#include <cstdint>
#include <string>

namespace richtext {

// What a picture's data is (RTF \pngblip, \jpegblip, \emfblip, \wmetafile...).
enum class PictureKind : std::uint8_t
{
    Other, // a kind without a word of its own, or none named
    Png,
    Jpeg,
    Emf,
    Wmf,
    MacPict,
    DeviceIndependentBitmap, // \dibitmap
    DeviceBitmap,            // \wbitmap
};

// Pictures bigger than this are shown at this size; the file's own size is kept in its words.
inline constexpr int maxShownPictureTwips = 22 * 1440;

// A picture in the text ({\pict}): its bytes and the control words of its group, which are
// written back as they were read.
struct Picture
{
    PictureKind kind = PictureKind::Other;
    std::string words; // "\pngblip\picw64\pich32\picwgoal960...", in the file's order
    std::string data;  // the picture's bytes, as the file's hex or \bin gave them
    // The size shown, in twips: the file's goal size (or its size in pixels) times its scaling,
    // at most maxShownPictureTwips; 0 where the file gives none.
    int width = 0;
    int height = 0;
    bool empty() const { return data.empty(); }
    friend bool operator==(const Picture&, const Picture&) = default;
};

} // namespace richtext
