/*
 * Sizes and draws pictures in the text, taking them from the document's image resources, whether
 * stored as a pixmap or as an image. A width and height set in the image format are used as given,
 * and a side left unset follows the picture's own proportions. intrinsicSize rounds the result to
 * whole pixels, and drawObject scales the picture into the rect it is given.
 */
#include "ImageHandler.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTextDocument>
#include <QTextFormat>
#include <QUrl>

QSizeF ImageHandler::intrinsicSize(QTextDocument* document, int, const QTextFormat& format)
{
    // In whole pixels, as Qt's own handler sizes pictures.
    const QSizeF size = sizeOf(*document, format.toImageFormat());
    return QSizeF(qRound(size.width()), qRound(size.height()));
}

QSizeF ImageHandler::sizeOf(QTextDocument& document, const QTextImageFormat& image)
{
    const bool hasWidth = image.hasProperty(QTextFormat::ImageWidth);
    const bool hasHeight = image.hasProperty(QTextFormat::ImageHeight);
    if (hasWidth && hasHeight)
        return {image.width(), image.height()};
    // One side given: the other keeps the picture's proportions.
    const QSizeF natural = imageOf(document, image).size();
    // With no picture to measure, each unset side is 0.
    if (natural.isEmpty())
        return {hasWidth ? image.width() : 0, hasHeight ? image.height() : 0};
    if (hasWidth)
        return {image.width(), natural.height() * image.width() / natural.width()};
    if (hasHeight)
        return {natural.width() * image.height() / natural.height(), image.height()};
    return natural;
}

void ImageHandler::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
                              const QTextFormat& format)
{
    painter->drawImage(rect, imageOf(*document, format.toImageFormat()));
}

QImage ImageHandler::imageOf(QTextDocument& document, const QTextImageFormat& format)
{
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(format.name()));
    // A pixmap resource is converted to an image, and anything else is read as a QImage.
    return resource.userType() == QMetaType::QPixmap ? resource.value<QPixmap>().toImage()
                                                     : resource.value<QImage>();
}
