// Projecting a frame once: what Redraw sets for the handlers (FMatrix, FOriginX, FOriginY, the
// projection results) and what the frame draws from.
#include "view/FrameProjection.h"

#include "model/Truncate.h"
#include "view/Projection.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Pixels are kept a little inside the int32 range, so the corner marks around them (one pixel
// before, two after) cannot overflow; anything that far out is off the image anyway.
std::int32_t PixelOf(double position)
{
    constexpr std::int32_t Margin = 16;
    return std::clamp(TruncateToInt32(position), std::numeric_limits<std::int32_t>::min() + Margin,
                      std::numeric_limits<std::int32_t>::max() - Margin);
}

// Whether every face corner names a live vertex. Plain comparisons into locals, so that the loop
// runs many corners at a time.
bool EveryCornerLive(const TForm1& form)
{
    if (form.FVertexCount < 0)
        return false;
    const std::uint32_t vertices = std::uint32_t(form.FVertexCount);
    const std::int32_t n = 4 * form.FFaceCount;
    const std::int32_t* corners = &form.FFaces[0][0];
    std::uint32_t dead = 0;
    for (std::int32_t i = 0; i < n; ++i)
        dead |= std::uint32_t(std::uint32_t(corners[i]) >= vertices);
    return dead == 0;
}

// In a parallel view a point lacks an image only when its rotated and zoomed coordinates leave
// float range: with every coordinate within 1e30 and the zoom within 1e6, each is below 3e36.
// Corners that name no live vertex are projected where they are met, so they are left to the
// full check.
bool ParallelImagesCertain(const TForm1& form)
{
    if (!form.FParallel || !(std::fabs(form.FScale) <= 1e6f))
        return false;
    // Plain comparisons combined with &, so that the loop runs many elements at a time.
    bool small = true;
    for (std::int32_t v = 0; v < form.FVertexCount; ++v)
        small &= (std::fabs(form.FVertexX[v]) <= 1e30f) & (std::fabs(form.FVertexY[v]) <= 1e30f) &
                 (std::fabs(form.FVertexZ[v]) <= 1e30f);
    return small && EveryCornerLive(form);
}

// When every live vertex has an image and every corner names one, every corner has an image: a
// pass over the vertices and one over the corners in place of a look-up per corner.
bool EveryVertexHasImage(const TForm1& form, const TFrameProjection& projection)
{
    bool all = true;
    for (std::int32_t v = 0; v < form.FVertexCount; ++v)
        all &= projection.vertices[v].hasImage;
    return all && EveryCornerLive(form);
}

// Whether every face corner has an image, as the drawing of the faces finds them; the vertices
// are projected for the frame on the way, where that is needed to know.
bool EveryCornerHasImage(const TForm1& form, TFrameProjection& projection)
{
    if (ParallelImagesCertain(form))
        return true;
    ProjectVertices(form, projection);
    if (EveryVertexHasImage(form, projection))
        return true;
    for (std::int32_t f = 0; f < form.FFaceCount; ++f)
        for (const std::int32_t v : form.FFaces[f]) {
            const bool live = v >= 0 && v < form.FVertexCount;
            const bool hasImage = live ? projection.vertices[v].hasImage
                                       : ProjectPoint(projection, form.FVertexX[v], form.FVertexY[v], form.FVertexZ[v]).hasImage;
            if (!hasImage)
                return false;
        }
    return true;
}

}  // namespace

bool TFrameProjection::MadeFor(const TForm1& form) const
{
    return width == form.PaintBox1->Width() && height == form.PaintBox1->Height() && pitch == form.FPitch &&
           yaw == form.FYaw && scale == form.FScale && parallel == form.FParallel && frameHalf == form.FFrameHalf;
}

TProjectedVertex ProjectPoint(const TFrameProjection& projection, float x, float y, float z)
{
    ProjectedPoint3 p;
    TProjectedVertex projected;
    projected.hasImage = ProjectThroughView(projection.matrix, projection.parallel, projection.scale, x, y, z, p);
    projected.pixel = TPoint{PixelOf(double(projection.originX) + p.x), PixelOf(double(projection.originY) + p.y)};
    projected.depth = p.z;
    return projected;
}

void ProjectVertices(const TForm1& form, TFrameProjection& projection)
{
    if (projection.vertexCount == form.FVertexCount)
        return;
    for (std::int32_t v = 0; v < form.FVertexCount; ++v)
        projection.vertices[v] = ProjectPoint(projection, form.FVertexX[v], form.FVertexY[v], form.FVertexZ[v]);
    projection.vertexCount = form.FVertexCount;
}

// Everything a handler reads after a redraw is set here at once: the view rotation, the origin on
// screen, and the projection results the drawing of the frame leaves (the last point of the frame
// and the axes projected, up to the first without an image; then, when the faces can be drawn, the
// direction away from the viewer). The frame is drawn later from what is found here.
void TForm1::ProjectFrame()
{
    SetViewOfDrawingArea();
    TFrameProjection& p = *frameProjection_;
    p.width = PaintBox1->Width();
    p.height = PaintBox1->Height();
    p.pitch = FPitch;
    p.yaw = FYaw;
    p.scale = FScale;
    p.parallel = FParallel;
    p.frameHalf = FFrameHalf;
    std::copy(FMatrix, FMatrix + 9, p.matrix);
    p.originX = FOriginX;
    p.originY = FOriginY;
    p.vertexCount = -1;
    p.frameHasImage = false;
    float world[FramePointCount][3];
    FramePoints(*this, world);
    for (int k = 0; k < FramePointCount; ++k) {
        if (!Project(world[k][0], world[k][1], world[k][2]))
            return;
        p.framePoints[k] = TPoint{PixelOf(double(FOriginX) + FProjX), PixelOf(double(FOriginY) + FProjY)};
    }
    p.frameHasImage = true;
    if (FFaceCount <= 0)
        return;
    const float lastX = FProjX, lastY = FProjY, lastZ = FProjZ;
    Unproject(0, 0, 1);
    p.away = Vector3{FProjX, FProjY, FProjZ};
    if (!EveryCornerHasImage(*this, p)) {  // the frame stops at the first corner without one
        FProjX = lastX;
        FProjY = lastY;
        FProjZ = lastZ;
    }
}
