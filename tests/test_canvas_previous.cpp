// The canvas against the reference rasterizer (ReferenceRasterizer.h), the canvas as it was before
// its set-up costs were cut: random polylines, polygons, rectangles and fills in every pen mode and
// brush style, at coordinates near the image and far beyond it, must give the same pixels on both.
#include "ImageComparison.h"
#include "PatternedImage.h"
#include "RandomCanvasDrawing.h"
#include "ReferenceRasterizer.h"

#include "drawing/TCanvas.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <array>
#include <cassert>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using image_comparison::SamePixels;
using random_canvas::Draw;
using random_canvas::DrawOperation;

TEST(CanvasAgainstPrevious, RandomVerbsGiveTheSamePixels)
{
    Draw sizes(20261222);
    for (int scene = 0; scene < 300; ++scene) {
        const int width = sizes.Int(1, 90), height = sizes.Int(1, 70);
        QImage ours = Patterned(width, height), previous = Patterned(width, height);
        TCanvas canvas(ours);
        ReferenceRasterizer reference(previous);
        for (int op = 0; op < 12; ++op) {
            const unsigned seed = sizes.random();
            const std::string drawn = DrawOperation(canvas, Draw(seed), width, height);
            DrawOperation(reference, Draw(seed), width, height);
            ASSERT_TRUE(SamePixels(ours, previous, QStringLiteral("random-verbs")))
                << "scene " << scene << ", operation " << op << ": " << drawn;
        }
    }
}

// Outlines within the image are walked by their own routine; these reach the longest lengths it
// takes, and past them (a frame 40,000 pixels wide), where another walk takes over.
TEST(CanvasAgainstPrevious, LongOutlinesWithinTheImageGiveTheSamePixels)
{
    Draw draw(20261224);
    for (const QSize size : {QSize(1920, 1080), QSize(2600, 1700), QSize(40000, 3), QSize(3, 33000)}) {
        QImage ours = Patterned(size.width(), size.height()), previous = ours.copy();
        TCanvas canvas(ours);
        ReferenceRasterizer reference(previous);
        for (int op = 0; op < 150; ++op) {
            const TColor colour = draw.Colour();
            canvas.Pen.Color = reference.Pen.Color = colour;
            std::vector<TPoint> points(static_cast<size_t>(draw.Int(2, 5)));
            for (TPoint& p : points)
                p = {draw.Int(0, size.width() - 1), draw.Int(0, size.height() - 1)};
            canvas.Polyline(points.data(), static_cast<int>(points.size()));
            reference.Polyline(points.data(), static_cast<int>(points.size()));
        }
        ASSERT_TRUE(SamePixels(ours, previous, QStringLiteral("long-outlines-%1x%2").arg(size.width()).arg(size.height())));
    }
}

TEST(CanvasAgainstPrevious, RectanglesInOneCallGiveThePixelsOfOneFillEach)
{
    Draw draw(20261223);
    for (int scene = 0; scene < 200; ++scene) {
        const int width = draw.Int(1, 90), height = draw.Int(1, 70);
        QImage ours = Patterned(width, height), previous = Patterned(width, height);
        TCanvas canvas(ours);
        ReferenceRasterizer reference(previous);
        reference.Brush.Style = bsSolid;
        canvas.Brush = TBrush{RGBColor(1, 2, 3), bsFDiagonal};
        std::vector<TRect> rects(static_cast<size_t>(draw.Int(0, 9)));
        std::vector<TColor> colours(rects.size());
        for (size_t i = 0; i < rects.size(); ++i) {
            // Projected points stay 16 pixels inside the int32 range, so a mark's corners exist.
            const auto inside = [](int v) { return std::clamp(v, INT_MIN + 16, INT_MAX - 16); };
            const int x = inside(draw.Coordinate(width)), y = inside(draw.Coordinate(height));
            // Mostly marks around a point, which overlap and cross the edges; sometimes any rectangle.
            rects[i] = draw.Chance(70) ? TRect{x - 1, y - 1, x + 2, y + 2}
                                       : TRect{x, y, draw.Coordinate(width), draw.Coordinate(height)};
            colours[i] = draw.Colour();
            reference.Brush.Color = colours[i];
            reference.FillRect(rects[i]);
        }
        canvas.FillRects(rects.data(), colours.data(), static_cast<int>(rects.size()));
        ASSERT_TRUE(SamePixels(ours, previous, QStringLiteral("rectangles-in-one-call"))) << "scene " << scene;
        EXPECT_EQ(canvas.Brush.Color, RGBColor(1, 2, 3));
        EXPECT_EQ(canvas.Brush.Style, bsFDiagonal);
    }
}

// Faces within the image, small as a model's are and now and then as large as the image, of every
// shape four corners take: convex, bent in, crossed, with level edges or all on one row. Drawn
// on frames short enough to step every edge in fixed point and on taller ones.
TEST(CanvasAgainstPrevious, FacesWithinTheImageGiveTheSamePixels)
{
    Draw draw(20261226);
    for (const QSize size : {QSize(40, 30), QSize(602, 346), QSize(500, 1100), QSize(1920, 1080)}) {
        const int width = size.width(), height = size.height();
        QImage ours = Patterned(width, height), previous = ours.copy();
        TCanvas canvas(ours);
        ReferenceRasterizer reference(previous);
        for (int face = 0; face < 400; ++face) {
            const int reach = draw.Chance(85) ? draw.Int(1, 24) : std::max(width, height);
            const int x = draw.Int(0, width - 1), y = draw.Int(0, height - 1);
            TPoint corners[4];
            for (TPoint& corner : corners)
                corner = TPoint{std::clamp(x + draw.Int(-reach, reach), 0, width - 1),
                                std::clamp(y + draw.Int(-reach, reach), 0, height - 1)};
            for (TPoint& corner : corners)
                if (draw.Chance(25))  // a row shared with another corner
                    corner.y = corners[draw.Int(0, 3)].y;
            const TPen pen{draw.Colour()};
            const TBrush brush{draw.Colour(), draw.Chance(50) ? bsSolid : bsFDiagonal};
            canvas.Pen = reference.Pen = pen;
            canvas.Brush = reference.Brush = brush;
            canvas.Polygon(corners, 4);
            reference.Polygon(corners, 4);
        }
        EXPECT_TRUE(SamePixels(ours, previous, QStringLiteral("faces-%1x%2").arg(width).arg(height)));
    }
}
