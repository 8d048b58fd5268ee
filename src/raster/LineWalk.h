// The line walk: the pixels of a one-pixel line from its start up to, not including, its end.
//
// The pixel rule: a segment of run steps along its major axis, rise of them along the minor one,
// puts step i at offset ceil((2 i rise - run) / (2 run)) to the side, the pixel nearest the line,
// a step exactly halfway between two pixels resolving toward the start (the classic error term
// started at run - 1). Three walks must pick exactly these pixels, because a frame mixes them and
// a line drawn again (the whitening of a marked segment, a line left out because a later face
// draws it) must cover the same pixels:
//  - WalkLine, which hands each pixel to a callback (the pen modes that invert);
//  - CopyLine, which steps an offset into the image (the copy mode, a segment partly off the image);
//  - CopyLineOnImage (FixedSlopeLine.h), which reads each offset off a fixed-point sum.
// The first two share VisibleWalk: the walk's exact state at its first step on the surface, so
// clipping to the image never changes a pixel and costs only the visible part.
#pragma once

#include "raster/Surface.h"

#include <cassert>
#include <cstddef>
#include <cstdint>

namespace raster {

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

// The walk's state at a step: the step, its minor coordinate and the error term.
struct WalkStart {
    std::int64_t first, last, n, error;
};

// The segment from a towards b and the part of its walk that lies on the surface; false when none
// does, or the segment has zero length (which draws nothing).
bool VisibleWalk(Point64 a, Point64 b, const Surface& s, Segment& g, WalkStart& w);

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
inline void WalkPixels(std::uint32_t* pixels, std::ptrdiff_t at, std::ptrdiff_t error, std::int64_t steps,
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
void CopyLine(Point64 a, Point64 b, const Surface& s, std::uint32_t pen);

}  // namespace raster
