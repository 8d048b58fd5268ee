// Outlines: the copy mode's walks chosen per polygon, the inverting modes' pixels gathered once.
#include "raster/Stroke.h"

#include "raster/HalfwayPixels.h"
#include "raster/LineWalk.h"
#include "raster/PixelStores.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace raster {

namespace {

bool IsSet(std::uint32_t edges, int i) { return i < 32 && (edges >> i & 1) != 0; }

// Whether edge i's line would get the same pixels as it gets again later.
bool DrawnAgain(const TEdgesDrawnAgain& again, int i, Point64 a, Point64 b)
{
    return IsSet(again.sameWay, i) || (IsSet(again.backwards, i) && WalksAlikeBothWays(a, b));
}

// The segments from point i to point i + 1 for i < segments, the last to point 0, all on the image,
// in the copy mode: but for those drawn again later.
[[gnu::always_inline]] inline void CopyOutlineOnImage(const LocalPoints& p, int count, int segments,
                                                      std::uint32_t* pixels, std::ptrdiff_t row, std::uint32_t pen,
                                                      const TEdgesDrawnAgain& again)
{
    for (int i = 0; i < segments; ++i) {
        const Point64 a = p[i], b = p[i + 1 < count ? i + 1 : 0];
        if (IsSet(again.sameWay, i))
            continue;
        // Walked back later: only the pixels that walk does not pick. Most lines drawn again either
        // way pick the same pixels, and nothing is drawn.
        if (IsSet(again.backwards, i)) {
            if (!WalksAlikeBothWays(a, b))
                CopyHalfwayPixelsOnImage(a, b, pixels, row, pen);
            continue;
        }
        CopyLineOnImage(a, b, pixels, row, pen);
    }
}

}  // namespace

void StrokeLocal(const Surface& s, const LocalPoints& p, int count, bool closed, const TPen& Pen,
                 const TEdgesDrawnAgain& again)
{
    if (count < 2)
        return;
    const std::uint32_t pen = ToArgb32(Pen.Color);
    const int segments = closed ? count : count - 1;
    if (Pen.Mode == pmCopy) {
        if (p.onSurface) {  // the common case of a face in view: no segment needs clipping
            std::uint32_t* const pixels = s.Row(0);
            const std::ptrdiff_t row = s.stride / 4;  // a 32-bit image's lines are whole pixels long
            // A face's four segments, the common case, as a loop of known length, unrolled.
            if (closed && count == 4)
                CopyOutlineOnImage(p, 4, 4, pixels, row, pen, again);
            else
                CopyOutlineOnImage(p, count, segments, pixels, row, pen, again);
            return;
        }
        for (int i = 0; i < segments; ++i)
            if (!DrawnAgain(again, i, p[i], p[(i + 1) % count]))
                CopyLine(p[i], p[(i + 1) % count], s, pen);
        return;
    }
    // Inverting modes must change each pixel once even where the path runs back over itself. They
    // change what they find, so a line drawn again later is drawn all the same.
    std::vector<std::uint64_t> touched;
    for (int i = 0; i < segments; ++i)
        WalkLine(p[i], p[(i + 1) % count], s, [&](std::int64_t x, std::int64_t y) {
            touched.push_back(static_cast<std::uint64_t>(y) << 32 | static_cast<std::uint64_t>(x));
        });
    std::sort(touched.begin(), touched.end());
    touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
    for (const std::uint64_t key : touched)
        ApplyPen(s.Pixel(static_cast<std::int64_t>(key & 0xFFFFFFFFu), static_cast<std::int64_t>(key >> 32)),
                 Pen.Mode, pen);
}

void Stroke(const Surface& s, const TPoint* points, int count, bool closed, const TPen& pen)
{
    if (points != nullptr && count >= 2)
        StrokeLocal(s, LocalPoints(s, points, count), count, closed, pen);
}

}  // namespace raster
