// A polygon's points in a surface's coordinates, each converted once for its fill and its outline,
// and the extent they span.
//
// Invariant: onSurface holds exactly when every point lies on the surface, so every segment and
// edge between them does too and the walks that skip clipping (CopyLineOnImage, FillFaceBySides)
// may be taken.
#pragma once

#include "raster/Surface.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

namespace raster {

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

}  // namespace raster
