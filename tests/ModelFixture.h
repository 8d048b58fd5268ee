// Small helpers to put a model straight into a real window for tests.
#pragma once

#include "app/TForm1.h"
#include "model/ModelInvariants.h"  // ModelIsConsistent and the other invariants

#include <initializer_list>
#include <memory>

inline std::unique_ptr<TForm1> MakeForm() { return std::make_unique<TForm1>(); }

inline std::int32_t AddVertex(TForm1& form, float x, float y, float z)
{
    const std::int32_t i = form.FVertexCount++;
    form.FVertexX[i] = x;
    form.FVertexY[i] = y;
    form.FVertexZ[i] = z;
    return i;
}

inline std::int32_t AddFace(TForm1& form, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d)
{
    const std::int32_t f = form.FFaceCount++;
    form.FFaces[f][0] = a;
    form.FFaces[f][1] = b;
    form.FFaces[f][2] = c;
    form.FFaces[f][3] = d;
    return f;
}
