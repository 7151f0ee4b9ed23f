#pragma once

#include "Pictures.h"

#include <QTextImageFormat>
#include <optional>

class QTextDocument;

// Pictures (richtext::Picture) as images in a QTextDocument. PNG and JPEG pictures show as
// themselves, other kinds as a grey placeholder, each at the picture's size (at most
// maxShownPictureTwips); the format keeps the picture's words and bytes, so that saving writes
// them back as they were read.

// The format of a picture in text of the given format; registers its image with the document.
QTextImageFormat pictureFormat(const richtext::Picture& picture, const QTextCharFormat& format,
                               QTextDocument& document);
// The picture that a character of this format is; none for other formats.
std::optional<richtext::Picture> pictureOf(const QTextCharFormat& format);
// Registers the images of the pictures that came into the document without them: a fragment
// pasted from another document brings its formats but not that document's images.
void showPictures(QTextDocument& document);
