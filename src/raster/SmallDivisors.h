// Divisions by the short runs of most segments and the heights of most edges, made by a
// multiplication with a reciprocal from a table: a fraction of the time of a division.
//
// Invariants: unit32[d] = ceil(2^32 / d) for 0 < d <= 2 SmallDivisorLimit, half31[d] =
// floor(2^31 / d) for 0 < d <= SmallDivisorLimit, both exact (computed at compile time); the
// fixed-point walks that use them (FixedSlopeLine.h, FillEdge.h) state the bounds that keep their
// rounding from ever picking another pixel than the exact walk.
#pragma once

#include <cstdint>

namespace raster {

inline constexpr std::int64_t SmallDivisorLimit = 1024;

struct SmallDivisors {
    std::uint64_t unit32[2 * SmallDivisorLimit + 1];  // ceil(2^32 / d), up to twice the limit
    std::uint32_t half31[SmallDivisorLimit + 1];      // floor(2^31 / d)
};

constexpr SmallDivisors MakeSmallDivisors()
{
    SmallDivisors r{};
    for (std::uint64_t d = 1; d <= 2 * SmallDivisorLimit; ++d)
        r.unit32[d] = ((std::uint64_t{1} << 32) + d - 1) / d;
    for (std::uint64_t d = 1; d <= SmallDivisorLimit; ++d)
        r.half31[d] = static_cast<std::uint32_t>((std::uint64_t{1} << 31) / d);
    return r;
}

inline constexpr SmallDivisors smallDivisors = MakeSmallDivisors();
static_assert(smallDivisors.unit32[3] == 1431655766u && smallDivisors.half31[3] == 715827882u);

// ceil(2^32 / d) and floor(2^32 / d), 0 < d <= 2 SmallDivisorLimit: they differ unless d is a
// power of two.
inline std::int64_t CeilUnit(std::int64_t d) { return static_cast<std::int64_t>(smallDivisors.unit32[d]); }
inline std::int64_t FloorUnit(std::int64_t d) { return CeilUnit(d) - std::int64_t{(d & (d - 1)) != 0}; }

}  // namespace raster
