// Picking: the front-most vertex near a point and the front-most face under it.
#include "app/TForm1.h"

#include "platform/Truncate.h"
#include "view/Projection.h"

#include <algorithm>

namespace {

constexpr std::int32_t NoDepthYet = 9999;

struct ScreenPoint {
    std::int64_t x, y;
};

// True when the cross product of (b - a) and (p - a) is <= 0.
bool EdgeTest(ScreenPoint a, ScreenPoint b, ScreenPoint p)
{
    return (b.y - a.y) * (p.x - a.x) >= (b.x - a.x) * (p.y - a.y);
}

// Inside in either winding: the three edge tests agree.
bool InsideTriangle(ScreenPoint a, ScreenPoint b, ScreenPoint c, ScreenPoint p)
{
    const bool ab = EdgeTest(a, b, p), bc = EdgeTest(b, c, p), ca = EdgeTest(c, a, p);
    return ab == bc && bc == ca;
}

bool Flat(ScreenPoint a, ScreenPoint b, ScreenPoint c)
{
    return (b.x - a.x) * (c.y - a.y) == (b.y - a.y) * (c.x - a.x);
}

// Outside a triangle's bounding box a point can pass the three edge tests only when the
// triangle is flat (its corners on one line): one cross product settles most misses.
bool InsideTriangleOrFlat(ScreenPoint a, ScreenPoint b, ScreenPoint c, ScreenPoint p, bool outsideBox)
{
    return (!outsideBox || Flat(a, b, c)) && InsideTriangle(a, b, c, p);
}

// Splits the quadrilateral along the diagonal that separates the other two corners.
bool InsideQuad(const ScreenPoint q[4], ScreenPoint p, bool outsideBox)
{
    const std::int64_t t1 = (q[2].y - q[0].y) * (q[0].x - q[1].x) + (q[0].x - q[2].x) * (q[0].y - q[1].y);
    const std::int64_t t2 = (q[2].y - q[0].y) * (q[0].x - q[3].x) + (q[0].x - q[2].x) * (q[0].y - q[3].y);
    if ((t1 > 0 && t2 < 0) || (t1 < 0 && t2 > 0))
        return InsideTriangleOrFlat(q[0], q[1], q[2], p, outsideBox) ||
               InsideTriangleOrFlat(q[0], q[3], q[2], p, outsideBox);
    return InsideTriangleOrFlat(q[0], q[1], q[3], p, outsideBox) ||
           InsideTriangleOrFlat(q[1], q[3], q[2], p, outsideBox);
}

// Outside the box of all four corners means outside the box of each triangle made of them.
bool OutsideBox(const ScreenPoint q[4], ScreenPoint p)
{
    const auto [minX, maxX] = std::minmax({q[0].x, q[1].x, q[2].x, q[3].x});
    const auto [minY, maxY] = std::minmax({q[0].y, q[1].y, q[2].y, q[3].y});
    return p.x < minX || p.x > maxX || p.y < minY || p.y > maxY;
}

}  // namespace

std::int32_t TForm1::PickVertex(std::int32_t x, std::int32_t y)
{
    std::int32_t best = -1;
    std::int32_t bestDepth = NoDepthYet;
    const double r = FPickRadius;
    for (std::int32_t i = 0; i < FVertexCount; ++i) {
        ProjectedPoint3 c;
        const bool projected = ProjectThroughView(FMatrix, FParallel, FScale, FVertexX[i], FVertexY[i], FVertexZ[i], c);
        FProjX = c.x, FProjY = c.y, FProjZ = c.z;
        if (!projected)
            continue;
        const double px = double(FOriginX) + FProjX, py = double(FOriginY) + FProjY;
        const bool inWindow = x < px + r && x > px - r && y < py + r && y > py - r;
        if (inWindow && FProjZ < bestDepth && i != FDragVertex) {
            bestDepth = TruncateToInt32(FProjZ);
            best = i;
        }
    }
    return best;
}

// Every vertex is projected once and its image shared by the faces that use it: the same
// values the faces' own corner projections would give, at a quarter of the cost.
std::int32_t TForm1::PickFace(std::int32_t x, std::int32_t y)
{
    struct VertexImage {
        ScreenPoint at;  // truncated offset from the origin
        float depth;
        bool valid;
    };
    VertexImage images[MaxVertices + 1];
    for (std::int32_t i = 0; i < FVertexCount; ++i) {
        ProjectedPoint3 c;
        images[i].valid = ProjectThroughView(FMatrix, FParallel, FScale, FVertexX[i], FVertexY[i], FVertexZ[i], c);
        images[i].at = ScreenPoint{TruncateToInt32(c.x), TruncateToInt32(c.y)};
        images[i].depth = c.z;
        FProjX = c.x, FProjY = c.y, FProjZ = c.z;
    }

    const ScreenPoint p{std::int64_t(x) - FOriginX, std::int64_t(y) - FOriginY};
    std::int32_t best = -1;
    std::int32_t bestDepth = NoDepthYet;
    for (std::int32_t f = 0; f < FFaceCount; ++f) {
        ScreenPoint q[4];
        double depth = -9999.0;
        bool projected = true;
        for (int k = 0; k < 4; ++k) {
            const std::int32_t v = FFaces[f][k];
            if (v < 0 || v >= FVertexCount) {  // not a live vertex: nothing to hit
                projected = false;
                break;
            }
            projected &= images[v].valid;
            q[k] = images[v].at;
            depth = std::max(depth, double(images[v].depth));
        }
        if (!projected)
            continue;
        const bool triangle = FFaces[f][2] == FFaces[f][3];
        const bool outsideBox = OutsideBox(q, p);
        const bool inside = triangle ? InsideTriangleOrFlat(q[0], q[1], q[2], p, outsideBox)
                                     : InsideQuad(q, p, outsideBox);
        if (inside && depth < bestDepth) {
            best = f;
            bestDepth = TruncateToInt32(depth);
        }
    }
    return best;
}
