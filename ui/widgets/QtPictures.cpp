#include "QtPictures.h"

#include <QCryptographicHash>
#include <QImage>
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

// The image shown: PNG and JPEG decoded (Qt's readers refuse images past their allocation
// limit), everything else, and what does not decode, as the placeholder.
QImage imageOf(richtext::PictureKind kind, const QByteArray& data)
{
    QImage image;
    if (kind == richtext::PictureKind::Png)
        image = QImage::fromData(data, "PNG");
    else if (kind == richtext::PictureKind::Jpeg)
        image = QImage::fromData(data, "JPEG");
    return image.isNull() ? placeholder() : image;
}

// Registers the image under its name unless it is there; gives its size.
QSize registerImage(QTextDocument& document, const QUrl& name, richtext::PictureKind kind,
                    const QByteArray& data)
{
    const QVariant known = document.resource(QTextDocument::ImageResource, name);
    if (known.canConvert<QImage>() && !known.value<QImage>().isNull())
        return known.value<QImage>().size();
    const QImage image = imageOf(kind, data);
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
