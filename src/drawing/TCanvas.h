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
// The canvas holds the pen, the brush and the frame's state; the rasterizer behind it lives in
// src/raster, one routine a file, each stating its rule and which other paths give its pixels.
#pragma once

#include "raster/Geometry.h"
#include "raster/TColor.h"
#include "raster/FrameStrips.h"
#include "raster/PenAndBrush.h"
#include "raster/TileMask.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// What a canvas remembers of its image between calls: the size and line length of the image whose
// cache key carried this serial number; and, while a frame is drawn call by call, the pixels taken
// at its start.
struct TImageLayout {
    qint64 serial = -1;
    int width = 0;
    int height = 0;
    qsizetype stride = 0;
    bool drawable = false;
    uchar* held = nullptr;
};

struct TKeptDrawing;

// A frame's drawing calls that were kept and not drawn yet, handed with its image from the canvas
// that started the frame to the one that takes the image over (TCanvas::TakeUnfinished, Resume).
class TUnfinishedDrawing {
public:
    TUnfinishedDrawing();
    ~TUnfinishedDrawing();
    TUnfinishedDrawing(TUnfinishedDrawing&&) noexcept;
    TUnfinishedDrawing& operator=(TUnfinishedDrawing&&) noexcept;

private:
    friend class TCanvas;
    std::unique_ptr<TKeptDrawing> kept_;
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

    // Starts a frame on the image: the tiles of notWhite are whitened (all of the image when it
    // does not fit), then the frame is drawn. On an image large enough to gain from it, the
    // whitening and the drawing calls from here on are kept, in order, and drawn by Flush in strips
    // of rows on several threads at once, with the pixels drawing call by call would give; a
    // smaller image is whitened now and drawn call by call into the pixels taken here. Until Flush,
    // the image must be reached only through this canvas (Image() flushes); Draw flushes first.
    void StartFrame(const TTileMask& notWhite);
    // Ends the frame: draws what was kept, if anything, and goes back to taking the image's pixels
    // for every call.
    void Flush();
    // As Flush; once a strip's rows top..bottom-1 are drawn, calls done(top, bottom) on the thread
    // that drew them, while they are in its caches. False, and done never called, when nothing was
    // kept.
    bool Flush(const std::function<void(int top, int bottom)>& done);
    // Hands over what was kept of the frame, undrawn, for the canvas its image goes to; this one
    // takes the image's pixels for every call again.
    TUnfinishedDrawing TakeUnfinished();
    // Goes on with a frame another canvas started on the pixels this canvas's image now holds (the
    // image was moved here): what it kept is drawn by the next Flush. Draws what this one kept first.
    void Resume(TUnfinishedDrawing&& unfinished);

    QImage& Image()
    {
        Flush();
        return image_;
    }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }

private:
    QImage& image_;
    TImageLayout layout_;
    std::unique_ptr<TKeptDrawing> kept_;
};

// An off-screen bitmap: a white RGB32 image with a fresh canvas (black pen, white solid brush).
// Its canvas starts a frame (TCanvas::StartFrame): a large one is drawn when the image is read, or
// by the canvas it is handed to unfinished.
class TBitmap {
public:
    // Draws into reuse when it is an RGB32 image of this size, so no pixels are allocated; then only
    // the tiles notWhite marks are whitened, the rest being white already.
    TBitmap(int width, int height, QImage&& reuse = QImage(), const TTileMask& notWhite = TTileMask());
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    QImage& Image() { return canvas_.Image(); }
    TCanvas& Canvas() { return canvas_; }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    // Hands the image over before the frame is drawn on it, with what is still to draw (for the
    // canvas that takes the image, TCanvas::Resume); the bitmap is empty afterwards.
    QImage TakeUnfinished(TUnfinishedDrawing& rest)
    {
        rest = canvas_.TakeUnfinished();
        return std::exchange(image_, QImage());
    }

private:
    QImage image_;
    TCanvas canvas_;
};
