// Speed of the listing at full size: building, saving, scanning and loading 1000 vertices and
// 1000 faces, in both flavours.
#include "BenchModels.h"
#include "listing/Read.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include <charconv>
#include <memory>

namespace {

// Each call builds the model anew from the same fixed seed, so the benchmarks here all work on the
// same listing.
std::unique_ptr<TForm1> FullModel()
{
    auto form = std::make_unique<TForm1>();
    BuildListingModel(*form);
    return form;
}

void BM_BuildListing(benchmark::State& state)
{
    const bool numbered = state.range(0) != 0;
    auto form = FullModel();
    for (auto _ : state)
        benchmark::DoNotOptimize(form->BuildListing(numbered));
    state.SetLabel(numbered ? "line-numbered" : "plain");
    // Built once more after the loop, so that taking the size is not timed.
    state.counters["bytes"] = static_cast<double>(form->BuildListing(numbered).size());
}
BENCHMARK(BM_BuildListing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SaveListing(benchmark::State& state)
{
    const bool numbered = state.range(0) != 0;
    QTemporaryDir dir;
    auto form = FullModel();
    // Name, filter and the named flag are set by hand, since nobody is there to choose them; every
    // iteration then saves to the same path.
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
    // Only a view: listing owns the bytes and must outlive each scanner that reads them.
    const std::string_view text(listing.constData(), static_cast<size_t>(listing.size()));
    // One vertex count, three coordinates per vertex, one face count and five numbers per face: 1
    // + 3000 + 1 + 5000 = 8002. The loop below asks for exactly this many and does not test for
    // the end, so a change in the listing's layout must be followed here.
    constexpr int values = 1 + 3 * MaxVertices + 1 + 5 * MaxFaces;
    for (auto _ : state) {
        // A new scanner per iteration starts again at the beginning of the text.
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
        // The block closes the file on leaving, which flushes it, so the loads below find it
        // complete.
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(FullModel()->BuildListing(numbered));
    }
    // Starts as a fresh form rather than the full model, so the counts checked after the loop can
    // only come from loading.
    auto form = std::make_unique<TForm1>();
    form->OpenDialog1.FileName = QFile::encodeName(path);
    for (auto _ : state)
        form->LoadFile(nullptr);
    // A load that stopped early would look fast, so such a result is thrown out.
    if (form->FVertexCount != MaxVertices || form->FFaceCount != MaxFaces)
        state.SkipWithError("the full model did not load whole");
    state.SetLabel(numbered ? "line-numbered" : "plain");
}
BENCHMARK(BM_LoadListing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

bool StartsNumber(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.'; }

// The bare pass a load is measured against: read the same file's bytes and convert every number
// in them with std::from_chars, nothing else.
void BM_BarePassListing(benchmark::State& state)
{
    const bool numbered = state.range(0) != 0;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("full.b"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(FullModel()->BuildListing(numbered));
    }
    for (auto _ : state) {
        // Opening and reading belong to the timed pass, because a load has to do them too.
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        const char* p = bytes.constData();
        const char* const end = p + bytes.size();
        float sum = 0;
        while (p < end) {
            if (!StartsNumber(*p)) {
                ++p;
                continue;
            }
            float value = 0;
            // std::from_chars accepts a leading minus but no plus, so a plus is stepped over
            // first. When nothing converts, value stays 0 and adds nothing to the sum.
            const auto result = std::from_chars(*p == '+' ? p + 1 : p, end, value);
            sum += value;
            // Always moves forward: for a lone "-" the result points back at p, and p + 1 keeps
            // the loop from hanging there.
            p = result.ptr > p ? result.ptr : p + 1;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetLabel(numbered ? "line-numbered" : "plain");
}
BENCHMARK(BM_BarePassListing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
