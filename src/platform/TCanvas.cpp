// Raster canvas: Bresenham lines and an even-odd scanline fill written straight into the image.
#include "platform/TCanvas.h"

#include "platform/StripWorkers.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <limits>
#include <numeric>
#include <vector>

namespace {

// Step arithmetic is exact. When every coordinate of a segment or an edge lies within +-2^28, its
// products of spans and step counts fit in 64 bits; beyond that (points may lie anywhere in the
// int32 range) they are formed in 128 bits, which costs a library call per division.
__extension__ typedef __int128 Wide;
constexpr std::int64_t NarrowLimit = std::int64_t{1} << 28;

// A point in the coordinates of a surface: x as on the image, y counted from the surface's first row.
struct Point64 {
    std::int64_t x, y;
};

bool Narrow(Point64 a, Point64 b)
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

// The pixels a drawing call may change: rows top..top+height-1 of the image, all of its width, seen
// with the surface's first row as row 0. Everything drawn is clipped to it; a segment or an edge
// picks the same pixels whatever rows it is clipped to, so drawing a frame band by band gives the
// pixels of drawing it whole.
struct Surface {
    uchar* bits = nullptr;  // the surface's first row
    qsizetype stride = 0;
    int width = 0;
    int height = 0;
    std::int64_t top = 0;  // the image row of the surface's first row

    std::uint32_t* Row(std::int64_t y) const { return reinterpret_cast<std::uint32_t*>(bits + y * stride); }
    std::uint32_t* Pixel(std::int64_t x, std::int64_t y) const { return Row(y) + x; }
    bool Contains(Point64 p) const { return (p.x >= 0) & (p.x < width) & (p.y >= 0) & (p.y < height); }
    Point64 Local(TPoint p) const { return Point64{p.x, std::int64_t{p.y} - top}; }
};

// The pixels of the image for one drawing call: those taken at the start of the frame being drawn,
// else asked of the image every time, which keeps them its own should it have been copied since,
// and marks it changed. Its size is asked again only when it is another image than last time (a
// new serial number in its cache key).
bool Acquire(QImage& image, TImageLayout& layout, Surface& surface)
{
    surface.bits = layout.held;
    if (surface.bits == nullptr) {
        surface.bits = image.bits();
        if (surface.bits == nullptr)
            return false;
        const qint64 serial = image.cacheKey() >> 32;
        if (serial != layout.serial) {
            layout.serial = serial;
            layout.width = image.width();
            layout.height = image.height();
            layout.stride = image.bytesPerLine();
            layout.drawable = image.width() > 0 && image.height() > 0 && image.depth() == 32;
        }
    }
    surface.stride = layout.stride;
    surface.width = layout.width;
    surface.height = layout.height;
    return layout.drawable;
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

// Kept out of line, so that the short cases of FillPixels stay small enough to inline into the
// span loops.
[[gnu::noinline]] void FillLong(std::uint32_t* first, std::int64_t count, std::uint32_t colour)
{
    static_assert(sizeof(wchar_t) == sizeof(std::uint32_t));
    std::wmemset(reinterpret_cast<wchar_t*>(first), static_cast<wchar_t>(colour), static_cast<size_t>(count));
}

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
    const std::int64_t first = x0 + ((s.top + y - x0) & 7);  // first x >= x0 with x = image row mod 8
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

// A segment from a towards b, seen along its major axis m and its minor axis n. Step i along the
// major axis lies at offset Offset(i) = ceil((2 i rise - run) / (2 run)) on the minor axis: the
// pixel nearest the line, halves resolved toward the start as the classic error term does.
struct Segment {
    bool xMajor;
    std::int64_t m0, n0;          // start
    std::int64_t sm, sn;          // directions, +1 or -1
    std::int64_t run, rise;       // lengths along the axes, run >= rise
    std::int64_t mLimit, nLimit;  // image extent along the axes
};

Segment MakeSegment(Point64 a, Point64 b, std::int64_t width, std::int64_t height)
{
    const std::int64_t dx = b.x - a.x;
    const std::int64_t dy = b.y - a.y;
    Segment g;
    g.xMajor = std::llabs(dx) >= std::llabs(dy);
    g.m0 = g.xMajor ? a.x : a.y;
    g.n0 = g.xMajor ? a.y : a.x;
    const std::int64_t dm = g.xMajor ? dx : dy, dn = g.xMajor ? dy : dx;
    g.mLimit = g.xMajor ? width : height;
    g.nLimit = g.xMajor ? height : width;
    g.run = std::llabs(dm);
    g.rise = std::llabs(dn);
    g.sm = 2 * std::int64_t{dm > 0} - 1;
    g.sn = 2 * std::int64_t{dn >= 0} - 1;
    return g;
}

// The walk's state at a step: the step, its minor coordinate and the error term.
struct WalkStart {
    std::int64_t first, last, n, error;
};

// The steps that lie on the image, found exactly, so a far-away or huge segment costs only its
// visible part and keeps the pixels of the unclipped walk. False when none does.
template <class Int>
bool VisibleSteps(const Segment& g, WalkStart& w)
{
    // Steps whose major coordinate lies on the image, and offsets whose minor coordinate does.
    std::int64_t first = g.sm > 0 ? -g.m0 : g.m0 - (g.mLimit - 1);
    std::int64_t last = g.sm > 0 ? g.mLimit - 1 - g.m0 : g.m0;
    const std::int64_t offsetLo = g.sn > 0 ? -g.n0 : g.n0 - (g.nLimit - 1);
    const std::int64_t offsetHi = g.sn > 0 ? g.nLimit - 1 - g.n0 : g.n0;
    // The first step whose offset reaches k; Offset(i) >= k <=> 2 i rise >= (2k - 1) run + 1.
    const auto firstReaching = [&](std::int64_t k) -> Int {
        if (k <= 0)
            return 0;
        if (g.rise == 0)
            return g.run;
        return CeilDiv<Int>((Int{2} * k - 1) * g.run + 1, Int{2} * g.rise);
    };
    first = static_cast<std::int64_t>(std::max<Int>({0, first, firstReaching(offsetLo)}));
    last = static_cast<std::int64_t>(std::min<Int>({g.run - 1, last, firstReaching(offsetHi + 1) - 1}));
    if (first > last)
        return false;
    const Int numerator = Int{2} * first * g.rise + g.run - 1;  // Offset(i) = floor(numerator / 2 run)
    w.first = first;
    w.last = last;
    w.n = g.n0 + g.sn * static_cast<std::int64_t>(numerator / (2 * g.run));
    w.error = static_cast<std::int64_t>(numerator % (2 * g.run));
    return true;
}

// The segment from a towards b and the part of its walk that lies on the image; false when none
// does, or the segment has zero length (which draws nothing).
bool VisibleWalk(Point64 a, Point64 b, const Surface& s, Segment& g, WalkStart& w)
{
    g = MakeSegment(a, b, s.width, s.height);
    if (g.run == 0)
        return false;
    if (s.Contains(a) && s.Contains(b)) {
        w = {0, g.run - 1, g.n0, g.run - 1};  // the whole walk is on the image
        return true;
    }
    return Narrow(a, b) ? VisibleSteps<std::int64_t>(g, w) : VisibleSteps<Wide>(g, w);
}

// Calls plot(x, y) for each pixel Bresenham picks from a up to, not including, b, restricted to the
// width x height image.
template <class Plot>
void WalkLine(Point64 a, Point64 b, const Surface& s, Plot plot)
{
    Segment g;
    WalkStart w;
    if (!VisibleWalk(a, b, s, g, w))
        return;
    const std::int64_t twoRun = 2 * g.run, twoRise = 2 * g.rise;
    std::int64_t n = w.n, error = w.error;
    std::int64_t m = g.m0 + g.sm * w.first;
    for (std::int64_t i = w.first; i <= w.last; ++i) {
        assert(m >= 0 && m < g.mLimit && n >= 0 && n < g.nLimit);
        if (g.xMajor)
            plot(m, n);
        else
            plot(n, m);
        m += g.sm;
        error += twoRise;
        const bool minorStep = error >= twoRun;  // rise <= run: at most one per major step
        error -= minorStep ? twoRun : 0;
        n += minorStep ? g.sn : 0;
    }
}

// steps pixels from at on set to pen, each step along the major axis and, where the error term
// reaches twoRun, sideways too. Whether a step goes sideways (error + twoRise >= twoRun) picks one
// of two precomputed moves by index, which leaves no jump to mispredict on a sloped line.
void WalkPixels(std::uint32_t* pixels, std::ptrdiff_t at, std::ptrdiff_t error, std::int64_t steps,
                std::int64_t twoRun, std::int64_t twoRise, std::ptrdiff_t majorStep, std::ptrdiff_t minorStep,
                std::uint32_t pen)
{
    const std::ptrdiff_t move[2] = {majorStep, majorStep + minorStep};
    const std::ptrdiff_t change[2] = {twoRise, twoRise - twoRun};
    const std::ptrdiff_t limit = twoRun - twoRise;
    for (std::int64_t i = 0; i < steps; ++i) {
        pixels[at] = pen;
        const std::size_t sideways = error >= limit;
        at += move[sideways];
        error += change[sideways];
    }
}

// The pixels WalkLine picks, set to the pen colour by stepping an offset into the image: one
// add per step along the line, one more where it steps sideways.
void CopyLine(Point64 a, Point64 b, const Surface& s, std::uint32_t pen)
{
    Segment g;
    WalkStart w;
    if (!VisibleWalk(a, b, s, g, w))
        return;
    std::uint32_t* const pixels = s.Row(0);
    const std::ptrdiff_t row = s.stride / 4;  // a 32-bit image's lines are whole pixels long
    const std::ptrdiff_t majorStep = g.xMajor ? g.sm : g.sm * row;
    const std::ptrdiff_t minorStep = g.xMajor ? g.sn * row : g.sn;
    const std::int64_t m = g.m0 + g.sm * w.first;
    std::ptrdiff_t at = g.xMajor ? w.n * row + m : m * row + w.n;
    std::ptrdiff_t error = w.error;
    WalkPixels(pixels, at, error, w.last - w.first + 1, 2 * g.run, 2 * g.rise, majorStep, minorStep, pen);
}

// The walk of a whole segment of run steps from its start, as WalkPixels takes it with the error
// term starting at run - 1, where step i lies floor((run - 1 + 2 i rise) / (2 run)) steps sideways.
// That offset is read off a 32.32 fixed-point sum, which makes every pixel independent of the one
// before: no chain of compares and adds from pixel to pixel. The sum starts at
// B = 2^31 - floor(2^31 / run) and grows by F = ceil(2^32 rise / run); both round up, so after i
// steps it exceeds the exact 2^32 (run - 1 + 2 i rise) / (2 run) by less than i + 1, while the exact
// value's fraction stays at least 2^32 / (2 run) below the next whole step. For i < run <= 2^15
// the excess stays below that gap, so the whole part is exactly the offset.
constexpr std::ptrdiff_t FixedSlopeRunLimit = std::ptrdiff_t{1} << 15;

// Divisions by the short runs of most segments and the heights of most edges, made by a
// multiplication with a reciprocal from a table: a fraction of the time of a division.
constexpr std::int64_t SmallDivisorLimit = 1024;

struct SmallDivisors {
    std::uint64_t unit32[2 * SmallDivisorLimit + 1];  // ceil(2^32 / d), up to twice the limit
    std::uint32_t half31[SmallDivisorLimit + 1];      // floor(2^31 / d)
};

constexpr SmallDivisors MakeSmallDivisors()
{
    SmallDivisors r{};
    for (std::uint64_t d = 1; d <= 2 * SmallDivisorLimit; ++d)
        r.unit32[d] = ((std::uint64_t{1} << 32) + d - 1) / d;
    for (std::uint64_t d = 1; d <= SmallDivisorLimit; ++d)
        r.half31[d] = static_cast<std::uint32_t>((std::uint64_t{1} << 31) / d);
    return r;
}

constexpr SmallDivisors smallDivisors = MakeSmallDivisors();

void WalkPixelsBySlope(std::uint32_t* pixels, std::ptrdiff_t at, std::ptrdiff_t run, std::ptrdiff_t rise,
                       std::ptrdiff_t majorStep, std::ptrdiff_t minorStep, std::uint32_t pen)
{
    assert(run > 0 && run <= FixedSlopeRunLimit && rise >= 0 && rise <= run);
    std::uint64_t slope, sum;
    if (run <= SmallDivisorLimit) {
        // F = rise ceil(2^32 / run) is larger than the exact step by less than rise: after i steps
        // the excess is below 1 + i rise <= run^2, under the gap 2^32 / (2 run) while run^3 < 2^31.
        slope = std::uint64_t(rise) * smallDivisors.unit32[run];
        sum = (std::uint64_t{1} << 31) - smallDivisors.half31[run];
    } else {
        // 32-bit divisors: a fraction of the time of 64-bit ones.
        const auto divisor = static_cast<std::uint32_t>(run);
        slope = ((std::uint64_t(rise) << 32) + divisor - 1) / divisor;
        sum = (std::uint64_t{1} << 31) - (std::uint32_t{1} << 31) / divisor;
    }
    for (std::ptrdiff_t i = 0; i < run; ++i) {
        pixels[at + static_cast<std::ptrdiff_t>(sum >> 32) * minorStep] = pen;
        at += majorStep;
        sum += slope;
    }
}

// A segment whose ends both lie on the image, where the whole walk does and nothing needs
// clipping: its lengths along the axes and its steps as offsets into the image.
struct StepsOnImage {
    std::ptrdiff_t run, rise;  // run >= rise
    std::ptrdiff_t majorStep, minorStep;
    std::ptrdiff_t at;  // the start
};

StepsOnImage OnImageSteps(Point64 a, Point64 b, std::ptrdiff_t row)
{
    const std::ptrdiff_t dx = b.x - a.x, dy = b.y - a.y;
    const std::ptrdiff_t adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    // Which axis is the major one is as unpredictable as the segment's slope: each choice between
    // the axes is made by a mask, all ones when x is the major axis, which compilers keep free of
    // jumps where they may turn a choice into one.
    const std::ptrdiff_t xMajor = -std::ptrdiff_t{adx >= ady};
    const auto pick = [xMajor](std::ptrdiff_t ifX, std::ptrdiff_t ifY) { return (ifX & xMajor) | (ifY & ~xMajor); };
    // Directions, +1 or -1 by the sign bit: the major step is never 0 once the segment has length.
    const std::ptrdiff_t sm = (pick(dx, dy) >> 63) | 1;
    const std::ptrdiff_t sn = (pick(dy, dx) >> 63) | 1;
    return StepsOnImage{pick(adx, ady), pick(ady, adx), pick(sm, sm * row), pick(sn * row, sn), a.y * row + a.x};
}

// CopyLine for a segment on the image: the same pixels for less set-up.
void CopyLineOnImage(Point64 a, Point64 b, std::uint32_t* pixels, std::ptrdiff_t row, std::uint32_t pen)
{
    const StepsOnImage g = OnImageSteps(a, b, row);
    if (g.run == 0)  // a segment of zero length draws nothing
        return;
    if (g.run <= FixedSlopeRunLimit)
        WalkPixelsBySlope(pixels, g.at, g.run, g.rise, g.majorStep, g.minorStep, pen);
    else
        WalkPixels(pixels, g.at, g.run - 1, g.run, 2 * g.run, 2 * g.rise, g.majorStep, g.minorStep, pen);
}

// Where a segment of run steps, rise of them to the side, passes exactly halfway between two
// pixels: at count steps, the first `first` steps from its start and every 2 first after it, the
// k-th (2k + 1) riseUnit / 2 to the side. With g = gcd(run, rise), that is first = run / 2g,
// riseUnit = rise / g (odd) and count = g when run / g is even, and nowhere otherwise.
struct HalfwaySteps {
    std::uint32_t first, riseUnit, count;
};

constexpr HalfwaySteps HalfwayOf(std::uint32_t run, std::uint32_t rise)
{
    const std::uint32_t g = std::gcd(run, rise);
    if (run == 0 || run / g % 2 != 0)
        return HalfwaySteps{0, 0, 0};
    return HalfwaySteps{run / g / 2, rise / g, g};
}

// Those of the short segments of most faces, looked up: a gcd costs as much as walking the line.
constexpr std::uint32_t HalfwayTableRuns = 32;

struct HalfwayTable {
    struct Entry {
        std::uint8_t first, riseUnit, count;
    } entries[HalfwayTableRuns][HalfwayTableRuns];
};

constexpr HalfwayTable MakeHalfwayTable()
{
    HalfwayTable t{};
    for (std::uint32_t run = 0; run < HalfwayTableRuns; ++run)
        for (std::uint32_t rise = 0; rise <= run; ++rise) {
            const HalfwaySteps h = HalfwayOf(run, rise);
            t.entries[run][rise] = {std::uint8_t(h.first), std::uint8_t(h.riseUnit), std::uint8_t(h.count)};
        }
    return t;
}

constexpr HalfwayTable halfwayTable = MakeHalfwayTable();

// Of the pixels CopyLineOnImage picks from a towards b, those the walk back from b does not pick:
// where the line passes exactly halfway between two pixels (HalfwaySteps), which each way resolves
// toward its own start, the walk from a half a step less to the side than the line.
void CopyHalfwayPixelsOnImage(Point64 a, Point64 b, std::uint32_t* pixels, std::ptrdiff_t row, std::uint32_t pen)
{
    const StepsOnImage g = OnImageSteps(a, b, row);
    const auto run = static_cast<std::uint32_t>(g.run), rise = static_cast<std::uint32_t>(g.rise);
    HalfwaySteps h;
    if (run < HalfwayTableRuns) {
        const HalfwayTable::Entry& e = halfwayTable.entries[run][rise];
        h = HalfwaySteps{e.first, e.riseUnit, e.count};
    } else {
        h = HalfwayOf(run, rise);
    }
    std::ptrdiff_t at = g.at + std::ptrdiff_t{h.first} * g.majorStep + std::ptrdiff_t{h.riseUnit / 2} * g.minorStep;
    const std::ptrdiff_t between = 2 * std::ptrdiff_t{h.first} * g.majorStep + std::ptrdiff_t{h.riseUnit} * g.minorStep;
    for (std::uint32_t k = 0; k < h.count; ++k, at += between)
        pixels[at] = pen;
}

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

// ceil(2^32 / d) and floor(2^32 / d), 0 < d <= 2 SmallDivisorLimit: they differ unless d is a
// power of two.
std::int64_t CeilUnit(std::int64_t d) { return static_cast<std::int64_t>(smallDivisors.unit32[d]); }
std::int64_t FloorUnit(std::int64_t d) { return CeilUnit(d) - std::int64_t{(d & (d - 1)) != 0}; }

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

bool FitsFixedPoint(Point64 a, Point64 b)
{
    const std::int64_t h = b.y - a.y, dx = b.x - a.x;
    const std::int64_t steepness = dx < 0 ? -dx + 1 : dx + 1;
    return h <= SmallDivisorLimit && h * h * steepness < (std::int64_t{1} << 31);
}

// The edge from a down to b at row max(a.y, firstRow), in fixed point (CrossingFromEnds). False,
// and nothing made, when it cannot be.
bool MakeEdgeDirectly(Point64 a, Point64 b, std::int64_t firstRow, FillEdge& e)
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
void SetCrossing(FillEdge& e, std::int64_t xTop, std::int64_t q, std::int64_t r)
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
void MakeEdge(Point64 a, Point64 b, std::int64_t firstRow, bool narrow, FillEdge& e)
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

// A polygon's points in a surface's coordinates, each converted once, and the extent they span.
// Faces fit the buffer.
class LocalPoints {
public:
    LocalPoints(const Surface& s, const TPoint* points, int count)  // count > 0
    {
        if (count > static_cast<int>(std::size(buffer_))) {
            heap_.resize(static_cast<std::size_t>(count));
            points_ = heap_.data();
        }
        const Point64 first = s.Local(points[0]);
        xMin = xMax = first.x;
        yMin = yMax = first.y;
        for (int i = 0; i < count; ++i) {
            points_[i] = s.Local(points[i]);
            xMin = std::min(xMin, points_[i].x);
            xMax = std::max(xMax, points_[i].x);
            yMin = std::min(yMin, points_[i].y);
            yMax = std::max(yMax, points_[i].y);
        }
        onSurface = xMin >= 0 && xMax < s.width && yMin >= 0 && yMax < s.height;
    }
    LocalPoints(const LocalPoints&) = delete;
    LocalPoints& operator=(const LocalPoints&) = delete;

    const Point64& operator[](int i) const { return points_[i]; }

    std::int64_t xMin, xMax, yMin, yMax;
    bool onSurface;  // every point

private:
    Point64 buffer_[8];
    std::vector<Point64> heap_;
    Point64* points_ = buffer_;
};

// Whether the segment from a to b picks the same pixels between its ends walked either way. Step i
// lies i rise / run to the side, exactly halfway for some i < run when 2 i rise is an odd multiple
// of run: when run / gcd(run, rise) is even, that is when run holds more factors of two than rise.
// A segment along an axis (rise 0) never does.
bool WalksAlikeBothWays(Point64 a, Point64 b)
{
    const auto dx = static_cast<std::uint64_t>(std::llabs(b.x - a.x));
    const auto dy = static_cast<std::uint64_t>(std::llabs(b.y - a.y));
    const std::uint64_t run = std::max(dx, dy), rise = std::min(dx, dy);
    return (rise & ((run & (0 - run)) - 1)) == 0;  // rise a multiple of run's lowest power of two
}

bool IsSet(std::uint32_t edges, int i) { return i < 32 && (edges >> i & 1) != 0; }

// Whether edge i's line would get the same pixels as it gets again later.
bool DrawnAgain(const TEdgesDrawnAgain& again, int i, Point64 a, Point64 b)
{
    return IsSet(again.sameWay, i) || (IsSet(again.backwards, i) && WalksAlikeBothWays(a, b));
}

// The segments from point i to point i + 1 for i < segments, the last to point 0, all on the image,
// in the copy mode: but for those drawn again later.
[[gnu::always_inline]] inline void CopyOutlineOnImage(const LocalPoints& p, int count, int segments,
                                                      std::uint32_t* pixels, std::ptrdiff_t row, std::uint32_t pen,
                                                      const TEdgesDrawnAgain& again)
{
    for (int i = 0; i < segments; ++i) {
        const Point64 a = p[i], b = p[i + 1 < count ? i + 1 : 0];
        if (IsSet(again.sameWay, i))
            continue;
        // Walked back later: only the pixels that walk does not pick. Most lines drawn again either
        // way pick the same pixels, and nothing is drawn.
        if (IsSet(again.backwards, i)) {
            if (!WalksAlikeBothWays(a, b))
                CopyHalfwayPixelsOnImage(a, b, pixels, row, pen);
            continue;
        }
        CopyLineOnImage(a, b, pixels, row, pen);
    }
}

// The segments between consecutive points (and back to the first when closed), each from its
// start up to, not including, its end, in the pen; in the copy mode, but for those drawn again later.
void StrokeLocal(const Surface& s, const LocalPoints& p, int count, bool closed, const TPen& Pen,
                 const TEdgesDrawnAgain& again = {})
{
    if (count < 2)
        return;
    const std::uint32_t pen = ToArgb32(Pen.Color);
    const int segments = closed ? count : count - 1;
    if (Pen.Mode == pmCopy) {
        if (p.onSurface) {  // the common case of a face in view: no segment needs clipping
            std::uint32_t* const pixels = s.Row(0);
            const std::ptrdiff_t row = s.stride / 4;  // a 32-bit image's lines are whole pixels long
            // A face's four segments, the common case, as a loop of known length, unrolled.
            if (closed && count == 4)
                CopyOutlineOnImage(p, 4, 4, pixels, row, pen, again);
            else
                CopyOutlineOnImage(p, count, segments, pixels, row, pen, again);
            return;
        }
        for (int i = 0; i < segments; ++i)
            if (!DrawnAgain(again, i, p[i], p[(i + 1) % count]))
                CopyLine(p[i], p[(i + 1) % count], s, pen);
        return;
    }
    // Inverting modes must change each pixel once even where the path runs back over itself. They
    // change what they find, so a line drawn again later is drawn all the same.
    std::vector<std::uint64_t> touched;
    for (int i = 0; i < segments; ++i)
        WalkLine(p[i], p[(i + 1) % count], s, [&](std::int64_t x, std::int64_t y) {
            touched.push_back(static_cast<std::uint64_t>(y) << 32 | static_cast<std::uint64_t>(x));
        });
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    for (const std::uint64_t key : touched)
        ApplyPen(s.Pixel(static_cast<std::int64_t>(key & 0xFFFFFFFFu), static_cast<std::int64_t>(key >> 32)),
                 Pen.Mode, pen);
}

void Stroke(const Surface& s, const TPoint* points, int count, bool closed, const TPen& pen)
{
    if (points != nullptr && count >= 2)
        StrokeLocal(s, LocalPoints(s, points, count), count, closed, pen);
}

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

void FillBandBetween(const Surface& s, FillEdge& a, FillEdge& b, std::int64_t y0, std::int64_t y1,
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
void FillBandSorted(const Surface& s, FillEdge* const* active, int n, std::int64_t* crossings, std::int64_t y0,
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
void FillBand(const Surface& s, FillEdge* const* active, int n, std::int64_t* crossings, std::int64_t y0,
              std::int64_t y1, TBrushStyle style, std::uint32_t colour)
{
    if (n == 2)
        FillBandBetween(s, *active[0], *active[1], y0, y1, style, colour);
    else
        FillBandSorted(s, active, n, crossings, y0, y1, style, colour);
}

// Four rows in ascending order, by compare-exchanges that compile to moves, not jumps.
void SortFour(std::int64_t (&rows)[4])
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

// Whether every edge between two points of the surface fits fixed point (FitsFixedPoint): so on
// every surface but the tallest images drawn as one.
bool EdgesWithinFit(const Surface& s)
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
// drawn, when the face is of another shape; the general fill then draws it.
template <TBrushStyle Style>
bool FillFaceBySides(const Surface& s, const LocalPoints& p, std::uint32_t colour)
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

void FillPolygonInterior(const Surface& s, const LocalPoints& p, int count, const TBrush& Brush)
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

// Brush over Left..Right-1 by Top..Bottom-1, clipped.
void FillArea(const Surface& s, std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
              const TBrush& Brush)
{
    const std::int64_t x0 = std::max<std::int64_t>(left, 0), x1 = std::min<std::int64_t>(right, s.width);
    const std::int64_t y0 = std::max<std::int64_t>(top - s.top, 0), y1 = std::min<std::int64_t>(bottom - s.top, s.height);
    if (x0 >= x1)
        return;
    const std::uint32_t colour = ToArgb32(Brush.Color);
    for (std::int64_t y = y0; y < y1; ++y)
        BrushSpan(s, y, x0, x1, Brush.Style, colour);
}

// FillSolid for any rectangle: clipped row by row. Out of line, so that the marks' case stays small.
[[gnu::noinline]] void FillSolidClipped(const Surface& s, const TRect& r, std::uint32_t colour)
{
    const std::int64_t x0 = std::max<std::int64_t>(r.Left, 0), x1 = std::min<std::int64_t>(r.Right, s.width);
    const std::int64_t y0 = std::max<std::int64_t>(r.Top - s.top, 0);
    const std::int64_t y1 = std::min<std::int64_t>(r.Bottom - s.top, s.height);
    if (x0 >= x1)
        return;
    for (std::int64_t y = y0; y < y1; ++y)
        FillPixels(s.Row(y) + x0, x1 - x0, colour);
}

// Left..Right-1 by Top..Bottom-1 in one colour, clipped.
inline void FillSolid(const Surface& s, const TRect& r, std::uint32_t colour)
{
    const std::int64_t top = r.Top - s.top, bottom = r.Bottom - s.top;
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

// The border pixels of Left..Right-1 by Top..Bottom-1 in the pen, each once.
void Outline(const Surface& s, std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
             const TPen& Pen)
{
    if (right <= left || bottom <= top)
        return;
    top -= s.top;
    bottom -= s.top;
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

// The verbs on one surface, as the canvas draws them at once or plays them back strip by strip.
void DrawPolygon(const Surface& s, const TPoint* points, int count, const TPen& pen, const TBrush& brush,
                 const TEdgesDrawnAgain& again)
{
    if (points == nullptr || count <= 0)
        return;
    const LocalPoints p(s, points, count);  // once for the fill and the outline alike
    FillPolygonInterior(s, p, count, brush);
    StrokeLocal(s, p, count, true, pen, again);
}

void DrawRectangle(const Surface& s, const TRect& r, const TPen& pen, const TBrush& brush)
{
    FillArea(s, std::int64_t{r.Left} + 1, std::int64_t{r.Top} + 1, std::int64_t{r.Right} - 1,
             std::int64_t{r.Bottom} - 1, brush);
    Outline(s, r.Left, r.Top, r.Right, r.Bottom, pen);
}

void DrawRects(const Surface& surface, const TRect* rects, const TColor* colours, int count)
{
    const Surface s = surface;  // a copy of its own, which the pixel stores cannot be taken to change
    for (int i = 0; i < count; ++i)
        FillSolid(s, rects[i], ToArgb32(colours[i]));
}

// The 3 x 3 pixels around p, kept within the int32 range: a mark that far out is off the image.
TRect MarkAround(TPoint p)
{
    const auto before = [](int v) { return v == INT_MIN ? v : v - 1; };
    const auto after = [](int v) { return v > INT_MAX - 2 ? INT_MAX : v + 2; };
    return TRect{before(p.x), before(p.y), after(p.x), after(p.y)};
}

// The marks of the points whose bits are set, each in its colour.
void DrawMarks(const Surface& surface, const TPoint* points, std::uint32_t marked, const TColor* colours)
{
    const Surface s = surface;  // a copy of its own, which the pixel stores cannot be taken to change
    for (; marked != 0; marked &= marked - 1) {
        const int i = std::countr_zero(marked);
        FillSolid(s, MarkAround(points[i]), ToArgb32(colours[i]));
    }
}

}  // namespace

// The calls a canvas keeps until it is flushed, each with the pen and brush it was made with and
// the image rows it may change, so that a strip passes over the calls that miss it.
struct TKeptDrawing {
    enum class Verb : std::uint8_t { Polyline, Polygon, Rectangle, FillRect, FillRects };
    struct Call {
        Verb verb;
        TPen pen;
        TBrush brush;
        std::int32_t first;  // into points (a rectangle's corners), or rects and colours alike
        std::int32_t count;
        TEdgesDrawnAgain drawnAgain;  // a polygon's
    };

    TTileMask notWhite;
    std::vector<Call> calls;
    std::vector<std::int32_t> rows;  // call i may change image rows rows[2i]..rows[2i + 1] - 1
    std::vector<TPoint> points;
    std::vector<TRect> rects;
    std::vector<TColor> colours;

    void Clear()
    {
        calls.clear();
        rows.clear();
        points.clear();
        rects.clear();
        colours.clear();
    }

    void Keep(Verb verb, const TPen& pen, const TBrush& brush, std::int64_t top, std::int64_t bottom,
              std::size_t first, std::size_t count, const TEdgesDrawnAgain& drawnAgain = {})
    {
        calls.push_back(
            Call{verb, pen, brush, static_cast<std::int32_t>(first), static_cast<std::int32_t>(count), drawnAgain});
        // Rows beyond the image are clamped to just outside it, which no strip reaches.
        const auto clamp = [](std::int64_t row) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(row, -1, INT32_MAX)); };
        rows.insert(rows.end(), {clamp(top), clamp(bottom)});
    }
    // The 3 x 3 marks of the points whose bit is set, each in its colour, as one FillRects call;
    // nothing when none is set.
    void KeepMarks(const TPen& pen, const TBrush& brush, const TPoint* points, std::uint32_t marked,
                   const TColor* markColours)
    {
        if (marked == 0)
            return;
        const std::size_t first = rects.size();
        std::int64_t top = std::numeric_limits<std::int64_t>::max(), bottom = std::numeric_limits<std::int64_t>::min();
        for (; marked != 0; marked &= marked - 1) {
            const int i = std::countr_zero(marked);
            const TRect mark = MarkAround(points[i]);
            rects.push_back(mark);
            colours.push_back(markColours[i]);
            top = std::min<std::int64_t>(top, mark.Top);
            bottom = std::max<std::int64_t>(bottom, mark.Bottom);
        }
        Keep(Verb::FillRects, pen, brush, top, bottom, first, rects.size() - first);
    }
    void KeepPoints(Verb verb, const TPen& pen, const TBrush& brush, const TPoint* from, int count,
                    const TEdgesDrawnAgain& drawnAgain = {})
    {
        if (from == nullptr || count <= 0)
            return;
        std::int64_t top = from[0].y, bottom = from[0].y;
        for (int i = 1; i < count; ++i) {
            top = std::min<std::int64_t>(top, from[i].y);
            bottom = std::max<std::int64_t>(bottom, from[i].y);
        }
        Keep(verb, pen, brush, top, bottom + 1, points.size(), std::size_t(count), drawnAgain);
        points.insert(points.end(), from, from + count);
    }
};

namespace {

// The rows of the image of the given height that the strip surface s covers, whitened where
// notWhite marks a tile or a line, or all of them when the mask does not fit the image.
void WhitenStrip(const Surface& s, int imageHeight, const TTileMask& notWhite)
{
    constexpr std::uint32_t White = 0xFFFFFFFFu;
    const auto top = static_cast<int>(s.top);
    if (!notWhite.Fits(s.width, imageHeight)) {
        FillSolid(s, TRect{0, top, s.width, top + s.height}, White);
        return;
    }
    const std::vector<TPoint>& ends = notWhite.Segments();
    for (std::size_t k = 0; k + 1 < ends.size(); k += 2)
        Stroke(s, &ends[k], 2, false, TPen{clWhite});
    const int firstRow = top / TTileMask::TileHeight;
    const int lastRow = std::min((top + s.height - 1) / TTileMask::TileHeight, notWhite.Rows() - 1);
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = 0; column < notWhite.Columns();) {
            if (!notWhite.Marked(column, row)) {
                ++column;
                continue;
            }
            int end = column + 1;
            while (end < notWhite.Columns() && notWhite.Marked(end, row))
                ++end;
            // clipped to the strip and the image
            FillSolid(s, TRect{column * TTileMask::TileWidth, row * TTileMask::TileHeight, end * TTileMask::TileWidth,
                               (row + 1) * TTileMask::TileHeight},
                      White);
            column = end;
        }
}

// Plays back what was kept onto one strip, in order.
void DrawStrip(const Surface& s, int imageHeight, const TKeptDrawing& kept)
{
    WhitenStrip(s, imageHeight, kept.notWhite);
    const auto top = static_cast<std::int32_t>(s.top), bottom = static_cast<std::int32_t>(s.top + s.height);
    const std::int32_t* rows = kept.rows.data();
    for (std::size_t i = 0; i < kept.calls.size(); ++i) {
        if (rows[2 * i] >= bottom || rows[2 * i + 1] <= top)
            continue;
        const TKeptDrawing::Call& call = kept.calls[i];
        switch (call.verb) {
        case TKeptDrawing::Verb::Polyline:
            Stroke(s, &kept.points[std::size_t(call.first)], call.count, false, call.pen);
            break;
        case TKeptDrawing::Verb::Polygon:
            DrawPolygon(s, &kept.points[std::size_t(call.first)], call.count, call.pen, call.brush, call.drawnAgain);
            break;
        case TKeptDrawing::Verb::Rectangle: {
            const TPoint* corners = &kept.points[std::size_t(call.first)];
            DrawRectangle(s, TRect{corners[0].x, corners[0].y, corners[1].x, corners[1].y}, call.pen, call.brush);
            break;
        }
        case TKeptDrawing::Verb::FillRect: {
            const TRect& r = kept.rects[std::size_t(call.first)];
            FillArea(s, r.Left, r.Top, r.Right, r.Bottom, call.brush);
            break;
        }
        case TKeptDrawing::Verb::FillRects:
            DrawRects(s, &kept.rects[std::size_t(call.first)], &kept.colours[std::size_t(call.first)], call.count);
            break;
        }
    }
}

// The threads a frame is drawn on. A frame that fits the processor's caches is drawn by one: there,
// handing out strips costs more than it saves. Measured: nothing gained at 602 x 346, a fifth of the
// time at 1920 x 1080; the limit lies between them.
int StripThreads(int width, int height)
{
    constexpr qint64 LeastPixels = qint64{1} << 19;
    return qint64{width} * height < LeastPixels ? 1 : StripWorkers::Threads();
}

// Rows per strip: a few strips for each thread, so that one that takes long is made up for by the
// others, each a whole number of tiles high; one strip when there is one thread.
int StripRows(int height, int threads)
{
    if (threads <= 1)
        return std::max(height, 1);
    constexpr int StripsPerThread = 3, Least = 2 * TTileMask::TileHeight;
    const int rows = (height + StripsPerThread * threads - 1) / (StripsPerThread * threads);
    return std::max(Least, (rows + TTileMask::TileHeight - 1) / TTileMask::TileHeight * TTileMask::TileHeight);
}

// The rows top..top+rows-1 of the whole image's surface, as a surface of their own.
Surface Strip(const Surface& whole, int top, int rows)
{
    Surface strip = whole;
    strip.bits = whole.bits + qsizetype{top} * whole.stride;
    strip.height = rows;
    strip.top = top;
    return strip;
}

}  // namespace

namespace {

// The last frame's kept calls, cleared, so that the next frame finds its lists long enough already.
thread_local std::unique_ptr<TKeptDrawing> spareKept;

}  // namespace

TFrameStrips FrameStrips(int width, int height)
{
    if (width <= 0 || height <= 0)
        return {std::max(height, 0), 1};
    const int threads = StripThreads(width, height);
    const int rows = StripRows(height, threads);
    return {rows, (height + rows - 1) / rows};
}

void TCanvas::StartFrame(const TTileMask& notWhite)
{
    Flush();
    if (StripThreads(image_.width(), image_.height()) == 1) {
        Surface whole;
        if (Acquire(image_, layout_, whole)) {
            WhitenStrip(whole, whole.height, notWhite);
            layout_.held = whole.bits;  // asked for once: a face costs less than asking
        }
        return;
    }
    kept_ = spareKept ? std::move(spareKept) : std::make_unique<TKeptDrawing>();
    kept_->notWhite = notWhite;
}

void TCanvas::Flush() { Flush({}); }

bool TCanvas::Flush(const std::function<void(int top, int bottom)>& done)
{
    layout_.held = nullptr;
    if (!kept_)
        return false;
    std::unique_ptr<TKeptDrawing> kept = std::move(kept_);
    Surface whole;  // taken here, once: the strips' threads touch no QImage
    if (Acquire(image_, layout_, whole)) {
        const TFrameStrips strips = FrameStrips(image_.width(), image_.height());
        StripWorkers::Run(strips.count, [&](int k) {
            const int top = k * strips.rows, rows = std::min(strips.rows, whole.height - top);
            DrawStrip(Strip(whole, top, rows), whole.height, *kept);
            if (done)
                done(top, top + rows);
        });
    }
    kept->Clear();
    spareKept = std::move(kept);
    return true;
}

TUnfinishedDrawing TCanvas::TakeUnfinished()
{
    layout_.held = nullptr;
    TUnfinishedDrawing unfinished;
    unfinished.kept_ = std::move(kept_);
    return unfinished;
}

void TCanvas::Resume(TUnfinishedDrawing&& unfinished)
{
    Flush();
    kept_ = std::move(unfinished.kept_);
}

TUnfinishedDrawing::TUnfinishedDrawing() = default;
TUnfinishedDrawing::~TUnfinishedDrawing() = default;
TUnfinishedDrawing::TUnfinishedDrawing(TUnfinishedDrawing&&) noexcept = default;
TUnfinishedDrawing& TUnfinishedDrawing::operator=(TUnfinishedDrawing&&) noexcept = default;

TCanvas::TCanvas(QImage& image) : image_(image) {}
TCanvas::~TCanvas() = default;

void TCanvas::Polyline(const TPoint* points, int count)
{
    if (kept_)
        return kept_->KeepPoints(TKeptDrawing::Verb::Polyline, Pen, Brush, points, count);
    Surface s;
    if (Acquire(image_, layout_, s))
        Stroke(s, points, count, false, Pen);
}

void TCanvas::Polygon(const TPoint* points, int count) { Polygon(points, count, TEdgesDrawnAgain{}); }

void TCanvas::Polygon(const TPoint* points, int count, TEdgesDrawnAgain drawnAgain)
{
    if (kept_)
        return kept_->KeepPoints(TKeptDrawing::Verb::Polygon, Pen, Brush, points, count, drawnAgain);
    Surface s;
    if (Acquire(image_, layout_, s))
        DrawPolygon(s, points, count, Pen, Brush, drawnAgain);
}

void TCanvas::Polygon(const TPoint* points, int count, TEdgesDrawnAgain drawnAgain, std::uint32_t marked,
                      const TColor* colours)
{
    if (points == nullptr || count <= 0 || colours == nullptr)
        marked = 0;
    else if (count < 32)
        marked &= (std::uint32_t{1} << count) - 1;
    if (kept_) {  // kept as the two calls it stands for
        Polygon(points, count, drawnAgain);
        return kept_->KeepMarks(Pen, Brush, points, marked, colours);
    }
    Surface s;
    if (!Acquire(image_, layout_, s))
        return;
    DrawPolygon(s, points, count, Pen, Brush, drawnAgain);
    DrawMarks(s, points, marked, colours);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    if (kept_) {
        const TPoint corners[2] = {{left, top}, {right, bottom}};
        return kept_->KeepPoints(TKeptDrawing::Verb::Rectangle, Pen, Brush, corners, 2);
    }
    Surface s;
    if (Acquire(image_, layout_, s))
        DrawRectangle(s, TRect{left, top, right, bottom}, Pen, Brush);
}

void TCanvas::FillRect(const TRect& rect)
{
    if (kept_) {
        kept_->Keep(TKeptDrawing::Verb::FillRect, Pen, Brush, rect.Top, rect.Bottom, kept_->rects.size(), 1);
        kept_->rects.push_back(rect);
        kept_->colours.push_back(Brush.Color);  // keeps the two lists in step
        return;
    }
    Surface s;
    if (Acquire(image_, layout_, s))
        FillArea(s, rect.Left, rect.Top, rect.Right, rect.Bottom, Brush);
}

void TCanvas::FillRects(const TRect* rects, const TColor* colours, int count)
{
    if (rects == nullptr || colours == nullptr || count <= 0)
        return;
    if (kept_) {
        std::int64_t top = rects[0].Top, bottom = rects[0].Bottom;
        for (int i = 1; i < count; ++i) {
            top = std::min<std::int64_t>(top, rects[i].Top);
            bottom = std::max<std::int64_t>(bottom, rects[i].Bottom);
        }
        kept_->Keep(TKeptDrawing::Verb::FillRects, Pen, Brush, top, bottom, kept_->rects.size(), std::size_t(count));
        kept_->rects.insert(kept_->rects.end(), rects, rects + count);
        kept_->colours.insert(kept_->colours.end(), colours, colours + count);
        return;
    }
    Surface s;
    if (Acquire(image_, layout_, s))
        DrawRects(s, rects, colours, count);
}

void TCanvas::Draw(int x, int y, const QImage& source)
{
    Flush();
    if (source.isNull())
        return;
    // Taken before the pixels are: should the source share them with this image, writing detaches
    // this image and the copy keeps reading the original.
    const QImage from = source.format() == image_.format() ? source : source.convertToFormat(image_.format());
    Surface s;
    if (!Acquire(image_, layout_, s))
        return;
    const std::int64_t x0 = std::max<std::int64_t>(x, 0);
    const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{x} + from.width(), s.width);
    const std::int64_t y0 = std::max<std::int64_t>(y, 0);
    const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{y} + from.height(), s.height);
    if (x0 >= x1)
        return;
    for (std::int64_t row = y0; row < y1; ++row) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(from.constScanLine(static_cast<int>(row - y)));
        std::memmove(s.Pixel(x0, row), src + (x0 - x), static_cast<std::size_t>(x1 - x0) * 4);
    }
}

namespace {

bool Reusable(const QImage& reuse, int width, int height)
{
    return reuse.size() == QSize(std::max(width, 0), std::max(height, 0)) && reuse.format() == QImage::Format_RGB32;
}

}  // namespace

void TTileMask::Clear(int width, int height)
{
    segments_.clear();
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    columns_ = (width_ + TileWidth - 1) / TileWidth;
    rows_ = (height_ + TileHeight - 1) / TileHeight;
    tiles_.assign(std::size_t(columns_) * std::size_t(rows_), 0);
    if (tiles_.empty())
        SetEverywhere();
}

void TTileMask::SetEverywhere()
{
    segments_.clear();
    width_ = height_ = -1;
    columns_ = rows_ = 0;
    tiles_.clear();
}

TBitmap::TBitmap(int width, int height, QImage&& reuse, const TTileMask& notWhite) : canvas_(image_)
{
    // Clearing a full-HD frame costs as much as drawing a model on it: where a reused frame is
    // white already, it is left alone. The whitening is drawn with the rest, strip by strip.
    const bool reusable = Reusable(reuse, width, height);
    image_ = reusable ? std::exchange(reuse, QImage())
                      : QImage(QSize(std::max(width, 0), std::max(height, 0)), QImage::Format_RGB32);
    canvas_.StartFrame(reusable ? notWhite : TTileMask());  // a mask that fits no frame whitens all
}
