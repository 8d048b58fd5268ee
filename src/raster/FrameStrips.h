// How a frame is cut into strips of rows for the threads that draw it.
//
// Invariant: the strips of a frame cover its rows once each, top to bottom, every strip but the
// last a whole number of tiles (TTileMask::TileHeight) high, so a tile is whitened by one thread.
#pragma once

#include "raster/Surface.h"

// How a frame of the given size is drawn (TCanvas::StartFrame): in count strips of rows rows from
// the top, the last perhaps shorter, spread over the strip workers; one strip when one thread
// draws it.
struct TFrameStrips {
    int rows = 0;
    int count = 0;
};
TFrameStrips FrameStrips(int width, int height);

namespace raster {

// The threads a frame of the given size is drawn on; 1 where it is drawn call by call.
int StripThreads(int width, int height);

// The rows top..top+rows-1 of the whole image's surface, as a surface of their own.
Surface Strip(const Surface& whole, int top, int rows);

}  // namespace raster
