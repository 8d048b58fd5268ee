// The inside of a polygon: an even-odd scanline fill sampling pixel centres.
//
// The pixel rule (FillEdge.h): row y's inside runs between pairs of the sorted crossings of the
// edges with its centre line y + 0.5, each from the first pixel whose centre lies at or right of
// the crossing, up to, not including, the next; only rows whose centre lies between the lowest and
// the highest point are crossed, so faces sharing an edge neither overlap nor leave a gap. A face of four corners on a surface where every
// edge fits fixed point goes by its sides (FaceBySides.h), with the same pixels; every other
// polygon, and every face partly off the surface, is filled in bands of rows crossed by the same
// edges. The brush ignores the pen mode.
#pragma once

#include "raster/FaceBySides.h"
#include "raster/FillEdge.h"
#include "raster/LocalPoints.h"
#include "raster/PenAndBrush.h"
#include "raster/PixelStores.h"
#include "raster/Surface.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

namespace raster {


// Rows y0..y1-1 crossed by exactly the two edges a and b: each row is inside between them.
template <TBrushStyle Style>
void FillBandBetweenIn(const Surface& surface, FillEdge& edgeA, FillEdge& edgeB, std::int64_t y0, std::int64_t y1,
                       std::uint32_t colour)
{
    // Stepped in copies of their own, which may stay in registers where a long span calls out.
    const Surface s = surface;
    FillEdge a = edgeA, b = edgeB;
    for (std::int64_t y = y0; y < y1; ++y) {
        const std::int64_t xa = a.Crossing(), xb = b.Crossing();
        const std::int64_t x0 = std::max<std::int64_t>(std::min(xa, xb), 0);
        const std::int64_t x1 = std::min<std::int64_t>(std::max(xa, xb), s.width);
        if (x0 < x1)
            BrushSpan(s, y, x0, x1, Style, colour);
        a.Step();
        b.Step();
    }
    edgeA = a;
    edgeB = b;
}

// FillBandBetweenIn for two edges stepped in fixed point, the common case: two adds per row.
template <TBrushStyle Style>
void FillBandBetweenFixed(const Surface& surface, FillEdge& edgeA, FillEdge& edgeB, std::int64_t y0,
                          std::int64_t y1, std::uint32_t colour)
{
    const Surface s = surface;
    std::int64_t a = edgeA.sum, b = edgeB.sum;
    const std::int64_t slopeA = edgeA.slope, slopeB = edgeB.slope;
    for (std::int64_t y = y0; y < y1; ++y) {
        const std::int64_t xa = a >> 32, xb = b >> 32;
        const std::int64_t x0 = std::max<std::int64_t>(std::min(xa, xb), 0);
        const std::int64_t x1 = std::min<std::int64_t>(std::max(xa, xb), s.width);
        if (x0 < x1)
            BrushSpan(s, y, x0, x1, Style, colour);
        a += slopeA;
        b += slopeB;
    }
    edgeA.sum = a;
    edgeB.sum = b;
}

inline void FillBandBetween(const Surface& s, FillEdge& a, FillEdge& b, std::int64_t y0, std::int64_t y1,
                     TBrushStyle style, std::uint32_t colour)
{
    // Chosen once per band, not per row.
    const bool fixed = a.fixed & b.fixed;
    if (style == bsSolid)
        fixed ? FillBandBetweenFixed<bsSolid>(s, a, b, y0, y1, colour)
              : FillBandBetweenIn<bsSolid>(s, a, b, y0, y1, colour);
    else
        fixed ? FillBandBetweenFixed<bsFDiagonal>(s, a, b, y0, y1, colour)
              : FillBandBetweenIn<bsFDiagonal>(s, a, b, y0, y1, colour);
}

// Rows y0..y1-1 crossed by the n edges in active: the crossings of each row, sorted, pair up.
inline void FillBandSorted(const Surface& s, FillEdge* const* active, int n, std::int64_t* crossings, std::int64_t y0,
                    std::int64_t y1, TBrushStyle style, std::uint32_t colour)
{
    for (std::int64_t y = y0; y < y1; ++y) {
        for (int e = 0; e < n; ++e) {
            const std::int64_t x = active[e]->Crossing();
            int k = e;
            for (; k > 0 && crossings[k - 1] > x; --k)  // insertion sort: a handful of crossings
                crossings[k] = crossings[k - 1];
            crossings[k] = x;
            active[e]->Step();
        }
        // A closed outline crosses every row centre an even number of times; pairs bound the inside.
        for (int k = 0; k + 1 < n; k += 2) {
            const std::int64_t x0 = std::max<std::int64_t>(crossings[k], 0);
            const std::int64_t x1 = std::min<std::int64_t>(crossings[k + 1], s.width);
            if (x0 < x1)
                BrushSpan(s, y, x0, x1, style, colour);
        }
    }
}

// Rows y0..y1-1 crossed by the n edges in active. A band crossed by two (every band of a convex
// face) fills each row from one crossing to the other without sorting.
inline void FillBand(const Surface& s, FillEdge* const* active, int n, std::int64_t* crossings, std::int64_t y0,
              std::int64_t y1, TBrushStyle style, std::uint32_t colour)
{
    if (n == 2)
        FillBandBetween(s, *active[0], *active[1], y0, y1, style, colour);
    else
        FillBandSorted(s, active, n, crossings, y0, y1, style, colour);
}

// Four rows in ascending order, by compare-exchanges that compile to moves, not jumps.
inline void SortFour(std::int64_t (&rows)[4])
{
    const auto order = [&rows](int i, int j) {
        const std::int64_t low = std::min(rows[i], rows[j]), high = std::max(rows[i], rows[j]);
        rows[i] = low;
        rows[j] = high;
    };
    order(0, 1);
    order(2, 3);
    order(0, 2);
    order(1, 3);
    order(1, 2);
}

// Fills the inside of the polygon of count points p with the brush, clipped to the surface;
// nothing for fewer than three points. Always inlined: it is most of a face's verb (Verbs.cpp).
[[gnu::always_inline]] inline void FillPolygonInterior(const Surface& s, const LocalPoints& p, int count,
                                                       const TBrush& Brush)
{
    if (count < 3)
        return;
    // Rows whose centre y + 0.5 lies strictly between the lowest and highest point, on the image.
    const std::int64_t firstRow = std::max<std::int64_t>(p.yMin, 0);
    const std::int64_t lastRow = std::min<std::int64_t>(p.yMax - 1, s.height - 1);
    if (firstRow > lastRow)
        return;
    const std::uint32_t colour = ToArgb32(Brush.Color);
    if (count == 4 && p.onSurface && EdgesWithinFit(s) &&
        (Brush.Style == bsSolid ? FillFaceBySides<bsSolid>(s, p, colour) : FillFaceBySides<bsFDiagonal>(s, p, colour)))
        return;

    // Faces have four corners; the small buffers keep the common case free of allocation.
    FillEdge edgeBuffer[8];
    std::int64_t crossingBuffer[8];
    FillEdge* activeBuffer[8];
    std::vector<FillEdge> edgeHeap;
    std::vector<std::int64_t> crossingHeap;
    std::vector<FillEdge*> activeHeap;
    FillEdge* edges = edgeBuffer;
    std::int64_t* crossings = crossingBuffer;
    FillEdge** active = activeBuffer;
    if (count > static_cast<int>(std::size(edgeBuffer))) {
        edgeHeap.resize(static_cast<std::size_t>(count));
        crossingHeap.resize(static_cast<std::size_t>(count));
        activeHeap.resize(static_cast<std::size_t>(count));
        edges = edgeHeap.data();
        crossings = crossingHeap.data();
        active = activeHeap.data();
    }
    const bool narrow = Narrow(Point64{p.xMin, p.yMin}, Point64{p.xMax, p.yMax});
    int edgeCount = 0;
    for (int i = 0; i < count; ++i) {
        const Point64 a = p[i], b = p[i + 1 < count ? i + 1 : 0];
        // Horizontal edges cross no row centre. One test of all three, rarely true, in place of
        // a jump on which end is higher.
        if ((a.y == b.y) | (std::max(a.y, b.y) <= firstRow) | (std::min(a.y, b.y) > lastRow))
            continue;
        MakeEdge(a, b, firstRow, narrow, edges[edgeCount++]);
    }

    // Rows in bands between the rows where an edge starts or ends: within a band the same edges
    // cross every row.
    if (count == 4) {
        // A face: its bands lie between its corners' rows, found by sorting four rows, and each edge
        // crosses a whole band or none of it. Neither step needs a jump.
        std::int64_t rows[4];
        for (int k = 0; k < 4; ++k)
            rows[k] = std::clamp<std::int64_t>(p[k].y, firstRow, lastRow + 1);
        SortFour(rows);
        for (int band = 0; band < 3; ++band) {
            const std::int64_t y0 = rows[band], y1 = rows[band + 1];
            if (y0 == y1)
                continue;
            int n = 0;
            for (int e = 0; e < edgeCount; ++e) {
                active[n] = &edges[e];
                n += (edges[e].top <= y0) & (edges[e].bottom >= y1);
            }
            FillBand(s, active, n, crossings, y0, y1, Brush.Style, colour);
        }
        return;
    }
    for (std::int64_t y = firstRow; y <= lastRow;) {
        std::int64_t bandEnd = lastRow + 1;
        int n = 0;
        for (int e = 0; e < edgeCount; ++e) {
            if (edges[e].top <= y && y < edges[e].bottom) {
                active[n++] = &edges[e];
                bandEnd = std::min(bandEnd, edges[e].bottom);
            } else if (edges[e].top > y) {
                bandEnd = std::min(bandEnd, edges[e].top);
            }
        }
        FillBand(s, active, n, crossings, y, bandEnd, Brush.Style, colour);
        y = bandEnd;
    }
}

}  // namespace raster
