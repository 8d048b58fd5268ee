// Model clean-up: faces with repeated corners collapse or go, unused vertices go.
#include "app/TForm1.h"

#include <algorithm>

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

// How many live corners name each vertex 0 <= v < vertexCount; corners outside that range are
// counted nowhere, as they match no vertex.
void CountUses(const std::int32_t (*faces)[4], std::int32_t faceCount, std::int32_t vertexCount,
               std::int32_t uses[])
{
    std::fill_n(uses, vertexCount, 0);
    for (std::int32_t f = 0; f < faceCount; ++f)
        for (int k = 0; k < 4; ++k)
            if (faces[f][k] >= 0 && faces[f][k] < vertexCount)
                ++uses[faces[f][k]];
}

}  // namespace

// Position b holds the face that was at index `original` on entry, since every deleted face
// shifts the rest down by one.
void TForm1::NormalizeFaces(std::int32_t* newIndexOfFace)
{
    std::int32_t b = 0;
    for (std::int32_t original = 0; b < FFaceCount; ++original) {
        int k = 0;
        const int repeats = CountRepeats(FFaces[b], k);
        const bool deleted = repeats >= 2;
        if (newIndexOfFace)
            newIndexOfFace[original] = deleted ? -1 : b;
        if (repeats == 1) {
            CollapseToTriangle(FFaces[b], k);
            ++b;
        } else if (deleted) {
            --FFaceCount;
            std::copy(&FFaces[b + 1][0], &FFaces[FFaceCount + 1][0], &FFaces[b][0]);
        } else {
            ++b;
        }
    }
}

// One pass counts the uses of every vertex, one compacts the used ones in order, one renumbers
// the corners. Corners beyond the vertices drop by the number deleted and negative corners stay,
// and the entries freed at the end all repeat the old last vertex: exactly what deleting the
// vertices one at a time, renumbering after each, leaves behind.
void TForm1::PurgeOrphanVertices(std::int32_t* newIndexOfVertex)
{
    std::int32_t uses[MaxVertices + 1];
    std::int32_t newIndex[MaxVertices + 1];
    const std::int32_t count = std::clamp(FVertexCount, 0, MaxVertices);
    CountUses(FFaces, FFaceCount, count, uses);
    std::int32_t kept = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        newIndex[i] = uses[i] > 0 ? kept : -1;
        if (uses[i] == 0)
            continue;
        FVertexX[kept] = FVertexX[i];
        FVertexY[kept] = FVertexY[i];
        FVertexZ[kept] = FVertexZ[i];
        ++kept;
    }
    if (kept < count) {
        std::fill(FVertexX + kept, FVertexX + count, FVertexX[count - 1]);
        std::fill(FVertexY + kept, FVertexY + count, FVertexY[count - 1]);
        std::fill(FVertexZ + kept, FVertexZ + count, FVertexZ[count - 1]);
    }
    const std::int32_t deleted = count - kept;
    for (std::int32_t f = 0; f < FFaceCount; ++f)
        for (std::int32_t& corner : FFaces[f])
            corner = corner < 0 ? corner : corner < count ? newIndex[corner] : corner - deleted;
    FVertexCount = kept;
    if (newIndexOfVertex)
        std::copy_n(newIndex, count, newIndexOfVertex);
}
