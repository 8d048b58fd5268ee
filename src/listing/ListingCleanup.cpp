// The load's clean-up of a staged listing, one face and the whole vertex list at a time.
#include "listing/ListingCleanup.h"

#include "model/ModelCleanup.h"
#include "model/StagedModel.h"

#include <algorithm>
#include <memory>

// Range is tested before normal form, so a face with a bad corner counts as Dropped whatever else
// is wrong: with 4 vertices, (0,0,0,9) gives Dropped and badCorner 9.
FaceOutcome CleanedFace(const std::int32_t corners[4], std::int32_t vertexCount)
{
    FaceOutcome outcome;
    if (!CornersInRange(corners, vertexCount)) {
        outcome.fate = FaceFate::Dropped;
        // The dereference needs a match, so CornersInRange must fail only when a corner lies
        // outside 0 to vertexCount - 1.
        outcome.badCorner = *std::find_if(corners, corners + 4, [vertexCount](std::int32_t v) {
            return v < 0 || v >= vertexCount;
        });
        return outcome;
    }
    // A list of one face makes a result of 0 mean this very face, and corners stays untouched for
    // the comparison below.
    std::int32_t copy[1][4];
    std::copy(corners, corners + 4, copy[0]);
    if (NormalizeFaceList(copy, 1) == 0) {
        outcome.fate = FaceFate::Removed;
        return outcome;
    }
    std::copy(copy[0], copy[0] + 4, outcome.cleaned.begin());
    outcome.fate = std::equal(corners, corners + 4, copy[0]) ? FaceFate::Kept : FaceFate::Collapsed;
    return outcome;
}

// The copy's x coordinates are the vertices' own indices, so the survivors name themselves.
std::vector<bool> KeptVertices(std::int32_t vertexCount, const std::vector<Corners>& faces)
{
    // Nothing here checks the sizes: vertexCount and faces.size() must fit StagedModel's arrays.
    auto copy = std::make_unique<StagedModel>();
    for (std::int32_t i = 0; i < vertexCount; ++i)
        copy->x[i] = static_cast<float>(i);
    copy->faceCount = static_cast<std::int32_t>(faces.size());
    for (std::int32_t j = 0; j < copy->faceCount; ++j)
        std::copy(faces[static_cast<size_t>(j)].begin(), faces[static_cast<size_t>(j)].end(), copy->faces[j]);
    // Survivors are expected packed at the front: if vertex 1 of 3 is unused, x starts 0, 2 and
    // left is 2, so kept becomes true, false, true.
    const std::int32_t left = PurgeOrphans(copy->x, copy->y, copy->z, vertexCount, copy->faces, copy->faceCount);
    std::vector<bool> kept(static_cast<size_t>(vertexCount), false);
    for (std::int32_t i = 0; i < left; ++i)
        kept[static_cast<size_t>(copy->x[i])] = true;
    return kept;
}
