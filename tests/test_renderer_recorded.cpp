// Renderer against recorded images: random models, views, selections and bands drawn by the
// renderer as it was before it projected each vertex once and handed its bitmap over, kept as
// PNG files; and random meshes, whose faces share edges and corners, as drawn before the renderer
// left out the lines and marks that later faces draw again. Every pixel must still be the same.
#include "ImageComparison.h"
#include "ModelFixture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// Portable draws from the generator (the standard distributions differ between libraries).
struct Draw {
    std::mt19937 random;
    explicit Draw(unsigned seed) : random(seed) {}
    int Int(int lo, int hi) { return lo + static_cast<int>(random() % static_cast<unsigned>(hi - lo + 1)); }
    bool Chance(int percent) { return Int(0, 99) < percent; }
    float Coordinate(int range) { return float(Int(-range * 100, range * 100)) / 100.0f; }
};

struct RecordedCase {
    int width, height;
};

// A random model and view for case number n, put into form; of the size given, if any.
RecordedCase BuildCase(TForm1& form, int n, QSize forced = QSize())
{
    Draw draw(7919u * unsigned(n) + 1);
    const bool full = n % 10 == 9;
    RecordedCase size = n % 3 == 0 ? RecordedCase{602, 346} : RecordedCase{draw.Int(40, 260), draw.Int(30, 180)};
    if (forced.isValid())
        size = RecordedCase{forced.width(), forced.height()};
    form.PaintBox1->resize(size.width, size.height);
    const int vertices = full ? MaxVertices : draw.Int(3, 200);
    for (int i = 0; i < vertices; ++i) {
        const int range = draw.Chance(8) ? 1024 : 200;
        AddVertex(form, draw.Coordinate(range), draw.Coordinate(range), draw.Coordinate(range));
        form.FVertexSelected[i] = draw.Chance(20);
    }
    const int faces = full ? MaxFaces : draw.Int(0, std::min(MaxFaces, 2 * vertices));
    for (int f = 0; f < faces; ++f) {
        const int a = draw.Int(0, vertices - 1), b = draw.Int(0, vertices - 1), c = draw.Int(0, vertices - 1);
        AddFace(form, a, b, c, draw.Chance(30) ? c : draw.Int(0, vertices - 1));
        form.FFaceSelected[f] = draw.Chance(15);
    }
    form.FPitch = float(draw.Int(0, 6283)) / 1000.0f;
    form.FYaw = float(draw.Int(0, 6283)) / 1000.0f;
    form.FParallel = draw.Chance(50);
    const float scales[] = {0.1f, 0.5f, 1.0f, 1.7f, 3.0f, 12.0f, 40.0f};
    form.FScale = scales[draw.Int(0, 6)];
    form.FFrameHalf = draw.Int(0, 176);
    if (draw.Chance(30)) {
        form.FDragMode = dmBand;
        form.FBand = TRect{draw.Int(-50, size.width + 50), draw.Int(-50, size.height + 50),
                           draw.Int(-50, size.width + 50), draw.Int(-50, size.height + 50)};
    }
    return size;
}

// A random mesh for case number n: a wavy sheet or a closed ring of quads sharing edges and
// corners, some faces turned the other way round, some triangles and some faces given twice, in a
// random view; of the size given, if any.
RecordedCase BuildMeshCase(TForm1& form, int n, QSize forced = QSize())
{
    Draw draw(104729u * unsigned(n) + 3);
    RecordedCase size = n % 2 == 0 ? RecordedCase{602, 346} : RecordedCase{draw.Int(60, 300), draw.Int(40, 200)};
    if (forced.isValid())
        size = RecordedCase{forced.width(), forced.height()};
    form.PaintBox1->resize(size.width, size.height);
    const bool ring = n % 3 != 0;
    const int around = draw.Int(3, 40), across = draw.Int(3, 24);
    const float wobble = draw.Chance(50) ? 0.0f : float(draw.Int(1, 30)) / 10.0f;
    for (int i = 0; i < around; ++i)
        for (int j = 0; j < across; ++j) {
            const double u = 6.283185307179586 * i / around, v = 6.283185307179586 * j / across;
            float x, y, z;
            if (ring) {
                const double r = 100.0 + 40.0 * std::cos(v);
                x = float(r * std::cos(u));
                y = float(40.0 * std::sin(v));
                z = float(r * std::sin(u));
            } else {
                x = float(i * 300 / around - 150);
                y = float(20.0 * std::sin(u) * std::cos(v));
                z = float(j * 300 / across - 150);
            }
            AddVertex(form, x + wobble * draw.Coordinate(1), y + wobble * draw.Coordinate(1), z + wobble * draw.Coordinate(1));
            form.FVertexSelected[i * across + j] = draw.Chance(10);
        }
    const auto at = [&](int i, int j) { return (i % around) * across + j % across; };
    const int iEnd = ring ? around : around - 1, jEnd = ring ? across : across - 1;
    for (int i = 0; i < iEnd && form.FFaceCount < MaxFaces; ++i)
        for (int j = 0; j < jEnd && form.FFaceCount < MaxFaces; ++j) {
            std::int32_t c[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
            if (draw.Chance(10))
                std::swap(c[1], c[3]);
            if (draw.Chance(10))
                c[3] = c[2];
            const std::int32_t f = AddFace(form, c[0], c[1], c[2], c[3]);
            form.FFaceSelected[f] = draw.Chance(10);
            if (draw.Chance(3) && form.FFaceCount < MaxFaces)
                AddFace(form, c[3], c[2], c[1], c[0]);
        }
    form.FPitch = float(draw.Int(0, 6283)) / 1000.0f;
    form.FYaw = float(draw.Int(0, 6283)) / 1000.0f;
    form.FParallel = draw.Chance(50);
    const float scales[] = {0.3f, 0.7f, 1.0f, 1.0f, 1.6f, 4.0f};
    form.FScale = scales[draw.Int(0, 5)];
    form.FFrameHalf = draw.Int(0, 176);
    return size;
}

QString RecordedPath(int n)
{
    return QStringLiteral(QUELMORA_SOURCE_DIR "/tests/data/redraw/case-%1.png").arg(n, 2, 10, QLatin1Char('0'));
}

QString RecordedFullHdPath(int n)
{
    return QStringLiteral(QUELMORA_SOURCE_DIR "/tests/data/redraw/full-hd-%1.png").arg(n);
}

constexpr int RecordedCases = 40;
constexpr int RecordedMeshCases = 16;
constexpr int RecordedFullHdCases = 4;

}  // namespace

TEST(RendererRecorded, RandomModelsGiveTheRecordedPixels)
{
    for (int n = 0; n < RecordedCases + RecordedMeshCases; ++n) {
        auto form = MakeForm();
        const RecordedCase size = n < RecordedCases ? BuildCase(*form, n) : BuildMeshCase(*form, n);
        form->Redraw();
        const QImage& drawn = form->PaintBox1->Screen();
        ASSERT_EQ(drawn.size(), QSize(size.width, size.height));
        EXPECT_TRUE(image_comparison::SameAsRecorded(drawn, RecordedPath(n))) << "case " << n;
    }
}

// Full-size random models and meshes at 1920 x 1080, zoomed to fill the frame: frames of many more
// tiles than the small cases have.
TEST(RendererRecorded, FullHdFramesGiveTheRecordedPixels)
{
    for (int n = 0; n < RecordedFullHdCases; ++n) {
        auto form = MakeForm();
        const QSize fullHd(1920, 1080);
        // Cases 9 and 19 of the random models are full size.
        if (n % 2 == 0)
            BuildCase(*form, 9 + 10 * (n / 2), fullHd);
        else
            BuildMeshCase(*form, 100 + n, fullHd);
        form->FScale *= 3.0f;  // the view filled
        form->Redraw();
        EXPECT_TRUE(image_comparison::SameAsRecorded(form->PaintBox1->Screen(), RecordedFullHdPath(n))) << "case " << n;
    }
}

// What the renderer keeps between redraws (which faces share edges and corners, the depth order)
// follows the model as it changes: a window whose faces were turned, rewired, taken away or moved
// in depth since its last redraw draws what a window holding that model from the start draws.
TEST(RendererMeshes, ModelChangedSinceTheLastRedrawDrawsAsIfHeldFromTheStart)
{
    using Change = void (*)(TForm1&);
    const Change changes[] = {
        [](TForm1& form) { std::reverse(form.FFaces[3], form.FFaces[3] + 4); },
        [](TForm1& form) { form.FFaces[5][2] = form.FFaces[40][0]; },
        [](TForm1& form) { --form.FFaceCount; },
        [](TForm1& form) { AddVertex(form, 0.0f, 0.0f, 0.0f); },
        // the depth order changes: a corner comes nearer, or two faces trade places
        [](TForm1& form) {
            form.FVertexX[form.FFaces[7][0]] += 45.0f;
            form.FVertexZ[form.FFaces[7][0]] -= 45.0f;
        },
        [](TForm1& form) { std::swap_ranges(form.FFaces[2], form.FFaces[2] + 4, form.FFaces[9]); },
    };
    for (int n = 0; n < 8; ++n)
        for (const Change change : changes) {
            auto changed = MakeForm();
            BuildMeshCase(*changed, RecordedCases + n);
            changed->Redraw();
            change(*changed);
            changed->Redraw();
            auto other = MakeForm();  // something else drawn in between
            BuildCase(*other, n);
            other->Redraw();
            auto fresh = MakeForm();
            BuildMeshCase(*fresh, RecordedCases + n);
            change(*fresh);
            fresh->Redraw();
            EXPECT_TRUE(image_comparison::SamePixels(changed->PaintBox1->Screen(), fresh->PaintBox1->Screen(),
                                                     QStringLiteral("changed-%1").arg(RecordedCases + n)))
                << "case " << RecordedCases + n;
        }
}
