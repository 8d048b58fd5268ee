// Canvas raster rules on real images: lines, pen modes, fills, hatch, rectangles, clipping.
#include "ImageComparison.h"
#include "PatternedImage.h"
#include "RandomCanvasDrawing.h"

#include "drawing/TCanvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using image_comparison::SamePixels;
using PixelSet = std::set<std::pair<int, int>>;  // (x, y)
__extension__ typedef __int128 Wide;

// What lay beneath with every pixel of the set inverted.
QImage Inverted(const QImage& before, const PixelSet& pixels)
{
    QImage image = before.copy();
    for (const auto& [x, y] : pixels)
        image.setPixel(x, y, 0xFF000000u | (~before.pixel(x, y) & 0xFFFFFFu));
    return image;
}

QImage Blank(int width, int height, TColor colour = clWhite)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(ToArgb32(colour));
    return image;
}

PixelSet Changed(const QImage& before, const QImage& after)
{
    PixelSet changed;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                changed.insert({x, y});
    return changed;
}

PixelSet WithColour(const QImage& image, TColor colour)
{
    PixelSet found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == ToArgb32(colour))
                found.insert({x, y});
    return found;
}

PixelSet Box(int left, int top, int right, int bottom)  // right and bottom exclusive
{
    PixelSet box;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            box.insert({x, y});
    return box;
}

// The outline of a rectangle given by two corners, both inclusive, in any order; only the part
// on an image of width x height.
PixelSet Border(int x0, int y0, int x1, int y1, int width = 1024, int height = 1024)
{
    const std::int64_t l = std::min(x0, x1), r = std::max(x0, x1), t = std::min(y0, y1), b = std::max(y0, y1);
    PixelSet border;
    for (std::int64_t y = std::max<std::int64_t>(t, 0); y <= std::min<std::int64_t>(b, height - 1); ++y)
        for (std::int64_t x = std::max<std::int64_t>(l, 0); x <= std::min<std::int64_t>(r, width - 1); ++x)
            if (x == l || x == r || y == t || y == b)
                border.insert({int(x), int(y)});
    return border;
}

PixelSet Polyline(QImage& image, std::vector<TPoint> points, TColor colour = clBlack)
{
    const QImage before = image;
    TCanvas canvas(image);
    canvas.Pen.Color = colour;
    canvas.Polyline(points.data(), static_cast<int>(points.size()));
    return Changed(before, image);
}

// --- Lines -------------------------------------------------------------------------------------

struct SegmentCase {
    int dx, dy;
};

class LineDirection : public ::testing::TestWithParam<SegmentCase> {};

// Each segment covers its start and stops one pixel short of its end, one pixel per major step,
// every pixel the nearest to the ideal line.
TEST_P(LineDirection, IncludesStartExcludesEndNearestPixels)
{
    const auto [dx, dy] = GetParam();
    const TPoint start{30, 30}, end{30 + dx, 30 + dy};
    QImage image = Blank(64, 64);
    const PixelSet drawn = Polyline(image, {start, end});

    const int steps = std::max(std::abs(dx), std::abs(dy));
    EXPECT_EQ(drawn.size(), static_cast<std::size_t>(steps));
    EXPECT_TRUE(drawn.count({start.x, start.y}));
    EXPECT_FALSE(drawn.count({end.x, end.y}));
    for (const auto& [x, y] : drawn) {
        const bool xMajor = std::abs(dx) >= std::abs(dy);
        const double t = xMajor ? double(x - start.x) / dx : double(y - start.y) / dy;
        ASSERT_GE(t, 0.0);
        ASSERT_LT(t, 1.0);
        const double ideal = xMajor ? start.y + t * dy : start.x + t * dx;
        EXPECT_LE(std::abs((xMajor ? y : x) - ideal), 0.5) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(AllDirections, LineDirection,
                         ::testing::Values(SegmentCase{9, 0}, SegmentCase{-9, 0}, SegmentCase{0, 9},
                                           SegmentCase{0, -9}, SegmentCase{9, 9}, SegmentCase{-9, 9},
                                           SegmentCase{9, -9}, SegmentCase{-9, -9}, SegmentCase{11, 4},
                                           SegmentCase{4, 11}, SegmentCase{-4, 11}, SegmentCase{-11, 4},
                                           SegmentCase{-11, -4}, SegmentCase{-4, -11}, SegmentCase{4, -11},
                                           SegmentCase{11, -4}, SegmentCase{1, 0}, SegmentCase{12, 1}));

TEST(CanvasPolyline, FinalPointOfTheListIsNotDrawn)
{
    QImage image = Blank(40, 40);
    const PixelSet drawn = Polyline(image, {{5, 5}, {15, 5}, {15, 12}});
    PixelSet expected = Box(5, 5, 15, 6);
    for (const auto& p : Box(15, 5, 16, 12))
        expected.insert(p);
    EXPECT_EQ(drawn, expected);
}

TEST(CanvasPolyline, ClosedRectangleIsExactlyItsBorder)
{
    QImage image = Blank(40, 40);
    const PixelSet drawn = Polyline(image, {{4, 6}, {20, 6}, {20, 17}, {4, 17}, {4, 6}});
    EXPECT_EQ(drawn, Border(4, 6, 20, 17));
}

TEST(CanvasPolyline, DegenerateListsDrawNothing)
{
    QImage image = Blank(20, 20);
    EXPECT_TRUE(Polyline(image, {{5, 5}}).empty());
    EXPECT_TRUE(Polyline(image, {{5, 5}, {5, 5}}).empty());
    EXPECT_TRUE(Polyline(image, {}).empty());
}

// --- Pen modes ---------------------------------------------------------------------------------

struct BandCase {
    const char* name;
    TRect band;
};

void PrintTo(const BandCase& c, std::ostream* out) { *out << c.name; }

class InvertedBand : public ::testing::TestWithParam<BandCase> {};

// The band of the selection: each pixel of its outline inverted exactly once, whatever the corner
// order, also where the outline runs out and back along the same pixels.
TEST_P(InvertedBand, InvertsEachOutlinePixelOnce)
{
    const TRect b = GetParam().band;
    QImage image = Patterned(48, 40);
    const QImage before = image;
    TCanvas canvas(image);
    canvas.Pen.Mode = pmNot;
    const TPoint points[5] = {{b.Left, b.Top}, {b.Right, b.Top}, {b.Right, b.Bottom}, {b.Left, b.Bottom}, {b.Left, b.Top}};
    canvas.Polyline(points, 5);

    const PixelSet expected = (b.Left == b.Right && b.Top == b.Bottom) ? PixelSet{}
                                                                       : Border(b.Left, b.Top, b.Right, b.Bottom, 48, 40);
    EXPECT_TRUE(SamePixels(image, Inverted(before, expected), QStringLiteral("band-") + QLatin1String(GetParam().name)));
}

INSTANTIATE_TEST_SUITE_P(Bands, InvertedBand,
                         ::testing::Values(BandCase{"Ordered", {5, 6, 30, 20}}, BandCase{"Reversed", {30, 20, 5, 6}},
                                           BandCase{"RightLeftOfLeft", {30, 6, 5, 20}},
                                           BandCase{"OnePixelHigh", {5, 10, 30, 11}},
                                           BandCase{"OnePixelWide", {12, 4, 13, 30}},
                                           BandCase{"ZeroHeight", {5, 10, 30, 10}},
                                           BandCase{"ZeroWidth", {12, 4, 12, 30}},
                                           BandCase{"SinglePoint", {12, 12, 12, 12}},
                                           BandCase{"PastTheEdges", {-10, 3, 30, 50}},
                                           BandCase{"HugeCorners", {INT_MIN, INT_MIN, INT_MAX, 20}},
                                           BandCase{"HugeCornersCrossing", {INT_MIN, 5, 20, INT_MAX}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The rubber line of face creation: pen AND NOT what lies beneath, once per pixel even where the
// line comes back over itself.
TEST(CanvasPenMode, MaskPenNotIsPenAndNotDestination)
{
    QImage image = Patterned(40, 20);
    const QImage before = image;
    TCanvas canvas(image);
    canvas.Pen.Color = clFuchsia;
    canvas.Pen.Mode = pmMaskPenNot;
    const TPoint outAndBack[3] = {{3, 7}, {30, 7}, {3, 7}};
    canvas.Polyline(outAndBack, 3);

    QImage expected = before.copy();
    for (int x = 3; x <= 30; ++x)
        expected.setPixel(x, 7, 0xFF000000u | (ToArgb32(clFuchsia) & ~before.pixel(x, 7) & 0xFFFFFFu));
    EXPECT_TRUE(SamePixels(image, expected, QStringLiteral("mask-pen-not")));
}

// --- Clipping ----------------------------------------------------------------------------------

class FarSegment : public ::testing::TestWithParam<std::pair<TPoint, TPoint>> {};

// A segment reaching far past the image keeps exactly the pixels of the whole segment drawn on an
// image large enough to hold it.
TEST_P(FarSegment, ClippedPixelsMatchTheWholeSegment)
{
    const auto [a, b] = GetParam();
    const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
    const int width = std::max(a.x, b.x) - left + 1, height = std::max(a.y, b.y) - top + 1;
    QImage whole = Blank(width, height);
    const PixelSet all = Polyline(whole, {{a.x - left, a.y - top}, {b.x - left, b.y - top}});
    PixelSet expected;
    for (const auto& [x, y] : all)
        if (x + left >= 0 && x + left < 64 && y + top >= 0 && y + top < 48)
            expected.insert({x + left, y + top});

    QImage image = Blank(64, 48);
    EXPECT_EQ(Polyline(image, {a, b}), expected);
}

INSTANTIATE_TEST_SUITE_P(Segments, FarSegment,
                         ::testing::Values(std::pair{TPoint{-700, -300}, TPoint{900, 500}},
                                           std::pair{TPoint{900, 500}, TPoint{-700, -300}},
                                           std::pair{TPoint{-300, 700}, TPoint{250, -600}},
                                           std::pair{TPoint{40, -900}, TPoint{20, 800}},
                                           std::pair{TPoint{-1000, 47}, TPoint{1000, 10}},
                                           std::pair{TPoint{63, 900}, TPoint{0, -900}},
                                           std::pair{TPoint{-500, -500}, TPoint{700, 700}},
                                           std::pair{TPoint{-50, 100}, TPoint{500, 60}},  // passes below
                                           std::pair{TPoint{32, 10}, TPoint{32, 700}},     // an axis past the edge
                                           // slopes of 1/2 and 2: halfway cases right where the
                                           // segment enters the image
                                           std::pair{TPoint{-19, -10}, TPoint{61, 30}},
                                           std::pair{TPoint{-20, -10}, TPoint{60, 30}},
                                           std::pair{TPoint{-10, -19}, TPoint{30, 61}},
                                           std::pair{TPoint{82, -10}, TPoint{2, 30}},
                                           std::pair{TPoint{-10, 57}, TPoint{70, 17}},
                                           std::pair{TPoint{61, 30}, TPoint{-19, -10}},
                                           std::pair{TPoint{-19, 37}, TPoint{61, 77}},  // and leaves it
                                           std::pair{TPoint{37, -19}, TPoint{77, 61}}));

// Coordinates at the ends of the int32 range: no overflow, no write outside, work bounded by the
// visible part, and on the image the pixels nearest the ideal line.
TEST(CanvasClipping, HugeCoordinatesDrawTheVisiblePartOnly)
{
    struct Case {
        TPoint a, b;
        std::size_t visible;  // pixels expected on the 64 x 48 image
    };
    const Case cases[] = {
        {{INT_MIN, 20}, {INT_MAX, 20}, 64},
        {{30, INT_MIN}, {30, INT_MAX}, 48},
        {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, 48},
        {{INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}, 0},  // runs through (-1, 0)/(0, -1): misses the image
        {{INT_MIN, INT_MIN}, {INT_MIN + 5, INT_MAX}, 0},
        {{INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}, 0},
        {{INT_MIN, -1000}, {INT_MAX, 1000}, 64},
        {{-7, INT_MIN}, {70, INT_MAX}, 48},
    };
    for (const Case& c : cases) {
        QImage image = Blank(64, 48);
        const PixelSet drawn = Polyline(image, {c.a, c.b});
        EXPECT_EQ(drawn.size(), c.visible) << c.a.x << "," << c.a.y;
        const long double ax = c.a.x, ay = c.a.y, dx = c.b.x - ax, dy = c.b.y - ay;
        for (const auto& [x, y] : drawn) {
            if (std::abs(dx) >= std::abs(dy))
                EXPECT_LE(std::abs(y - (ay + (x - ax) * dy / dx)), 0.5L) << x << "," << y;
            else
                EXPECT_LE(std::abs(x - (ax + (y - ay) * dx / dy)), 0.5L) << x << "," << y;
        }
    }
}

// --- Rectangles --------------------------------------------------------------------------------

TEST(CanvasFillRect, CoversLeftToRightMinusOneByTopToBottomMinusOne)
{
    struct Case {
        TRect rect;
        PixelSet expected;
    };
    const Case cases[] = {
        {{4, 5, 7, 8}, Box(4, 5, 7, 8)},
        {{4, 5, 5, 6}, Box(4, 5, 5, 6)},
        {{4, 5, 4, 8}, {}},                // zero width
        {{4, 5, 7, 5}, {}},                // zero height
        {{7, 8, 4, 5}, {}},                // right left of left
        {{-2, -2, 1, 1}, Box(0, 0, 1, 1)},  // corner mark at the image corner
        {{18, 14, 21, 17}, Box(18, 14, 20, 16)},
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, Box(0, 0, 20, 16)},
    };
    for (const Case& c : cases) {
        QImage image = Blank(20, 16);
        TCanvas canvas(image);
        canvas.Brush.Color = clRed;
        canvas.FillRect(c.rect);
        EXPECT_EQ(WithColour(image, clRed), c.expected) << c.rect.Left << "," << c.rect.Top;
        EXPECT_EQ(Changed(Blank(20, 16), image), c.expected);
    }
}

// The corner box of face creation: black outline on the 8 border pixels, white centre.
TEST(CanvasRectangle, ThreeByThreeBoxHasBlackBorderAndWhiteCentre)
{
    QImage image = Patterned(12, 12);
    const QImage before = image;
    TCanvas canvas(image);
    canvas.Pen.Color = clBlack;
    canvas.Brush.Color = clWhite;
    canvas.Rectangle(5 - 1, 6 - 1, 5 + 2, 6 + 2);

    EXPECT_EQ(Changed(before, image), Box(4, 5, 7, 8));
    EXPECT_EQ(WithColour(image, clBlack), Border(4, 5, 6, 7));
    EXPECT_EQ(image.pixel(5, 6), ToArgb32(clWhite));
}

TEST(CanvasRectangle, OutlineTakesThePenModeOncePerPixelAndClips)
{
    QImage image = Patterned(12, 12);
    const QImage before = image;
    TCanvas canvas(image);
    canvas.Pen.Mode = pmNot;
    canvas.Rectangle(-1, 3, 11, 4);  // one pixel high, running off the left edge
    EXPECT_EQ(Changed(before, image), Box(0, 3, 11, 4));
    EXPECT_EQ(image.pixel(0, 3), 0xFF000000u | (~before.pixel(0, 3) & 0xFFFFFFu));
}

// --- Polygons ----------------------------------------------------------------------------------

QImage FillWithQPainter(const std::vector<TPoint>& points, Qt::BrushStyle style, int width, int height)
{
    QImage image = Patterned(width, height);
    std::vector<QPoint> q;
    for (const TPoint& p : points)
        q.emplace_back(p.x, p.y);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(QColor(255, 0, 0), style));
    painter.drawPolygon(q.data(), static_cast<int>(q.size()), Qt::OddEvenFill);
    return image;
}

QImage FillWithCanvas(const std::vector<TPoint>& points, TBrushStyle style, int width, int height)
{
    QImage image = Patterned(width, height);
    TCanvas canvas(image);
    canvas.Brush.Color = clRed;
    canvas.Brush.Style = style;
    // The outline is drawn in a colour the checks skip.
    canvas.Pen.Color = RGBColor(1, 2, 3);
    canvas.Polygon(points.data(), static_cast<int>(points.size()));
    return image;
}

// Whether the centre of pixel (x, y) lies exactly on one of the polygon's edges.
bool CentreOnEdge(const std::vector<TPoint>& points, int x, int y)
{
    const Wide cx = 2 * std::int64_t{x} + 1, cy = 2 * std::int64_t{y} + 1;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const TPoint a = points[i], b = points[(i + 1) % points.size()];
        const Wide ax = 2 * std::int64_t{a.x}, ay = 2 * std::int64_t{a.y};
        const Wide bx = 2 * std::int64_t{b.x}, by = 2 * std::int64_t{b.y};
        if ((bx - ax) * (cy - ay) - (by - ay) * (cx - ax) == 0 && cx >= std::min(ax, bx) &&
            cx <= std::max(ax, bx) && cy >= std::min(ay, by) && cy <= std::max(ay, by))
            return true;
    }
    return false;
}

// Our interior is QPainter's aliased even-odd fill, solid or hatched, on every pixel whose centre
// does not lie exactly on an edge (there the rule is ours: inside on the left, outside on the right).
TEST(CanvasPolygon, InteriorMatchesQPainterEvenOddFillOffTheEdges)
{
    std::mt19937 random(20261222);
    std::vector<std::vector<TPoint>> polygons = {
        {{5, 5}, {40, 8}, {35, 30}, {2, 28}},
        {{10, 2}, {25, 44}, {-3, 16}, {46, 16}, {2, 44}},  // a star: its centre is outside
        {{-100000, -50000}, {70000, 10}, {300, 2000000}},
        {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN + 7}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MAX}},
        {{INT_MIN, 40}, {INT_MAX, -5}, {20, 30}},
    };
    for (int i = 0; i < 300; ++i) {
        std::vector<TPoint> p(3 + random() % 3);
        for (TPoint& point : p)
            point = {static_cast<int>(random() % 70) - 12, static_cast<int>(random() % 60) - 10};
        polygons.push_back(p);
    }
    for (const auto& points : polygons) {
        for (const auto& [ours, theirs] : {std::pair{bsSolid, Qt::SolidPattern}, std::pair{bsFDiagonal, Qt::FDiagPattern}}) {
            const QImage canvas = FillWithCanvas(points, ours, 48, 40);
            // QPainter's fill, but ours where the checks skip: under our outline, centres on an edge.
            QImage reference = FillWithQPainter(points, theirs, 48, 40);
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 48; ++x)
                    if (canvas.pixel(x, y) == ToArgb32(RGBColor(1, 2, 3)) || CentreOnEdge(points, x, y))
                        reference.setPixel(x, y, canvas.pixel(x, y));
            const auto polygon = &points - polygons.data();
            EXPECT_TRUE(SamePixels(canvas, reference, QStringLiteral("even-odd-%1-%2").arg(polygon).arg(Name(ours))))
                << "polygon " << polygon << random_canvas::PointsText(points) << ", " << Name(ours);
        }
    }
}

TEST(CanvasPolygon, EvenOddLeavesTheStarCentreUnfilledAndTheTipsFilled)
{
    const std::vector<TPoint> star = {{20, 2}, {31, 36}, {2, 14}, {38, 14}, {9, 36}};
    QImage image = Blank(40, 40);
    TCanvas canvas(image);
    canvas.Pen.Color = clBlack;
    canvas.Brush.Color = clRed;
    canvas.Polygon(star.data(), 5);
    EXPECT_EQ(image.pixel(20, 20), ToArgb32(clWhite));  // covered twice: outside by even-odd
    EXPECT_EQ(image.pixel(20, 8), ToArgb32(clRed));     // top tip
    EXPECT_EQ(image.pixel(8, 15), ToArgb32(clRed));     // left tip
    EXPECT_EQ(image.pixel(28, 31), ToArgb32(clRed));    // lower right tip
}

// Faces sharing an edge tile: no pixel covered by both, none left between them.
TEST(CanvasPolygon, NeighboursSharingAnEdgeNeitherOverlapNorLeaveAGap)
{
    const std::vector<TPoint> left = {{2, 3}, {21, 5}, {14, 37}, {1, 30}};
    const std::vector<TPoint> right = {{21, 5}, {45, 2}, {44, 38}, {14, 37}};
    const std::vector<TPoint> both = {{2, 3}, {21, 5}, {45, 2}, {44, 38}, {14, 37}, {1, 30}};
    // An inverting outline turns red interior pixels aqua and white outside pixels black, so the
    // interior can be read through it.
    auto interior = [](const std::vector<TPoint>& points) {
        QImage image = Blank(48, 40);
        TCanvas canvas(image);
        canvas.Pen.Mode = pmNot;
        canvas.Brush.Color = clRed;
        canvas.Polygon(points.data(), static_cast<int>(points.size()));
        PixelSet inside = WithColour(image, clRed);
        const PixelSet underOutline = WithColour(image, clAqua);
        inside.insert(underOutline.begin(), underOutline.end());
        return inside;
    };
    const PixelSet a = interior(left), b = interior(right), all = interior(both);
    PixelSet shared;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(shared, shared.begin()));
    EXPECT_TRUE(shared.empty());
    PixelSet united = a;
    united.insert(b.begin(), b.end());
    EXPECT_EQ(united, all);

    // Row 1 crosses the left edge at x = 1.5 and the right edge at x = 20.5, both pixel centres:
    // the one on the left edge is inside, the one on the right edge is not.
    const PixelSet slanted = interior({{1, 0}, {20, 0}, {23, 9}, {4, 9}});
    EXPECT_TRUE(slanted.count({1, 1}));
    EXPECT_TRUE(slanted.count({19, 1}));
    EXPECT_FALSE(slanted.count({20, 1}));
}

TEST(CanvasPolygon, HatchIsAlignedToTheImageOriginAndKeepsWhatIsBeneath)
{
    QImage image = Patterned(40, 30);
    const QImage before = image;
    TCanvas canvas(image);
    canvas.Pen.Color = clBlack;
    canvas.Brush.Color = clRed;
    canvas.Brush.Style = bsFDiagonal;
    const TPoint square[4] = {{3, 5}, {36, 5}, {36, 27}, {3, 27}};
    canvas.Polygon(square, 4);

    QImage expected = before.copy();
    for (int y = 6; y < 26; ++y)
        for (int x = 4; x < 35; ++x)
            if (((x - y) % 8 + 8) % 8 == 0)
                expected.setPixel(x, y, ToArgb32(clRed));
    const QRect inside(4, 6, 31, 20);  // within the outline
    EXPECT_TRUE(SamePixels(image.copy(inside), expected.copy(inside), QStringLiteral("hatch")));
    EXPECT_EQ(image.pixel(3, 5), ToArgb32(clBlack));  // the outline goes over the hatch
}

// Degenerate faces (edge-on in the view) fill nothing: only their outline shows.
TEST(CanvasPolygon, ZeroAreaShapesDrawOnlyTheirOutline)
{
    const std::vector<std::vector<TPoint>> shapes = {
        {{3, 3}, {30, 21}, {15, 11}, {15, 11}},  // collinear, back and forth
        {{4, 9}, {33, 9}, {20, 9}, {4, 9}},      // horizontal
        {{7, 2}, {7, 25}, {7, 25}, {7, 10}},     // vertical
        {{8, 8}, {8, 8}, {8, 8}, {8, 8}},        // a point
    };
    for (const auto& shape : shapes) {
        QImage polygon = Blank(40, 30);
        TCanvas canvas(polygon);
        canvas.Brush.Color = clRed;
        canvas.Polygon(shape.data(), 4);
        std::vector<TPoint> closed = shape;
        closed.push_back(shape.front());
        QImage outline = Blank(40, 30);
        Polyline(outline, closed);
        EXPECT_TRUE(WithColour(polygon, clRed).empty());
        EXPECT_EQ(polygon, outline);
    }
}

TEST(CanvasPolygon, OutlineIsTheClosedPolylineInThePen)
{
    const std::vector<TPoint> quad = {{3, 4}, {30, 7}, {25, 26}, {6, 20}};
    QImage image = Blank(40, 30);
    TCanvas canvas(image);
    canvas.Pen.Color = clBlue;
    canvas.Brush.Color = clRed;
    canvas.Polygon(quad.data(), 4);
    std::vector<TPoint> closed = quad;
    closed.push_back(quad.front());
    QImage outline = Blank(40, 30);
    EXPECT_EQ(WithColour(image, clBlue), Polyline(outline, closed));
}

// A polygon told that a line of its is drawn again later leaves it out only where the later drawing
// puts down the same pixels: the same line walked the same way, or walked back with its start
// drawn over too (as a corner mark does), unless the two ways differ where the line passes exactly
// halfway between two pixels. Every slope in a small range, on the image and across its edge, and
// some of longer lines.
TEST(CanvasPolygon, LinesDrawnAgainLeaveThePictureAsDrawingThemTwice)
{
    struct Case {
        TPoint a;
        int range, step, size;
    };
    for (const Case c : {Case{{16, 16}, 14, 1, 34}, Case{{2, 30}, 6, 1, 34}, Case{{60, 60}, 58, 3, 122}}) {
        for (int dx = -c.range; dx <= c.range; dx += c.step)
            for (int dy = -c.range; dy <= c.range; dy += c.step) {
                const TPoint a = c.a, b{a.x + dx, a.y + dy};
                const TPoint triangle[3] = {a, b, {a.x - dy / 2 + 3, a.y + dx / 2 - 5}};
                for (const bool backwards : {false, true}) {
                    const auto draw = [&](TEdgesDrawnAgain again) {
                        QImage image = Blank(c.size, c.size);
                        TCanvas canvas(image);
                        canvas.Pen.Color = clBlue;
                        canvas.Brush.Color = clLime;
                        canvas.Polygon(triangle, 3, again);
                        canvas.Pen.Color = clRed;  // the later drawing
                        const TPoint line[2] = {backwards ? b : a, backwards ? a : b};
                        canvas.Polyline(line, 2);
                        if (backwards) {
                            canvas.Brush.Color = clFuchsia;
                            canvas.FillRect(TRect{a.x, a.y, a.x + 1, a.y + 1});
                        }
                        return image;
                    };
                    const TEdgesDrawnAgain again = backwards ? TEdgesDrawnAgain{0, 1} : TEdgesDrawnAgain{1, 0};
                    ASSERT_EQ(draw(again), draw(TEdgesDrawnAgain{}))
                        << "from " << a.x << "," << a.y << " by " << dx << "," << dy << (backwards ? " backwards" : "");
                }
            }
    }
}

TEST(CanvasPolygon, ALineDrawnAgainIsLeftOut)
{
    const TPoint quad[4] = {{3, 4}, {30, 4}, {30, 20}, {3, 20}};
    for (const TEdgesDrawnAgain again : {TEdgesDrawnAgain{1, 0}, TEdgesDrawnAgain{0, 1}}) {
        QImage image = Blank(40, 30);
        TCanvas canvas(image);
        canvas.Pen.Color = clBlue;
        canvas.Brush.Color = clRed;
        canvas.Polygon(quad, 4, again);
        PixelSet otherEdges = Box(30, 4, 31, 20);  // the right edge, then the bottom and the left
        otherEdges.merge(Box(4, 20, 31, 21));
        otherEdges.merge(Box(3, 5, 4, 21));
        EXPECT_EQ(WithColour(image, clBlue), otherEdges)
            << "horizontal edge drawn again " << (again.backwards != 0 ? "backwards" : "the same way");
        // A pen that inverts changes what it finds: every line is drawn.
        QImage inverted = Blank(40, 30);
        TCanvas inverting(inverted);
        inverting.Pen.Mode = pmNot;
        inverting.Brush.Color = clRed;
        inverting.Polygon(quad, 4, again);
        std::vector<TPoint> closed(std::begin(quad), std::end(quad));
        closed.push_back(quad[0]);
        QImage outline = Blank(40, 30);
        PixelSet invertedLines = WithColour(inverted, clAqua);  // on the fill
        invertedLines.merge(WithColour(inverted, clBlack));     // beside it
        EXPECT_EQ(invertedLines, Polyline(outline, closed));
    }
}

// A face's marks drawn in its Polygon call are the marks FillRects draws after it: on the image,
// across its edges, far off it and at the ends of the int32 range; on a small frame and a large one.
TEST(CanvasPolygon, MarksInTheSameCallAreTheMarksFillRectsDrawsAfterIt)
{
    random_canvas::Draw draw(20261227);
    const auto between = [&draw](int lo, int hi) { return draw.Int(lo, hi); };
    for (const QSize size : {QSize(40, 30), QSize(1100, 800)}) {
        const int width = size.width(), height = size.height();
        TBitmap together(width, height), apart(width, height);
        for (int face = 0; face < 300; ++face) {
            TPoint corners[4];
            TColor colours[4];
            for (int k = 0; k < 4; ++k) {
                const int kind = between(0, 9);
                corners[k] = kind == 0   ? TPoint{between(0, 1) ? INT_MIN : INT_MAX, between(-2, height + 1)}
                             : kind == 1 ? TPoint{between(-3 * width, 4 * width), between(-3 * height, 4 * height)}
                                         : TPoint{between(-2, width + 1), between(-2, height + 1)};
                colours[k] = draw.Colour();
            }
            const auto marked = std::uint32_t(between(0, 15));
            together.Canvas().Pen.Color = RGBColor(0, 0, between(0, 255));
            together.Canvas().Brush = TBrush{RGBColor(between(0, 255), 255, 0), between(0, 1) ? bsSolid : bsFDiagonal};
            apart.Canvas().Pen = together.Canvas().Pen;
            apart.Canvas().Brush = together.Canvas().Brush;
            together.Canvas().Polygon(corners, 4, TEdgesDrawnAgain{}, marked, colours);
            apart.Canvas().Polygon(corners, 4);
            for (int k = 0; k < 4; ++k)
                if ((marked >> k & 1) != 0) {
                    const std::int64_t x = corners[k].x, y = corners[k].y;
                    const auto inRange = [](std::int64_t v) { return int(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); };
                    const TRect mark{inRange(x - 1), inRange(y - 1), inRange(x + 2), inRange(y + 2)};
                    apart.Canvas().FillRects(&mark, &colours[k], 1);
                }
        }
        EXPECT_TRUE(SamePixels(together.Image(), apart.Image(), QStringLiteral("marks-%1x%2").arg(width).arg(height)));
    }
}

// --- Copy, bitmaps, a reassigned image ---------------------------------------------------------

TEST(CanvasDraw, CopiesTheWholeSourceClipped)
{
    const QImage source = Patterned(10, 8);
    for (const TPoint at : {TPoint{0, 0}, TPoint{3, 2}, TPoint{-4, -3}, TPoint{15, 12}, TPoint{INT_MIN, 0}, TPoint{INT_MAX, INT_MAX}}) {
        QImage image = Blank(20, 16, clBlue);
        TCanvas canvas(image);
        canvas.Draw(at.x, at.y, source);
        QImage expected = Blank(20, 16, clBlue);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 20; ++x) {
                const std::int64_t sx = std::int64_t{x} - at.x, sy = std::int64_t{y} - at.y;
                if (sx >= 0 && sx < 10 && sy >= 0 && sy < 8)
                    expected.setPixel(x, y, source.pixel(int(sx), int(sy)));
            }
        ASSERT_TRUE(SamePixels(image, expected, QStringLiteral("copy"))) << "at " << at.x << ", " << at.y;
    }
}

TEST(CanvasDraw, OntoItselfAtAnOffsetCopiesTheOriginal)
{
    QImage image = Patterned(20, 16);
    const QImage original = image.copy();
    TCanvas canvas(image);
    canvas.Draw(2, 3, image);
    EXPECT_TRUE(SamePixels(image.copy(2, 3, 18, 13), original.copy(0, 0, 18, 13), QStringLiteral("copy-onto-itself")));
}

TEST(CanvasBitmap, StartsWhiteWithBlackCopyPenAndWhiteSolidBrush)
{
    TBitmap bitmap(7, 5);
    ASSERT_EQ(bitmap.Image().format(), QImage::Format_RGB32);
    EXPECT_EQ(bitmap.Width(), 7);
    EXPECT_EQ(bitmap.Height(), 5);
    EXPECT_EQ(WithColour(bitmap.Image(), clWhite).size(), 35u);
    const TCanvas& canvas = bitmap.Canvas();
    EXPECT_EQ(canvas.Pen.Color, clBlack);
    EXPECT_EQ(canvas.Pen.Style, psSolid);
    EXPECT_EQ(canvas.Pen.Mode, pmCopy);
    EXPECT_EQ(canvas.Pen.Width, 1);
    EXPECT_EQ(canvas.Brush.Color, clWhite);
    EXPECT_EQ(canvas.Brush.Style, bsSolid);
}

// A bitmap drawn on again is whitened only where its canvas drew (the tiles its calls touched, and
// its lines walked again in white), in place, yet every frame starts all white with a fresh pen
// and brush: after small calls of every verb here and there, now and then random calls anywhere,
// after pixels written by other means, and after the image was shared out and drawn on again
// (which gives the bitmap pixels of its own).
TEST(CanvasBitmap, AFrameStartedOnAReusedBitmapIsWhiteWhateverTheFramesBeforeDrew)
{
    random_canvas::Draw draw(20261226);
    for (const QSize size : {QSize(1000, 777), QSize(300, 170)}) {  // the last tiles stick out of the frame
        const int width = size.width(), height = size.height();
        TBitmap bitmap(width, height);
        TCanvas& canvas = bitmap.Canvas();
        for (int frame = 0; frame < 24; ++frame) {
            const auto near = [&](TPoint at, int reach) {
                return TPoint{at.x + draw.Int(-reach, reach), at.y + draw.Int(-reach, reach)};
            };
            const auto somewhere = [&] { return TPoint{draw.Int(-3, width + 2), draw.Int(-3, height + 2)}; };
            if (frame % 6 == 5)
                random_canvas::DrawOperation(canvas, random_canvas::Draw(draw.random()), width, height);
            canvas.Pen.Mode = static_cast<TPenMode>(draw.Int(0, 2));
            canvas.Pen.Color = canvas.Brush.Color = draw.Colour();
            canvas.Brush.Style = draw.Chance(50) ? bsSolid : bsFDiagonal;
            const TPoint at = somewhere();
            const TRect mark{at.x - 1, at.y - 1, at.x + 2, at.y + 2};
            const TColor colours[4] = {draw.Colour(), draw.Colour(), draw.Colour(), draw.Colour()};
            canvas.FillRects(&mark, colours, 1);
            const TPoint face[4] = {near(at, 12), near(at, 12), near(at, 12), near(at, 12)};
            canvas.Polygon(face, 4, TEdgesDrawnAgain{}, unsigned(draw.Int(1, 15)), colours);
            const TPoint from = somewhere();
            const TPoint lines[3] = {from, near(from, 9), somewhere()};  // the last one long and thin
            canvas.Polyline(lines, 3);
            const TPoint corner = somewhere();
            canvas.Rectangle(corner.x, corner.y, corner.x + draw.Int(-9, 9), corner.y + draw.Int(-9, 9));
            canvas.FillRect(TRect{corner.x, corner.y, corner.x + 5, corner.y + 4});
            canvas.Draw(draw.Int(-20, width), draw.Int(-20, height), Patterned(7, 5));
            QImage shared;
            if (frame == 10)
                bitmap.ImageToWrite().setPixel(draw.Int(0, width - 1), draw.Int(0, height - 1), 0xFF123456u);
            if (frame == 16) {
                shared = bitmap.Image();
                canvas.FillRect(TRect{0, 0, 2, 2});
            }
            const uchar* pixels = bitmap.Image().constBits();
            bitmap.StartFrame();
            EXPECT_EQ(canvas.Pen.Mode, pmCopy);
            EXPECT_EQ(canvas.Brush.Style, bsSolid);
            const TPoint line[2] = {somewhere(), somewhere()};
            canvas.Polyline(line, 2);
            QImage expected = Blank(width, height, clWhite);
            TCanvas(expected).Polyline(line, 2);
            EXPECT_EQ(bitmap.Image().constBits(), pixels) << width << ", frame " << frame;  // drawn in place
            ASSERT_TRUE(bitmap.Image() == expected) << width << ", frame " << frame;
        }
    }
}

TEST(CanvasBitmap, EmptyBitmapsTakeEveryVerbAndDrawNothing)
{
    for (const auto& [w, h] : {std::pair{0, 0}, std::pair{0, 10}, std::pair{10, 0}, std::pair{-3, 4}}) {
        TBitmap bitmap(w, h);
        EXPECT_EQ(bitmap.Width() * bitmap.Height(), 0);
        TCanvas& canvas = bitmap.Canvas();
        const TPoint points[4] = {{-5, -5}, {20, 0}, {20, 20}, {0, 20}};
        canvas.Polyline(points, 4);
        canvas.Polygon(points, 4);
        canvas.Pen.Mode = pmNot;
        canvas.Polyline(points, 4);
        canvas.Rectangle(-1, -1, 5, 5);
        canvas.FillRect(TRect{-1, -1, 5, 5});
        canvas.Draw(0, 0, Patterned(4, 4));
        TBitmap target(4, 4);
        target.Canvas().Draw(0, 0, bitmap.Image());
        EXPECT_EQ(WithColour(target.Image(), clWhite).size(), 16u);
    }
}

// The paint box replaces its image when it is resized; the canvas follows the new image.
TEST(CanvasImage, DrawsIntoTheImageAsItIsAtEachCall)
{
    QImage image = Blank(10, 10);
    TCanvas canvas(image);
    canvas.Brush.Color = clRed;
    canvas.FillRect(TRect{0, 0, 10, 10});
    image = Blank(30, 20);
    canvas.FillRect(TRect{25, 15, 40, 40});
    EXPECT_EQ(canvas.Width(), 30);
    EXPECT_EQ(WithColour(image, clRed), Box(25, 15, 30, 20));
}

}  // namespace
