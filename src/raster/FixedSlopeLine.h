// The line walk of a segment that lies on the image, read off a fixed-point sum: the pixels of
// LineWalk.h for less set-up and no chain from pixel to pixel.
//
// Invariants:
//  - CopyLineOnImage picks exactly the pixels WalkLine and CopyLine pick (the pixel rule is stated
//    in LineWalk.h); a frame's outlines mix them, by whether a face lies wholly on the image, and
//    the pixel tests compare them on random segments.
//  - The fixed-point sum is exact only for runs up to FixedSlopeRunLimit (the argument is beside
//    it); longer ones take the error-term walk. Both ends must lie on the image.
#pragma once

#include "raster/LineWalk.h"
#include "raster/SmallDivisors.h"

#include <cassert>
#include <cstddef>
#include <cstdint>

namespace raster {

// The walk of a whole segment of run steps from its start, as WalkPixels takes it with the error
// term starting at run - 1, where step i lies floor((run - 1 + 2 i rise) / (2 run)) steps sideways.
// That offset is read off a 32.32 fixed-point sum, which makes every pixel independent of the one
// before: no chain of compares and adds from pixel to pixel. The sum starts at
// B = 2^31 - floor(2^31 / run) and grows by F = ceil(2^32 rise / run); both round up, so after i
// steps it exceeds the exact 2^32 (run - 1 + 2 i rise) / (2 run) by less than i + 1, while the exact
// value's fraction stays at least 2^32 / (2 run) below the next whole step. For i < run <= 2^15
// the excess stays below that gap, so the whole part is exactly the offset.
constexpr std::ptrdiff_t FixedSlopeRunLimit = std::ptrdiff_t{1} << 15;
// Past 46,340 (run^2 > 2^31) the excess can reach the gap, and some pixel moves sideways.
static_assert(FixedSlopeRunLimit * FixedSlopeRunLimit <= std::ptrdiff_t{1} << 31);
// Runs at most SmallDivisorLimit take the slope from the table: run^3 < 2^31 (below) holds there.
static_assert(SmallDivisorLimit * SmallDivisorLimit * SmallDivisorLimit < std::int64_t{1} << 31);
// Longer runs are divided as 32-bit divisors.
static_assert(FixedSlopeRunLimit <= std::ptrdiff_t{UINT32_MAX});

inline void WalkPixelsBySlope(std::uint32_t* pixels, std::ptrdiff_t at, std::ptrdiff_t run, std::ptrdiff_t rise,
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

inline StepsOnImage OnImageSteps(Point64 a, Point64 b, std::ptrdiff_t row)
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

// CopyLine for a segment on the image: the same pixels for less set-up. Out of line, so that the
// outline's loop over a face's four segments stays small: inlined there, a face took more
// instructions.
[[gnu::noinline]] inline void CopyLineOnImage(Point64 a, Point64 b, std::uint32_t* pixels, std::ptrdiff_t row, std::uint32_t pen)
{
    const StepsOnImage g = OnImageSteps(a, b, row);
    if (g.run == 0)  // a segment of zero length draws nothing
        return;
    if (g.run <= FixedSlopeRunLimit)
        WalkPixelsBySlope(pixels, g.at, g.run, g.rise, g.majorStep, g.minorStep, pen);
    else
        WalkPixels(pixels, g.at, g.run - 1, g.run, 2 * g.run, 2 * g.rise, g.majorStep, g.minorStep, pen);
}

}  // namespace raster
