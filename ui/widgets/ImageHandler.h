#pragma once

#include <QObject>
#include <QTextObjectInterface>

class QImage;
class QTextImageFormat;

// Draws pictures, the document's image objects, from its image resources, for our document
// layout: Qt's own handler is private to its layout.
class ImageHandler : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                    const QTextFormat& format) override;

private:
    static QImage imageOf(QTextDocument& document, const QTextImageFormat& format);
    // The size the format gives, in pixels and their fractions.
    static QSizeF sizeOf(QTextDocument& document, const QTextImageFormat& image);
};
