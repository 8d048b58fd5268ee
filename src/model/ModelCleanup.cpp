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

bool IsUsedByAnyFace(const std::int32_t (*faces)[4], std::int32_t faceCount, std::int32_t vertex)
{
    for (std::int32_t f = 0; f < faceCount; ++f)
        for (int k = 0; k < 4; ++k)
            if (faces[f][k] == vertex)
                return true;
    return false;
}

}  // namespace

std::int32_t NormalizeFaceList(std::int32_t (*faces)[4], std::int32_t faceCount)
{
    std::int32_t b = 0;
    while (b < faceCount) {
        int k = 0;
        const int repeats = CountRepeats(faces[b], k);
        if (repeats == 1) {
            CollapseToTriangle(faces[b], k);
            ++b;
        } else if (repeats >= 2) {
            --faceCount;
            std::copy(&faces[b + 1][0], &faces[faceCount + 1][0], &faces[b][0]);
        } else {
            ++b;
        }
    }
    return faceCount;
}

std::int32_t PurgeOrphans(float* x, float* y, float* z, std::int32_t vertexCount, std::int32_t (*faces)[4],
                          std::int32_t faceCount)
{
    std::int32_t i = 0;
    while (i < vertexCount) {
        if (IsUsedByAnyFace(faces, faceCount, i)) {
            ++i;
            continue;
        }
        --vertexCount;
        std::copy(x + i + 1, x + vertexCount + 1, x + i);
        std::copy(y + i + 1, y + vertexCount + 1, y + i);
        std::copy(z + i + 1, z + vertexCount + 1, z + i);
        for (std::int32_t f = 0; f < faceCount; ++f)
            for (int k = 0; k < 4; ++k)
                if (faces[f][k] > i)
                    --faces[f][k];
    }
    return vertexCount;
}

void TForm1::NormalizeFaces() { FFaceCount = NormalizeFaceList(FFaces, FFaceCount); }

void TForm1::PurgeOrphanVertices()
{
    FVertexCount = PurgeOrphans(FVertexX, FVertexY, FVertexZ, FVertexCount, FFaces, FFaceCount);
    assert(ModelIsConsistent(*this));
}
