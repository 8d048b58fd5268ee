// View: zoom and frame that fit the model into the drawing area.
#include "view/FitView.h"

#include "app/TForm1.h"
#include "view/Projection.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int LargestFrameHalf = 176;
constexpr double SmallestZoom = 0.1;
constexpr double LargestZoom = 40.0;

struct Extent {
    double x = 0, y = 0;  // largest distance from the origin, pixels at zoom 1
};

double ModelReach(const TForm1& form)
{
    double reach = 0;
    for (std::int32_t i = 0; i < form.FVertexCount; ++i)
        reach = std::max({reach, std::fabs(double(form.FVertexX[i])), std::fabs(double(form.FVertexY[i])),
                          std::fabs(double(form.FVertexZ[i]))});
    return reach;
}

void Include(const TForm1& form, float x, float y, float z, Extent& extent)
{
    ProjectedPoint3 p;
    if (!ProjectThroughView(form.FMatrix, form.FParallel, 1.0f, x, y, z, p))
        return;  // a point in the eye's plane has no image to fit
    extent.x = std::max(extent.x, std::fabs(double(p.x)));
    extent.y = std::max(extent.y, std::fabs(double(p.y)));
}

// The model's vertices and the corners of the three frame squares, at zoom 1.
Extent ViewExtent(const TForm1& form)
{
    Extent extent;
    for (std::int32_t i = 0; i < form.FVertexCount; ++i)
        Include(form, form.FVertexX[i], form.FVertexY[i], form.FVertexZ[i], extent);
    const float h = static_cast<float>(form.FFrameHalf);
    for (const float a : {-h, h})
        for (const float b : {-h, h}) {
            Include(form, a, 0, b, extent);
            Include(form, a, b, 0, extent);
            Include(form, 0, a, b, extent);
        }
    return extent;
}

// Pixels from the origin to the nearer edge of a side of the given length, less a margin for
// the corner marks and a little air.
double Room(int length)
{
    const double half = (length - 1) / 2;
    return half - std::max(2.0, std::floor(half * 0.05));
}

double FittingZoom(const Extent& extent, int width, int height)
{
    double zoom = LargestZoom;
    if (extent.x > 0)
        zoom = std::min(zoom, Room(width) / extent.x);
    if (extent.y > 0)
        zoom = std::min(zoom, Room(height) / extent.y);
    return std::clamp(zoom, SmallestZoom, LargestZoom);
}

}  // namespace

void FitViewToModel(TForm1& form)
{
    if (form.FVertexCount <= 0)
        return;
    form.FFrameHalf = static_cast<std::int32_t>(std::clamp(std::ceil(ModelReach(form)), 1.0, double(LargestFrameHalf)));
    form.SetRotation(form.FPitch, form.FYaw);
    const Extent extent = ViewExtent(form);
    form.FScale = static_cast<float>(FittingZoom(extent, form.PaintBox1->width(), form.PaintBox1->height()));
}
