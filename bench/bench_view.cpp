// Speed of what runs on every mouse move: Redraw, the two pickers, and the clean-up at full size.
#include "app/TForm1.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

namespace {

// A full model: 1000 vertices on a 40 x 25 grid bent into a wave, and 1000 quads between
// neighbouring grid points (wrapping around), about 20 x 20 pixels each on screen, half of them
// turned away from the viewer so both solid and hatched faces are drawn.
std::unique_ptr<TForm1> FullModel(int width, int height)
{
    auto form = std::make_unique<TForm1>();
    form->PaintBox1->resize(width, height);
    constexpr int columns = 40, rows = 25;
    const float spacing = width > 1000 ? 40.0f : 14.0f;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int i = r * columns + c;
            form->FVertexX[i] = (c - columns / 2) * spacing;
            form->FVertexY[i] = (r - rows / 2) * spacing;
            form->FVertexZ[i] = 30.0f * float((c + r) % 5);
        }
    }
    form->FVertexCount = columns * rows;
    for (int f = 0; f < 1000; ++f) {
        const int r = (f / columns) % rows, c = f % columns;
        const int r1 = (r + 1) % rows, c1 = (c + 1) % columns;
        const int a = r * columns + c, b = r * columns + c1, d = r1 * columns + c1, e = r1 * columns + c;
        if (f % 2 == 0) {
            form->FFaces[f][0] = a, form->FFaces[f][1] = b, form->FFaces[f][2] = d, form->FFaces[f][3] = e;
        } else {
            form->FFaces[f][0] = a, form->FFaces[f][1] = e, form->FFaces[f][2] = d, form->FFaces[f][3] = b;
        }
    }
    form->FFaceCount = 1000;
    form->Redraw();
    return form;
}

void BM_Redraw_FullModel(benchmark::State& state)
{
    auto form = FullModel(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        form->Redraw();
        benchmark::DoNotOptimize(form->PaintBox1->Screen().constBits());
    }
}
BENCHMARK(BM_Redraw_FullModel)->Args({602, 346})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

void BM_PickVertex_FullModel(benchmark::State& state)
{
    auto form = FullModel(602, 346);
    std::mt19937 random(1);
    std::uniform_int_distribution<int> x(0, 601), y(0, 345);
    for (auto _ : state)
        benchmark::DoNotOptimize(form->PickVertex(x(random), y(random)));
}
BENCHMARK(BM_PickVertex_FullModel)->Unit(benchmark::kMicrosecond);

void BM_PickFace_FullModel(benchmark::State& state)
{
    auto form = FullModel(602, 346);
    std::mt19937 random(1);
    std::uniform_int_distribution<int> x(0, 601), y(0, 345);
    for (auto _ : state)
        benchmark::DoNotOptimize(form->PickFace(x(random), y(random)));
}
BENCHMARK(BM_PickFace_FullModel)->Unit(benchmark::kMicrosecond);

// The worst case: no face uses any vertex, so every vertex is examined against every corner
// and deleted, renumbering the faces' corners each time.
void BM_PurgeOrphanVertices_FullModel(benchmark::State& state)
{
    auto form = FullModel(602, 346);
    for (auto _ : state) {
        state.PauseTiming();
        form->FVertexCount = 1000;
        for (int f = 0; f < 1000; ++f)
            for (int k = 0; k < 4; ++k)
                form->FFaces[f][k] = 1000 + k;  // beyond every live vertex: nothing is used
        state.ResumeTiming();
        form->PurgeOrphanVertices();
    }
}
BENCHMARK(BM_PurgeOrphanVertices_FullModel)->Unit(benchmark::kMillisecond);

// The usual case after a load: every vertex used.
void BM_PurgeOrphanVertices_AllUsed(benchmark::State& state)
{
    auto form = FullModel(602, 346);
    for (auto _ : state)
        form->PurgeOrphanVertices();
}
BENCHMARK(BM_PurgeOrphanVertices_AllUsed)->Unit(benchmark::kMillisecond);

}  // namespace
