// The fill of a convex face of four corners, side by side: the fast way to the pixels of the
// general even-odd fill (PolygonFill.h) for the faces most models are made of.
//
// Invariants:
//  - It fills exactly the pixels the general fill does: each row from the left side's crossing up
//    to, not including, the right side's, the crossings stepped by CrossingFromEnds, which the
//    general fill takes too for every edge that fits fixed point; on a surface where EdgesWithinFit
//    holds, every edge between two points of the surface does. The pixel tests compare the two
//    fills on random faces within the image, against the reference rasterizer kept in the tests.
//  - It draws nothing and returns false for a face of another shape, which the general fill then
//    draws whole.
#pragma once

#include "raster/FillEdge.h"
#include "raster/LocalPoints.h"
#include "raster/PixelStores.h"
#include "raster/SmallDivisors.h"
#include "raster/Surface.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

namespace raster {

// Whether every edge between two points of the surface fits fixed point (FitsFixedPoint): so on
// every surface but the tallest images drawn as one.
inline bool EdgesWithinFit(const Surface& s)
{
    const std::int64_t width = s.width, height = s.height;
    return height <= SmallDivisorLimit && height * height * (width + 1) < (std::int64_t{1} << 31);
}

// An edge of one side of a face: its crossing and the row it ends before.
struct SideEdge {
    FixedCrossing crossing;
    std::int64_t bottom;
};

// The edge from a down to b (a.y <= b.y) of a face on a surface where EdgesWithinFit holds. A
// level one crosses no row centre: it ends on the row it starts on, and its crossing steps no row.
[[gnu::always_inline]] inline SideEdge MakeSideEdge(Point64 a, Point64 b)
{
    assert(FitsFixedPoint(a, b));
    return SideEdge{CrossingFromEnds(a, b), b.y};
}

// A face of four corners on a surface where EdgesWithinFit holds, whose outline runs down on both
// sides from its top corner to its bottom corner, as every convex face does. Each row between is
// crossed by one edge of each side, and is inside between the two, so the sides' edges are taken
// in turn, band by band, without looking for the edges that cross a band. False, with nothing
// drawn, when the face is of another shape; the general fill then draws it. Always inlined, as
// FillPolygonInterior is: called, it cost 1.4 % more instructions in a frame of the torus.
template <TBrushStyle Style>
[[gnu::always_inline]] inline bool FillFaceBySides(const Surface& s, const LocalPoints& p, std::uint32_t colour)
{
    int top = 0, bottom = 0;
    for (int k = 1; k < 4; ++k) {
        top = p[k].y < p[top].y ? k : top;
        bottom = p[k].y > p[bottom].y ? k : bottom;
    }
    // The corners from the top one on, and the steps from there to the bottom one going forward.
    const Point64 c[4] = {p[top], p[(top + 1) & 3], p[(top + 2) & 3], p[(top + 3) & 3]};
    const int down = (bottom - top) & 3;
    // Opposite the top, the bottom leaves one corner on each side, between them in height. Next to
    // it, the two corners on the long side must not rise. All on one row, nothing is inside.
    const bool bySides = down == 2 || (down == 1 && c[3].y <= c[2].y) || (down == 3 && c[1].y <= c[2].y);
    if (!bySides)
        return down == 0;
    SideEdge right[3], left[3];
    const int rightCount = down, leftCount = 4 - down;
    for (int k = 0; k < rightCount; ++k)
        right[k] = MakeSideEdge(c[k], c[k + 1]);
    for (int k = 0; k < leftCount; ++k)
        left[k] = MakeSideEdge(c[(4 - k) & 3], c[3 - k]);
    int i = 0, j = 0;
    std::int64_t y = c[0].y;
    std::int64_t a = right[0].crossing.sum, slopeA = right[0].crossing.slope;
    std::int64_t b = left[0].crossing.sum, slopeB = left[0].crossing.slope;
    for (;;) {
        const std::int64_t end = std::min(right[i].bottom, left[j].bottom);
        for (; y < end; ++y) {
            // Crossings lie between an edge's ends, on the surface: nothing to clip. An empty
            // span draws nothing.
            const std::int64_t xa = a >> 32, xb = b >> 32;
            assert(xa >= 0 && xa < s.width && xb >= 0 && xb < s.width);
            BrushSpan(s, y, std::min(xa, xb), std::max(xa, xb), Style, colour);
            a += slopeA;
            b += slopeB;
        }
        const bool rightEnds = right[i].bottom == end, leftEnds = left[j].bottom == end;
        i += rightEnds;
        j += leftEnds;
        if (i == rightCount || j == leftCount)
            return true;  // both sides end on the bottom corner's row
        a = rightEnds ? right[i].crossing.sum : a;
        slopeA = rightEnds ? right[i].crossing.slope : slopeA;
        b = leftEnds ? left[j].crossing.sum : b;
        slopeB = leftEnds ? left[j].crossing.slope : slopeB;
    }
}

}  // namespace raster
