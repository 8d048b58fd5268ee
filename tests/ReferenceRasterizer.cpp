// The reference rasterizer's routines: exact arithmetic throughout, every pixel by the rule.
#include "ReferenceRasterizer.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {


// Exact products of a 33-bit span and a 33-bit step count, used only once per segment or edge.
__extension__ typedef __int128 Wide;

Wide FloorDiv(Wide a, Wide b)  // b > 0
{
    const Wide q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

Wide CeilDiv(Wide a, Wide b)  // b > 0
{
    const Wide q = a / b;
    return (a % b != 0 && a > 0) ? q + 1 : q;
}

// The image's pixels for the length of one drawing call.
struct Surface {
    uchar* bits = nullptr;
    qsizetype stride = 0;
    int width = 0;
    int height = 0;

    std::uint32_t* Row(std::int64_t y) const { return reinterpret_cast<std::uint32_t*>(bits + y * stride); }
    std::uint32_t* Pixel(std::int64_t x, std::int64_t y) const { return Row(y) + x; }
};

bool Acquire(QImage& image, Surface& surface)
{
    if (image.width() <= 0 || image.height() <= 0 || image.depth() != 32)
        return false;
    surface.bits = image.bits();
    surface.stride = image.bytesPerLine();
    surface.width = image.width();
    surface.height = image.height();
    return surface.bits != nullptr;
}

constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint32_t kRgb = 0x00FFFFFFu;

void ApplyPen(std::uint32_t* pixel, TPenMode mode, std::uint32_t pen)
{
    switch (mode) {
    case pmCopy: *pixel = pen; break;
    case pmNot: *pixel = kOpaque | (~*pixel & kRgb); break;
    case pmMaskPenNot: *pixel = kOpaque | (pen & ~*pixel & kRgb); break;
    }
}

// Brush over x0..x1-1 of row y; x0, x1 already clipped. The hatch keeps the pixels between its lines.
void BrushSpan(const Surface& s, std::int64_t y, std::int64_t x0, std::int64_t x1, TBrushStyle style,
               std::uint32_t colour)
{
    std::uint32_t* row = s.Row(y);
    if (style == bsSolid) {
        std::fill(row + x0, row + x1, colour);
        return;
    }
    for (std::int64_t x = x0 + ((y - x0) & 7); x < x1; x += 8)  // first x >= x0 with x = y mod 8
        row[x] = colour;
}

// Calls plot(x, y) for each pixel Bresenham picks from a up to, not including, b, restricted to the
// width x height image. Step i along the major axis lies at offset
// Offset(i) = ceil((2 i rise - run) / (2 run)) on the minor axis: the pixel nearest the line, halves
// resolved toward the start as the classic error term does. The walk begins at the first visible
// step, found exactly, so a far-away or huge segment costs only its visible part and keeps the
// pixels of the unclipped walk.
template <class Plot>
void WalkLine(TPoint a, TPoint b, std::int64_t width, std::int64_t height, Plot plot)
{
    const std::int64_t dx = std::int64_t{b.x} - a.x;
    const std::int64_t dy = std::int64_t{b.y} - a.y;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t m0 = xMajor ? a.x : a.y, n0 = xMajor ? a.y : a.x;
    const std::int64_t dm = xMajor ? dx : dy, dn = xMajor ? dy : dx;
    const std::int64_t mLimit = xMajor ? width : height, nLimit = xMajor ? height : width;
    const std::int64_t run = std::llabs(dm), rise = std::llabs(dn);
    if (run == 0)
        return;  // a segment of zero length draws nothing
    const std::int64_t sm = dm > 0 ? 1 : -1, sn = dn >= 0 ? 1 : -1;

    // Steps whose major coordinate lies on the image, and offsets whose minor coordinate does.
    std::int64_t first = sm > 0 ? -m0 : m0 - (mLimit - 1);
    std::int64_t last = sm > 0 ? mLimit - 1 - m0 : m0;
    const std::int64_t offsetLo = sn > 0 ? -n0 : n0 - (nLimit - 1);
    const std::int64_t offsetHi = sn > 0 ? nLimit - 1 - n0 : n0;
    // The first step whose offset reaches k; Offset(i) >= k <=> 2 i rise >= (2k - 1) run + 1.
    const auto firstReaching = [&](std::int64_t k) -> Wide {
        if (k <= 0)
            return 0;
        if (rise == 0)
            return run;
        return CeilDiv((Wide{2} * k - 1) * run + 1, Wide{2} * rise);
    };
    first = static_cast<std::int64_t>(std::max<Wide>({0, first, firstReaching(offsetLo)}));
    last = static_cast<std::int64_t>(std::min<Wide>({run - 1, last, firstReaching(offsetHi + 1) - 1}));
    if (first > last)
        return;

    const std::int64_t twoRun = 2 * run, twoRise = 2 * rise;
    const Wide numerator = Wide{2} * first * rise + run - 1;  // Offset(i) = floor(numerator / 2 run)
    std::int64_t n = n0 + sn * static_cast<std::int64_t>(numerator / twoRun);
    std::int64_t error = static_cast<std::int64_t>(numerator % twoRun);
    std::int64_t m = m0 + sm * first;
    for (std::int64_t i = first; i <= last; ++i) {
        assert(m >= 0 && m < mLimit && n >= 0 && n < nLimit);
        if (xMajor)
            plot(m, n);
        else
            plot(n, m);
        m += sm;
        error += twoRise;
        if (error >= twoRun) {  // rise <= run: at most one minor step per major step
            error -= twoRun;
            n += sn;
        }
    }
}

// One edge of a polygon, top to bottom, stepping its crossing with the row centres. The crossing
// at row y is c = xTop + (y + 0.5 - yTop) dx / h, and its first pixel inside is ceil(c - 0.5) =
// xTop + ceil(N / 2h) with N = (2 (y - yTop) + 1) dx - h, kept as N = q 2h + r, 0 <= r < 2h.
struct FillEdge {
    std::int64_t top = 0;     // first row whose centre the edge crosses
    std::int64_t bottom = 0;  // one past the last
    std::int64_t xTop = 0;
    std::int64_t q = 0, r = 0;
    std::int64_t stepQ = 0, stepR = 0, twoH = 0;

    std::int64_t Crossing() const { return xTop + q + (r > 0 ? 1 : 0); }
    void Step()
    {
        q += stepQ;
        r += stepR;
        if (r >= twoH) {
            r -= twoH;
            ++q;
        }
    }
};

FillEdge MakeEdge(TPoint a, TPoint b, std::int64_t firstRow)
{
    if (a.y > b.y)
        std::swap(a, b);
    FillEdge e;
    e.top = a.y;
    e.bottom = b.y;
    e.xTop = a.x;
    const std::int64_t h = std::int64_t{b.y} - a.y, dx = std::int64_t{b.x} - a.x;
    e.twoH = 2 * h;
    const std::int64_t row = std::max(e.top, firstRow);
    const Wide n = Wide{2 * (row - e.top) + 1} * dx - h;
    const Wide q = FloorDiv(n, e.twoH);
    e.q = static_cast<std::int64_t>(q);
    e.r = static_cast<std::int64_t>(n - q * e.twoH);
    const Wide stepQ = FloorDiv(Wide{2} * dx, e.twoH);
    e.stepQ = static_cast<std::int64_t>(stepQ);
    e.stepR = static_cast<std::int64_t>(Wide{2} * dx - stepQ * e.twoH);
    return e;
}



}  // namespace

void ReferenceRasterizer::Polyline(const TPoint* points, int count)
{
    Stroke(points, count, false);
}

void ReferenceRasterizer::Polygon(const TPoint* points, int count)
{
    FillPolygonInterior(points, count);
    Stroke(points, count, true);
}

void ReferenceRasterizer::Rectangle(int left, int top, int right, int bottom)
{
    FillArea(std::int64_t{left} + 1, std::int64_t{top} + 1, std::int64_t{right} - 1,
             std::int64_t{bottom} - 1);
    Outline(left, top, right, bottom);
}

void ReferenceRasterizer::FillRect(const TRect& rect)
{
    FillArea(rect.Left, rect.Top, rect.Right, rect.Bottom);
}

void ReferenceRasterizer::Stroke(const TPoint* points, int count, bool closed)
{
    Surface s;
    if (points == nullptr || count < 2 || !Acquire(image_, s))
        return;
    const std::uint32_t pen = ToArgb32(Pen.Color);
    const int segments = closed ? count : count - 1;
    if (Pen.Mode == pmCopy) {
        for (int i = 0; i < segments; ++i)
            WalkLine(points[i], points[(i + 1) % count], s.width, s.height,
                     [&](std::int64_t x, std::int64_t y) { *s.Pixel(x, y) = pen; });
        return;
    }
    // Inverting modes must change each pixel once even where the path runs back over itself.
    std::vector<std::uint64_t> touched;
    for (int i = 0; i < segments; ++i)
        WalkLine(points[i], points[(i + 1) % count], s.width, s.height, [&](std::int64_t x, std::int64_t y) {
            touched.push_back(static_cast<std::uint64_t>(y) << 32 | static_cast<std::uint64_t>(x));
        });
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    for (const std::uint64_t key : touched)
        ApplyPen(s.Pixel(static_cast<std::int64_t>(key & 0xFFFFFFFFu), static_cast<std::int64_t>(key >> 32)),
                 Pen.Mode, pen);
}

void ReferenceRasterizer::FillPolygonInterior(const TPoint* points, int count)
{
    Surface s;
    if (points == nullptr || count < 3 || !Acquire(image_, s))
        return;
    std::int64_t yMin = points[0].y, yMax = points[0].y;
    for (int i = 1; i < count; ++i) {
        yMin = std::min<std::int64_t>(yMin, points[i].y);
        yMax = std::max<std::int64_t>(yMax, points[i].y);
    }
    // Rows whose centre y + 0.5 lies strictly between the lowest and highest point, on the image.
    const std::int64_t firstRow = std::max<std::int64_t>(yMin, 0);
    const std::int64_t lastRow = std::min<std::int64_t>(yMax - 1, s.height - 1);
    if (firstRow > lastRow)
        return;

    // Faces have four corners; the small buffers keep the common case free of allocation.
    std::array<FillEdge, 8> edgeBuffer;
    std::array<std::int64_t, 8> crossingBuffer;
    std::vector<FillEdge> edgeHeap;
    std::vector<std::int64_t> crossingHeap;
    FillEdge* edges = edgeBuffer.data();
    std::int64_t* crossings = crossingBuffer.data();
    if (count > static_cast<int>(edgeBuffer.size())) {
        edgeHeap.resize(static_cast<std::size_t>(count));
        crossingHeap.resize(static_cast<std::size_t>(count));
        edges = edgeHeap.data();
        crossings = crossingHeap.data();
    }
    int edgeCount = 0;
    for (int i = 0; i < count; ++i) {
        const TPoint a = points[i], b = points[(i + 1) % count];
        if (a.y == b.y || std::max(a.y, b.y) <= firstRow || std::min(a.y, b.y) > lastRow)
            continue;  // horizontal edges cross no row centre
        edges[edgeCount++] = MakeEdge(a, b, firstRow);
    }

    const std::uint32_t colour = ToArgb32(Brush.Color);
    for (std::int64_t y = firstRow; y <= lastRow; ++y) {
        int n = 0;
        for (int e = 0; e < edgeCount; ++e) {
            FillEdge& edge = edges[e];
            if (y < edge.top || y >= edge.bottom)
                continue;
            const std::int64_t x = edge.Crossing();
            int k = n++;
            for (; k > 0 && crossings[k - 1] > x; --k)  // insertion sort: a handful of crossings
                crossings[k] = crossings[k - 1];
            crossings[k] = x;
            edge.Step();
        }
        // A closed outline crosses every row centre an even number of times; pairs bound the inside.
        for (int k = 0; k + 1 < n; k += 2) {
            const std::int64_t x0 = std::max<std::int64_t>(crossings[k], 0);
            const std::int64_t x1 = std::min<std::int64_t>(crossings[k + 1], s.width);
            if (x0 < x1)
                BrushSpan(s, y, x0, x1, Brush.Style, colour);
        }
    }
}

void ReferenceRasterizer::FillArea(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
{
    Surface s;
    if (!Acquire(image_, s))
        return;
    const std::int64_t x0 = std::max<std::int64_t>(left, 0), x1 = std::min<std::int64_t>(right, s.width);
    const std::int64_t y0 = std::max<std::int64_t>(top, 0), y1 = std::min<std::int64_t>(bottom, s.height);
    if (x0 >= x1)
        return;
    const std::uint32_t colour = ToArgb32(Brush.Color);
    for (std::int64_t y = y0; y < y1; ++y)
        BrushSpan(s, y, x0, x1, Brush.Style, colour);
}

void ReferenceRasterizer::Outline(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
{
    Surface s;
    if (right <= left || bottom <= top || !Acquire(image_, s))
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
        for (std::int64_t y = std::max<std::int64_t>(top + 1, 0); y < std::min<std::int64_t>(bottom - 1, s.height); ++y)
            ApplyPen(s.Pixel(x, y), Pen.Mode, pen);
    };
    row(top);
    if (bottom - 1 > top)
        row(bottom - 1);
    column(left);
    if (right - 1 > left)
        column(right - 1);
}
