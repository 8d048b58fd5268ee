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

bool IsUsedByAnyFace(const std::int32_t (*faces)[4], std::int32_t faceCount, std::int32_t vertex)
{
    for (std::int32_t f = 0; f < faceCount; ++f)
        for (int k = 0; k < 4; ++k)
            if (faces[f][k] == vertex)
                return true;
    return false;
}

}  // namespace

void TForm1::NormalizeFaces()
{
    std::int32_t b = 0;
    while (b < FFaceCount) {
        int k = 0;
        const int repeats = CountRepeats(FFaces[b], k);
        if (repeats == 1) {
            CollapseToTriangle(FFaces[b], k);
            ++b;
        } else if (repeats >= 2) {
            --FFaceCount;
            std::copy(&FFaces[b + 1][0], &FFaces[FFaceCount + 1][0], &FFaces[b][0]);
        } else {
            ++b;
        }
    }
}

void TForm1::PurgeOrphanVertices()
{
    std::int32_t i = 0;
    while (i < FVertexCount) {
        if (IsUsedByAnyFace(FFaces, FFaceCount, i)) {
            ++i;
            continue;
        }
        --FVertexCount;
        std::copy(FVertexX + i + 1, FVertexX + FVertexCount + 1, FVertexX + i);
        std::copy(FVertexY + i + 1, FVertexY + FVertexCount + 1, FVertexY + i);
        std::copy(FVertexZ + i + 1, FVertexZ + FVertexCount + 1, FVertexZ + i);
        for (std::int32_t f = 0; f < FFaceCount; ++f)
            for (int k = 0; k < 4; ++k)
                if (FFaces[f][k] > i)
                    --FFaces[f][k];
    }
}
