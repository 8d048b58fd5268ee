// What a load's clean-up makes of a staged listing, found by running the loader's own rules on
// copies: a face dropped for a corner out of range, removed or collapsed by NormalizeFaces, and
// the vertices PurgeOrphanVertices keeps.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

using Corners = std::array<std::int32_t, 4>;

enum class FaceFate : std::uint8_t { Kept, Collapsed, Removed, Dropped };

struct FaceOutcome {
    FaceFate fate = FaceFate::Kept;
    Corners cleaned{};             // the face in normal form, unless removed or dropped
    std::int32_t badCorner = 0;    // the first corner out of range of a dropped face
};

// The face as read from a listing of vertexCount vertices, after the load's clean-up.
FaceOutcome CleanedFace(const std::int32_t corners[4], std::int32_t vertexCount);

// For each of vertexCount vertices, whether PurgeOrphanVertices keeps it beside these faces.
std::vector<bool> KeptVertices(std::int32_t vertexCount, const std::vector<Corners>& faces);
