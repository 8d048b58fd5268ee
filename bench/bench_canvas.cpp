// Canvas cost of one full view frame, against the same primitives drawn with QPainter alone.
#include "drawing/TCanvas.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <array>
#include <climits>
#include <random>
#include <vector>

namespace {

// What a redraw of a full model puts on the canvas: three frame squares, three axes, 1000 faces of
// about 20 x 20 pixels (every third one seen from the back, hatched) and a 3 x 3 mark per corner.
struct Frame {
    // Closed outlines: the fifth point repeats the first, so a polyline draws all four sides.
    std::array<std::array<TPoint, 5>, 3> squares;
    std::array<std::array<TPoint, 2>, 3> axes;
    std::vector<std::array<TPoint, 4>> faces;
    // Runs parallel to faces: fills[i] is the colour of faces[i], so the two must grow together.
    std::vector<TColor> fills;
};

// Width and height must both exceed 24, or the modulus below is zero or wraps to a huge unsigned
// value. The fixed seed gives both full-frame benchmarks the same faces for the same size.
Frame MakeFrame(int width, int height)
{
    Frame frame;
    const int cx = width / 2, cy = height / 2, h = 160;
    // The three squares are seen from the front, so only squares[1] has an area. This one
    // collapses to a horizontal line and squares[2] to a vertical one, yet each still costs its
    // five points.
    frame.squares[0] = {{{cx - h, cy}, {cx + h, cy}, {cx + h, cy}, {cx - h, cy}, {cx - h, cy}}};
    frame.squares[1] = {{{cx - h, cy - h}, {cx + h, cy - h}, {cx + h, cy + h}, {cx - h, cy + h}, {cx - h, cy - h}}};
    frame.squares[2] = {{{cx, cy - h}, {cx, cy - h}, {cx, cy + h}, {cx, cy + h}, {cx, cy - h}}};
    frame.axes[0] = {{{cx, cy}, {cx + 200, cy}}};
    // At height 346 the axis ends at y = 173 + 200 = 373, below the last row, 345; at height 1080
    // it ends at 740, inside the image.
    frame.axes[1] = {{{cx, cy}, {cx, cy + 200}}};  // runs past the bottom edge
    frame.axes[2] = {{{cx, cy}, {cx, cy}}};        // seen end-on: zero length
    std::mt19937 random(602346);
    for (int i = 0; i < 1000; ++i) {
        // For width 602 this gives 2 to 579. The rightmost corner, x + 20 + skew, then reaches at
        // most 601, the last column, and x - skew is at least 0, so only the marks can stick out,
        // by one pixel. The draws are separate statements, which fixes their order.
        const int x = static_cast<int>(random() % static_cast<unsigned>(width - 24)) + 2;
        const int y = static_cast<int>(random() % static_cast<unsigned>(height - 24)) + 2;
        const int skew = static_cast<int>(random() % 5) - 2;
        frame.faces.push_back({{{x, y}, {x + 20, y + skew}, {x + 20 + skew, y + 20}, {x - skew, y + 20 - skew}}});
        // Integer division steps blue from 0 at i = 0 to 254 at i = 999.
        frame.fills.push_back(RGBColor(0, 255, i * 255 / 1000));
    }
    return frame;
}

QColor ToQColor(TColor c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

void BM_Canvas_FullFrame(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const Frame frame = MakeFrame(width, height);
    QImage screen(width, height, QImage::Format_RGB32);
    TCanvas screenCanvas(screen);
    for (auto _ : state) {
        // Built anew in each iteration, so creating the bitmap is part of the measured time, as
        // creating and clearing the image is in the QPainter reference.
        TBitmap bitmap(width, height);
        TCanvas& canvas = bitmap.Canvas();
        const TColor squareColours[3] = {clLime, clAqua, clAqua};
        for (int s = 0; s < 3; ++s) {
            canvas.Pen.Color = squareColours[s];
            canvas.Polyline(frame.squares[s].data(), 5);
        }
        const TColor axisColours[3] = {clRed, clGreen, clBlue};
        for (int a = 0; a < 3; ++a) {
            canvas.Pen.Color = axisColours[a];
            canvas.Polyline(frame.axes[a].data(), 2);
        }
        for (std::size_t f = 0; f < frame.faces.size(); ++f) {
            // Pen and brush are set again for each face because the previous face's marks leave
            // the brush black.
            canvas.Pen.Color = clBlack;
            canvas.Brush.Color = frame.fills[f];
            canvas.Brush.Style = f % 3 == 0 ? bsFDiagonal : bsSolid;
            canvas.Polygon(frame.faces[f].data(), 4);
            // Ends the hatch set for every third face, so that it does not carry over into the
            // corner marks.
            canvas.Brush.Style = bsSolid;
            for (const TPoint& q : frame.faces[f]) {
                canvas.Brush.Color = clBlack;
                // Right and bottom are exclusive: q.x - 1 up to q.x + 2 covers three columns, the
                // same 3 x 3 mark as the reference's QRect.
                canvas.FillRect(TRect{q.x - 1, q.y - 1, q.x + 2, q.y + 2});
            }
        }
        screenCanvas.Draw(0, 0, bitmap.Image());
        benchmark::DoNotOptimize(screen.constBits());
    }
}
BENCHMARK(BM_Canvas_FullFrame)->Args({602, 346})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// The same frame straight into a QImage with one QPainter: the reference the canvas must not exceed.
void BM_Canvas_QPainterReference(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const Frame frame = MakeFrame(width, height);
    QImage screen(width, height, QImage::Format_RGB32);
    // Corners are converted to QPoint before the loop, so that this work stays out of the
    // reference's time.
    std::vector<std::array<QPoint, 4>> faces;
    for (const auto& face : frame.faces)
        faces.push_back({QPoint(face[0].x, face[0].y), QPoint(face[1].x, face[1].y),
                         QPoint(face[2].x, face[2].y), QPoint(face[3].x, face[3].y)});
    for (auto _ : state) {
        QImage image(width, height, QImage::Format_RGB32);
        // A new QImage has uninitialised pixels, so the clear is needed before drawing.
        image.fill(Qt::white);
        QPainter painter(&image);
        const TColor squareColours[3] = {clLime, clAqua, clAqua};
        for (int s = 0; s < 3; ++s) {
            painter.setPen(ToQColor(squareColours[s]));
            QPoint points[5];
            for (int k = 0; k < 5; ++k)
                points[k] = QPoint(frame.squares[s][k].x, frame.squares[s][k].y);
            painter.drawPolyline(points, 5);
        }
        const TColor axisColours[3] = {clRed, clGreen, clBlue};
        for (int a = 0; a < 3; ++a) {
            painter.setPen(ToQColor(axisColours[a]));
            painter.drawLine(frame.axes[a][0].x, frame.axes[a][0].y, frame.axes[a][1].x, frame.axes[a][1].y);
        }
        for (std::size_t f = 0; f < faces.size(); ++f) {
            painter.setPen(Qt::black);
            painter.setBrush(QBrush(ToQColor(frame.fills[f]), f % 3 == 0 ? Qt::FDiagPattern : Qt::SolidPattern));
            painter.drawPolygon(faces[f].data(), 4, Qt::OddEvenFill);
            for (const QPoint& q : faces[f])
                painter.fillRect(QRect(q.x() - 1, q.y() - 1, 3, 3), Qt::black);
        }
        // Painting on the image must end before it is read as the source of the copy to the
        // screen.
        painter.end();
        QPainter(&screen).drawImage(0, 0, image);
        benchmark::DoNotOptimize(screen.constBits());
    }
}
BENCHMARK(BM_Canvas_QPainterReference)->Args({602, 346})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// A segment between the ends of the int32 range costs its visible part only.
void BM_Canvas_HugeSegment(benchmark::State& state)
{
    QImage image(602, 346, QImage::Format_RGB32);
    TCanvas canvas(image);
    // The x extent is 2^32 - 1, too large for a 32-bit int. Near the origin the line runs close to
    // y = x + 1, so about 345 of its columns cross the image.
    const TPoint points[2] = {{INT_MIN, INT_MIN + 5}, {INT_MAX, INT_MAX - 3}};
    for (auto _ : state) {
        canvas.Polyline(points, 2);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_Canvas_HugeSegment)->Unit(benchmark::kMicrosecond);

// The selection band: the inverting pen collects its pixels so each changes once.
void BM_Canvas_InvertedBand(benchmark::State& state)
{
    QImage image(602, 346, QImage::Format_RGB32);
    image.fill(Qt::white);
    TCanvas canvas(image);
    canvas.Pen.Mode = pmNot;
    // The first corner comes again at the end; inverting it twice would restore its old colour and
    // leave a gap.
    const TPoint points[5] = {{20, 15}, {580, 15}, {580, 330}, {20, 330}, {20, 15}};
    // The image is not reset between iterations, so each pass inverts the band left by the one
    // before.
    for (auto _ : state) {
        canvas.Polyline(points, 5);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_Canvas_InvertedBand)->Unit(benchmark::kMicrosecond);

}  // namespace
