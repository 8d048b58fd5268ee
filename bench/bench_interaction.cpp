// Pointer interaction cost: one mouse move of a move drag that carries a full model (1000
// vertices, all selected, 1000 faces), which projects, unprojects and redraws everything.
#include "app/TForm1.h"

#include <benchmark/benchmark.h>

namespace {

// A 40 × 25 grid of vertices in a gently curved sheet, 936 quads between neighbours and 64
// triangles, so that faces are seen from both sides.
void FillFullModel(TForm1& form)
{
    constexpr int Columns = 40, Rows = 25, Step = 7;
    form.FVertexCount = 0;
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c) {
            const int i = form.FVertexCount++;
            const float x = float((c - Columns / 2) * Step), y = float((r - Rows / 2) * Step);
            form.FVertexX[i] = x;
            form.FVertexY[i] = y;
            form.FVertexZ[i] = (x * x - y * y) / 400.0f;
        }
    form.FFaceCount = 0;
    auto addFace = [&form](int a, int b, int c, int d) {
        std::int32_t* f = form.FFaces[form.FFaceCount++];
        f[0] = a, f[1] = b, f[2] = c, f[3] = d;
    };
    for (int r = 0; r + 1 < Rows; ++r)
        for (int c = 0; c + 1 < Columns; ++c) {
            const int i = r * Columns + c;
            addFace(i, i + 1, i + Columns + 1, i + Columns);
        }
    for (int k = 0; form.FFaceCount < MaxFaces; ++k) {
        const int i = (k * 37) % ((Rows - 1) * Columns - 1);
        addFace(i, i + Columns + 1, i + 1, i + 1);
    }
}

void BM_Interaction_MoveDragFullModel(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    TForm1 form;
    form.PaintBox1->setGeometry(0, 49, width, height);
    FillFullModel(form);
    form.FPitch = 0.3f;
    form.FYaw = 0.5f;
    form.FParallel = false;
    form.Redraw();
    form.SelectAll1Click(nullptr);
    // Grab vertex 0 where it is drawn, in client-area coordinates.
    form.Project(form.FVertexX[0], form.FVertexY[0], form.FVertexZ[0]);
    const int x = int(form.FOriginX + double(form.FProjX));
    const int y = int(form.FOriginY + double(form.FProjY)) + form.PaintBox1->y();
    form.FormMouseDown(&form, TMouseButton::mbLeft, false, x, y);
    if (form.FDragMode != dmMove) {
        state.SkipWithError("the press did not start a move drag");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        const int dx = (step++ & 1) ? -1 : 1;  // to and fro, so the model stays in view
        form.FormMouseMove(&form, false, x + dx, y);
        benchmark::DoNotOptimize(form.FVertexX[0]);
    }
    form.FormMouseUp(&form, TMouseButton::mbLeft, false, x, y);
}

}  // namespace

BENCHMARK(BM_Interaction_MoveDragFullModel)->Args({602, 346})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
