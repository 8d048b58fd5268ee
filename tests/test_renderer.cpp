// Renderer: pixels of the real image the paint box shows after Redraw.
#include "ImageComparison.h"
#include "ModelFixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using image_comparison::SamePixels;

TColor PixelAt(TForm1& form, int x, int y)
{
    const QRgb p = form.PaintBox1->Screen().pixel(x, y);
    return RGBColor(qRed(p), qGreen(p), qBlue(p));
}

// A square face in the plane z = depth covering screen x0..x0+size, y0..y0+size in the front view.
// Corners run clockwise on screen (y down), so its front faces the viewer.
std::int32_t AddScreenSquare(TForm1& form, int x0, int y0, int size, float depth, bool front = true)
{
    const float wx = float(x0 - 301), wy = float(y0 - 173), s = float(size);
    const auto a = AddVertex(form, wx, wy, depth);
    const auto b = AddVertex(form, wx + s, wy, depth);
    const auto c = AddVertex(form, wx + s, wy + s, depth);
    const auto d = AddVertex(form, wx, wy + s, depth);
    return front ? AddFace(form, a, b, c, d) : AddFace(form, a, d, c, b);
}

}  // namespace

TEST(Renderer, DefaultViewFrameAndAxes)
{
    auto form = MakeForm();
    form->Redraw();
    struct Expect {
        int x, y;
        TColor color;
    };
    const Expect cases[] = {
        {141 + 1, 173, clLime},  {300, 173, clLime},    {460, 173, clRed},       // y = 0 square, edge-on
        {141, 13, clAqua},       {461, 13, clAqua},     {461, 333, clAqua},      {141, 333, clAqua},
        {141, 173, clAqua},      {461, 173, clRed},     {200, 13, clAqua},       {461, 200, clAqua},
        {301, 13, clAqua},       {301, 100, clAqua},    {301, 333 - 0, clGreen}, // x = 0 square, edge-on
        {302, 173, clRed},       {500, 173, clRed},     {501, 173, clWhite},     // x axis ends before 501
        {301, 173, clGreen},     {301, 345, clGreen},                           // y axis runs off the edge
        {140, 173, clWhite},     {100, 100, clWhite},   {462, 173, clRed},       {141, 334, clWhite},
    };
    for (const Expect& e : cases)
        EXPECT_EQ(PixelAt(*form, e.x, e.y), e.color) << e.x << "," << e.y;
}

TEST(Renderer, ZeroFrameDrawsNothing)
{
    auto form = MakeForm();
    form->FFrameHalf = 0;
    form->Redraw();
    const QImage& image = form->PaintBox1->Screen();
    QImage white(image.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_TRUE(SamePixels(image, white, QStringLiteral("zero-frame")));
}

TEST(Renderer, ColourRampRunsFromFarthestToNearest)
{
    auto form = MakeForm();
    form->FFrameHalf = 0;
    AddScreenSquare(*form, 20, 20, 30, 0.0f);
    form->Redraw();
    EXPECT_EQ(PixelAt(*form, 35, 35), RGBColor(0, 255, 0));

    AddScreenSquare(*form, 100, 20, 30, -50.0f);  // nearer
    form->Redraw();
    EXPECT_EQ(PixelAt(*form, 35, 35), RGBColor(0, 255, 0));
    EXPECT_EQ(PixelAt(*form, 115, 35), RGBColor(0, 255, 127));
}

TEST(Renderer, NearerFaceCoversFartherOne)
{
    auto form = MakeForm();
    form->FFrameHalf = 0;
    AddScreenSquare(*form, 20, 20, 40, -50.0f);  // near, listed first
    AddScreenSquare(*form, 30, 30, 40, 0.0f);    // far
    form->Redraw();
    EXPECT_EQ(PixelAt(*form, 45, 45), RGBColor(0, 255, 127));
    EXPECT_EQ(PixelAt(*form, 65, 65), RGBColor(0, 255, 0));
}

TEST(Renderer, BackFacesAreHatchedAndShowWhatLiesBehind)
{
    auto form = MakeForm();
    AddScreenSquare(*form, 281, 60, 41, 0.0f, false);  // over the x = 0 square's line at x = 301
    form->Redraw();
    int hatch = 0, frameThrough = 0;
    for (int y = 62; y < 98; ++y) {
        const TColor c = PixelAt(*form, 301, y);
        if ((301 - y) % 8 == 0) {
            EXPECT_EQ(c, RGBColor(0, 255, 0)) << y;
            ++hatch;
        } else {
            EXPECT_EQ(c, clAqua) << y;
            ++frameThrough;
        }
    }
    EXPECT_GT(hatch, 0);
    EXPECT_GT(frameThrough, 0);
    EXPECT_EQ(PixelAt(*form, 290, 70), (290 - 70) % 8 == 0 ? RGBColor(0, 255, 0) : clWhite);

    // Reversing the corner order turns the same face solid.
    std::swap(form->FFaces[0][1], form->FFaces[0][3]);
    form->Redraw();
    for (int y = 62; y < 98; ++y)
        EXPECT_EQ(PixelAt(*form, 301, y), RGBColor(0, 255, 0)) << y;
}

TEST(Renderer, EdgeOnFaceIsHatched)
{
    auto form = MakeForm();
    form->FFrameHalf = 0;
    // A face in the plane x = 0 seen from the front has N . D = 0.
    AddVertex(*form, 0, -20, -20);
    AddVertex(*form, 0, -20, 20);
    AddVertex(*form, 0, 20, 20);
    AddFace(*form, 0, 1, 2, 2);
    form->ToolButton7Click(nullptr);  // from the side it is seen at full size
    form->FYaw = ThreeQuarterTurn;
    form->FPitch = 0.0f;
    form->Redraw();
    // Seen from the side the face is not edge-on; from the front it is: check no solid fill then.
    form->ToolButton3Click(nullptr);
    EXPECT_EQ(PixelAt(*form, 301, 173 + 5), clBlack);  // only its outline is on the line
}

TEST(Renderer, SelectionShowsRedOutlineAndMarks)
{
    auto form = MakeForm();
    form->FFrameHalf = 0;
    AddScreenSquare(*form, 50, 50, 40, 0.0f);
    form->Redraw();
    EXPECT_EQ(PixelAt(*form, 70, 50), clBlack);  // outline
    EXPECT_EQ(PixelAt(*form, 50, 50), clBlack);  // corner mark
    EXPECT_EQ(PixelAt(*form, 49, 49), clBlack);  // the mark is 3 x 3
    EXPECT_EQ(PixelAt(*form, 48, 48), clWhite);

    form->FFaceSelected[0] = 1;
    form->FVertexSelected[2] = 1;
    form->Redraw();
    EXPECT_EQ(PixelAt(*form, 70, 50), clRed);
    EXPECT_EQ(PixelAt(*form, 50, 50), clBlack);  // unselected vertex
    EXPECT_EQ(PixelAt(*form, 90, 90), clRed);    // selected vertex mark
    EXPECT_EQ(PixelAt(*form, 91, 91), clRed);
}

TEST(Renderer, BandIsInvertedAndDoesNotAccumulate)
{
    auto form = MakeForm();
    form->FFrameHalf = 0;
    form->FDragMode = dmBand;
    form->FBand = TRect{100, 120, 40, 60};  // dragged from lower right to upper left
    form->Redraw();
    const QImage first = form->PaintBox1->Screen().copy();
    EXPECT_EQ(PixelAt(*form, 70, 60), clBlack);
    EXPECT_EQ(PixelAt(*form, 40, 60), clBlack);
    EXPECT_EQ(PixelAt(*form, 100, 120), clBlack);
    EXPECT_EQ(PixelAt(*form, 70, 90), clWhite);
    form->Redraw();
    EXPECT_TRUE(SamePixels(form->PaintBox1->Screen(), first, QStringLiteral("band-redrawn")));
    form->FDragMode = dmNone;
    form->Redraw();
    EXPECT_EQ(PixelAt(*form, 70, 60), clWhite);
}

TEST(Renderer, SecondRedrawGivesIdenticalImage)
{
    auto form = MakeForm();
    AddScreenSquare(*form, 200, 100, 60, 10.0f);
    AddScreenSquare(*form, 230, 130, 60, -10.0f, false);
    form->FPitch = 0.4f;
    form->FYaw = 0.7f;
    form->FParallel = false;
    form->Redraw();
    const QImage first = form->PaintBox1->Screen().copy();
    form->Redraw();
    EXPECT_TRUE(SamePixels(form->PaintBox1->Screen(), first, QStringLiteral("second-redraw")));
}

TEST(Renderer, PointInEyePlaneKeepsPreviousImage)
{
    auto form = MakeForm();
    form->Redraw();
    const QImage before = form->PaintBox1->Screen().copy();
    AddScreenSquare(*form, 200, 100, 60, -1600.0f);
    form->FParallel = false;
    form->Redraw();
    EXPECT_TRUE(SamePixels(form->PaintBox1->Screen(), before, QStringLiteral("point-in-eye-plane")));
}

TEST(SortByDepth, DescendingWithEqualKeysInQuicksortOrder)
{
    std::int32_t keys[] = {3, 7, 7, 1, 9, 7};
    std::int32_t order[] = {0, 1, 2, 3, 4, 5};
    TForm1::SortByDepth(keys, order, 0, 5);
    for (int i = 0; i + 1 < 6; ++i)
        EXPECT_GE(keys[i], keys[i + 1]);
    EXPECT_EQ(order[0], 4);
    EXPECT_EQ(order[5], 3);
    // Each order entry still belongs to its key.
    const std::int32_t original[] = {3, 7, 7, 1, 9, 7};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(keys[i], original[order[i]]);
}

TEST(Renderer, CornersFarBeyondThePixelRangeDrawWithoutOverflow)
{
    auto form = MakeForm();
    form->FScale = 40.0f;
    AddVertex(*form, -3.0e38f, 0, 0);
    AddVertex(*form, 3.0e38f, 0, 0);
    AddVertex(*form, 0, 3.0e38f, 0);
    AddFace(*form, 0, 1, 2, 2);
    form->Redraw();  // projects to about 1e40: beyond float, so no image and the old picture stays
    form->FScale = 1.0f;
    form->FVertexX[0] = -3.0e9f;
    form->FVertexX[1] = 3.0e9f;
    form->FVertexY[2] = 3.0e9f;
    form->Redraw();  // pixels saturate at the int32 limits; marks around them must not overflow
    EXPECT_EQ(PixelAt(*form, 301, 173 + 10), RGBColor(0, 255, 0));  // inside the huge triangle
}

// Handlers read the projection results a redraw leaves: those of the last point its drawing
// projects through the form, the blue axis' end, or, when the faces can be drawn, the direction
// away from the viewer carried back. Drawing the frame later leaves them alone.
TEST(Renderer, RedrawLeavesTheProjectionResultsOfTheLastPointItProjects)
{
    enum Last { AxisEnd, AwayFromViewer };
    struct Case {
        const char* what;
        bool parallel;
        float x, y, z;        // the third vertex of a triangle with two at (±20, 0, 0)
        bool corner3Dead;     // the triangle's third corner names a vertex past the live ones
        bool faces;
        Last last;
    };
    const Case cases[] = {
        {"no faces", true, 0, 20, 0, false, false, AxisEnd},
        {"parallel view", true, 0, 20, 0, false, true, AwayFromViewer},
        {"perspective view", false, 0, 20, 5, false, true, AwayFromViewer},
        {"a corner in the eye's plane", false, 0, 20, -1600, false, true, AxisEnd},
        {"a corner beyond float range", true, 3e38f, 20, 0, false, true, AxisEnd},
        {"a corner naming no live vertex", true, 0, 20, 0, true, true, AxisEnd},
    };
    for (const Case& c : cases) {
        auto form = MakeForm();
        form->FParallel = c.parallel;
        form->FScale = 2.0f;
        const auto a = AddVertex(*form, -20, 0, 0), b = AddVertex(*form, 20, 0, 0);
        std::int32_t third = AddVertex(*form, c.x, c.y, c.z);
        if (c.corner3Dead) {
            form->FVertexCount = third;
            form->FVertexX[third] = 3e38f;
        }
        if (c.faces)
            AddFace(*form, a, b, third, third);
        form->FProjX = form->FProjY = form->FProjZ = 12345.0f;
        form->Redraw();
        const float left[3] = {form->FProjX, form->FProjY, form->FProjZ};
        (void)form->PaintBox1->Screen();  // the frame drawn
        const float afterFrame[3] = {form->FProjX, form->FProjY, form->FProjZ};
        if (c.last == AxisEnd)
            form->Project(0, 0, float(int(form->FFrameHalf * 1.25)));
        else
            form->Unproject(0, 0, 1);
        const float expected[3] = {form->FProjX, form->FProjY, form->FProjZ};
        EXPECT_EQ(std::memcmp(left, expected, sizeof left), 0) << c.what;
        EXPECT_EQ(std::memcmp(afterFrame, expected, sizeof left), 0) << c.what;
    }
}
