// Where a line passes exactly halfway between two pixels: the only pixels a line walked from one
// end picks and the same line walked back from the other does not.
//
// Invariants:
//  - The line walk resolves a halfway step toward its own start (LineWalk.h), so walked from a,
//    it lies half a step less to the side than walked from b there, and nowhere else do the two
//    walks differ. A line left out because a later face walks it back (TEdgesDrawnAgain::backwards)
//    draws exactly CopyHalfwayPixelsOnImage's pixels, and the picture is that of drawing it whole;
//    the canvas tests compare the two on every slope of a small range.
//  - The table holds HalfwayOf for every run below HalfwayTableRuns, so looking up and computing
//    give the same steps.
#pragma once

#include "raster/FixedSlopeLine.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <numeric>

namespace raster {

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
inline constexpr std::uint32_t HalfwayTableRuns = 32;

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

inline constexpr HalfwayTable halfwayTable = MakeHalfwayTable();

// Of the pixels CopyLineOnImage picks from a towards b, those the walk back from b does not pick:
// where the line passes exactly halfway between two pixels (HalfwaySteps), which each way resolves
// toward its own start, the walk from a half a step less to the side than the line. Out of line,
// as CopyLineOnImage is.
[[gnu::noinline]] inline void CopyHalfwayPixelsOnImage(Point64 a, Point64 b, std::uint32_t* pixels, std::ptrdiff_t row, std::uint32_t pen)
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

// Whether the segment from a to b picks the same pixels between its ends walked either way. Step i
// lies i rise / run to the side, exactly halfway for some i < run when 2 i rise is an odd multiple
// of run: when run / gcd(run, rise) is even, that is when run holds more factors of two than rise.
// A segment along an axis (rise 0) never does.
inline bool WalksAlikeBothWays(Point64 a, Point64 b)
{
    const auto dx = static_cast<std::uint64_t>(std::llabs(b.x - a.x));
    const auto dy = static_cast<std::uint64_t>(std::llabs(b.y - a.y));
    const std::uint64_t run = std::max(dx, dy), rise = std::min(dx, dy);
    return (rise & ((run & (0 - run)) - 1)) == 0;  // rise a multiple of run's lowest power of two
}

}  // namespace raster
