// What must hold of the model after any input: counts within capacity, every corner a live
// vertex, every face in normal form, every coordinate finite. Aborts with a message otherwise,
// which the fuzzer reports as a crash with its input.
#pragma once

#include "app/TForm1.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

inline void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "model invariant broken: %s\n", what);
        std::abort();
    }
}

inline bool InNormalForm(const std::int32_t c[4])
{
    const bool allDistinct = c[0] != c[1] && c[0] != c[2] && c[0] != c[3] && c[1] != c[2] &&
                             c[1] != c[3] && c[2] != c[3];
    const bool triangle = c[2] == c[3] && c[0] != c[1] && c[0] != c[2] && c[1] != c[2];
    return allDistinct || triangle;
}

inline void CheckModel(const TForm1& form, bool normalForm)
{
    Require(form.FVertexCount >= 0 && form.FVertexCount <= MaxVertices, "vertex count");
    Require(form.FFaceCount >= 0 && form.FFaceCount <= MaxFaces, "face count");
    for (std::int32_t i = 0; i < form.FVertexCount; ++i)
        Require(std::isfinite(form.FVertexX[i]) && std::isfinite(form.FVertexY[i]) &&
                    std::isfinite(form.FVertexZ[i]),
                "finite coordinates");
    for (std::int32_t f = 0; f < form.FFaceCount; ++f) {
        for (int k = 0; k < 4; ++k)
            Require(form.FFaces[f][k] >= 0 && form.FFaces[f][k] < form.FVertexCount, "corner index");
        if (normalForm)
            Require(InNormalForm(form.FFaces[f]), "normal form");
    }
}
