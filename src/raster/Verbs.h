// The canvas's verbs on one surface, each the sequence of raster steps TCanvas draws it with.
//
// Invariants: a verb changes only pixels of its surface; the order of a polygon's parts is the
// fill, then the outline, then its corners' marks.
#pragma once

#include "raster/PenAndBrush.h"
#include "raster/Surface.h"

#include <cstdint>

namespace raster {

// The inside in the brush, then the outline in the pen, but for the lines drawn again later.
void DrawPolygon(const Surface& s, const TPoint* points, int count, const TPen& pen, const TBrush& brush,
                 const TEdgesDrawnAgain& again);
// The inside in the brush, then the border in the pen.
void DrawRectangle(const Surface& s, const TRect& r, const TPen& pen, const TBrush& brush);
// Each rectangle in its own colour, in order.
void DrawRects(const Surface& s, const TRect* rects, const TColor* colours, int count);
// The 3 x 3 pixels around p, kept within the int32 range: a mark that far out is off the image.
TRect MarkAround(TPoint p);
// Pixels left..right-1 by top..bottom-1 of a surface.
struct Extent {
    std::int64_t left, top, right, bottom;
};
// DrawPolygon, then the 3 x 3 mark of each point whose bit is set in marked, in its colour: a face
// and its corners' marks in one call (points given, count > 0, no bit at or past count). Returns
// where it may have drawn: the points' extent, one pixel wider on each side when a mark is drawn,
// found with the points converted for drawing, so that the caller need not go over them again.
Extent DrawFace(const Surface& s, const TPoint* points, int count, const TPen& pen, const TBrush& brush,
                const TEdgesDrawnAgain& again, std::uint32_t marked, const TColor* colours);

}  // namespace raster
