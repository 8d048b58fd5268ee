// Pointer interaction cost: one mouse move of a move drag that carries a full model (1000
// vertices, all selected, 1000 faces), which projects and unprojects everything and asks for a
// frame; once through the handler alone, and once from the window's event through the event loop,
// which draws a frame into the backing store at the screen's pace, also in turns with Redraw
// alone (a whole frame each). And what a drag costs per second when the moves come at a mouse's
// rate, moving the model or orbiting: the process's CPU time over all threads, per second.
#include "BenchModels.h"
#include "app/TClientArea.h"
#include "drawing/FramePacer.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>
#include <string>
#include <utility>

namespace {

// The client-area position where vertex 0 is drawn.
QPoint VertexZeroInClientArea(TForm1& form)
{
    form.Project(form.FVertexX[0], form.FVertexY[0], form.FVertexZ[0]);
    return QPoint(int(form.FOriginX + double(form.FProjX)), int(form.FOriginY + double(form.FProjY)) + form.PaintBox1->y());
}

// Selects everything and grabs vertex 0: false when the press did not start a move drag.
bool StartMoveDrag(TForm1& form, QPoint at)
{
    form.SelectAll1Click(nullptr);
    form.FormMouseDown(&form, TMouseButton::mbLeft, false, at.x(), at.y());
    return form.FDragMode == dmMove;
}

void MoveDrag(benchmark::State& state, BenchSize size)
{
    TForm1 form;
    BuildBenchModel(form, BenchModel::MoveDrag, size);
    const QPoint at = VertexZeroInClientArea(form);
    if (!StartMoveDrag(form, at)) {
        state.SkipWithError("the press did not start a move drag");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        const int dx = (step++ & 1) ? -1 : 1;  // to and fro, so the model stays in view
        form.FormMouseMove(&form, false, at.x() + dx, at.y());
        benchmark::DoNotOptimize(form.FVertexX[0]);
    }
    form.FormMouseUp(&form, TMouseButton::mbLeft, false, at.x(), at.y());
}

// A mouse event through the shown window, with the left button held: Qt finds the widget under
// the pointer as it does for real input.
void SendThroughWindow(TForm1& form, QEvent::Type type, QPoint clientPos, Qt::MouseButton button)
{
    const QPointF local = form.ClientArea()->mapTo(&form, clientPos);
    QMouseEvent event(type, local, form.mapToGlobal(local), button, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.windowHandle(), &event);
}

// The pixel of the window's backing store under a drawing-area position (on the offscreen
// platform, grabbing the window reads its backing store).
QRgb ShownPixel(TForm1& form, QPoint paintBoxPos)
{
    const QImage shown = form.screen()->grabWindow(form.winId()).toImage();
    return shown.pixel(form.PaintBox1->mapTo(&form, paintBoxPos));
}

// A shown window whose drawing area has the given size.
void ShowSized(TForm1& form, BenchSize size)
{
    form.show();
    for (int attempt = 0; attempt < 3 && form.PaintBox1->size() != QSize(size.width, size.height); ++attempt) {
        form.resize(form.size() + QSize(size.width, size.height) - form.PaintBox1->size());
        QApplication::processEvents();
    }
}

// A shown window whose whole model is selected and grabbed at vertex 0 by a press through the
// window: where the press was, or nothing (and the benchmark skipped) when that could not be done.
std::optional<QPoint> StartShownMoveDrag(benchmark::State& state, TForm1& form, BenchSize size)
{
    BuildBenchModel(form, BenchModel::MoveDrag, size);
    ShowSized(form, size);
    if (form.PaintBox1->size() != QSize(size.width, size.height)) {
        state.SkipWithError("the window could not be given the drawing area's size");
        return std::nullopt;
    }
    form.Redraw();
    QApplication::processEvents();
    const QPoint at = VertexZeroInClientArea(form);
    form.SelectAll1Click(nullptr);
    SendThroughWindow(form, QEvent::MouseButtonPress, at, Qt::LeftButton);
    if (form.FDragMode != dmMove) {
        state.SkipWithError("the press did not start a move drag");
        return std::nullopt;
    }
    return at;
}

// One move of the drag, a pixel to and fro, its frame and the paint into the backing store. The
// frame is drawn at once, as the screen's next refresh would draw it: a step is one shown frame.
void ShownMoveStep(TForm1& form, QPoint at, int& step)
{
    const int dx = (step++ & 1) ? -1 : 1;
    SendThroughWindow(form, QEvent::MouseMove, QPoint(at.x() + dx, at.y()), Qt::NoButton);
    form.Frames().Flush();
    QApplication::processEvents();
}

// The frame must have reached the backing store: the grabbed vertex shows its red mark.
void EndShownMoveDrag(benchmark::State& state, TForm1& form, QPoint at)
{
    form.Frames().Flush();
    QApplication::processEvents();
    const QRgb shown = ShownPixel(form, VertexZeroInClientArea(form) - QPoint(0, form.PaintBox1->y()));
    if (shown != qRgb(255, 0, 0))
        state.SkipWithError("the moved frame did not reach the window's backing store");
    SendThroughWindow(form, QEvent::MouseButtonRelease, at, Qt::LeftButton);
}

void MoveDragShown(benchmark::State& state, BenchSize size)
{
    TForm1 form;
    const std::optional<QPoint> at = StartShownMoveDrag(state, form, size);
    if (!at)
        return;
    int step = 0;
    for (auto _ : state)
        ShownMoveStep(form, *at, step);
    if (form.FLastX != at->x() + ((step & 1) ? 1 : -1)) {
        state.SkipWithError("the moves did not reach the handler");
        return;
    }
    EndShownMoveDrag(state, form, *at);
}

// The shown move drag and Redraw alone in turns within one run, a few dozen steps of each at a
// time: on a machine shared with others the two, measured apart, swing with its load by half, and
// their ratio with them. The time is the shown step's; the counter RedrawAlone is Redraw's, in ms.
void MoveDragShownPaired(benchmark::State& state, BenchSize size)
{
    constexpr int StepsInTurn = 32;
    TForm1 form, alone;
    const std::optional<QPoint> at = StartShownMoveDrag(state, form, size);
    if (!at)
        return;
    BuildBenchModel(alone, BenchModel::MoveDrag, size);
    using Clock = std::chrono::steady_clock;
    Clock::duration aloneTime{};
    int step = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < StepsInTurn; ++i)
            ShownMoveStep(form, *at, step);
        const Clock::time_point shown = Clock::now();
        for (int i = 0; i < StepsInTurn; ++i) {
            alone.Redraw();
            benchmark::DoNotOptimize(std::as_const(*alone.PaintBox1).Screen().constBits());
        }
        aloneTime += Clock::now() - shown;
        state.SetIterationTime(std::chrono::duration<double>(shown - start).count() / StepsInTurn);
    }
    const double steps = double(state.iterations()) * StepsInTurn;
    state.counters["RedrawAlone"] = std::chrono::duration<double, std::milli>(aloneTime).count() / std::max(steps, 1.0);
    EndShownMoveDrag(state, form, *at);
}

double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Runs the event loop, without spinning, until the given time.
void RunEventLoopUntil(std::chrono::steady_clock::time_point until)
{
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    wake.setSingleShot(true);
    for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now()) {
        wake.start(int(std::chrono::ceil<std::chrono::milliseconds>(until - now).count()));
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

enum class PacedKind { Move, Orbit };

// Half a second of a drag per iteration, a move every 1/rate s sent through the window (the model
// a pixel to and fro, or the view orbited a pixel to and fro), with the event loop running in
// between. The counter Cores is the CPU time the process used per second of it.
void PacedDrag(benchmark::State& state, PacedKind kind, int rate, BenchSize size)
{
    TForm1 form;
    const std::optional<QPoint> grabbed = StartShownMoveDrag(state, form, size);
    if (!grabbed)
        return;
    QPoint at = *grabbed;
    Qt::MouseButtons held = Qt::LeftButton;
    const auto send = [&](QEvent::Type type, QPoint p, Qt::MouseButton button) {
        const QPointF local = form.ClientArea()->mapTo(&form, p);
        QMouseEvent event(type, local, form.mapToGlobal(local), button, held, Qt::NoModifier);
        QApplication::sendEvent(form.windowHandle(), &event);
    };
    if (kind == PacedKind::Orbit) {
        held = Qt::NoButton;
        send(QEvent::MouseButtonRelease, at, Qt::LeftButton);
        at = QPoint(form.FOriginX, form.FOriginY + form.PaintBox1->y());
        held = Qt::RightButton;
        send(QEvent::MouseButtonPress, at, Qt::RightButton);
    }
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::nanoseconds(1'000'000'000 / rate);
    const auto span = std::chrono::milliseconds(500);
    double cpu = 0, wall = 0;
    int step = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const double cpuStart = ProcessCpuSeconds();
        for (Clock::time_point due = start; due - start < span; due += period) {
            RunEventLoopUntil(due);
            send(QEvent::MouseMove, QPoint(at.x() + ((step++ & 1) ? -1 : 1), at.y()), Qt::NoButton);
            QApplication::processEvents();
        }
        RunEventLoopUntil(start + span);
        cpu += ProcessCpuSeconds() - cpuStart;
        wall += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["Cores"] = wall > 0 ? cpu / wall : 0.0;
    if (kind == PacedKind::Orbit) {
        held = Qt::NoButton;
        send(QEvent::MouseButtonRelease, at, Qt::RightButton);
        return;
    }
    EndShownMoveDrag(state, form, at);
}

[[maybe_unused]] const bool registered = [] {
    for (const BenchSize size : BenchSizes()) {
        benchmark::RegisterBenchmark(("MoveDrag/" + size.Name()).c_str(), MoveDrag, size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("MoveDragShown/" + size.Name()).c_str(), MoveDragShown, size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("MoveDragShownPaired/" + size.Name()).c_str(), MoveDragShownPaired, size)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        for (const int rate : {1000, 125})
            for (const auto& [kind, name] : {std::pair{PacedKind::Move, "Move"}, std::pair{PacedKind::Orbit, "Orbit"}})
                benchmark::RegisterBenchmark(("PacedDrag/" + std::string(name) + "/" + std::to_string(rate) + "Hz/" +
                                              size.Name()).c_str(),
                                             PacedDrag, kind, rate, size)
                    ->Iterations(2)
                    ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
