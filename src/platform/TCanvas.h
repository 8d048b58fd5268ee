// The raster canvas the view draws with: pen, brush and a few verbs over a QImage.
//
// Raster rules the drawing relies on:
//  - Polyline draws each segment from its start point up to, not including, its end point, so
//    the final point of the list is not drawn and a closed outline touches each pixel once.
//  - Polygon fills the interior with the brush (even-odd) and outlines it with the pen through
//    the same line routine, closed from the last point back to the first.
//  - FillRect and Rectangle exclude the right and bottom edges.
//  - The forward-diagonal hatch is an 8 x 8 pattern aligned to the image origin; pixels between
//    its lines keep what was beneath.
//  - Pen modes act per pixel: pmCopy writes the pen colour, pmNot inverts the pixel,
//    pmMaskPenNot writes pen AND NOT pixel. One Polyline, Polygon outline or Rectangle outline
//    changes each of its pixels once, even where it runs back over itself, so a band of zero
//    height still shows as an inverted line. The brush ignores the pen mode.
//  - Everything is clipped to the image; points may lie anywhere in the int32 range, and the work
//    is bounded by the visible part. A segment of zero length draws nothing.
//  - Lines are always one pixel wide and solid: Pen.Width and Pen.Style are not consulted.
// Lines use our own Bresenham; polygon interiors our own even-odd scanline fill that samples pixel
// centres, a centre exactly on an edge counting as inside on the edge's left and outside on its
// right, so faces sharing an edge neither overlap nor leave a gap.
#pragma once

#include "platform/Geometry.h"
#include "platform/TColor.h"

#include <QImage>

#include <climits>
#include <cstdint>
#include <utility>

enum TPenStyle : std::uint8_t { psSolid };
enum TPenMode : std::uint8_t { pmCopy, pmNot, pmMaskPenNot };
enum TBrushStyle : std::uint8_t { bsSolid, bsFDiagonal };

struct TPen {
    TColor Color = clBlack;
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;
    int Width = 1;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

// What a canvas remembers of its image between calls: the size and line length of the image whose
// cache key carried this serial number.
struct TImageLayout {
    qint64 serial = -1;
    int width = 0;
    int height = 0;
    qsizetype stride = 0;
    bool drawable = false;
};

class TCanvas {
public:
    // The image must be QImage::Format_RGB32 and must outlive the canvas.
    // Holds no painter and no pixel pointer between calls, so the image may be reassigned.
    explicit TCanvas(QImage& image);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen Pen;
    TBrush Brush;

    void Polyline(const TPoint* points, int count);
    void Polygon(const TPoint* points, int count);
    // Outline in the pen, inside in the brush; covers Left..Right-1 by Top..Bottom-1, nothing
    // when Right <= Left or Bottom <= Top.
    void Rectangle(int left, int top, int right, int bottom);
    // Brush only, no outline; right and bottom edges exclusive, nothing when empty.
    void FillRect(const TRect& rect);
    // Each rectangle filled in its own colour, in order, as FillRect with a solid brush of that
    // colour would; the brush is left as it was. Many small marks cost one call.
    void FillRects(const TRect* rects, const TColor* colours, int count);
    // Copies the whole source image with its top-left corner at (x, y), clipped.
    void Draw(int x, int y, const QImage& source);

    QImage& Image() { return image_; }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }

private:
    QImage& image_;
    TImageLayout layout_;
};

// An off-screen bitmap: a white RGB32 image with a fresh canvas (black pen, white solid brush).
class TBitmap {
public:
    // Draws into reuse when it is an RGB32 image of this size, so no pixels are allocated; only
    // the part notWhite of it is whitened, the rest being white already.
    TBitmap(int width, int height, QImage&& reuse = QImage(), const TRect& notWhite = {0, 0, INT32_MAX, INT32_MAX});
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    QImage& Image() { return image_; }
    TCanvas& Canvas() { return canvas_; }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    // Hands the finished image over; the bitmap is empty afterwards.
    QImage TakeImage() { return std::exchange(image_, QImage()); }

private:
    QImage image_;
    TCanvas canvas_;
};
