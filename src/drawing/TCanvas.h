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
// The canvas holds the pen, the brush and what it drew on its image since the image was last white;
// the rasterizer behind it lives in src/raster, one routine a file, each stating its rule and which
// other paths give its pixels. One thread draws a frame, call by call.
#pragma once

#include "raster/Geometry.h"
#include "raster/TColor.h"
#include "raster/PenAndBrush.h"
#include "raster/TileMask.h"

#include <QImage>

#include <cstdint>

// What a canvas remembers of its image between calls: the size and line length of the image whose
// cache key carried this serial number; and, while a frame is drawn, the pixels taken at its start.
struct TImageLayout {
    qint64 serial = -1;
    int width = 0;
    int height = 0;
    qsizetype stride = 0;
    bool drawable = false;
    uchar* held = nullptr;
};

class TCanvas {
public:
    // The image must be QImage::Format_RGB32 and must outlive the canvas.
    // Holds no painter and no pixel pointer between frames, so the image may be reassigned.
    explicit TCanvas(QImage& image);
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    TPen Pen;
    TBrush Brush;

    void Polyline(const TPoint* points, int count);
    void Polygon(const TPoint* points, int count);
    // Polygon, leaving out the lines of edges drawn again later where they would get the same
    // pixels then, and of a line walked back later within the image, all but the pixels the walk
    // back does not pick: the picture, once the rest is drawn, is the same. Only in the copy mode;
    // a pen that inverts draws every line.
    void Polygon(const TPoint* points, int count, TEdgesDrawnAgain drawnAgain);
    // That Polygon, then the mark of each point i < 32 whose bit is set in marked, its 3 x 3 pixels
    // in colours[i], as FillRects draws it: a face and its corners' marks in one call.
    void Polygon(const TPoint* points, int count, TEdgesDrawnAgain drawnAgain, std::uint32_t marked,
                 const TColor* colours);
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

    // Starts a frame: the image is made white where this canvas drew since it was last white (all
    // of it when that is not known: another image, or pixels written by other means), and its
    // pixels are taken once for every call until EndFrame. Until then the image must be reached
    // only through this canvas (Image() ends the frame).
    void StartFrame();
    void EndFrame() { layout_.held = nullptr; }
    // The image's pixels were written other than through this canvas: the next frame whitens all.
    void Forget() { whiteSerial_ = -1; }

    QImage& Image()
    {
        EndFrame();
        return image_;
    }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }

private:
    // Marks where a call draws, while the image is known to have been white.
    void Mark(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
    {
        if (whiteSerial_ >= 0)
            notWhite_.Mark(left, top, right, bottom);
    }

    QImage& image_;
    TImageLayout layout_;
    // What may not be white on the image whose serial number is whiteSerial_, -1 when not known.
    TTileMask notWhite_;
    qint64 whiteSerial_ = -1;
};

// An off-screen bitmap: a white RGB32 image with its canvas (black pen, white solid brush). A
// bitmap is drawn on frame after frame: each frame whitens only what the last ones drew.
class TBitmap {
public:
    TBitmap(int width, int height);
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    const QImage& Image() { return canvas_.Image(); }
    // The image to write other than through the canvas: the next frame then whitens all of it.
    QImage& ImageToWrite()
    {
        canvas_.Forget();
        return canvas_.Image();
    }
    TCanvas& Canvas() { return canvas_; }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    // A new frame on this bitmap: white again, with a fresh pen and brush.
    void StartFrame()
    {
        canvas_.Pen = TPen{};
        canvas_.Brush = TBrush{};
        canvas_.StartFrame();
    }

private:
    QImage image_;
    TCanvas canvas_;
};
