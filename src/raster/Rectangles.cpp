// Rectangles clipped to the surface.
#include "raster/Rectangles.h"

#include <algorithm>

namespace raster {

// Brushes the rectangle row by row after cutting it to the surface. The edges are 64-bit, so
// DrawRectangle can move int32 edges inward by one without overflow.
void FillArea(const Surface& s, std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
              const TBrush& Brush)
{
    const std::int64_t x0 = std::max<std::int64_t>(left, 0), x1 = std::min<std::int64_t>(right, s.width);
    const std::int64_t y0 = std::max<std::int64_t>(top, 0), y1 = std::min<std::int64_t>(bottom, s.height);
    // Only the columns need this test: with y0 >= y1 the loop below runs zero times.
    if (x0 >= x1)
        return;
    const std::uint32_t colour = ToArgb32(Brush.Color);
    for (std::int64_t y = y0; y < y1; ++y)
        BrushSpan(s, y, x0, x1, Brush.Style, colour);
}

[[gnu::noinline]] void FillSolidClipped(const Surface& s, const TRect& r, std::uint32_t colour)
{
    const std::int64_t x0 = std::max<std::int64_t>(r.Left, 0), x1 = std::min<std::int64_t>(r.Right, s.width);
    const std::int64_t y0 = std::max<std::int64_t>(r.Top, 0);
    const std::int64_t y1 = std::min<std::int64_t>(r.Bottom, s.height);
    if (x0 >= x1)
        return;
    for (std::int64_t y = y0; y < y1; ++y)
        FillPixels(s.Row(y) + x0, x1 - x0, colour);
}

void Outline(const Surface& s, std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
             const TPen& Pen)
{
    // Needed before any drawing: with bottom <= top, row(top) would still paint a line.
    if (right <= left || bottom <= top)
        return;
    const std::uint32_t pen = ToArgb32(Pen.Color);
    const auto row = [&](std::int64_t y) {
        if (y < 0 || y >= s.height)
            return;
        for (std::int64_t x = std::max<std::int64_t>(left, 0); x < std::min<std::int64_t>(right, s.width); ++x)
            ApplyPen(s.Pixel(x, y), Pen.Mode, pen);
    };
    const auto column = [&](std::int64_t x) {  // between the top and bottom rows
        if (x < 0 || x >= s.width)
            return;
        // The rows already hold the corners. For 0, 0, 3, 3 the rows change three pixels each and
        // the columns one each, at y = 1: eight in all.
        for (std::int64_t y = std::max<std::int64_t>(top + 1, 0); y < std::min<std::int64_t>(bottom - 1, s.height); ++y)
            ApplyPen(s.Pixel(x, y), Pen.Mode, pen);
    };
    row(top);
    // At a height of one both rows coincide, and an inverting pen would undo the first.
    if (bottom - 1 > top)
        row(bottom - 1);
    column(left);
    if (right - 1 > left)
        column(right - 1);
}

}  // namespace raster
