// Random drawing calls for comparing two canvases: the same seed gives the same call on each, and
// the call says what it drew (verb, points, pen and brush), for the message of a failing case.
#pragma once

#include "drawing/TCanvas.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <random>
#include <string>
#include <vector>

inline const char* Name(TPenMode mode)
{
    switch (mode) {
    case pmCopy: return "pmCopy";
    case pmNot: return "pmNot";
    case pmMaskPenNot: return "pmMaskPenNot";
    }
    return "pen mode ?";
}

inline const char* Name(TBrushStyle style)
{
    switch (style) {
    case bsSolid: return "bsSolid";
    case bsFDiagonal: return "bsFDiagonal";
    }
    return "brush style ?";
}

// Google Test prints these by name, not as the byte they are stored in.
inline void PrintTo(TPenMode mode, std::ostream* out) { *out << Name(mode); }
inline void PrintTo(TBrushStyle style, std::ostream* out) { *out << Name(style); }

namespace random_canvas {

// A colour as #RRGGBB.
inline std::string ColourName(TColor colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", unsigned(ToArgb32(colour) & 0xFFFFFFu));
    return text;
}

inline std::string PointsText(const std::vector<TPoint>& points)
{
    std::string text;
    for (const TPoint& p : points)
        text += " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
    return text;
}

template <class Canvas>
std::string PenAndBrushText(const Canvas& canvas)
{
    return ", pen " + ColourName(canvas.Pen.Color) + " " + Name(canvas.Pen.Mode) + ", brush " +
           ColourName(canvas.Brush.Color) + " " + Name(canvas.Brush.Style);
}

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

// Draws one random call and says what it drew.
template <class Canvas>
std::string DrawOperation(Canvas& canvas, Draw draw, int width, int height)
{
    canvas.Pen.Color = draw.Colour();
    canvas.Pen.Mode = static_cast<TPenMode>(draw.Int(0, 2));
    canvas.Brush.Color = draw.Colour();
    canvas.Brush.Style = draw.Chance(50) ? bsSolid : bsFDiagonal;
    std::vector<TPoint> points(static_cast<size_t>(draw.Int(0, 11)));
    for (TPoint& p : points)
        p = {draw.Coordinate(width), draw.Coordinate(height)};
    const int count = static_cast<int>(points.size());
    const std::string penAndBrush = PenAndBrushText(canvas);
    switch (draw.Int(0, 3)) {
    case 0: canvas.Polyline(points.data(), count); return "Polyline" + PointsText(points) + penAndBrush;
    case 1: canvas.Polygon(points.data(), count); return "Polygon" + PointsText(points) + penAndBrush;
    case 2: {
        // Taken as the arguments are, so that each seed draws the rectangle it always has.
        int l, t, r, b;
        canvas.Rectangle(l = draw.Coordinate(width), t = draw.Coordinate(height), r = draw.Coordinate(width),
                         b = draw.Coordinate(height));
        return "Rectangle" + PointsText({{l, t}, {r, b}}) + penAndBrush;
    }
    default: {
        const TRect rect{draw.Coordinate(width), draw.Coordinate(height), draw.Coordinate(width), draw.Coordinate(height)};
        canvas.FillRect(rect);
        return "FillRect" + PointsText({{rect.Left, rect.Top}, {rect.Right, rect.Bottom}}) + penAndBrush;
    }
    }
}

}  // namespace random_canvas
