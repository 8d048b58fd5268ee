// The line walk's set-up: where a segment's walk meets the surface, found exactly.
#include "raster/LineWalk.h"

#include <algorithm>
#include <cstdlib>

namespace raster {

namespace {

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

}  // namespace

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

}  // namespace raster
