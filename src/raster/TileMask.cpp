// The tile mask's shape.
#include "raster/TileMask.h"

#include <algorithm>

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
