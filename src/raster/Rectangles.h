// Rectangles: a brush over an area, one colour over an area, a pen along a border.
//
// Invariants:
//  - Left..Right-1 by Top..Bottom-1: the right and bottom edges are excluded, and a rectangle with
//    Right <= Left or Bottom <= Top covers nothing.
//  - FillSolid and FillSolidClipped give the same pixels: the first is the 3 x 3 mark of a vertex
//    wholly on the surface in nine stores, the second any other rectangle, clipped row by row.
//  - An outline changes each border pixel once in the pen mode, so a rectangle one pixel high
//    inverts as one line.
#pragma once

#include "raster/PenAndBrush.h"
#include "raster/PixelStores.h"
#include "raster/Surface.h"

#include <cstddef>
#include <cstdint>

namespace raster {

// Brush over Left..Right-1 by Top..Bottom-1 (image rows), clipped.
void FillArea(const Surface& s, std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
              const TBrush& brush);

// FillSolid for any rectangle: clipped row by row. Out of line, so that the marks' case stays small.
[[gnu::noinline]] void FillSolidClipped(const Surface& s, const TRect& r, std::uint32_t colour);

// Left..Right-1 by Top..Bottom-1 in one colour, clipped.
inline void FillSolid(const Surface& s, const TRect& r, std::uint32_t colour)
{
    const std::int64_t top = r.Top, bottom = r.Bottom;
    if (r.Left >= 0 && top >= 0 && r.Right <= s.width && bottom <= s.height &&
        std::int64_t{r.Right} - r.Left == 3 && bottom - top == 3) {
        // A vertex mark on the image: nine stores, no loop whose end a predictor would miss.
        std::uint32_t* p = s.Pixel(r.Left, top);
        const std::ptrdiff_t row = s.stride / 4;
        p[0] = p[1] = p[2] = colour;
        p += row;
        p[0] = p[1] = p[2] = colour;
        p += row;
        p[0] = p[1] = p[2] = colour;
        return;
    }
    FillSolidClipped(s, r, colour);
}

// The border pixels of Left..Right-1 by Top..Bottom-1 (image rows) in the pen, each once.
void Outline(const Surface& s, std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
             const TPen& pen);

}  // namespace raster
