// Speed of what runs on every mouse move: Redraw of each benchmark model at both sizes, with the
// references its ratios are taken against in the same run, the two pickers, and the clean-up.
#include "BenchModels.h"
#include "drawing/TCanvas.h"
#include "view/Projection.h"

#include <benchmark/benchmark.h>

#include <QPainter>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {

std::unique_ptr<TForm1> MakeBenchForm(BenchModel model, BenchSize size)
{
    auto form = std::make_unique<TForm1>();
    BuildBenchModel(*form, model, size);
    return form;
}

void Redraw(benchmark::State& state, BenchModel model, BenchSize size)
{
    auto form = MakeBenchForm(model, size);
    for (auto _ : state) {
        form->Redraw();
        benchmark::DoNotOptimize(std::as_const(*form->PaintBox1).Screen().constBits());  // read only
    }
}

// Redraw while the view turns a little to and fro, so that the faces' depths change every time and
// their order is sorted again, as in an orbit; Redraw above redraws an unchanged view, as a band
// drag, a selection or a window uncovered does.
void RedrawTurning(benchmark::State& state, BenchModel model, BenchSize size)
{
    auto form = MakeBenchForm(model, size);
    const float yaw = form->FYaw;
    int step = 0;
    for (auto _ : state) {
        form->FYaw = (step++ & 1) ? yaw : yaw + 0.02f;
        form->Redraw();
        benchmark::DoNotOptimize(std::as_const(*form->PaintBox1).Screen().constBits());
    }
}

// What Redraw draws, recorded once: the frame and axes as lines, the faces in drawing order with
// their screen corners, fill and hatch, the corner marks.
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
    return QPoint(int(form.FOriginX + double(form.FProjX)), int(form.FOriginY + double(form.FProjY)));
}

void RecordFrameAndAxes(TForm1& form, RecordedFrame& frame)
{
    const float h = float(form.FFrameHalf), l = float(int(form.FFrameHalf * 1.25));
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
}

RecordedFrame Record(TForm1& form)
{
    RecordedFrame frame;
    RecordFrameAndAxes(form, frame);
    const int n = form.FFaceCount;
    std::vector<std::int32_t> keys(n), order(n);
    for (int f = 0; f < n; ++f) {
        double depth = -1e300;
        for (int k = 0; k < 4; ++k) {
            const int v = form.FFaces[f][k];
            form.Project(form.FVertexX[v], form.FVertexY[v], form.FVertexZ[v]);
            depth = std::max(depth, double(form.FProjZ));
        }
        keys[f] = int(depth);
        order[f] = f;
    }
    TForm1::SortByDepth(keys.data(), order.data(), 0, n - 1);
    form.Unproject(0, 0, 1);
    const double away[3] = {form.FProjX, form.FProjY, form.FProjZ};
    for (int i = 0; i < n; ++i) {
        const int f = order[i];
        RecordedFrame::Face face;
        for (int k = 0; k < 4; ++k) {
            const int v = form.FFaces[f][k];
            face.corners[k] = Screen(form, form.FVertexX[v], form.FVertexY[v], form.FVertexZ[v]);
            face.marks[k] = form.FVertexSelected[v] ? Qt::red : Qt::black;
        }
        face.outline = form.FFaceSelected[f] ? Qt::red : Qt::black;
        face.fill = QColor(0, 255, int(double(i) / n * 255));
        const Vector3 normal = form.FaceNormal(f);
        face.hatched = normal.x * away[0] + normal.y * away[1] + normal.z * away[2] <= 0;
        frame.faces.push_back(face);
    }
    return frame;
}

// The reference: the same primitives drawn straight into a cleared QImage with QPainter.
void QPainterReference(benchmark::State& state, BenchModel model, BenchSize size)
{
    auto form = MakeBenchForm(model, size);
    const RecordedFrame frame = Record(*form);
    QImage image(size.width, size.height, QImage::Format_RGB32);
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

// Fills rows top..bottom-1 of image with one colour, by Qt's own fill (vector stores) over an
// image that shares those rows: the fastest plain way to set them.
void FillRows(QImage& image, int top, int bottom, QRgb colour)
{
    bottom = std::min(bottom, image.height());
    if (top >= bottom)
        return;
    QImage rows(image.scanLine(top), image.width(), bottom - top, image.bytesPerLine(), image.format());
    rows.fill(colour);
}

// The frame's floor: what a shown frame costs at least, on the one thread that draws it: every
// pixel of a frame of the same size cleared, then the frame copied once into another image, as
// the paint copies it into the window.
void FrameFloor(benchmark::State& state, BenchSize size)
{
    QImage frame(size.width, size.height, QImage::Format_RGB32), window(frame.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        FillRows(frame, 0, size.height, 0xffffffffu);
        std::memcpy(window.bits(), std::as_const(frame).bits(), std::size_t(frame.sizeInBytes()));
        benchmark::DoNotOptimize(window.constBits());
    }
}

// What the covering faces' spans amount to: each face fills the whole frame, so a plain fill of
// every row once per face, in drawing order.
void PlainSpans(benchmark::State& state, BenchSize size)
{
    auto form = MakeBenchForm(BenchModel::Covering, size);
    QImage image(size.width, size.height, QImage::Format_RGB32);
    const int faces = form->FFaceCount;
    for (auto _ : state) {
        for (int f = 0; f < faces; ++f)
            FillRows(image, 0, size.height, qRgb(0, 255, f * 255 / faces));
        benchmark::DoNotOptimize(image.constBits());
    }
}

// Frames are timed by the wall clock, with the CPU time of every thread of the process beside it:
// one thread draws a frame, and the two must agree.
benchmark::internal::Benchmark* Timed(benchmark::internal::Benchmark* b)
{
    return b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}

[[maybe_unused]] const bool registered = [] {
    for (const BenchSize size : BenchSizes()) {
        for (const BenchModelInfo& m : BenchModels()) {
            const std::string suffix = std::string("/") + m.name + "/" + size.Name();
            Timed(benchmark::RegisterBenchmark(("Redraw" + suffix).c_str(), Redraw, m.model, size));
            benchmark::RegisterBenchmark(("QPainter" + suffix).c_str(), QPainterReference, m.model, size)
                ->Unit(benchmark::kMillisecond);
            if (m.realistic)
                Timed(benchmark::RegisterBenchmark(("RedrawTurning" + suffix).c_str(), RedrawTurning, m.model, size));
        }
        Timed(benchmark::RegisterBenchmark(("FrameFloor/" + size.Name()).c_str(), FrameFloor, size));
        Timed(benchmark::RegisterBenchmark(("PlainSpans/Covering/" + size.Name()).c_str(), PlainSpans, size));
    }
    return true;
}();

// The bare loops the pickers are measured against: projecting the same points, nothing else.
void BM_ProjectOnly_Vertices(benchmark::State& state)
{
    auto form = MakeBenchForm(BenchModel::Grid, {602, 346});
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
    auto form = MakeBenchForm(BenchModel::Grid, {602, 346});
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
    auto form = MakeBenchForm(BenchModel::Grid, {602, 346});
    std::mt19937 random(1);
    std::uniform_int_distribution<int> x(0, 601), y(0, 345);
    for (auto _ : state)
        benchmark::DoNotOptimize(((*form).*Pick)(x(random), y(random)));
}
BENCHMARK(BM_Pick<&TForm1::PickVertex>)->Name("BM_PickVertex_FullModel")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pick<&TForm1::PickFace>)->Name("BM_PickFace_FullModel")->Unit(benchmark::kMicrosecond);

// The bare loop the clean-up is measured against: one pass over the faces marking the vertices
// their corners use.
void BM_FacePass(benchmark::State& state)
{
    auto form = MakeBenchForm(BenchModel::Grid, {602, 346});
    for (auto _ : state) {
        bool used[MaxVertices + 1] = {};
        for (int f = 0; f < form->FFaceCount; ++f)
            for (int k = 0; k < 4; ++k)
                used[form->FFaces[f][k]] = true;
        benchmark::DoNotOptimize(used);
    }
}
BENCHMARK(BM_FacePass)->Unit(benchmark::kMicrosecond);

// The worst case: no face uses any vertex, so every vertex goes and the corners are renumbered.
void BM_PurgeOrphanVertices_FullModel(benchmark::State& state)
{
    auto form = MakeBenchForm(BenchModel::Grid, {602, 346});
    std::int32_t unused[MaxFaces][4];
    for (int f = 0; f < MaxFaces; ++f)
        for (int k = 0; k < 4; ++k)
            unused[f][k] = MaxVertices + k;  // beyond every live vertex: nothing is used
    // The faces are put back by one copy inside the timing (a few hundred nanoseconds): pausing the
    // timers costs more, and swings with the machine's clock calls.
    for (auto _ : state) {
        form->FVertexCount = MaxVertices;
        std::memcpy(form->FFaces, unused, sizeof unused);
        form->PurgeOrphanVertices();
    }
}
BENCHMARK(BM_PurgeOrphanVertices_FullModel)->Unit(benchmark::kMicrosecond);

// The usual case after a load: every vertex used.
void BM_PurgeOrphanVertices_AllUsed(benchmark::State& state)
{
    auto form = MakeBenchForm(BenchModel::Grid, {602, 346});
    for (auto _ : state)
        form->PurgeOrphanVertices();
}
BENCHMARK(BM_PurgeOrphanVertices_AllUsed)->Unit(benchmark::kMicrosecond);

}  // namespace
