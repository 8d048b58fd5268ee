// The clean-up rules over plain arrays, so that a copy of a model (a staged load, a scratch
// model of the listing check) is cleaned by exactly the rules the window's model is.
#pragma once

#include <cstdint>

// Collapses each face with one repeated corner to (d0, d1, d2, d2) and deletes faces with fewer
// than three distinct corners, keeping the order of the rest. Returns the new face count.
std::int32_t NormalizeFaceList(std::int32_t (*faces)[4], std::int32_t faceCount);

// Deletes every vertex no face uses, moving the later ones down and renumbering the corners.
// Returns the new vertex count.
std::int32_t PurgeOrphans(float* x, float* y, float* z, std::int32_t vertexCount, std::int32_t (*faces)[4],
                          std::int32_t faceCount);
