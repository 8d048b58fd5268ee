// Keeping a frame's calls, and playing them back strip by strip.
#include "raster/KeptDrawing.h"

#include "raster/Rectangles.h"
#include "raster/Stroke.h"
#include "raster/Verbs.h"

#include <algorithm>
#include <bit>
#include <limits>

// Empties the five lists together, because calls and rows match by position and each call's first
// is an index into the others. The notWhite mask is left as it is.
void TKeptDrawing::Clear()
{
    calls.clear();
    rows.clear();
    points.clear();
    rects.clear();
    colours.clear();
}

// Appends one call and its pair of rows, so call i always finds its range at rows[2i] and rows[2i
// + 1]. The points or rectangles themselves are appended by the caller, starting at index first.
void TKeptDrawing::Keep(Verb verb, const TPen& pen, const TBrush& brush, std::int64_t top, std::int64_t bottom,
                        std::size_t first, std::size_t count, const TEdgesDrawnAgain& drawnAgain)
{
    calls.push_back(
        Call{verb, pen, brush, static_cast<std::int32_t>(first), static_cast<std::int32_t>(count), drawnAgain});
    // The rows become 32-bit without wrapping: a call ending at row -500 is kept as ending at -1,
    // which still lies above a strip that starts at row 0.
    const auto clamp = [](std::int64_t row) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(row, -1, INT32_MAX)); };
    rows.insert(rows.end(), {clamp(top), clamp(bottom)});
}

void TKeptDrawing::KeepMarks(const TPen& pen, const TBrush& brush, const TPoint* points, std::uint32_t marked,
                             const TColor* markColours)
{
    if (marked == 0)
        return;
    const std::size_t first = rects.size();
    // These extremes are replaced by the first mark, which exists because marked is not zero here.
    std::int64_t top = std::numeric_limits<std::int64_t>::max(), bottom = std::numeric_limits<std::int64_t>::min();
    // Each round clears the lowest set bit, so marks are kept in ascending point order: 10110 in
    // binary visits points 1, 2 and 4.
    for (; marked != 0; marked &= marked - 1) {
        const int i = std::countr_zero(marked);
        const TRect mark = raster::MarkAround(points[i]);
        rects.push_back(mark);
        colours.push_back(markColours[i]);
        top = std::min<std::int64_t>(top, mark.Top);
        bottom = std::max<std::int64_t>(bottom, mark.Bottom);
    }
    Keep(Verb::FillRects, pen, brush, top, bottom, first, rects.size() - first);
}

void TKeptDrawing::KeepPoints(Verb verb, const TPen& pen, const TBrush& brush, const TPoint* from, int count,
                              const TEdgesDrawnAgain& drawnAgain)
{
    if (from == nullptr || count <= 0)
        return;
    // Held in 64 bits so that bottom + 1 below cannot overflow when a point lies at the largest
    // 32-bit row.
    std::int64_t top = from[0].y, bottom = from[0].y;
    for (int i = 1; i < count; ++i) {
        top = std::min<std::int64_t>(top, from[i].y);
        bottom = std::max<std::int64_t>(bottom, from[i].y);
    }
    // The end row is exclusive: points on rows 3 to 7 give the range 3 to 8. points.size() must be
    // read before the insert, while it is still the index of the first new point.
    Keep(verb, pen, brush, top, bottom + 1, points.size(), std::size_t(count), drawnAgain);
    points.insert(points.end(), from, from + count);
}

void TKeptDrawing::KeepFillRect(const TPen& pen, const TBrush& brush, const TRect& rect)
{
    Keep(Verb::FillRect, pen, brush, rect.Top, rect.Bottom, rects.size(), 1);
    rects.push_back(rect);
    colours.push_back(brush.Color);  // keeps the two lists in step
}

// Needs count of at least 1, since the first rectangle is read unconditionally, and as many
// colours as rectangles.
void TKeptDrawing::KeepFillRects(const TPen& pen, const TBrush& brush, const TRect* from, const TColor* fromColours,
                                 int count)
{
    std::int64_t top = from[0].Top, bottom = from[0].Bottom;
    for (int i = 1; i < count; ++i) {
        top = std::min<std::int64_t>(top, from[i].Top);
        bottom = std::max<std::int64_t>(bottom, from[i].Bottom);
    }
    Keep(Verb::FillRects, pen, brush, top, bottom, rects.size(), std::size_t(count));
    rects.insert(rects.end(), from, from + count);
    colours.insert(colours.end(), fromColours, fromColours + count);
}

namespace raster {

void WhitenStrip(const Surface& s, int imageHeight, const TTileMask& notWhite)
{
    constexpr std::uint32_t White = 0xFFFFFFFFu;
    const auto top = static_cast<int>(s.top);
    if (!notWhite.Fits(s.width, imageHeight)) {
        FillSolid(s, TRect{0, top, s.width, top + s.height}, White);
        return;
    }
    const std::vector<TPoint>& ends = notWhite.Segments();
    // The ends come in pairs, one segment each. The pen's defaults make this a solid copy of width
    // 1.
    for (std::size_t k = 0; k + 1 < ends.size(); k += 2)
        Stroke(s, &ends[k], 2, false, TPen{clWhite});
    // Tile rows that the strip touches, even partly: were tiles 8 rows high, a strip over rows 20
    // to 35 would take tile rows 2 to 4.
    const int firstRow = top / TTileMask::TileHeight;
    const int lastRow = std::min((top + s.height - 1) / TTileMask::TileHeight, notWhite.Rows() - 1);
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = 0; column < notWhite.Columns();) {
            if (!notWhite.Marked(column, row)) {
                ++column;
                continue;
            }
            // Neighbouring marked tiles are joined into one fill: with columns 2, 3 and 4 marked,
            // end stops at 5.
            int end = column + 1;
            while (end < notWhite.Columns() && notWhite.Marked(end, row))
                ++end;
            // clipped to the strip and the image
            FillSolid(s, TRect{column * TTileMask::TileWidth, row * TTileMask::TileHeight, end * TTileMask::TileWidth,
                               (row + 1) * TTileMask::TileHeight},
                      White);
            column = end;
        }
}

// Plays back what was kept onto one strip, in order.
void DrawStrip(const Surface& s, int imageHeight, const TKeptDrawing& kept)
{
    // Must precede the calls, or it would erase what they draw.
    WhitenStrip(s, imageHeight, kept.notWhite);
    const auto top = static_cast<std::int32_t>(s.top), bottom = static_cast<std::int32_t>(s.top + s.height);
    const std::int32_t* rows = kept.rows.data();
    for (std::size_t i = 0; i < kept.calls.size(); ++i) {
        // Both ranges are half-open: for a strip with top 16 and bottom 32, a call ending at 16 or
        // starting at 32 is passed over, while one covering 10 to 17 is played for row 16.
        if (rows[2 * i] >= bottom || rows[2 * i + 1] <= top)
            continue;
        const TKeptDrawing::Call& call = kept.calls[i];
        switch (call.verb) {
        case TKeptDrawing::Verb::Polyline:
            Stroke(s, &kept.points[std::size_t(call.first)], call.count, false, call.pen);
            break;
        case TKeptDrawing::Verb::Polygon:
            DrawPolygon(s, &kept.points[std::size_t(call.first)], call.count, call.pen, call.brush, call.drawnAgain);
            break;
        case TKeptDrawing::Verb::Rectangle: {
            const TPoint* corners = &kept.points[std::size_t(call.first)];
            DrawRectangle(s, TRect{corners[0].x, corners[0].y, corners[1].x, corners[1].y}, call.pen, call.brush);
            break;
        }
        case TKeptDrawing::Verb::FillRect: {
            const TRect& r = kept.rects[std::size_t(call.first)];
            // The colour comes from the call's brush; the entry in colours only holds the place.
            FillArea(s, r.Left, r.Top, r.Right, r.Bottom, call.brush);
            break;
        }
        case TKeptDrawing::Verb::FillRects:
            DrawRects(s, &kept.rects[std::size_t(call.first)], &kept.colours[std::size_t(call.first)], call.count);
            break;
        }
    }
}

}  // namespace raster
