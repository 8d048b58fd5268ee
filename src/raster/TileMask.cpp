// The tile mask's shape, and whitening what it marks.
#include "raster/TileMask.h"

#include "raster/Rectangles.h"
#include "raster/Stroke.h"

#include <algorithm>

// Rounds up so that a partial tile counts: width 65 gives (65 + 63) / 64 = 2 columns. A frame
// without pixels has no tiles and ends in SetEverywhere's state.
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

namespace raster {

void Whiten(const Surface& s, const TTileMask& notWhite)
{
    constexpr std::uint32_t White = 0xFFFFFFFFu;
    // Tile positions hold only for the size the mask was cleared for.
    if (!notWhite.Fits(s.width, s.height)) {
        FillSolid(s, TRect{0, 0, s.width, s.height}, White);
        return;
    }
    const std::vector<TPoint>& ends = notWhite.Segments();
    // Ends come in pairs, each stroked alone as an open line, so no line joins one segment to the
    // next.
    for (std::size_t k = 0; k + 1 < ends.size(); k += 2)
        Stroke(s, &ends[k], 2, false, TPen{clWhite});
    for (int row = 0; row < notWhite.Rows(); ++row)
        for (int column = 0; column < notWhite.Columns();) {
            if (!notWhite.Marked(column, row)) {
                ++column;
                continue;
            }
            // Neighbouring marked tiles go out as one rectangle: columns 2 and 3 give x from 128
            // to 255 in a single fill.
            int end = column + 1;
            while (end < notWhite.Columns() && notWhite.Marked(end, row))
                ++end;
            // clipped to the image
            FillSolid(s, TRect{column * TTileMask::TileWidth, row * TTileMask::TileHeight, end * TTileMask::TileWidth,
                               (row + 1) * TTileMask::TileHeight},
                      White);
            column = end;
        }
}

}  // namespace raster
