// The range every coordinate keeps while editing: what a listing can hold. The scanner clamps
// what it reads to this range, so a coordinate beyond it would reopen as a different model.
#pragma once

#include <algorithm>

constexpr float CoordinateLimit = 1024.0f;

// False for NaN as well.
inline bool InCoordinateRange(float c) { return c >= -CoordinateLimit && c <= CoordinateLimit; }

inline float ClampToCoordinateRange(float c) { return std::clamp(c, -CoordinateLimit, CoordinateLimit); }
