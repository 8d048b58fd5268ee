// Strips: how many threads a frame is worth, and how many rows each of its strips holds.
#include "raster/FrameStrips.h"

#include "drawing/StripWorkers.h"
#include "raster/TileMask.h"

#include <algorithm>

namespace raster {

namespace {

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

}  // namespace

// The threads a frame is drawn on. A frame that fits the processor's caches is drawn by one: there,
// handing out strips costs more than it saves. Measured: nothing gained at 602 x 346, a fifth of the
// time at 1920 x 1080; the limit lies between them.
int StripThreads(int width, int height)
{
    constexpr qint64 LeastPixels = qint64{1} << 19;
    return qint64{width} * height < LeastPixels ? 1 : StripWorkers::Threads();
}

Surface Strip(const Surface& whole, int top, int rows)
{
    Surface strip = whole;
    strip.bits = whole.bits + qsizetype{top} * whole.stride;
    strip.height = rows;
    strip.top = top;
    return strip;
}

}  // namespace raster

TFrameStrips FrameStrips(int width, int height)
{
    if (width <= 0 || height <= 0)
        return {std::max(height, 0), 1};
    const int threads = raster::StripThreads(width, height);
    const int rows = raster::StripRows(height, threads);
    return {rows, (height + rows - 1) / rows};
}
