// A frame's drawing calls kept in order, and their playback onto one strip of rows.
//
// Invariants:
//  - Playing back the calls onto every strip gives the pixels of drawing them call by call on the
//    whole image: each call is drawn by the same verb (Verbs.h) with the pen and brush it was made
//    with, and a verb's pixels do not depend on the rows its surface covers (Surface.h). The strip
//    tests compare the two on random verbs.
//  - A strip passes over only the calls whose rows miss it; rows beyond the image are clamped to
//    just outside it, which no strip reaches.
//  - Playback is kept apart from the canvas's verbs, not written as one function with them,
//    because the canvas must copy a call's points into the frame's lists while the playback reads
//    them from there, many times, on other threads.
#pragma once

#include "raster/PenAndBrush.h"
#include "raster/Surface.h"
#include "raster/TileMask.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The calls a canvas keeps until it is flushed, each with the pen and brush it was made with and
// the image rows it may change, so that a strip passes over the calls that miss it.
struct TKeptDrawing {
    enum class Verb : std::uint8_t { Polyline, Polygon, Rectangle, FillRect, FillRects };
    struct Call {
        Verb verb;
        TPen pen;
        TBrush brush;
        std::int32_t first;  // into points (a rectangle's corners), or rects and colours alike
        std::int32_t count;
        TEdgesDrawnAgain drawnAgain;  // a polygon's
    };

    TTileMask notWhite;
    std::vector<Call> calls;
    std::vector<std::int32_t> rows;  // call i may change image rows rows[2i]..rows[2i + 1] - 1
    std::vector<TPoint> points;
    std::vector<TRect> rects;
    std::vector<TColor> colours;

    void Clear();
    void Keep(Verb verb, const TPen& pen, const TBrush& brush, std::int64_t top, std::int64_t bottom,
              std::size_t first, std::size_t count, const TEdgesDrawnAgain& drawnAgain = {});
    // The 3 x 3 marks of the points whose bit is set, each in its colour, as one FillRects call;
    // nothing when none is set.
    void KeepMarks(const TPen& pen, const TBrush& brush, const TPoint* points, std::uint32_t marked,
                   const TColor* markColours);
    // A call on count points, copied; nothing when there are none.
    void KeepPoints(Verb verb, const TPen& pen, const TBrush& brush, const TPoint* from, int count,
                    const TEdgesDrawnAgain& drawnAgain = {});
    // One FillRect in the brush.
    void KeepFillRect(const TPen& pen, const TBrush& brush, const TRect& rect);
    // count rectangles, each in its colour, as one call.
    void KeepFillRects(const TPen& pen, const TBrush& brush, const TRect* from, const TColor* fromColours, int count);
};

namespace raster {

// The rows of the image of the given height that the strip surface s covers, whitened where
// notWhite marks a tile or a line, or all of them when the mask does not fit the image.
void WhitenStrip(const Surface& s, int imageHeight, const TTileMask& notWhite);

// Plays back what was kept onto one strip, in order, after whitening it.
void DrawStrip(const Surface& s, int imageHeight, const TKeptDrawing& kept);

}  // namespace raster
