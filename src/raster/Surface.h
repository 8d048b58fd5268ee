// The ground every raster routine stands on: exact integer arithmetic for points anywhere in the
// int32 range, and the surface, the pixels of the image a drawing call may change.
//
// Invariants:
//  - Step arithmetic is exact: no routine rounds a crossing or a step through floating point, so
//    a pixel is picked the same on every processor and at every optimisation level.
//  - A segment or an edge picks the same pixels however much of it lies off the image: clipping
//    costs only the visible part and never moves a pixel.
#pragma once

#include "raster/Geometry.h"

#include <QtGlobal>

#include <cstdint>
#include <cstdlib>
#include <limits>

namespace raster {

// When every coordinate of a segment or an edge lies within +-NarrowLimit, its products of spans
// and step counts fit in 64 bits; beyond that (points may lie anywhere in the int32 range) they are
// formed in 128 bits, which costs a library call per division.
__extension__ typedef __int128 Wide;
inline constexpr std::int64_t NarrowLimit = std::int64_t{1} << 28;
// The largest such product: a span (below 2 NarrowLimit) times a step count or a row offset (below
// a point's distance from the image plus the image's extent, which QImage keeps below 2^29, so
// below 4 NarrowLimit), doubled, with room to add terms of the same size.
static_assert(2 * (4 * NarrowLimit) * (2 * NarrowLimit) <= std::numeric_limits<std::int64_t>::max() / 4);

// A point of the image, in 64 bits, so that the arithmetic on it cannot overflow.
struct Point64 {
    std::int64_t x, y;
};

inline bool Narrow(Point64 a, Point64 b)
{
    return std::llabs(a.x) < NarrowLimit && std::llabs(a.y) < NarrowLimit && std::llabs(b.x) < NarrowLimit &&
           std::llabs(b.y) < NarrowLimit;
}

// Rounding fixed without a jump: the signs of the edges and segments that reach these are
// as unpredictable as their slopes.
template <class Int>
Int FloorDiv(Int a, Int b)  // b > 0
{
    const Int q = a / b;
    return q - static_cast<Int>((a % b != 0) & (a < 0));
}

template <class Int>
Int CeilDiv(Int a, Int b)  // b > 0
{
    const Int q = a / b;
    return (a % b != 0 && a > 0) ? q + 1 : q;
}

// The pixels a drawing call may change: the whole image. Everything drawn is clipped to it.
struct Surface {
    uchar* bits = nullptr;  // the first row
    qsizetype stride = 0;
    int width = 0;
    int height = 0;

    std::uint32_t* Row(std::int64_t y) const { return reinterpret_cast<std::uint32_t*>(bits + y * stride); }
    std::uint32_t* Pixel(std::int64_t x, std::int64_t y) const { return Row(y) + x; }
    bool Contains(Point64 p) const { return (p.x >= 0) & (p.x < width) & (p.y >= 0) & (p.y < height); }
    static Point64 Local(TPoint p) { return Point64{p.x, p.y}; }
};

}  // namespace raster
