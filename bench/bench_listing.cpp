// Speed of the listing at full size: building, saving, scanning and loading 1000 vertices and
// 1000 faces, in both flavours.
#include "app/TForm1.h"
#include "listing/Read.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <random>

namespace {

// A full model whose coordinates need all seven digits and whose faces use every vertex, so a
// load keeps everything (the clean-up then does its full 1000 x 1000 search).
std::unique_ptr<TForm1> FullModel()
{
    auto form = std::make_unique<TForm1>();
    std::mt19937 random(1);
    std::uniform_real_distribution<float> coordinate(-1000.0f, 1000.0f);
    for (int i = 0; i < MaxVertices; ++i) {
        form->FVertexX[i] = coordinate(random);
        form->FVertexY[i] = coordinate(random) / 1000.0f;
        form->FVertexZ[i] = coordinate(random) * 1000.0f;
    }
    form->FVertexCount = MaxVertices;
    for (int j = 0; j < MaxFaces; ++j) {
        const int d = j % 2 ? (j + 3) % MaxVertices : (j + 2) % MaxVertices;
        form->FFaces[j][0] = j;
        form->FFaces[j][1] = (j + 1) % MaxVertices;
        form->FFaces[j][2] = (j + 2) % MaxVertices;
        form->FFaces[j][3] = d;
    }
    form->FFaceCount = MaxFaces;
    return form;
}

void BM_BuildListing(benchmark::State& state)
{
    const bool numbered = state.range(0) != 0;
    auto form = FullModel();
    for (auto _ : state)
        benchmark::DoNotOptimize(form->BuildListing(numbered));
    state.SetLabel(numbered ? "line-numbered" : "plain");
    state.counters["bytes"] = static_cast<double>(form->BuildListing(numbered).size());
}
BENCHMARK(BM_BuildListing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SaveListing(benchmark::State& state)
{
    const bool numbered = state.range(0) != 0;
    QTemporaryDir dir;
    auto form = FullModel();
    form->SaveDialog1.FileName = QFile::encodeName(dir.filePath(QStringLiteral("full.b")));
    form->SaveDialog1.FilterIndex = numbered ? 2 : 1;
    form->FHasFileName = true;
    for (auto _ : state)
        form->FileSaveClick(nullptr);
    state.SetLabel(numbered ? "line-numbered" : "plain");
}
BENCHMARK(BM_SaveListing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ScanListing(benchmark::State& state)
{
    const bool numbered = state.range(0) != 0;
    const QByteArray listing = FullModel()->BuildListing(numbered);
    const std::string_view text(listing.constData(), static_cast<size_t>(listing.size()));
    constexpr int values = 1 + 3 * MaxVertices + 1 + 5 * MaxFaces;
    for (auto _ : state) {
        Read scanner;
        scanner.SetText(text);
        float sum = 0;
        for (int i = 0; i < values; ++i)
            sum += scanner.Next(false);
        benchmark::DoNotOptimize(sum);
    }
    state.SetLabel(numbered ? "line-numbered" : "plain");
}
BENCHMARK(BM_ScanListing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LoadListing(benchmark::State& state)
{
    const bool numbered = state.range(0) != 0;
    QTemporaryDir dir;
    const QString path = dir.filePath(numbered ? QStringLiteral("full.d") : QStringLiteral("full.b"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(FullModel()->BuildListing(numbered));
    }
    auto form = std::make_unique<TForm1>();
    form->OpenDialog1.FileName = QFile::encodeName(path);
    for (auto _ : state)
        form->LoadFile(nullptr);
    if (form->FVertexCount != MaxVertices || form->FFaceCount != MaxFaces)
        state.SkipWithError("the full model did not load whole");
    state.SetLabel(numbered ? "line-numbered" : "plain");
}
BENCHMARK(BM_LoadListing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
