#include "QtPictures.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>

namespace {

// The picture's kind, words, bytes and shown size in twips, as a list.
constexpr int PictureProperty = QTextFormat::UserProperty + 0x140;
constexpr double twipsPerPixel = 15; // at 96 dpi, as the editing area lays out
constexpr double maxShownPixels = richtext::maxShownPictureTwips / twipsPerPixel;

QByteArray bytesOf(const std::string& s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

// Named by its bytes: the same picture is one image, and a picture pasted into another
// document never takes the name of one that is there.
QUrl imageName(const QByteArray& data)
{
    return QUrl(
        QStringLiteral("brindlemark-picture:") +
        QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex()));
}

const QImage& placeholder()
{
    static const QImage image = [] {
        QImage made(48, 48, QImage::Format_RGB32);
        made.fill(QColor(238, 238, 238));
        QPainter painter(&made);
        painter.setPen(QColor(160, 160, 160));
        painter.drawRect(0, 0, 47, 47);
        painter.drawLine(0, 0, 47, 47);
        painter.drawLine(0, 47, 47, 0);
        return made;
    }();
    return image;
}

// What the decoded images of one document may hold together: a small file of many large,
// well-compressed pictures must not fill the memory. Past it pictures show as the placeholder.
constexpr qint64 maxDecodedBytes = qint64(512) << 20;
const char* const decodedBytesProperty = "brindlemarkDecodedImageBytes";

// The image shown: PNG and JPEG decoded at most at the largest size shown, everything else, and
// what does not decode or would pass the document's budget, as the placeholder.
QImage imageOf(richtext::PictureKind kind, const QByteArray& data, QTextDocument& document)
{
    const char* format = kind == richtext::PictureKind::Png    ? "png"
                         : kind == richtext::PictureKind::Jpeg ? "jpeg"
                                                               : nullptr;
    if (!format)
        return placeholder();
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer, format);
    QSize size = reader.size();
    const QSize largest{int(maxShownPixels), int(maxShownPixels)};
    if (size.width() > largest.width() || size.height() > largest.height()) {
        size = size.scaled(largest, Qt::KeepAspectRatio);
        reader.setScaledSize(size);
    }
    const qint64 cost = qint64(size.width()) * size.height() * 4;
    const qint64 spent = document.property(decodedBytesProperty).toLongLong();
    if (size.isEmpty() || spent + cost > maxDecodedBytes)
        return placeholder();
    const QImage image = reader.read();
    if (image.isNull())
        return placeholder();
    document.setProperty(decodedBytesProperty, spent + cost);
    return image;
}

// Registers the image under its name unless it is there; gives its size.
QSize registerImage(QTextDocument& document, const QUrl& name, richtext::PictureKind kind,
                    const QByteArray& data)
{
    const QVariant known = document.resource(QTextDocument::ImageResource, name);
    if (known.canConvert<QImage>() && !known.value<QImage>().isNull())
        return known.value<QImage>().size();
    const QImage image = imageOf(kind, data, document);
    document.addResource(QTextDocument::ImageResource, name, image);
    return image.size();
}

} // namespace

QTextImageFormat pictureFormat(const richtext::Picture& picture, const QTextCharFormat& format,
                               QTextDocument& document)
{
    const QByteArray data = bytesOf(picture.data);
    const QUrl name = imageName(data);
    const QSize natural = registerImage(document, name, picture.kind, data);
    QTextImageFormat image;
    image.merge(format);
    image.setName(name.toString());
    image.setWidth(std::min(picture.width > 0 ? picture.width / twipsPerPixel : natural.width(),
                            maxShownPixels));
    image.setHeight(std::min(picture.height > 0 ? picture.height / twipsPerPixel : natural.height(),
                             maxShownPixels));
    image.setProperty(PictureProperty, QVariantList{int(picture.kind), bytesOf(picture.words), data,
                                                    picture.width, picture.height});
    return image;
}

std::optional<richtext::Picture> pictureOf(const QTextCharFormat& format)
{
    const QVariantList kept = format.property(PictureProperty).toList();
    if (!format.isImageFormat() || kept.size() != 5)
        return std::nullopt;
    const QByteArray words = kept.at(1).toByteArray(), data = kept.at(2).toByteArray();
    return richtext::Picture{richtext::PictureKind(kept.at(0).toInt()), words.toStdString(),
                             data.toStdString(), kept.at(3).toInt(), kept.at(4).toInt()};
}

void showPictures(QTextDocument& document)
{
    for (const QTextFormat& format : document.allFormats()) {
        if (const auto picture = pictureOf(format.toCharFormat())) {
            const QByteArray data = bytesOf(picture->data);
            registerImage(document, imageName(data), picture->kind, data);
        }
    }
}
