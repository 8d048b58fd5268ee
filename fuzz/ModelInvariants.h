// What must hold of the model after any input, as the tests ask it too (model/ModelInvariants.h).
// Aborts with a message otherwise, which the fuzzer reports as a crash with its input.
#pragma once

#include "app/TForm1.h"
#include "model/ModelInvariants.h"

#include <QByteArray>

#include <algorithm>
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

inline void CheckModel(const TForm1& form, bool normalForm)
{
    Require(ModelIsConsistent(form), "counts within capacity, every corner a live vertex");
    Require(CoordinatesAreFinite(form), "finite coordinates");
    if (normalForm)
        Require(FacesAreNormal(form), "normal form");
}

// The model's counts and entries, bit for bit: equal bits mean a step changed nothing.
inline QByteArray ModelBits(const TForm1& form)
{
    QByteArray bits;
    const auto add = [&bits](const void* data, std::size_t size) {
        bits.append(static_cast<const char*>(data), qsizetype(size));
    };
    add(&form.FVertexCount, sizeof form.FVertexCount);
    add(&form.FFaceCount, sizeof form.FFaceCount);
    const auto n = std::size_t(std::clamp(form.FVertexCount, 0, MaxVertices));
    const auto m = std::size_t(std::clamp(form.FFaceCount, 0, MaxFaces));
    for (const float* axis : {form.FVertexX, form.FVertexY, form.FVertexZ})
        add(axis, n * sizeof(float));
    add(&form.FFaces[0][0], m * sizeof form.FFaces[0]);
    return bits;
}
