// Zoom, resize and rotate steps of a drag (see the header for what each keeps).
#include "interaction/ScaleAndRotateSteps.h"

#include "app/TForm1.h"
#include "interaction/CoordinateRange.h"
#include "view/Matrix3.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double ZoomRate = 0.02;    // of the current factor per pixel
constexpr double MinScale = 0.1;
constexpr double MaxScale = 40.0;
constexpr double ResizeRate = 0.01;  // per pixel
constexpr double MinResizeFactor = 0.1;

bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool InRange(const Vector3& v) { return InCoordinateRange(v.x) && InCoordinateRange(v.y) && InCoordinateRange(v.z); }

}  // namespace

void WorldZoomStep(TForm1& form, std::int32_t Y)
{
    const std::int64_t d = std::int64_t(form.FLastY) - Y;
    const double sign = d > 0 ? 1.0 : -1.0;
    for (std::int64_t i = std::llabs(d); i > 0; --i) {
        float next = static_cast<float>(form.FScale + sign * ZoomRate * form.FScale);
        if (next < MinScale)
            next = static_cast<float>(MinScale);
        if (next > MaxScale)
            next = static_cast<float>(MaxScale);
        if (next == form.FScale)
            break;  // held at a clamp: the remaining steps change nothing
        form.FScale = next;
    }
    form.Redraw();
}

// The model is scaled about the origin. A step that would carry any coordinate out of the
// coordinate range is not taken at all, so the model keeps its shape and saves as it is.
void ResizeStep(TForm1& form, std::int32_t Y)
{
    float f = static_cast<float>(1.0 + double(std::int64_t(form.FLastY) - Y) * ResizeRate);
    if (f < MinResizeFactor)
        f = static_cast<float>(MinResizeFactor);
    const std::int32_t n = form.FVertexCount;
    auto scaled = [f](float c) { return static_cast<float>(double(c) * f); };
    bool inRange = true;
    for (std::int32_t i = 0; i < n && inRange; ++i)
        inRange = InCoordinateRange(scaled(form.FVertexX[i])) && InCoordinateRange(scaled(form.FVertexY[i])) &&
                  InCoordinateRange(scaled(form.FVertexZ[i]));
    for (std::int32_t i = 0; i < n && inRange; ++i) {
        form.FVertexX[i] = scaled(form.FVertexX[i]);
        form.FVertexY[i] = scaled(form.FVertexY[i]);
        form.FVertexZ[i] = scaled(form.FVertexZ[i]);
    }
    form.Redraw();
}

// The model turns in view space about the origin: v := Rᵀ · D · R · v. As for the resize, a step
// that would take any coordinate out of the coordinate range is not taken.
void RotateStep(TForm1& form, std::int32_t X, std::int32_t Y)
{
    const float dYaw = static_cast<float>(double(std::int64_t(X) - form.FLastX) * TurnPerPixel);
    const float dPitch = static_cast<float>(-double(std::int64_t(Y) - form.FLastY) * TurnPerPixel);
    float D[9], R[9];
    form.SetRotation(dPitch, dYaw);
    std::copy(form.FMatrix, form.FMatrix + 9, D);
    form.SetRotation(form.FPitch, form.FYaw);
    std::copy(form.FMatrix, form.FMatrix + 9, R);

    static Vector3 result[MaxVertices + 1];
    const std::int32_t n = form.FVertexCount;
    bool inRange = true;
    for (std::int32_t i = 0; i < n && inRange; ++i) {
        const Vector3 a = Matrix3{R}.Times(form.FVertexX[i], form.FVertexY[i], form.FVertexZ[i]);
        const Vector3 b = Matrix3{D}.Times(a.x, a.y, a.z);
        result[i] = Matrix3{R}.TransposeTimes(b.x, b.y, b.z);
        inRange = IsFinite(a) && IsFinite(b) && InRange(result[i]);
    }
    for (std::int32_t i = 0; i < n && inRange; ++i) {
        form.FVertexX[i] = result[i].x;
        form.FVertexY[i] = result[i].y;
        form.FVertexZ[i] = result[i].z;
    }
    form.Redraw();
}
