// A background for canvas tests where every pixel differs from its neighbours, so inversions and
// copies show.
#pragma once

#include <QImage>

inline QImage Patterned(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) & 0xFF, (x * 5 + y * 53) & 0xFF, (x * y + 91) & 0xFF));
    return image;
}
