// Orbit: right-button drag in perspective, the wrap of each angle, the quarter-turn snap on
// release, and presses that arrive during an orbit.
#include "PointerHarness.h"

#include <cmath>

namespace {

const float SnapT = static_cast<float>(FullTurn / 96.0);
constexpr float Deg45 = 0.7853982f;

float OrbitAngle(float start, double pixels)
{
    return static_cast<float>(start + pixels * double(FullTurn) * 0.002);
}

// The smallest float32 at or beyond target + T, so it lies exactly on or just past the bound.
float JustOutside(float target)
{
    const double bound = double(target) + SnapT;
    float v = static_cast<float>(bound);
    if (double(v) < bound)
        v = std::nextafter(v, 10.0f);
    return v;
}

}  // namespace

using Orbit = PointerTest;

TEST_F(Orbit, RightDragTurnsThePerspectiveViewAndHoldsTheCapture)
{
    Press(Origin(), Qt::RightButton);
    EXPECT_TRUE(form->FOrbiting);
    EXPECT_TRUE(form->FCaptured);
    EXPECT_FALSE(form->FParallel);

    Move(Origin(10, 0));  // right: yaw grows
    EXPECT_EQ(form->FYaw, OrbitAngle(0.0f, 10));
    EXPECT_EQ(form->FPitch, 0.0f);
    Move(Origin(10, -20));  // up: pitch grows
    EXPECT_EQ(form->FPitch, OrbitAngle(0.0f, 20));
    EXPECT_EQ(form->FOrbitX, Origin().x() + 10);
    EXPECT_EQ(form->FOrbitY, Origin().y() - 20);

    Release(Origin(10, -20), Qt::RightButton);
    EXPECT_FALSE(form->FOrbiting);
    EXPECT_FALSE(form->FCaptured);
    EXPECT_FALSE(form->FParallel);  // 7.2° and 14.4° are off every quarter turn
}

TEST_F(Orbit, AngleBelowZeroWrapsToFullTurnAndSnapsBackToParallel)
{
    Press(Origin(), Qt::RightButton);
    Move(Origin(0, 5));  // down: the pitch would go negative
    EXPECT_EQ(form->FPitch, FullTurn);
    Move(Origin(-3, 5));
    EXPECT_EQ(form->FYaw, FullTurn);
    Release(Origin(-3, 5), Qt::RightButton);
    EXPECT_EQ(form->FPitch, 0.0f);
    EXPECT_EQ(form->FYaw, 0.0f);
    EXPECT_TRUE(form->FParallel);
}

TEST_F(Orbit, AngleAtOrPastFullTurnWrapsToZeroDroppingTheOvershoot)
{
    form->FYaw = 6.25f;
    Press(Origin(), Qt::RightButton);
    Move(Origin(10, 0));  // 6.25 + 0.126 >= 2π
    EXPECT_EQ(form->FYaw, 0.0f);
    Release(Origin(10, 0), Qt::RightButton);
}

TEST_F(Orbit, QuarterTurnOfDragSnapsOntoIt)
{
    Press(Origin(), Qt::RightButton);
    Move(Origin(125, 0));  // 125 pixels: a quarter turn, give or take rounding
    Release(Origin(125, 0), Qt::RightButton);
    EXPECT_EQ(form->FYaw, QuarterTurn);
    EXPECT_TRUE(form->FParallel);
}

TEST_F(Orbit, ReleaseSnapsEachAngleWithinToleranceOfAQuarterTurn)
{
    struct Case {
        const char* what;
        float pitch, yaw;
        float pitchAfter, yawAfter;
        bool parallel;
    };
    const float nearT = std::nextafter(SnapT, 0.0f);
    const Case cases[] = {
        {"both at 45°: perspective stays", Deg45, Deg45, Deg45, Deg45, false},
        {"pitch exactly T: no snap", SnapT, Deg45, SnapT, Deg45, false},
        {"pitch just below T: snaps to 0", nearT, Deg45, 0.0f, Deg45, true},
        {"pitch near 2π: snaps to 0", FullTurn - 0.01f, Deg45, 0.0f, Deg45, true},
        {"yaw at 2π counts as 0", Deg45, FullTurn, Deg45, 0.0f, true},
        {"pitch near a quarter, yaw not", QuarterTurn + 0.05f, Deg45, QuarterTurn, Deg45, true},
        {"yaw near a half", Deg45, HalfTurn - 0.06f, Deg45, HalfTurn, true},
        {"both near three quarters", ThreeQuarterTurn + 0.01f, ThreeQuarterTurn - 0.01f, ThreeQuarterTurn,
         ThreeQuarterTurn, true},
        {"exactly T past a quarter: no snap", JustOutside(QuarterTurn), Deg45, JustOutside(QuarterTurn), Deg45,
         false},
        {"the float below that bound snaps", std::nextafter(JustOutside(QuarterTurn), 0.0f), Deg45, QuarterTurn, Deg45,
         true},
        {"exactly T past three quarters: no snap", Deg45, JustOutside(ThreeQuarterTurn), Deg45,
         JustOutside(ThreeQuarterTurn), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form->FPitch = c.pitch;
        form->FYaw = c.yaw;
        Click(Origin(), Qt::RightButton);  // no move: only the snap
        EXPECT_EQ(form->FPitch, c.pitchAfter);
        EXPECT_EQ(form->FYaw, c.yawAfter);
        EXPECT_EQ(form->FParallel, c.parallel);
    }
}

TEST_F(Orbit, PressesDuringAnOrbitAreIgnoredAndAnyReleaseEndsIt)
{
    AddVertex(*form, 0, 0, 0);
    form->Redraw();
    Press(Origin(40, 40), Qt::RightButton);
    Move(Origin(41, 40));
    const int lastX = form->FLastX, lastY = form->FLastY;
    Press(Origin(), Qt::LeftButton);  // over the vertex, select tool: would select and move
    Press(Origin(), Qt::MiddleButton);
    EXPECT_EQ(form->FLastX, lastX);
    EXPECT_EQ(form->FLastY, lastY);
    EXPECT_EQ(form->FDragMode, dmNone);
    EXPECT_FALSE(form->FVertexSelected[0]);
    EXPECT_FALSE(form->ToolButton18->isEnabled());

    Release(Origin(), Qt::MiddleButton);  // not the button that started it
    EXPECT_FALSE(form->FOrbiting);
    EXPECT_FALSE(form->FCaptured);
    EXPECT_EQ(form->FYaw, 0.0f);  // 0.72° snapped back
    EXPECT_TRUE(form->FParallel);
}

TEST_F(Orbit, RightPressDuringAnotherDragDoesNotOrbit)
{
    UseTool(form->ToolButton11);  // world zoom
    Press(Origin(), Qt::LeftButton);
    Press(Origin(), Qt::RightButton);
    EXPECT_FALSE(form->FOrbiting);
    EXPECT_TRUE(form->FParallel);
    EXPECT_EQ(form->FDragMode, dmWorldZoom);
}

TEST_F(Orbit, EveryReleaseEnablesSaveAndForgetsTheDragVertex)
{
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::LeftButton, Qt::MiddleButton}) {
        form->ToolButton5->setEnabled(false);
        Click(Origin(), button);
        EXPECT_TRUE(form->ToolButton5->isEnabled());
        EXPECT_EQ(form->FDragVertex, -1);
        EXPECT_EQ(form->FDragMode, dmNone);
    }
    form->ToolButton5->setEnabled(false);
    Release(Origin());  // a release without a press
    EXPECT_TRUE(form->ToolButton5->isEnabled());
}

TEST_F(Orbit, EveryToolOrbitsWithTheRightButton)
{
    for (QAction* tool : {form->ToolButton1, form->ToolButton2, form->ToolButton16, form->ToolButton21,
                          form->ToolButton11}) {
        UseTool(tool);
        form->FParallel = true;
        form->FPitch = form->FYaw = Deg45;
        Press(Origin(), Qt::RightButton);
        EXPECT_TRUE(form->FOrbiting) << tool->toolTip().toStdString();
        EXPECT_FALSE(form->FParallel);
        Release(Origin(), Qt::RightButton);
        EXPECT_FALSE(form->FParallel);
        EXPECT_EQ(form->FVertexCount, 0);
    }
}

// Through the real window: the event enters at the top-level window, Qt finds the client area
// under the pointer, and the capture taken for the orbit keeps moves coming from outside it.
TEST_F(Orbit, EventsThroughTheShownWindowReachTheHandlers)
{
    form->show();
    ASSERT_NE(form->windowHandle(), nullptr);
    form->Redraw();
    SendThroughWindow(QEvent::MouseButtonPress, Origin(), Qt::RightButton, Qt::RightButton);
    EXPECT_TRUE(form->FOrbiting);
    EXPECT_EQ(form->FLastX, Origin().x());
    EXPECT_EQ(form->FLastY, Origin().y());
    SendThroughWindow(QEvent::MouseMove, Origin(25, 0), Qt::NoButton, Qt::RightButton);
    EXPECT_EQ(form->FYaw, OrbitAngle(0.0f, 25));
    SendThroughWindow(QEvent::MouseButtonRelease, Origin(25, 0), Qt::RightButton, Qt::NoButton);
    EXPECT_FALSE(form->FOrbiting);
    EXPECT_FALSE(form->FCaptured);
    form->hide();
}
