// How pixels are written: one by a pen mode, a span of one colour, a span of the brush.
//
// Invariants:
//  - A span x0..x1-1 changes exactly those pixels of its row, whatever store it is written by; the
//    stores that cover a short span overlap within it and never reach past its ends.
//  - The forward-diagonal hatch sets the pixels whose x equals the row mod 8, aligned to the
//    image's origin; the pixels between its lines keep what was beneath.
//  - Pen modes act on the pixel's colour only; the result is always opaque.
#pragma once

#include "raster/PenAndBrush.h"
#include "raster/Surface.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace raster {

inline constexpr std::uint32_t kOpaque = 0xFF000000u;
inline constexpr std::uint32_t kRgb = 0x00FFFFFFu;

inline void ApplyPen(std::uint32_t* pixel, TPenMode mode, std::uint32_t pen)
{
    switch (mode) {
    case pmCopy: *pixel = pen; break;
    case pmNot: *pixel = kOpaque | (~*pixel & kRgb); break;
    case pmMaskPenNot: *pixel = kOpaque | (pen & ~*pixel & kRgb); break;
    }
}

// Kept out of line, so that the short cases of FillPixels stay small enough to inline into the
// span loops.
[[gnu::noinline]] void FillLong(std::uint32_t* first, std::int64_t count, std::uint32_t colour);

// Four pixels of one colour from at on, as one 16-byte store.
inline void StoreFour(std::uint32_t* at, const std::uint32_t (&four)[4]) { std::memcpy(at, four, sizeof four); }

// count pixels of one colour from first on. Most spans of a model are short: they are written by
// stores that may overlap, chosen by the span's size class, which a predictor learns, in place of
// a loop whose end it misses once per span. Longer ones go to the C library's wmemset (wchar_t is
// 32 bits here), which stores as wide as the processor allows, chosen at run time; a plain loop
// compiles to one 4-byte store per pixel at the optimisation level users build with.
inline void FillPixels(std::uint32_t* first, std::int64_t count, std::uint32_t colour)
{
    if (count < 4) {
        if (count > 0) {  // the first, middle and last pixel cover one to three
            first[0] = colour;
            first[count >> 1] = colour;
            first[count - 1] = colour;
        }
        return;
    }
    const std::uint32_t four[4] = {colour, colour, colour, colour};
    if (count <= 16) {  // four stores from 0, 4, count - 8 and count - 4, kept within the span
        StoreFour(first, four);
        StoreFour(first + std::min<std::int64_t>(4, count - 4), four);
        StoreFour(first + std::max<std::int64_t>(count - 8, 0), four);
        StoreFour(first + count - 4, four);
        return;
    }
    if (count <= 32) {  // the first sixteen and the last sixteen
        for (int k = 0; k < 16; k += 4) {
            StoreFour(first + k, four);
            StoreFour(first + count - 16 + k, four);
        }
        return;
    }
    FillLong(first, count, colour);
}

// Brush over x0..x1-1 of row y; x0, x1 already clipped. The hatch keeps the pixels between its lines.
// Always inlined: it is the body of every band's row loop.
[[gnu::always_inline]] inline void BrushSpan(const Surface& s, std::int64_t y, std::int64_t x0, std::int64_t x1,
                                             TBrushStyle style, std::uint32_t colour)
{
    std::uint32_t* row = s.Row(y);
    if (style == bsSolid) {
        FillPixels(row + x0, x1 - x0, colour);
        return;
    }
    const std::int64_t first = x0 + ((y - x0) & 7);  // first x >= x0 with x = row mod 8
    if (x1 - x0 <= 16) {
        // One or two hatch pixels at most: a pixel past the span goes to a scratch word instead,
        // which leaves no loop end for a predictor to miss.
        std::uint32_t scratch;
        *(first < x1 ? row + first : &scratch) = colour;
        *(first + 8 < x1 ? row + first + 8 : &scratch) = colour;
        return;
    }
    for (std::int64_t x = first; x < x1; x += 8)
        row[x] = colour;
}

}  // namespace raster
