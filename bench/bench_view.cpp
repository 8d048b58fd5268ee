// Speed of what runs on every mouse move: Redraw, the two pickers, and the clean-up at full size.
#include "app/TForm1.h"
#include "view/Projection.h"

#include <benchmark/benchmark.h>

#include <QPainter>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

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

// What Redraw draws, recorded once: the frame and axes as line lists, the faces in drawing
// order with their screen corners, fill and hatch, the corner marks.
struct RecordedFrame {
    struct Line {
        QPoint a, b;
        QColor color;
    };
    struct Face {
        QPoint corners[4];
        QColor outline, fill;
        bool hatched;
        QColor marks[4];
    };
    std::vector<Line> lines;
    std::vector<Face> faces;
};

QPoint Screen(TForm1& form, float x, float y, float z)
{
    form.Project(x, y, z);
    return QPoint(int(form.FOriginX + form.FProjX), int(form.FOriginY + form.FProjY));
}

RecordedFrame Record(TForm1& form)
{
    RecordedFrame frame;
    const float h = float(form.FFrameHalf), l = h * 1.25f;
    const float squares[3][4][3] = {{{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}},
                                    {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}},
                                    {{0, -h, -h}, {0, -h, h}, {0, h, h}, {0, h, -h}}};
    for (int s = 0; s < 3; ++s)
        for (int k = 0; k < 4; ++k) {
            const float* a = squares[s][k];
            const float* b = squares[s][(k + 1) % 4];
            frame.lines.push_back({Screen(form, a[0], a[1], a[2]), Screen(form, b[0], b[1], b[2]),
                                   s == 0 ? QColor(0, 255, 0) : QColor(0, 255, 255)});
        }
    frame.lines.push_back({Screen(form, 0, 0, 0), Screen(form, l, 0, 0), QColor(255, 0, 0)});
    frame.lines.push_back({Screen(form, 0, 0, 0), Screen(form, 0, l, 0), QColor(0, 128, 0)});
    frame.lines.push_back({Screen(form, 0, 0, 0), Screen(form, 0, 0, l), QColor(0, 0, 255)});

    std::vector<std::int32_t> keys(form.FFaceCount), order(form.FFaceCount);
    for (int f = 0; f < form.FFaceCount; ++f) {
        float depth = -1e30f;
        for (int k = 0; k < 4; ++k) {
            const int v = form.FFaces[f][k];
            form.Project(form.FVertexX[v], form.FVertexY[v], form.FVertexZ[v]);
            depth = std::max(depth, form.FProjZ);
        }
        keys[f] = int(depth);
        order[f] = f;
    }
    TForm1::SortByDepth(keys.data(), order.data(), 0, form.FFaceCount - 1);
    for (int i = 0; i < form.FFaceCount; ++i) {
        const int f = order[i];
        RecordedFrame::Face face;
        for (int k = 0; k < 4; ++k) {
            const int v = form.FFaces[f][k];
            face.corners[k] = Screen(form, form.FVertexX[v], form.FVertexY[v], form.FVertexZ[v]);
            face.marks[k] = form.FVertexSelected[v] ? Qt::red : Qt::black;
        }
        face.outline = form.FFaceSelected[f] ? Qt::red : Qt::black;
        face.fill = QColor(0, 255, int(double(i) / form.FFaceCount * 255));
        const Vector3 n = form.FaceNormal(f);
        face.hatched = n.z <= 0;  // front view: the viewer looks along +z
        frame.faces.push_back(face);
    }
    return frame;
}

// The reference: the same primitives drawn straight into a QImage with QPainter.
void BM_Redraw_QPainterReference(benchmark::State& state)
{
    auto form = FullModel(int(state.range(0)), int(state.range(1)));
    const RecordedFrame frame = Record(*form);
    QImage image(form->PaintBox1->Width(), form->PaintBox1->Height(), QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        for (const auto& line : frame.lines) {
            painter.setPen(line.color);
            painter.drawLine(line.a, line.b);
        }
        for (const auto& face : frame.faces) {
            painter.setPen(face.outline);
            painter.setBrush(QBrush(face.fill, face.hatched ? Qt::FDiagPattern : Qt::SolidPattern));
            painter.drawPolygon(face.corners, 4, Qt::OddEvenFill);
            for (int k = 0; k < 4; ++k)
                painter.fillRect(QRect(face.corners[k].x() - 1, face.corners[k].y() - 1, 3, 3), face.marks[k]);
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_Redraw_QPainterReference)->Args({602, 346})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// The floor: clearing a frame buffer of the same size.
void BM_Redraw_PlainFill(benchmark::State& state)
{
    QImage image(int(state.range(0)), int(state.range(1)), QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_Redraw_PlainFill)->Args({602, 346})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// The bare loop the pickers are measured against: projecting the same points, nothing else.
void BM_ProjectOnly_Vertices(benchmark::State& state)
{
    auto form = FullModel(602, 346);
    for (auto _ : state) {
        float sum = 0;
        for (int i = 0; i < form->FVertexCount; ++i) {
            ProjectedPoint3 p;
            ProjectThroughView(form->FMatrix, form->FParallel, form->FScale, form->FVertexX[i],
                               form->FVertexY[i], form->FVertexZ[i], p);
            sum += p.x + p.y + p.z;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ProjectOnly_Vertices)->Unit(benchmark::kMicrosecond);

void BM_ProjectOnly_FaceCorners(benchmark::State& state)
{
    auto form = FullModel(602, 346);
    for (auto _ : state) {
        float sum = 0;
        for (int f = 0; f < form->FFaceCount; ++f)
            for (int k = 0; k < 4; ++k) {
                const int v = form->FFaces[f][k];
                ProjectedPoint3 p;
                ProjectThroughView(form->FMatrix, form->FParallel, form->FScale, form->FVertexX[v],
                                   form->FVertexY[v], form->FVertexZ[v], p);
                sum += p.x + p.y + p.z;
            }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ProjectOnly_FaceCorners)->Unit(benchmark::kMicrosecond);

// One pick at a random point of the paint box per iteration.
template <std::int32_t (TForm1::*Pick)(std::int32_t, std::int32_t)>
void BM_Pick(benchmark::State& state)
{
    auto form = FullModel(602, 346);
    std::mt19937 random(1);
    std::uniform_int_distribution<int> x(0, 601), y(0, 345);
    for (auto _ : state)
        benchmark::DoNotOptimize(((*form).*Pick)(x(random), y(random)));
}
BENCHMARK(BM_Pick<&TForm1::PickVertex>)->Name("BM_PickVertex_FullModel")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pick<&TForm1::PickFace>)->Name("BM_PickFace_FullModel")->Unit(benchmark::kMicrosecond);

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
