// The projection of one world point through the view, as a small inline step: the pickers and
// the renderer run it thousands of times per mouse move.
#pragma once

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
    const float* m = matrix;
    float vx = static_cast<float>(double(m[0]) * x + double(m[1]) * y + double(m[2]) * z);
    float vy = static_cast<float>(double(m[3]) * x + double(m[4]) * y + double(m[5]) * z);
    const float vz = static_cast<float>(double(m[6]) * x + double(m[7]) * y + double(m[8]) * z);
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
    return valid && std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z);
}
