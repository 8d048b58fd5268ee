// The canvas at the limits of its fixed-point arithmetic, against the reference rasterizer: a line
// on the image is read off a 32.32 sum up to a run of 2^15 steps and walked by its error term
// beyond; a face's edges are stepped in fixed point up to h^2 (|dx| + 1) < 2^31, and a face goes by
// its sides only on a surface where every edge does. Each limit is met from both sides, with
// segments and faces that pass exactly halfway between pixels, where a rounding too coarse shows.
#include "ImageComparison.h"
#include "RandomCanvasDrawing.h"
#include "ReferenceRasterizer.h"

#include "drawing/TCanvas.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

using random_canvas::Draw;

QImage White(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Runs at the fixed-point walk's limit, at the bound its argument needs (run^2 <= 2^31), and up to
// four times further, where a looser limit would pick other pixels.
int LongRun(Draw& draw)
{
    static const int Edges[] = {1024, 1025, 32767, 32768, 32769, 46340, 46341, 65535, 65536, 131070, 131071};
    return draw.Chance(40) ? Edges[draw.Int(0, int(std::size(Edges)) - 1)] : draw.Int(2, 131071);
}

}  // namespace

// Long lines with both ends on the image, along either axis, every pixel against the reference.
TEST(CanvasLimits, LinesAroundTheFixedSlopeRunLimitGiveTheReferencePixels)
{
    Draw draw(20270101);
    constexpr int Long = 131100, Across = 48;
    for (const bool alongX : {true, false}) {
        const int width = alongX ? Long : Across, height = alongX ? Across : Long;
        QImage ours = White(width, height), expected = ours.copy();
        TCanvas canvas(ours);
        ReferenceRasterizer reference(expected);
        for (int line = 0; line < 40; ++line) {
            const int run = LongRun(draw), rise = draw.Int(0, Across - 1);
            const int along = draw.Int(0, Long - 1 - run), across = draw.Int(0, Across - 1 - rise);
            TPoint a = alongX ? TPoint{along, across} : TPoint{across, along};
            TPoint b = alongX ? TPoint{along + run, across + rise} : TPoint{across + rise, along + run};
            if (draw.Chance(50))
                std::swap(a, b);
            const TPoint segment[2] = {a, b};
            canvas.Pen.Color = reference.Pen.Color = draw.Colour();
            canvas.Polyline(segment, 2);
            reference.Polyline(segment, 2);
        }
        EXPECT_TRUE(image_comparison::SamePixels(ours, expected, alongX ? "long-lines-x" : "long-lines-y"));
    }
}

// Faces whose edges are as tall as the fixed-point step allows (1024 rows) and as wide as their
// height lets them stay within it, one column more, and up to four times as wide, where a looser
// limit would step them in fixed point and pick other pixels; on the widest surface where every
// edge fits (the fill by sides), one column wider, and wide enough for the widest edges (the
// general fill).
TEST(CanvasLimits, FacesAroundTheFixedPointEdgeLimitGiveTheReferencePixels)
{
    Draw draw(20270102);
    for (const int width : {2046, 2047, 8200}) {
        constexpr int height = 1024;
        QImage ours = White(width, height), expected = ours.copy();
        TCanvas canvas(ours);
        ReferenceRasterizer reference(expected);
        for (int face = 0; face < 60; ++face) {
            // An edge of h rows fits while h^2 (|dx| + 1) < 2^31: at h = 1024, |dx| <= 2046.
            const int h = draw.Chance(50) ? height - 1 : draw.Int(700, height - 1);
            const int fits = int((std::int64_t{1} << 31) / (std::int64_t{h} * h)) - 1;
            const int reach = std::min(width - 1, draw.Chance(50) ? fits + draw.Int(-1, 1) : draw.Int(fits, 4 * fits));
            const int top = draw.Int(0, height - 1 - h);
            const int left = draw.Int(0, width - 1 - std::min(reach, width - 1));
            const int right = std::min(width - 1, left + reach);
            TPoint corners[4] = {{left, top}, {right, top + h}, {draw.Int(left, right), top + h},
                                 {draw.Int(left, right), top + draw.Int(0, h)}};
            if (draw.Chance(50))
                std::swap(corners[0].x, corners[1].x);
            // An inverting pen keeps the edge's pixels in sight under its outline.
            canvas.Pen = reference.Pen = TPen{draw.Colour(), psSolid, draw.Chance(70) ? pmNot : pmCopy};
            canvas.Brush = reference.Brush = TBrush{draw.Colour(), draw.Chance(70) ? bsSolid : bsFDiagonal};
            canvas.Polygon(corners, 4);
            reference.Polygon(corners, 4);
            // Compared face by face: faces this large cover one another's pixels.
            if (ours != expected) {
                ADD_FAILURE() << "face " << face << " of the surface " << width << " wide: "
                              << image_comparison::SamePixels(ours, expected, QStringLiteral("tall-faces-%1").arg(width))
                                     .message();
                break;
            }
        }
    }
}
