// A model read from a file before it reaches the window. The listing load and the OBJ import
// fill one completely, and only then is it committed, so a refused file changes nothing.
#pragma once

#include "app/TForm1.h"

#include <cstdint>

struct StagedModel {
    std::int32_t vertexCount = 0;                // 0 <= i < vertexCount <= MaxVertices
    float x[MaxVertices + 1] = {};
    float y[MaxVertices + 1] = {};
    float z[MaxVertices + 1] = {};
    std::int32_t faceCount = 0;                  // 0 <= j < faceCount <= MaxFaces
    std::int32_t faces[MaxFaces + 1][4] = {};    // corners as read, indices into this model
};

// True when every corner of face c is a vertex of a model of vertexCount vertices.
bool CornersInRange(const std::int32_t c[4], std::int32_t vertexCount);

// Puts staged into form's model after its first vertexOffset vertices and faceOffset faces,
// shifting the corners by vertexOffset, and cleans the model as a load does: NormalizeFaces,
// then PurgeOrphanVertices. The totals must fit the capacity and every staged corner must be in
// range.
void CommitStagedModel(TForm1& form, const StagedModel& staged, std::int32_t vertexOffset,
                       std::int32_t faceOffset);
