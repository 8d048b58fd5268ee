// Products with the view's 3 × 3 rotation, held row-major in nine float32 as FMatrix is. Each
// component is accumulated in double and rounded to float32 once.
#pragma once

#include "raster/Geometry.h"

struct Matrix3 {
    const float* m;  // nine entries, row-major

    // M · (x, y, z): world to view.
    Vector3 Times(float x, float y, float z) const
    {
        return {Row(0, x, y, z), Row(3, x, y, z), Row(6, x, y, z)};
    }
    // Mᵀ · (x, y, z): view back to world, as the rotation's inverse.
    Vector3 TransposeTimes(float x, float y, float z) const
    {
        return {Column(0, x, y, z), Column(1, x, y, z), Column(2, x, y, z)};
    }

private:
    float Row(int first, float x, float y, float z) const
    {
        return static_cast<float>(double(m[first]) * x + double(m[first + 1]) * y + double(m[first + 2]) * z);
    }
    float Column(int first, float x, float y, float z) const
    {
        return static_cast<float>(double(m[first]) * x + double(m[first + 3]) * y + double(m[first + 6]) * z);
    }
};
