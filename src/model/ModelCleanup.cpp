// Model clean-up: faces with repeated corners collapse or go, unused vertices go.
#include "model/ModelCleanup.h"

#include "app/TForm1.h"
#include "model/ModelInvariants.h"

#include <algorithm>
#include <cassert>

namespace {

// Counts repeated corners (4 minus the number of distinct values) and remembers the position of
// the last later copy found.
int CountRepeats(const std::int32_t c[4], int& laterCopy)
{
    int repeats = 0;
    for (int i = 0; i < 3; ++i) {
        for (int j = i + 1; j <= 3; ++j) {
            if (c[i] == c[j]) {
                ++repeats;
                laterCopy = j;
                break;
            }
        }
    }
    return repeats;
}

// Removes position k and repeats the (new) third corner: (d0, d1, d2, d2).
void CollapseToTriangle(std::int32_t c[4], int k)
{
    for (int i = k; i < 3; ++i)
        c[i] = c[i + 1];
    c[3] = c[2];
}

// Which vertices 0 <= v < vertexCount a live corner names; corners outside that range mark
// nothing, as they match no vertex.
void MarkUsed(const std::int32_t (*faces)[4], std::int32_t faceCount, std::int32_t vertexCount, bool used[])
{
    std::fill_n(used, vertexCount, false);
    for (std::int32_t f = 0; f < faceCount; ++f)
        for (int k = 0; k < 4; ++k)
            if (faces[f][k] >= 0 && faces[f][k] < vertexCount)
                used[faces[f][k]] = true;  // stored, not counted: no vertex's marks wait on each other
}

}  // namespace

// Position b holds the face that was at index `original` on entry, since every deleted face
// shifts the rest down by one.
std::int32_t NormalizeFaceList(std::int32_t (*faces)[4], std::int32_t faceCount, std::int32_t* newIndexOfFace)
{
    std::int32_t b = 0;
    for (std::int32_t original = 0; b < faceCount; ++original) {
        int k = 0;
        const int repeats = CountRepeats(faces[b], k);
        const bool deleted = repeats >= 2;
        if (newIndexOfFace)
            newIndexOfFace[original] = deleted ? -1 : b;
        if (repeats == 1) {
            CollapseToTriangle(faces[b], k);
            ++b;
        } else if (deleted) {
            --faceCount;
            std::copy(&faces[b + 1][0], &faces[faceCount + 1][0], &faces[b][0]);
        } else {
            ++b;
        }
    }
    return faceCount;
}

// One pass marks the vertices the faces use, one compacts the used ones in order, one renumbers
// the corners. Corners beyond the vertices drop by the number deleted and negative corners stay,
// and the entries freed at the end all repeat the old last vertex: exactly what deleting the
// vertices one at a time, renumbering after each, leaves behind.
std::int32_t PurgeOrphans(float* x, float* y, float* z, std::int32_t vertexCount, std::int32_t (*faces)[4],
                          std::int32_t faceCount, std::int32_t* newIndexOfVertex)
{
    bool used[MaxVertices + 1];
    std::int32_t newIndex[MaxVertices + 1];
    const std::int32_t count = std::clamp(vertexCount, 0, MaxVertices);
    MarkUsed(faces, faceCount, count, used);
    std::int32_t kept = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        newIndex[i] = used[i] ? kept : -1;
        if (!used[i])
            continue;
        x[kept] = x[i];
        y[kept] = y[i];
        z[kept] = z[i];
        ++kept;
    }
    if (kept < count) {
        std::fill(x + kept, x + count, x[count - 1]);
        std::fill(y + kept, y + count, y[count - 1]);
        std::fill(z + kept, z + count, z[count - 1]);
    }
    const std::int32_t deleted = count - kept;
    for (std::int32_t f = 0; f < faceCount; ++f)
        for (int k = 0; k < 4; ++k) {
            std::int32_t& corner = faces[f][k];
            corner = corner < 0 ? corner : corner < count ? newIndex[corner] : corner - deleted;
        }
    if (newIndexOfVertex)
        std::copy_n(newIndex, count, newIndexOfVertex);
    return kept;
}

void TForm1::NormalizeFaces(std::int32_t* newIndexOfFace)
{
    FFaceCount = NormalizeFaceList(FFaces, FFaceCount, newIndexOfFace);
}

void TForm1::PurgeOrphanVertices(std::int32_t* newIndexOfVertex)
{
    FVertexCount = PurgeOrphans(FVertexX, FVertexY, FVertexZ, FVertexCount, FFaces, FFaceCount, newIndexOfVertex);
    assert(ModelIsConsistent(*this));
}
