// The verbs, each the sequence of raster steps it stands for.
#include "raster/Verbs.h"

#include "raster/LocalPoints.h"
#include "raster/PolygonFill.h"
#include "raster/Rectangles.h"
#include "raster/Stroke.h"

#include <bit>
#include <climits>

namespace raster {

namespace {

// The marks of the points whose bits are set, each in its colour.
void DrawMarks(const Surface& surface, const TPoint* points, std::uint32_t marked, const TColor* colours)
{
    const Surface s = surface;  // a copy of its own, which the pixel stores cannot be taken to change
    for (; marked != 0; marked &= marked - 1) {
        const int i = std::countr_zero(marked);
        FillSolid(s, MarkAround(points[i]), ToArgb32(colours[i]));
    }
}

}  // namespace

void DrawPolygon(const Surface& s, const TPoint* points, int count, const TPen& pen, const TBrush& brush,
                 const TEdgesDrawnAgain& again)
{
    if (points == nullptr || count <= 0)
        return;
    const LocalPoints p(s, points, count);  // once for the fill and the outline alike
    FillPolygonInterior(s, p, count, brush);
    StrokeLocal(s, p, count, true, pen, again);
}

void DrawRectangle(const Surface& s, const TRect& r, const TPen& pen, const TBrush& brush)
{
    FillArea(s, std::int64_t{r.Left} + 1, std::int64_t{r.Top} + 1, std::int64_t{r.Right} - 1,
             std::int64_t{r.Bottom} - 1, brush);
    Outline(s, r.Left, r.Top, r.Right, r.Bottom, pen);
}

void DrawRects(const Surface& surface, const TRect* rects, const TColor* colours, int count)
{
    const Surface s = surface;  // a copy of its own, which the pixel stores cannot be taken to change
    for (int i = 0; i < count; ++i)
        FillSolid(s, rects[i], ToArgb32(colours[i]));
}

TRect MarkAround(TPoint p)
{
    const auto before = [](int v) { return v == INT_MIN ? v : v - 1; };
    const auto after = [](int v) { return v > INT_MAX - 2 ? INT_MAX : v + 2; };
    return TRect{before(p.x), before(p.y), after(p.x), after(p.y)};
}

Extent DrawFace(const Surface& s, const TPoint* points, int count, const TPen& pen, const TBrush& brush,
                const TEdgesDrawnAgain& again, std::uint32_t marked, const TColor* colours)
{
    // DrawPolygon's steps written out, so that the fill is drawn without a call between.
    const LocalPoints p(s, points, count);
    FillPolygonInterior(s, p, count, brush);
    StrokeLocal(s, p, count, true, pen, again);
    DrawMarks(s, points, marked, colours);
    const std::int64_t reach = marked != 0 ? 1 : 0;  // as far as MarkAround reaches
    return Extent{p.xMin - reach, p.yMin - reach, p.xMax + 1 + reach, p.yMax + 1 + reach};
}

}  // namespace raster
