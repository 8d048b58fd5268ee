// One edge of a polygon's fill: its crossings with the row centres, stepped row by row.
//
// The pixel rule: row y is inside from the first pixel whose centre lies at or right of the
// edge's crossing c with the row's centre line, ceil(c - 0.5); a centre exactly on an edge counts
// as inside on the edge's left and outside on its right, so faces sharing an edge neither overlap
// nor leave a gap. Two ways of stepping must give the same crossing on every row, because which one
// an edge takes depends on its size and on the image, and faces sharing the edge may take
// different ones:
//  - exactly, by quotient and remainder (MakeEdgeIn), for any edge in the int32 range;
//  - in 32.32 fixed point (CrossingFromEnds), for an edge short and steep enough that the rounding
//    of its start and step never reaches the next whole crossing (FitsFixedPoint, argued below).
// Either starts at any row from the crossing's closed form, so an edge clipped to the image's first
// row crosses the rows below as the unclipped edge does.
#pragma once

#include "raster/SmallDivisors.h"
#include "raster/Surface.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>

namespace raster {

// One edge of a polygon, top to bottom, stepping its crossing with the row centres. The crossing
// at row y is c = xTop + (y + 0.5 - yTop) dx / h, and its first pixel inside is ceil(c - 0.5) =
// xTop + ceil(N / 2h) with N = (2 (y - yTop) + 1) dx - h. The edge keeps that pixel x and the
// remainder s = (x - xTop) 2h - N, 0 <= s < 2h, so reading the crossing costs nothing.
//
// Most edges are short and near the image: those step instead a 32.32 fixed-point value whose whole
// part is the crossing (MakeEdgeDirectly), one add per row.
// No member initialisers: a polygon's edge buffer is filled by MakeEdge, never zeroed first.
struct FillEdge {
    std::int64_t top;     // first row whose centre the edge crosses
    std::int64_t bottom;  // one past the last
    std::int64_t x;
    std::int64_t s;
    std::int64_t stepQ, stepR, twoH;  // 2 dx = stepQ 2h + stepR, 0 <= stepR < 2h
    bool fixed;                       // stepped as sum, in 32.32 fixed point, by slope
    std::int64_t sum, slope;

    std::int64_t Crossing() const { return fixed ? sum >> 32 : x; }
    void Step()
    {
        if (fixed)
            sum += slope;
        else
            StepExactly();
    }
    void StepExactly()  // without a branch: the borrow follows the slope, which a predictor cannot
    {
        x += stepQ;
        s -= stepR;
        const std::int64_t borrow = s >> 63;  // all ones when s < 0: a mask, which compilers do not
        s += twoH & borrow;                   // turn into a jump as they may a choice
        x -= borrow;
    }
};

// An edge stepped in fixed point: its crossing, 32.32, at a row, and its step to the next row.
struct FixedCrossing {
    std::int64_t sum, slope;
};

// The edge from a down to b at its top row, in fixed point straight from its ends, when it is
// short and steep enough (FitsFixedPoint): h^2 (|dx| + 1) < 2^31. The crossing at step i from the
// top is the whole part of T = xTop + (2 i dx + n) / 2h, n = dx + h - 1; its start and step are
// rounded up, by less than |n| and |dx| units of 2^-32 (the reciprocal rounded up for a positive
// numerator, down for a negative one), which over the fewer than h steps stays under the gap of
// 2^32 / 2h units to T's next whole value. Always inlined: it is most of the set-up of a face's fill.
[[gnu::always_inline]] inline FixedCrossing CrossingFromEnds(Point64 a, Point64 b)
{
    const std::int64_t h = b.y - a.y, dx = b.x - a.x;
    const std::int64_t n = dx + h - 1;
    return FixedCrossing{a.x * (std::int64_t{1} << 32) + n * (n < 0 ? FloorUnit(2 * h) : CeilUnit(2 * h)),
                         dx * (dx < 0 ? FloorUnit(h) : CeilUnit(h))};
}

inline bool FitsFixedPoint(Point64 a, Point64 b)
{
    const std::int64_t h = b.y - a.y, dx = b.x - a.x;
    const std::int64_t steepness = dx < 0 ? -dx + 1 : dx + 1;
    return h <= SmallDivisorLimit && h * h * steepness < (std::int64_t{1} << 31);
}

// The limits behind it: 2h indexes the table of reciprocals, and a narrow edge's start, a.x 2^32
// plus n (|n| < 2^31 + h) times a reciprocal of at most 2^31, fits 64 bits.
static_assert(std::size(smallDivisors.unit32) > 2 * SmallDivisorLimit);
static_assert((NarrowLimit << 32) <= std::numeric_limits<std::int64_t>::max() - (std::int64_t{1} << 62));

// The edge from a down to b at row max(a.y, firstRow), in fixed point (CrossingFromEnds). False,
// and nothing made, when it cannot be.
inline bool MakeEdgeDirectly(Point64 a, Point64 b, std::int64_t firstRow, FillEdge& e)
{
    if (!FitsFixedPoint(a, b))
        return false;
    const FixedCrossing c = CrossingFromEnds(a, b);
    e.top = a.y;
    e.bottom = b.y;
    e.fixed = true;
    e.slope = c.slope;
    e.sum = c.sum + std::max<std::int64_t>(firstRow - a.y, 0) * c.slope;
    return true;
}

// The edge from a down to b (a.y < b.y) at row max(a.y, firstRow), from N = q 2h + r, 0 <= r < 2h.
inline void SetCrossing(FillEdge& e, std::int64_t xTop, std::int64_t q, std::int64_t r)
{
    e.x = xTop + q + (r > 0 ? 1 : 0);
    e.s = r > 0 ? e.twoH - r : 0;
}

template <class Int>
void MakeEdgeIn(Point64 a, Point64 b, std::int64_t firstRow, FillEdge& e)
{
    e.top = a.y;
    e.bottom = b.y;
    const std::int64_t h = b.y - a.y, dx = b.x - a.x;
    e.twoH = 2 * h;
    const std::int64_t row = std::max(e.top, firstRow);
    const Int n = Int{2 * (row - e.top) + 1} * dx - h;
    const Int q = FloorDiv<Int>(n, e.twoH);
    e.stepQ = FloorDiv(2 * dx, e.twoH);
    e.stepR = 2 * dx - e.stepQ * e.twoH;
    SetCrossing(e, a.x, static_cast<std::int64_t>(q), static_cast<std::int64_t>(n - q * e.twoH));
}

// The edge between a and b, made in place: narrow when every point of the polygon lies within the
// narrow range.
inline void MakeEdge(Point64 a, Point64 b, std::int64_t firstRow, bool narrow, FillEdge& e)
{
    // Which end is on top is as unpredictable as the edge's direction: chosen without a jump.
    const bool down = a.y <= b.y;
    const Point64 top{down ? a.x : b.x, down ? a.y : b.y};
    b = Point64{down ? b.x : a.x, down ? b.y : a.y};
    a = top;
    if (narrow && MakeEdgeDirectly(a, b, firstRow, e))
        return;  // the common case of a face in view: no division
    e.fixed = false;
    // A narrow polygon's edges are narrow: only the others need asking.
    narrow || Narrow(a, b) ? MakeEdgeIn<std::int64_t>(a, b, firstRow, e) : MakeEdgeIn<Wide>(a, b, firstRow, e);
}

}  // namespace raster
