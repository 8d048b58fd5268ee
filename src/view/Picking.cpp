// Picking: the front-most vertex near a point and the front-most face under it.
#include "app/TForm1.h"

#include "model/Truncate.h"
#include "view/Projection.h"

#include <algorithm>

namespace {

constexpr std::int32_t NoDepthYet = 9999;

struct ScreenPoint {
    std::int64_t x, y;
};

// Corner pixels saturate at the int32 range (a perspective corner just in front of the eye), so
// a difference of two coordinates takes up to 34 bits and an edge product up to 68: products
// and their sums are formed in 128 bits, where they are exact.
using Wide = __int128;

Wide Product(std::int64_t a, std::int64_t b) { return Wide(a) * b; }

// True when the cross product of (b - a) and (p - a) is <= 0.
bool EdgeTest(ScreenPoint a, ScreenPoint b, ScreenPoint p)
{
    return Product(b.y - a.y, p.x - a.x) >= Product(b.x - a.x, p.y - a.y);
}

// Inside in either winding: the three edge tests agree.
bool InsideTriangle(ScreenPoint a, ScreenPoint b, ScreenPoint c, ScreenPoint p)
{
    const bool ab = EdgeTest(a, b, p), bc = EdgeTest(b, c, p), ca = EdgeTest(c, a, p);
    return ab == bc && bc == ca;
}

bool Flat(ScreenPoint a, ScreenPoint b, ScreenPoint c)
{
    return Product(b.x - a.x, c.y - a.y) == Product(b.y - a.y, c.x - a.x);
}

// Which side of the diagonal 0-2 corners 1 and 3 lie on; zero when the triangle (0, 1, 2) or
// (0, 3, 2) is flat.
Wide SideOfDiagonal(const ScreenPoint q[4], int corner)
{
    return Product(q[2].y - q[0].y, q[0].x - q[corner].x) + Product(q[0].x - q[2].x, q[0].y - q[corner].y);
}

bool SplitAlongDiagonal02(Wide t1, Wide t2) { return (t1 > 0 && t2 < 0) || (t1 < 0 && t2 > 0); }

// Splits the quadrilateral along the diagonal that separates the other two corners.
bool InsideQuad(const ScreenPoint q[4], ScreenPoint p, Wide t1, Wide t2)
{
    if (SplitAlongDiagonal02(t1, t2))
        return InsideTriangle(q[0], q[1], q[2], p) || InsideTriangle(q[0], q[3], q[2], p);
    return InsideTriangle(q[0], q[1], q[3], p) || InsideTriangle(q[1], q[3], q[2], p);
}

// A point outside the face's bounding box passes the edge tests of a triangle only when that
// triangle is flat (its corners on one line); so for most faces far from the point, whether any
// of the triangles the face is tested as is flat settles the matter.
bool NoFlatTriangle(const ScreenPoint q[4], bool triangle, Wide t1, Wide t2)
{
    if (triangle)
        return !Flat(q[0], q[1], q[2]);
    if (SplitAlongDiagonal02(t1, t2))
        return true;  // t1 and t2 are not zero: neither (0, 1, 2) nor (0, 3, 2) is flat
    return !Flat(q[0], q[1], q[3]) && !Flat(q[1], q[3], q[2]);
}

// Outside the box of all four corners means outside the box of each triangle made of them.
bool OutsideBox(const ScreenPoint q[4], ScreenPoint p)
{
    const auto [minX, maxX] = std::minmax({q[0].x, q[1].x, q[2].x, q[3].x});
    const auto [minY, maxY] = std::minmax({q[0].y, q[1].y, q[2].y, q[3].y});
    return p.x < minX || p.x > maxX || p.y < minY || p.y > maxY;
}

bool SamePixel(ScreenPoint a, ScreenPoint b) { return a.x == b.x && a.y == b.y; }

// A face whose corners all fall on one pixel covers that pixel only: all its edge products are
// zero, which the edge tests would take for inside everywhere.
bool Covers(const ScreenPoint q[4], bool triangle, ScreenPoint p, Wide t1, Wide t2)
{
    if (SamePixel(q[0], q[1]) && SamePixel(q[0], q[2]) && SamePixel(q[0], q[3]))
        return SamePixel(p, q[0]);
    return triangle ? InsideTriangle(q[0], q[1], q[2], p) : InsideQuad(q, p, t1, t2);
}

}  // namespace

std::int32_t TForm1::PickVertex(std::int32_t x, std::int32_t y)
{
    // x < px + r and x > px - r with px = FOriginX + image: the image lies within (left, right).
    const double r = FPickRadius;
    const double left = double(x) - FOriginX - r, right = double(x) - FOriginX + r;
    const double top = double(y) - FOriginY - r, bottom = double(y) - FOriginY + r;
    std::int32_t best = -1;
    std::int32_t bestDepth = NoDepthYet;
    ProjectedPoint3 c{FProjX, FProjY, FProjZ};
    for (std::int32_t i = 0; i < FVertexCount; ++i) {
        if (!ProjectThroughView(FMatrix, FParallel, FScale, FVertexX[i], FVertexY[i], FVertexZ[i], c))
            continue;
        const bool inWindow = c.x > left && c.x < right && c.y > top && c.y < bottom;
        if (inWindow && c.z < bestDepth && i != FDragVertex) {
            bestDepth = TruncateToInt32(c.z);
            best = i;
        }
    }
    FProjX = c.x, FProjY = c.y, FProjZ = c.z;  // as the last projection left them
    return best;
}

// Every vertex is projected once and its image shared by the faces that use it: the same
// values the faces' own corner projections would give, at a quarter of the cost.
std::int32_t TForm1::PickFace(std::int32_t x, std::int32_t y)
{
    struct Pixel {
        std::int32_t x, y;  // truncated offset from the origin
    };
    Pixel at[MaxVertices + 1];
    float depth[MaxVertices + 1];
    bool valid[MaxVertices + 1];
    ProjectedPoint3 c{FProjX, FProjY, FProjZ};
    for (std::int32_t i = 0; i < FVertexCount; ++i) {
        valid[i] = ProjectThroughView(FMatrix, FParallel, FScale, FVertexX[i], FVertexY[i], FVertexZ[i], c);
        at[i] = Pixel{TruncateToInt32(c.x), TruncateToInt32(c.y)};
        depth[i] = c.z;
    }
    FProjX = c.x, FProjY = c.y, FProjZ = c.z;  // as the last projection left them

    const ScreenPoint p{std::int64_t(x) - FOriginX, std::int64_t(y) - FOriginY};
    std::int32_t best = -1;
    std::int32_t bestDepth = NoDepthYet;
    for (std::int32_t f = 0; f < FFaceCount; ++f) {
        const std::int32_t* corners = FFaces[f];
        if (!std::all_of(corners, corners + 4, [&](std::int32_t v) { return v >= 0 && v < FVertexCount; }))
            continue;  // not all live vertices: nothing to hit
        ScreenPoint q[4];
        for (int k = 0; k < 4; ++k)
            q[k] = ScreenPoint{at[corners[k]].x, at[corners[k]].y};
        const bool triangle = corners[2] == corners[3];
        const Wide t1 = triangle ? 0 : SideOfDiagonal(q, 1);
        const Wide t2 = triangle ? 0 : SideOfDiagonal(q, 3);
        if (OutsideBox(q, p) && NoFlatTriangle(q, triangle, t1, t2))
            continue;
        if (!Covers(q, triangle, p, t1, t2))
            continue;
        // Depth and validity matter only for a face under the point.
        double faceDepth = -9999.0;
        bool projected = true;
        for (int k = 0; k < 4; ++k) {
            projected &= valid[corners[k]];
            faceDepth = std::max(faceDepth, double(depth[corners[k]]));
        }
        if (projected && faceDepth < bestDepth) {
            best = f;
            bestDepth = TruncateToInt32(faceDepth);
        }
    }
    return best;
}
