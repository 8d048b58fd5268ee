// Staged models: the one way a model read from a file reaches the window.
#include "model/StagedModel.h"

#include "model/ModelInvariants.h"

#include <algorithm>
#include <cassert>

bool CornersInRange(const std::int32_t c[4], std::int32_t vertexCount)
{
    // A vertexCount of 0 refuses every face.
    return std::all_of(c, c + 4, [vertexCount](std::int32_t v) { return v >= 0 && v < vertexCount; });
}

void CommitStagedModel(TForm1& form, const StagedModel& staged, std::int32_t vertexOffset,
                       std::int32_t faceOffset)
{
    assert(vertexOffset + staged.vertexCount <= MaxVertices && faceOffset + staged.faceCount <= MaxFaces);
    // Offsets of 0 replace the model; offsets equal to the current counts append to it.
    form.FVertexCount = vertexOffset + staged.vertexCount;
    form.FFaceCount = faceOffset + staged.faceCount;
    std::copy_n(staged.x, staged.vertexCount, form.FVertexX + vertexOffset);
    std::copy_n(staged.y, staged.vertexCount, form.FVertexY + vertexOffset);
    std::copy_n(staged.z, staged.vertexCount, form.FVertexZ + vertexOffset);
    // Staged corners count from 0 within their own model, so with a vertexOffset of 8 corner 3
    // becomes 11.
    for (std::int32_t j = 0; j < staged.faceCount; ++j)
        for (int k = 0; k < 4; ++k)
            form.FFaces[faceOffset + j][k] = staged.faces[j][k] + vertexOffset;
    assert(ModelIsConsistent(form));
    // Faces go first: a vertex used only by a face deleted here becomes an orphan that the purge
    // can then remove.
    form.NormalizeFaces();
    form.PurgeOrphanVertices();
    assert(ModelIsConsistent(form));
}
