#pragma once

// RTF with a real PNG picture, for the tests of the editing area.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

// A PNG of the given size in one colour.
inline QByteArray pngBytes(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A document of "a", the picture shown at the goal size in twips, and "b".
inline QByteArray rtfWithPng(const QByteArray& png, int goalWidth, int goalHeight)
{
    return "{\\rtf1\\ansi a{\\*\\shppict{\\pict\\pngblip\\picwgoal" +
           QByteArray::number(goalWidth) + "\\pichgoal" + QByteArray::number(goalHeight) + " " +
           png.toHex() + "}}{\\nonshppict{\\pict\\wmetafile8 0102}}b}";
}
