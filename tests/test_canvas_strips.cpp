// A bitmap large enough to be drawn in strips on several threads gives the pixels of the same calls
// drawn one by one onto a white image.
#include "PatternedImage.h"
#include "RandomCanvasDrawing.h"

#include "drawing/StripWorkers.h"
#include "drawing/TCanvas.h"

#include <gtest/gtest.h>

#include <QImage>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace {

using random_canvas::Draw;
using random_canvas::DrawOperation;

QImage White(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Everything outside the tiles the mask marks made white, as a frame the mask was recorded for is.
QImage WhiteOutsideTiles(QImage image, const TTileMask& mask)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!mask.Marked(x / TTileMask::TileWidth, y / TTileMask::TileHeight))
                image.setPixel(x, y, 0xFFFFFFFFu);
    return image;
}

}  // namespace

TEST(CanvasInStrips, RandomVerbsGiveThePixelsOfDrawingCallByCall)
{
    Draw draw(20261225);
    for (int scene = 0; scene < 6; ++scene) {
        const int width = draw.Int(700, 1300), height = draw.Int(760, 1100);
        TBitmap bitmap(width, height);
        QImage expected = White(width, height);
        TCanvas reference(expected);
        for (int op = 0; op < 60; ++op) {
            const unsigned seed = draw.random();
            DrawOperation(bitmap.Canvas(), Draw(seed), width, height);
            DrawOperation(reference, Draw(seed), width, height);
            // and corner marks, some across the strips' edges
            TRect marks[4];
            TColor colours[4];
            for (int k = 0; k < 4; ++k) {
                const int x = draw.Int(-2, width + 1), y = draw.Chance(50) ? draw.Int(-2, height + 1) : 16 * draw.Int(0, height / 16);
                marks[k] = TRect{x - 1, y - 1, x + 2, y + 2};
                colours[k] = draw.Colour();
            }
            bitmap.Canvas().FillRects(marks, colours, 4);
            reference.FillRects(marks, colours, 4);
            // and a face some of whose lines are said to be drawn again, and are, the same way or
            // back, each with a mark on its start
            TPoint face[4];
            for (TPoint& corner : face)
                corner = TPoint{draw.Int(-20, width + 20), draw.Int(-20, height + 20)};
            const TEdgesDrawnAgain again{unsigned(draw.Int(0, 15)), unsigned(draw.Int(0, 15))};
            bitmap.Canvas().Polygon(face, 4, again);
            reference.Polygon(face, 4, again);
            const TPen pen = bitmap.Canvas().Pen;
            bitmap.Canvas().Pen.Color = reference.Pen.Color = draw.Colour();
            for (int k = 0; k < 4; ++k) {
                const TPoint a = face[k], b = face[(k + 1) % 4];
                const bool sameWay = (again.sameWay >> k & 1) != 0;
                if (!sameWay && (again.backwards >> k & 1) == 0)
                    continue;
                const TPoint line[2] = {sameWay ? a : b, sameWay ? b : a};
                bitmap.Canvas().Polyline(line, 2);
                reference.Polyline(line, 2);
                const TRect mark{a.x - 1, a.y - 1, a.x + 2, a.y + 2};
                const TColor colour = draw.Colour();
                bitmap.Canvas().FillRects(&mark, &colour, 1);
                reference.FillRects(&mark, &colour, 1);
            }
            bitmap.Canvas().Pen = reference.Pen = pen;
        }
        ASSERT_EQ(bitmap.Image(), expected) << "scene " << scene;
    }
}

// Drawn in strips (the first size) and call by call (the second) alike.
TEST(CanvasInStrips, AReusedFrameIsWhitenedInTheTilesAndAlongTheLinesItsLastFrameDrewOn)
{
    Draw draw(20261226);
    for (const QSize size : {QSize(1000, 777), QSize(300, 170)}) {  // the last tiles stick out of the frame
        const int width = size.width(), height = size.height();
        TTileMask drawn;
        drawn.Clear(width, height);
        for (int k = 0; k < 40; ++k)
            drawn.Mark(draw.Int(-50, width), draw.Int(-50, height), draw.Int(0, width + 50), draw.Int(0, height + 50));
        QImage last = WhiteOutsideTiles(Patterned(width, height), drawn);
        TCanvas lastCanvas(last);
        for (int k = 0; k < 12; ++k) {  // lines of the last frame, some reaching past it
            const TPoint ends[2] = {{draw.Int(-20, width + 20), draw.Int(-20, height + 20)},
                                    {draw.Int(-20, width + 20), draw.Int(-20, height + 20)}};
            lastCanvas.Pen.Color = draw.Colour();
            lastCanvas.Polyline(ends, 2);
            drawn.MarkSegment(ends[0], ends[1]);
        }
        const uchar* pixels = last.constBits();
        TBitmap bitmap(width, height, std::move(last), drawn);
        const TPoint line[2] = {{draw.Int(0, width - 1), draw.Int(0, height - 1)},
                                {draw.Int(0, width - 1), draw.Int(0, height - 1)}};
        bitmap.Canvas().Polyline(line, 2);
        QImage expected = White(width, height);
        TCanvas(expected).Polyline(line, 2);
        EXPECT_EQ(bitmap.Image().constBits(), pixels) << width;  // drawn in place
        EXPECT_EQ(bitmap.Image(), expected) << width;
    }
}

// Work given out as before goes first to the threads that took the same strips last time, yet
// every strip is still done exactly once, whether the run before had as many strips or not.
TEST(CanvasInStrips, WorkGivenOutAsBeforeDoesEachStripOnce)
{
    for (const int count : {12, 12, 5, 12, 1, 0, 40, 40}) {
        for (const bool asBefore : {false, true, true}) {
            std::vector<std::atomic<int>> calls(static_cast<std::size_t>(count));
            const auto work = [&](int k) { ++calls[std::size_t(k)]; };
            asBefore ? StripWorkers::RunAsBefore(count, work) : StripWorkers::Run(count, work);
            for (int k = 0; k < count; ++k)
                ASSERT_EQ(calls[std::size_t(k)].load(), 1) << count << " strips, strip " << k;
        }
    }
    std::atomic<int> done = 0;
    const auto failing = [&](int k) {
        ++done;
        if (k == 7)
            throw std::runtime_error("strip 7");
    };
    EXPECT_THROW(StripWorkers::RunAsBefore(12, failing), std::runtime_error);
    EXPECT_EQ(done.load(), 12);  // the others are still done
}
