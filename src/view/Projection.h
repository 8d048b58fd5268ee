// The projection of one world point through the view, as a small inline step: the pickers and
// the renderer run it thousands of times per mouse move.
#pragma once

#include "view/Matrix3.h"

#include <cmath>

// Distance of the eye from the world origin in a perspective view, in world units.
constexpr double EyeDistance = 1600.0;

struct ProjectedPoint3 {
    float x, y, z;
};

// matrix is the row-major view rotation. False when the point has no image: in perspective it
// lies in the eye's plane (1600 / t would divide by zero), or a result is out of float range.
inline bool ProjectThroughView(const float matrix[9], bool parallel, float scale, float x, float y, float z,
                               ProjectedPoint3& out)
{
    const Vector3 view = Matrix3{matrix}.Times(x, y, z);
    float vx = view.x;
    float vy = view.y;
    const float vz = view.z;
    bool valid = true;
    if (!parallel) {
        const float t = static_cast<float>(double(vz) + EyeDistance);
        valid = t != 0.0f;
        const double factor = valid ? EyeDistance / t : 1.0;
        vx = static_cast<float>(factor * vx);
        vy = static_cast<float>(factor * vy);
    }
    out.x = static_cast<float>(double(scale) * vx);
    out.y = static_cast<float>(double(scale) * vy);
    out.z = static_cast<float>(double(scale) * vz);
    return valid & std::isfinite(out.x) & std::isfinite(out.y) & std::isfinite(out.z);  // one jump, not four
}
