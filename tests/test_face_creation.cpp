// Face creation tool: corners by left presses, quads and triangles, reuse of vertices and their
// depth, the click square, the limits, the locked commands and the rubber line on screen.
#include "PointerHarness.h"

#include <QMenu>
#include <QToolBar>

namespace {

class CreateTool : public PointerTest {
protected:
    void SetUp() override
    {
        PointerTest::SetUp();
        UseTool(form->ToolButton2);
    }
    std::vector<int> Face(int f) const { return std::vector<int>(form->FFaces[f], form->FFaces[f] + 4); }
    bool CommandsLocked() const
    {
        return form->ToolBar1->isHidden() && !form->FileMenu->menuAction()->isEnabled() &&
               !form->EditMenu->menuAction()->isEnabled() && !form->Show1->menuAction()->isEnabled() &&
               !form->HelpMenu->menuAction()->isEnabled();
    }
    bool CommandsFree() const
    {
        return !form->ToolBar1->isHidden() && form->FileMenu->menuAction()->isEnabled() &&
               form->EditMenu->menuAction()->isEnabled() && form->Show1->menuAction()->isEnabled() &&
               form->HelpMenu->menuAction()->isEnabled();
    }
    using V = std::vector<int>;
};

}  // namespace

TEST_F(CreateTool, FourLeftPressesOnEmptySpaceMakeAQuadOfFourNewVertices)
{
    AddVertex(*form, 150, 150, 0);  // an existing model: new indices follow it
    AddVertex(*form, -150, 150, 0);
    form->Redraw();
    const QPoint corners[4] = {Origin(-50, -50), Origin(50, -50), Origin(50, 50), Origin(-50, 50)};
    for (int k = 0; k < 3; ++k) {
        Click(corners[k]);
        EXPECT_EQ(CornerCount, k + 1);
        EXPECT_TRUE(form->FBuildingFace);
        EXPECT_TRUE(CommandsLocked());
        EXPECT_TRUE(form->P1->menuAction()->isEnabled());
        EXPECT_EQ(form->FVertexCount, 2);  // pending vertices are not in the model yet
        EXPECT_EQ(form->FFaceCount, 0);
    }
    EXPECT_FALSE(form->ToolButton18->isEnabled());
    Click(corners[3]);
    EXPECT_EQ(CornerCount, 0);
    EXPECT_FALSE(form->FBuildingFace);
    EXPECT_TRUE(CommandsFree());
    EXPECT_TRUE(form->ToolButton18->isEnabled());
    ASSERT_EQ(form->FVertexCount, 6);
    ASSERT_EQ(form->FFaceCount, 1);
    EXPECT_EQ(Face(0), (V{2, 3, 4, 5}));
    // Front view at zoom 1: the new vertices sit under the presses at depth -8.
    EXPECT_EQ(form->FVertexX[2], -50.0f);
    EXPECT_EQ(form->FVertexY[2], -50.0f);
    EXPECT_EQ(form->FVertexZ[2], -8.0f);
    EXPECT_EQ(form->FVertexX[4], 50.0f);
    EXPECT_EQ(form->FVertexY[4], 50.0f);
    EXPECT_EQ(prompts.beeps, 0);

    form->ToolButton18Click(nullptr);  // undo takes the face and its vertices away
    EXPECT_EQ(form->FVertexCount, 2);
    EXPECT_EQ(form->FFaceCount, 0);
}

TEST_F(CreateTool, ThreePressesAndARightPressMakeATriangleWithoutOrbiting)
{
    Click(Origin(0, -40));
    Click(Origin(40, 40));
    Click(Origin(-40, 40));
    Click(Origin(100, 100), Qt::RightButton);
    EXPECT_FALSE(form->FOrbiting);
    EXPECT_TRUE(form->FParallel);
    ASSERT_EQ(form->FFaceCount, 1);
    EXPECT_EQ(Face(0), (V{0, 1, 2, 2}));
    EXPECT_EQ(form->FVertexCount, 3);
    EXPECT_TRUE(CommandsFree());
    EXPECT_EQ(RubberLine.Count, 0);
}

TEST_F(CreateTool, TwoPressesOnOneEmptySpotMakeTwoVerticesAndAVertexClickedTwiceRepeats)
{
    AddVertex(*form, 20, 20, 5);
    form->Redraw();
    Click(Origin(-30, 0));
    Click(Origin(-30, 0));  // a pending vertex cannot be picked
    Click(Origin(21, 20));  // the existing vertex
    Click(Origin(20, 21));  // the same again
    ASSERT_EQ(form->FFaceCount, 1);
    EXPECT_EQ(Face(0), (V{1, 2, 0, 0}));  // stored as clicked: nothing cleans it up
    ASSERT_EQ(form->FVertexCount, 3);
    EXPECT_EQ(form->FVertexX[1], form->FVertexX[2]);
    EXPECT_EQ(form->FVertexY[1], form->FVertexY[2]);
}

TEST_F(CreateTool, AClickedVertexLendsItsDepthToLaterNewCornersAndSnapsTheLine)
{
    AddVertex(*form, 30, 0, 40);
    form->Redraw();
    Click(Origin(-30, 0));
    EXPECT_EQ(NewVertexDepth, -8.0f);
    Click(Origin(31, 1));  // near the vertex: the line point snaps onto it
    EXPECT_EQ(NewVertexDepth, 40.0f);
    EXPECT_EQ(RubberLine.Points[1], (TPoint{Origin().x() + 30, Origin().y()}));
    EXPECT_EQ(RubberLine.Points[3], (TPoint{Origin().x() - 30, Origin().y()}));  // the first press

    Click(Origin(), Qt::RightButton);  // drops the reused vertex: no pending vertex goes
    EXPECT_EQ(CornerCount, 1);
    EXPECT_EQ(NewVertexCount, 1);
    Click(Origin(0, 50));
    EXPECT_EQ(NewVertexZ[1], 40.0f);  // the earlier depth is not restored
    EXPECT_EQ(NewVertexY[1], 50.0f);
    Click(Origin(), Qt::RightButton);  // drops the pending vertex just created
    EXPECT_EQ(CornerCount, 1);
    EXPECT_EQ(NewVertexCount, 1);
    EXPECT_EQ(form->FVertexCount, 1);
}

// Yaw 45°: a vertex at world (1024, 0, 1024) lies on the screen's vertical axis at depth 1448,
// and a new corner beside it at that depth would lie at world x 1094, past what a listing holds.
TEST_F(CreateTool, ANewVertexBeyondTheCoordinateRangeStopsAtItsEdge)
{
    form->FYaw = 0.7853982f;
    AddVertex(*form, 1024, 0, 1024);
    form->Redraw();
    Click(AtVertex(0));
    Click(AtVertex(0) + QPoint(100, 0));
    ASSERT_EQ(NewVertexCount, 1);
    EXPECT_EQ(NewVertexX[0], 1024.0f);
    EXPECT_NEAR(NewVertexZ[0], 1024.0 - 100 * std::sqrt(0.5), 1e-2);
    EXPECT_EQ(NewVertexY[0], 0.0f);
}

TEST_F(CreateTool, RightPressesTakeCornersBackUntilTheToolIsFreeAgain)
{
    Click(Origin(-10, 0));
    Click(Origin(10, 0));
    Click(Origin(), Qt::RightButton);
    EXPECT_EQ(CornerCount, 1);
    EXPECT_EQ(RubberLine.Count, 1);
    EXPECT_TRUE(CommandsLocked());
    Click(Origin(), Qt::RightButton);
    EXPECT_EQ(CornerCount, 0);
    EXPECT_EQ(NewVertexCount, 0);
    EXPECT_FALSE(form->FBuildingFace);
    EXPECT_TRUE(CommandsFree());
    EXPECT_EQ(RubberLine.Points[3], (TPoint{0, 0}));
    EXPECT_FALSE(form->FOrbiting);  // the face was in progress at the press

    Press(Origin(), Qt::RightButton);  // now in Empty: the orbit starts, nothing else here
    EXPECT_TRUE(form->FOrbiting);
    EXPECT_FALSE(form->FParallel);
    EXPECT_FALSE(form->FBuildingFace);
    Release(Origin(), Qt::RightButton);
    EXPECT_EQ(form->FVertexCount, 0);
    EXPECT_FALSE(form->ToolButton18->isEnabled());
}

TEST_F(CreateTool, ClicksOutsideTheSquareAroundTheOriginBeepAndKeepTheCorners)
{
    struct Case {
        float scale;
        int dx, dy;
        bool accepted;
    };
    // A window large enough for every click to land on the drawing area.
    form->resize(1000, 1000);
    form->show();
    ASSERT_GE(form->PaintBox1->height(), 2 * 400);
    ASSERT_GE(form->PaintBox1->width(), 2 * 400);
    const Case cases[] = {
        {1.0f, 199, 0, true},   {1.0f, 200, 0, false}, {1.0f, -199, 199, true}, {1.0f, 0, -200, false},
        {0.5f, 99, -99, true},  {0.5f, 100, 0, false}, {2.0f, 398, 0, true},    {2.0f, 0, 399, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << " " << c.dx << "," << c.dy);
        AbandonFaceInProgress(*form);
        form->FScale = c.scale;
        form->Redraw();
        prompts.beeps = 0;
        Click(Origin(c.dx, c.dy));
        EXPECT_EQ(CornerCount, c.accepted ? 1 : 0);
        EXPECT_EQ(prompts.beeps, c.accepted ? 0 : 1);
        EXPECT_EQ(form->FBuildingFace, c.accepted);
    }
    AbandonFaceInProgress(*form);
    form->FScale = 1.0f;
    form->Redraw();
    prompts.beeps = 0;
    Click(Origin(10, 10));
    Click(Origin(20, 10));
    Click(Origin(300, 10));
    EXPECT_EQ(prompts.beeps, 1);
    EXPECT_EQ(CornerCount, 2);
    EXPECT_EQ(NewVertexCount, 2);
    EXPECT_TRUE(form->FBuildingFace);
}

TEST_F(CreateTool, AtTheVertexLimitLeftPressesAreIgnoredButARightPressStillCompletes)
{
    for (int i = 0; i < MaxVertices - 3; ++i)
        AddVertex(*form, 5000, 5000, 0);  // far off screen
    form->Redraw();
    Click(Origin(-20, 0));
    Click(Origin(20, 0));
    Click(Origin(0, 20));
    EXPECT_EQ(form->FVertexCount + NewVertexCount, MaxVertices);
    Click(Origin(0, -20));  // no fourth vertex, no signal
    Click(Origin(300, 0));  // the square test comes first: this one beeps
    EXPECT_EQ(CornerCount, 3);
    EXPECT_EQ(prompts.beeps, 1);
    Click(Origin(), Qt::RightButton);
    EXPECT_EQ(form->FVertexCount, MaxVertices);
    ASSERT_EQ(form->FFaceCount, 1);
    EXPECT_EQ(Face(0), (V{997, 998, 999, 999}));
    EXPECT_TRUE(ModelIsConsistent(*form));

    Click(Origin(40, 40));  // the model is full: even an existing vertex cannot be clicked
    EXPECT_EQ(CornerCount, 0);
    Click(AtVertex(999));
    EXPECT_EQ(CornerCount, 0);
}

TEST_F(CreateTool, WithAThousandFacesPressesDoNothingAndMakeNoSound)
{
    AddVertex(*form, 0, 0, 0);
    AddVertex(*form, 10, 0, 0);
    AddVertex(*form, 0, 10, 0);
    for (int f = 0; f < MaxFaces; ++f)
        AddFace(*form, 0, 1, 2, 2);
    form->Redraw();
    Click(Origin(-50, -50));
    Click(Origin(500, 0));
    Click(Origin(), Qt::MiddleButton);
    EXPECT_EQ(CornerCount, 0);
    EXPECT_FALSE(form->FBuildingFace);
    EXPECT_EQ(prompts.beeps, 0);
    EXPECT_EQ(form->FFaceCount, MaxFaces);
}

TEST_F(CreateTool, AMiddlePressOnlyRedraws)
{
    Click(Origin(-10, 0));
    Click(Origin(10, 10), Qt::MiddleButton);
    EXPECT_EQ(CornerCount, 1);
    EXPECT_EQ(NewVertexCount, 1);
    EXPECT_FALSE(form->FOrbiting);
    EXPECT_TRUE(form->FBuildingFace);
}

TEST_F(CreateTool, ThePMenuCommandRunsDuringAFaceAndLeavesItsCornersValid)
{
    AddVertex(*form, 30, 0, 0);
    AddVertex(*form, 30, 30, 0);
    AddVertex(*form, 0, 30, 0);
    AddFace(*form, 0, 1, 2, 2);
    form->Redraw();
    Click(AtVertex(0));
    Click(Origin(-30, -30));
    ASSERT_TRUE(form->P1->menuAction()->isEnabled());
    form->N1->trigger();
    Click(AtVertex(2));
    Click(Origin(-30, 30));
    ASSERT_EQ(form->FFaceCount, 2);
    EXPECT_EQ(Face(1), (V{0, 3, 2, 4}));
    EXPECT_TRUE(ModelIsConsistent(*form));
}

TEST_F(CreateTool, AbandoningAFaceInProgressResetsItAsARightPressOnItsOnlyCorner)
{
    Click(Origin(-10, 0));
    Click(Origin(10, 0));
    AbandonFaceInProgress(*form);
    EXPECT_EQ(CornerCount, 0);
    EXPECT_EQ(NewVertexCount, 0);
    EXPECT_EQ(RubberLine.Count, 0);
    EXPECT_FALSE(form->FBuildingFace);
    EXPECT_TRUE(CommandsFree());
    form->NewModel();  // what a dropped file does next
    for (const QPoint p : {Origin(-20, -20), Origin(20, -20), Origin(20, 20), Origin(-20, 20)})
        Click(p);
    ASSERT_EQ(form->FFaceCount, 1);
    EXPECT_EQ(Face(0), (V{0, 1, 2, 3}));
}

TEST_F(CreateTool, AFreshWindowDoesNotInheritAFaceLeftInProgressByAnother)
{
    Click(Origin(-10, 0));
    Click(Origin(10, 0));
    form = MakeForm();  // the old window goes with its face half built
    form->Redraw();
    UseTool(form->ToolButton2);
    Click(Origin(0, 10));
    EXPECT_EQ(CornerCount, 1);
    EXPECT_EQ(NewVertexCount, 1);
    EXPECT_EQ(CornerIndex[0], 0);

    ResetFaceCreation();  // the other way round: the window thinks a face is in progress
    Click(Origin(0, 20));
    EXPECT_EQ(CornerCount, 1);
    EXPECT_TRUE(form->FBuildingFace);
    Click(Origin(), Qt::RightButton);
    EXPECT_FALSE(form->FBuildingFace);
    EXPECT_FALSE(form->ToolBar1->isHidden());
}

TEST_F(CreateTool, APressWhereNoNewVertexHasAnImageAddsNoCorner)
{
    // In perspective at zoom 1 an existing vertex at depth -1600 has no image; reusing its depth
    // for a new vertex would divide by zero, so such a vertex is never found or reused.
    form->FParallel = false;
    AddVertex(*form, 0, 0, -1600);
    form->Redraw();
    Click(Origin());
    EXPECT_EQ(CornerCount, 1);
    EXPECT_EQ(CornerIndex[0], 1);  // a new vertex, not the one without an image
    NewVertexDepth = -1600.0f;     // as if such a depth had been taken over
    Click(Origin(20, 0));
    EXPECT_EQ(CornerCount, 1);
    EXPECT_EQ(NewVertexCount, 1);
    EXPECT_TRUE(form->FBuildingFace);
}

// ---------------------------------------------------------------- the rubber line

TEST(RubberLine, PushKeepsAtMostFivePointsAndPopLeavesThePointInPlace)
{
    TRubberLine line;
    line.Reset(7, 8);
    for (int i = 0; i < 7; ++i)
        line.Push(i, 10 * i);
    EXPECT_EQ(line.Count, 5);
    EXPECT_EQ(line.Points[4], (TPoint{6, 60}));
    EXPECT_EQ(line.Points[3], (TPoint{3, 30}));
    line.Pop();
    EXPECT_EQ(line.Count, 4);
    EXPECT_EQ(line.Points[4], (TPoint{6, 60}));
    line.Reset(1, 2);
    EXPECT_EQ(line.Count, 0);
    for (const TPoint& p : line.Points)
        EXPECT_EQ(p, (TPoint{1, 2}));
}

namespace {

std::uint32_t Rgb(std::uint32_t argb) { return argb & 0xFFFFFFu; }
std::uint32_t MaskPenNot(std::uint32_t pen, std::uint32_t beneath) { return Rgb(pen & ~beneath); }

}  // namespace

TEST_F(CreateTool, TheRubberLineIsAMaskPenNotPolylineWithWhiteCentredBoxes)
{
    // Two corners on a horizontal line below the origin, over a face seen from its front (solid
    // lime), clear of the frame and the axes.
    AddVertex(*form, -80, 80, 0);
    AddVertex(*form, 0, 80, 0);
    AddVertex(*form, 0, 120, 0);
    AddVertex(*form, -80, 120, 0);
    AddFace(*form, 0, 1, 2, 3);
    form->Redraw();
    const QPoint a = Origin(-60, 100), b = Origin(-20, 100);
    ASSERT_EQ(Rgb(form->PaintBox1->Screen().pixel(Origin(-40, 100))), Rgb(ToArgb32(clLime)));
    Click(a);
    Click(b);
    const QImage withLine = form->PaintBox1->Screen().copy();
    form->Redraw();
    const QImage plain = form->PaintBox1->Screen().copy();
    const std::uint32_t fuchsia = Rgb(ToArgb32(clFuchsia));

    for (const QPoint corner : {a, b}) {
        EXPECT_EQ(Rgb(withLine.pixel(corner)), 0xFFFFFFu);  // white centre
        for (const QPoint ring : {QPoint(-1, -1), QPoint(0, -1), QPoint(1, -1), QPoint(-1, 0), QPoint(1, 0),
                                  QPoint(-1, 1), QPoint(0, 1), QPoint(1, 1)})
            EXPECT_EQ(Rgb(withLine.pixel(corner + ring)), 0u) << ring.x() << "," << ring.y();
        EXPECT_EQ(withLine.pixel(corner + QPoint(2, 2)), plain.pixel(corner + QPoint(2, 2)));
    }
    for (int x = a.x() + 2; x < b.x() - 1; ++x)
        EXPECT_EQ(Rgb(withLine.pixel(x, a.y())), MaskPenNot(fuchsia, plain.pixel(x, a.y()))) << x;
    EXPECT_EQ(Rgb(withLine.pixel(Origin(-40, 100))), fuchsia);  // fuchsia AND NOT lime
    EXPECT_EQ(withLine.pixel(a + QPoint(10, 5)), plain.pixel(a + QPoint(10, 5)));
}

TEST_F(CreateTool, ThreeCornersCloseTheOutlineBackToTheFirstPress)
{
    AddVertex(*form, -20, 100, 0);
    form->Redraw();
    const QPoint first = Origin(-61, 60);
    Click(first);
    Click(Origin(-19, 101));  // snaps onto the vertex at (-20, 100)
    Click(Origin(-80, 100));
    const QImage withLine = form->PaintBox1->Screen().copy();
    form->Redraw();
    const QImage plain = form->PaintBox1->Screen().copy();
    // The closing segment runs from the third corner to point 3, the first press: its middle
    // pixel differs from the plain view.
    const QPoint middle((Origin(-80, 100).x() + first.x()) / 2, (Origin(-80, 100).y() + first.y()) / 2);
    bool touched = false;
    for (int dx = -1; dx <= 1; ++dx)
        touched |= withLine.pixel(middle + QPoint(dx, 0)) != plain.pixel(middle + QPoint(dx, 0));
    EXPECT_TRUE(touched);
    EXPECT_EQ(Rgb(withLine.pixel(Origin(-20, 100))), 0xFFFFFFu);  // the snapped box
}

TEST_F(CreateTool, ARepaintOfTheViewErasesTheRubberLine)
{
    const QPoint a = Origin(-60, 100);
    Click(a);
    ASSERT_EQ(Rgb(form->PaintBox1->Screen().pixel(a + QPoint(1, 1))), 0u);
    form->PaintBox1Paint(form->PaintBox1);
    EXPECT_NE(Rgb(form->PaintBox1->Screen().pixel(a + QPoint(1, 1))), 0u);
    EXPECT_TRUE(form->FBuildingFace);
}
