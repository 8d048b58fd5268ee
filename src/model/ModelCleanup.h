// The clean-up rules over plain arrays, so that a copy of a model (a staged load, a scratch
// model of the listing check) is cleaned by exactly the rules the window's model is.
#pragma once

#include <cstdint>

// Collapses each face with one repeated corner to (d0, d1, d2, d2) and deletes faces with fewer
// than three distinct corners, keeping the order of the rest. Returns the new face count. When
// given, newIndexOfFace[f] receives the new index of entry face f, or -1 when it was deleted.
std::int32_t NormalizeFaceList(std::int32_t (*faces)[4], std::int32_t faceCount,
                               std::int32_t* newIndexOfFace = nullptr);

// Deletes every vertex no face uses, moving the later ones down and renumbering the corners.
// Returns the new vertex count. When given, newIndexOfVertex[v] receives the new index of entry
// vertex v, or -1 when it was deleted. x, y, z and the faces hold at least vertexCount entries,
// of which at most MaxVertices are taken.
std::int32_t PurgeOrphans(float* x, float* y, float* z, std::int32_t vertexCount, std::int32_t (*faces)[4],
                          std::int32_t faceCount, std::int32_t* newIndexOfVertex = nullptr);
