// Random drawing calls for comparing two canvases: the same seed gives the same call on each.
#pragma once

#include "drawing/TCanvas.h"

#include <climits>
#include <cstdint>
#include <random>
#include <vector>

namespace random_canvas {

// Portable draws from the generator (the standard distributions differ between libraries).
struct Draw {
    std::mt19937 random;
    explicit Draw(unsigned seed) : random(seed) {}
    int Int(int lo, int hi)
    {
        return int(std::int64_t{lo} + std::int64_t(random() % std::uint64_t(std::int64_t{hi} - lo + 1)));
    }
    bool Chance(int percent) { return Int(0, 99) < percent; }
    // Mostly near the image, sometimes far beyond it, now and then at the ends of the int32 range.
    int Coordinate(int size)
    {
        const int kind = Int(0, 99);
        if (kind < 70)
            return Int(-size / 4, size + size / 4);
        if (kind < 90)
            return Int(-40 * size, 40 * size);
        if (kind < 95)
            return Int(-(1 << 29), 1 << 29);
        return Chance(50) ? Int(INT_MIN, INT_MIN + 8) : Int(INT_MAX - 8, INT_MAX);
    }
    TColor Colour() { return RGBColor(Int(0, 255), Int(0, 255), Int(0, 255)); }
};

template <class Canvas>
void DrawOperation(Canvas& canvas, Draw draw, int width, int height)
{
    canvas.Pen.Color = draw.Colour();
    canvas.Pen.Mode = static_cast<TPenMode>(draw.Int(0, 2));
    canvas.Brush.Color = draw.Colour();
    canvas.Brush.Style = draw.Chance(50) ? bsSolid : bsFDiagonal;
    std::vector<TPoint> points(static_cast<size_t>(draw.Int(0, 11)));
    for (TPoint& p : points)
        p = {draw.Coordinate(width), draw.Coordinate(height)};
    const int count = static_cast<int>(points.size());
    switch (draw.Int(0, 3)) {
    case 0: canvas.Polyline(points.data(), count); break;
    case 1: canvas.Polygon(points.data(), count); break;
    case 2:
        canvas.Rectangle(draw.Coordinate(width), draw.Coordinate(height), draw.Coordinate(width),
                         draw.Coordinate(height));
        break;
    default:
        canvas.FillRect(TRect{draw.Coordinate(width), draw.Coordinate(height), draw.Coordinate(width),
                              draw.Coordinate(height)});
        break;
    }
}

}  // namespace random_canvas
