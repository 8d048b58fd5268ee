// The parts of an image that may hold other pixels than white, so that an image reused for the
// next frame is whitened only there.
//
// Invariant: every pixel drawn since the image was last white lies in a marked tile or on a marked
// segment, and a marked segment is whitened by walking it again in white (LineWalk.h), which
// covers exactly the pixels it drew; a mask that does not fit the image whitens all of it.
#pragma once

#include "raster/Geometry.h"
#include "raster/Surface.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The parts of a frame that may hold other pixels than white: tiles of TileWidth x TileHeight
// pixels, and the pixels of one-pixel lines. A mask that does not fit a frame's size (the default
// one fits none) stands for all of it.
class TTileMask {
public:
    static constexpr int TileWidth = 64;
    static constexpr int TileHeight = 16;

    // No tile of a width x height frame marked.
    void Clear(int width, int height);
    // Fits no frame: everything may hold other pixels.
    void SetEverywhere();
    // Marks the tiles that left..right-1 by top..bottom-1 touches. Inline: the renderer marks
    // every face, most within one or two tiles.
    void Mark(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom)
    {
        left = left < 0 ? 0 : left;
        top = top < 0 ? 0 : top;
        right = right > width_ ? width_ : right;
        bottom = bottom > height_ ? height_ : bottom;
        if (right <= left || bottom <= top)
            return;
        const auto c0 = std::size_t(left) / TileWidth, c1 = std::size_t(right - 1) / TileWidth;
        const auto r0 = std::size_t(top) / TileHeight, r1 = std::size_t(bottom - 1) / TileHeight;
        const auto columns = std::size_t(columns_);
        if (c1 - c0 <= 1 && r1 - r0 <= 1) {  // at most two by two tiles: their corners are all
            tiles_[r0 * columns + c0] = tiles_[r0 * columns + c1] = 1;
            tiles_[r1 * columns + c0] = tiles_[r1 * columns + c1] = 1;
            return;
        }
        for (std::size_t r = r0; r <= r1; ++r)
            for (std::size_t c = c0; c <= c1; ++c)
                tiles_[r * columns + c] = 1;
    }
    void Mark(const TRect& r) { Mark(r.Left, r.Top, r.Right, r.Bottom); }
    // Marks the pixels a solid line from a towards b changes, as Polyline draws it. Kept as the
    // segment, whitened by drawing it again: a long thin line would mark tiles of many times its
    // pixels.
    void MarkSegment(TPoint a, TPoint b)
    {
        if (!tiles_.empty())  // a mask that fits nothing needs no lines
            segments_.insert(segments_.end(), {a, b});
    }

    bool Fits(int width, int height) const { return width == width_ && height == height_ && !tiles_.empty(); }
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    bool Marked(int column, int row) const { return tiles_[std::size_t(row) * std::size_t(columns_) + std::size_t(column)] != 0; }
    // The ends of the segments marked, two points each.
    const std::vector<TPoint>& Segments() const { return segments_; }

private:
    int width_ = -1, height_ = -1;
    int columns_ = 0, rows_ = 0;
    std::vector<std::uint8_t> tiles_;
    std::vector<TPoint> segments_;
};

namespace raster {

// Makes white what notWhite marks on the image s, or all of it when the mask does not fit it.
void Whiten(const Surface& s, const TTileMask& notWhite);

}  // namespace raster
