#pragma once

#include <QBuffer>
#include <QImage>

// A plain picture of the given size, as the bytes of a PNG file.
inline QByteArray pictureBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}
