// World zoom, resize and rotate drags, and the pointer shape each tool shows.
#include "PointerHarness.h"

#include <cfloat>
#include <cmath>

namespace {

float ZoomedBy(float scale, int pixelsUp)
{
    const double sign = pixelsUp > 0 ? 1.0 : -1.0;
    for (int i = 0; i < std::abs(pixelsUp); ++i) {
        scale = static_cast<float>(scale + sign * 0.02 * scale);
        if (scale < 0.1)
            scale = 0.1f;
        if (scale > 40.0)
            scale = 40.0f;
    }
    return scale;
}

}  // namespace

using WorldZoom = PointerTest;

TEST_F(WorldZoom, EachPixelCompoundsTwoPercentWithinTheClamps)
{
    UseTool(form->ToolButton11);
    struct Case {
        const char* what;
        float start;
        int up;  // pixels upwards in one event
    };
    const Case cases[] = {
        {"ten pixels up", 1.0f, 10},   {"ten pixels down", 1.0f, -10}, {"up into the top clamp", 38.0f, 10},
        {"at 40 stays 40", 40.0f, 25}, {"at 0.1 stays 0.1", 0.1f, -30}, {"down into the floor", 0.11f, -20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form->FScale = c.start;
        Press(Origin());
        Move(Origin(0, -c.up));
        EXPECT_EQ(form->FScale, ZoomedBy(c.start, c.up));
        EXPECT_GE(form->FScale, 0.1f);
        EXPECT_LE(form->FScale, 40.0f);
        Move(Origin(50, -c.up));  // sideways: no change
        EXPECT_EQ(form->FScale, ZoomedBy(c.start, c.up));
        Release(Origin(50, -c.up));
    }
    EXPECT_NEAR(ZoomedBy(1.0f, 10), std::pow(1.02, 10), 1e-6);
    EXPECT_EQ(ZoomedBy(38.0f, 10), 40.0f);
    EXPECT_FALSE(form->ToolButton18->isEnabled());  // zooming is no edit
}

TEST_F(WorldZoom, AHugeMoveKeepsTheFactorClampedAndFinite)
{
    UseTool(form->ToolButton11);
    Press(Origin());
    Move(QPoint(Origin().x(), -2000000000));
    EXPECT_EQ(form->FScale, 40.0f);
    Move(QPoint(Origin().x(), 2000000000));
    EXPECT_EQ(form->FScale, 0.1f);
}

using Resize = PointerTest;

TEST_F(Resize, FactorPerEventScalesEveryVertexAboutTheOrigin)
{
    UseTool(form->ToolButton16);
    AddVertex(*form, 10, -20, 30);
    AddVertex(*form, -5, 0, 2.5f);
    form->FVertexSelected[0] = 1;  // selection plays no part
    Press(Origin());
    EXPECT_TRUE(form->ToolButton18->isEnabled());
    Move(Origin(0, -20));  // 20 pixels up: 1.2
    EXPECT_EQ(form->FVertexX[0], static_cast<float>(10.0 * 1.2f));
    EXPECT_EQ(form->FVertexZ[1], static_cast<float>(2.5 * 1.2f));
    Move(Origin(40, -20));  // sideways: nothing
    EXPECT_EQ(form->FVertexX[0], static_cast<float>(10.0 * 1.2f));
    Release(Origin(40, -20));
    form->ToolButton18Click(nullptr);
    EXPECT_EQ(form->FVertexX[0], 10.0f);
}

TEST_F(Resize, AMoveOfNinetyPixelsOrMoreDownScalesByOneTenthNeverByZero)
{
    UseTool(form->ToolButton16);
    AddVertex(*form, 100, -50, 20);
    for (const int down : {90, 150, 100000}) {
        SCOPED_TRACE(down);
        form->FVertexX[0] = 100;
        Press(Origin());
        Move(Origin(0, down));
        Release(Origin(0, down));
        EXPECT_EQ(form->FVertexX[0], static_cast<float>(100.0 * 0.1f));
    }
}

TEST_F(Resize, AStepThatWouldLeaveTheFloatRangeIsNotTaken)
{
    UseTool(form->ToolButton16);
    AddVertex(*form, 3e38f, 1, 0);
    AddVertex(*form, 2, -3e38f, 4);
    Press(Origin());
    Move(Origin(0, -100));  // doubling would overflow
    EXPECT_EQ(form->FVertexX[0], 3e38f);
    EXPECT_EQ(form->FVertexY[1], -3e38f);
    EXPECT_EQ(form->FVertexX[1], 2.0f);  // the whole step is refused, so the shape is kept
    Move(Origin(0, 0));  // 100 pixels down: shrinking is fine
    EXPECT_EQ(form->FVertexX[0], static_cast<float>(3e38 * 0.1f));
    Release(Origin());

    Press(Origin());
    for (int i = 1; i <= 300; ++i)  // growing by half on every event
        Move(Origin(0, -50 * i));
    Release(Origin());
    EXPECT_TRUE(ModelIsFinite());
    EXPECT_GT(std::fabs(form->FVertexY[1]), 1e38f);
}

using Rotate = PointerTest;

TEST_F(Rotate, HorizontalAndVerticalDragsTurnTheModelAboutTheViewAxes)
{
    UseTool(form->ToolButton21);
    AddVertex(*form, 100, 0, 0);
    AddVertex(*form, 0, 100, 0);
    Press(Origin());
    EXPECT_TRUE(form->ToolButton18->isEnabled());
    Move(Origin(125, 0));  // a quarter turn to the right: +x goes away from the viewer
    EXPECT_NEAR(form->FVertexX[0], 0, 1e-3);
    EXPECT_NEAR(form->FVertexZ[0], 100, 1e-3);
    EXPECT_NEAR(form->FVertexY[1], 100, 1e-3);
    Move(Origin(125, 125));  // a quarter turn down: +y goes away from the viewer
    EXPECT_NEAR(form->FVertexY[1], 0, 1e-3);
    EXPECT_NEAR(form->FVertexZ[1], 100, 1e-3);
    Release(Origin(125, 125));
}

TEST_F(Rotate, TurnsInViewSpaceWhateverTheViewAngles)
{
    UseTool(form->ToolButton21);
    form->FPitch = 0.5f;
    form->FYaw = 2.0f;
    AddVertex(*form, 30, -40, 70);
    AddVertex(*form, -90, 10, 5);
    form->Redraw();
    float viewY[2], length[2];
    for (int i = 0; i < 2; ++i) {
        form->Project(form->FVertexX[i], form->FVertexY[i], form->FVertexZ[i]);
        viewY[i] = form->FProjY;
        length[i] = std::hypot(form->FVertexX[i], form->FVertexY[i], form->FVertexZ[i]);
    }
    Press(Origin());
    Move(Origin(37, 0));  // about the screen's vertical axis: screen y stays
    Release(Origin(37, 0));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        form->Project(form->FVertexX[i], form->FVertexY[i], form->FVertexZ[i]);
        EXPECT_NEAR(form->FProjY, viewY[i], 1e-3);
        EXPECT_NEAR(std::hypot(form->FVertexX[i], form->FVertexY[i], form->FVertexZ[i]), length[i], 1e-3);
    }
    // The view matrix is the view's again, not the drag's.
    const float m4 = form->FMatrix[4];
    form->SetRotation(form->FPitch, form->FYaw);
    EXPECT_EQ(form->FMatrix[4], m4);
}

TEST_F(Rotate, AnEmptyModelStaysEmptyAndAnOverflowingStepIsNotTaken)
{
    UseTool(form->ToolButton21);
    Press(Origin());
    Move(Origin(10, 10));
    EXPECT_EQ(form->FVertexCount, 0);
    Release(Origin(10, 10));

    AddVertex(*form, 3e38f, 0, 3e38f);
    AddVertex(*form, 1, 0, 0);
    Press(Origin());
    Move(Origin(62, 0));  // about 45°: the depth would reach 4.2e38
    Release(Origin(62, 0));
    EXPECT_EQ(form->FVertexX[0], 3e38f);
    EXPECT_EQ(form->FVertexZ[0], 3e38f);
    EXPECT_EQ(form->FVertexX[1], 1.0f);
    EXPECT_TRUE(ModelIsFinite());
}

using PointerShape = PointerTest;

TEST_F(PointerShape, FollowsTheToolAndTheVertexUnderThePointer)
{
    AddVertex(*form, 40, 40, 0);
    form->Redraw();
    struct Case {
        QAction* tool;
        Qt::CursorShape overVertex, elsewhere;
    };
    const Case cases[] = {
        {form->ToolButton1, Qt::PointingHandCursor, Qt::ArrowCursor},
        {form->ToolButton2, Qt::PointingHandCursor, Qt::ArrowCursor},
        {form->ToolButton11, Qt::SizeVerCursor, Qt::SizeVerCursor},
        {form->ToolButton16, Qt::SizeVerCursor, Qt::SizeVerCursor},
        {form->ToolButton21, Qt::SizeAllCursor, Qt::SizeAllCursor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool->toolTip().toStdString());
        UseTool(c.tool);
        Move(Origin(40, 40));
        EXPECT_EQ(Pointer(), c.overVertex);
        Move(Origin(-40, 40));
        EXPECT_EQ(Pointer(), c.elsewhere);
    }
}

TEST_F(PointerShape, StaysAsItWasDuringAnOrbit)
{
    AddVertex(*form, 0, 0, 0);  // the origin stays put whatever the orbit does
    form->Redraw();
    Move(Origin(-40, 40));
    Press(Origin(-40, 40), Qt::RightButton);
    Move(Origin());
    EXPECT_EQ(Pointer(), Qt::ArrowCursor);
    Release(Origin(), Qt::RightButton);
    Move(Origin());
    EXPECT_EQ(Pointer(), Qt::PointingHandCursor);
}
