// Select tool: the press on a vertex, a face or empty space, Shift, the rubber band, the move
// drag and the merge by a right press during a move.
#include "PointerHarness.h"

#include <cmath>

namespace {

// Front view: a 200 × 100 quad around the origin, corners 0..3 clockwise from top left, and a
// fifth vertex with no face on the right.
class SelectTool : public PointerTest {
protected:
    void SetUp() override
    {
        PointerTest::SetUp();
        AddVertex(*form, -100, -50, 0);
        AddVertex(*form, 100, -50, 0);
        AddVertex(*form, 100, 50, 0);
        AddVertex(*form, -100, 50, 0);
        AddVertex(*form, 200, 0, 0);
        AddFace(*form, 0, 1, 2, 3);
        form->Redraw();
    }
    std::vector<int> Selected() const
    {
        std::vector<int> result;
        for (int i = 0; i < form->FVertexCount; ++i)
            if (form->FVertexSelected[i])
                result.push_back(i);
        return result;
    }
    using V = std::vector<int>;
};

}  // namespace

TEST_F(SelectTool, PlainPressOnAnUnselectedVertexSelectsItAloneAndStartsAMove)
{
    form->FVertexSelected[1] = form->FVertexSelected[2] = 1;
    form->FFaceSelected[0] = 1;
    Press(AtVertex(0));
    EXPECT_EQ(Selected(), V{0});
    EXPECT_FALSE(form->FFaceSelected[0]);
    EXPECT_EQ(form->FDragMode, dmMove);
    EXPECT_EQ(form->FDragVertex, 0);
    EXPECT_TRUE(form->ToolButton18->isEnabled());  // the snapshot is taken even without motion
    Release(AtVertex(0));
    EXPECT_EQ(form->FDragMode, dmNone);
    EXPECT_EQ(form->FDragVertex, -1);
}

TEST_F(SelectTool, PlainPressOnASelectedVertexKeepsTheWholeSelection)
{
    form->FVertexSelected[1] = form->FVertexSelected[2] = 1;
    Press(AtVertex(1));
    EXPECT_EQ(Selected(), (V{1, 2}));
    Move(AtVertex(1) + QPoint(5, 7));
    Release(AtVertex(1));
    EXPECT_EQ(form->FVertexX[1], 105.0f);
    EXPECT_EQ(form->FVertexY[2], 57.0f);
    EXPECT_EQ(form->FVertexX[0], -100.0f);  // not selected: stays
}

TEST_F(SelectTool, ShiftAddsAVertexOrRemovesASelectedOneAndKeepsTheRest)
{
    Click(AtVertex(0));
    Click(AtVertex(2), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), (V{0, 2}));

    // Shift on a selected vertex clears it and still starts a move that carries the others.
    Press(AtVertex(2), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), V{0});
    EXPECT_EQ(form->FDragMode, dmMove);
    Move(AtVertex(2) + QPoint(10, 0));
    Release(AtVertex(2));
    EXPECT_EQ(form->FVertexX[0], -90.0f);
    EXPECT_EQ(form->FVertexX[2], 100.0f);
}

TEST_F(SelectTool, PressOnAFaceSelectsItAloneShiftAddsAndTheDeleteButtonComesOn)
{
    AddVertex(*form, 150, 60, 0);
    AddVertex(*form, 250, 60, 0);
    AddVertex(*form, 200, 120, 0);
    AddFace(*form, 5, 6, 7, 7);
    form->Redraw();
    form->FVertexSelected[4] = 1;
    Click(Origin(0, 10));  // inside the quad, far from its corners
    EXPECT_TRUE(form->FFaceSelected[0]);
    EXPECT_TRUE(Selected().empty());
    EXPECT_TRUE(form->ToolButton9->isEnabled());
    EXPECT_FALSE(form->ToolButton18->isEnabled());  // selecting is no edit
    EXPECT_EQ(form->FDragMode, dmNone);

    Click(Origin(200, 90), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_TRUE(form->FFaceSelected[0]);
    EXPECT_TRUE(form->FFaceSelected[1]);

    Click(Origin(200, 90));  // plain: that face alone
    EXPECT_FALSE(form->FFaceSelected[0]);
    EXPECT_TRUE(form->FFaceSelected[1]);
}

TEST_F(SelectTool, PressOnEmptySpaceClearsOrWithShiftKeepsTheSelectionAndStartsABand)
{
    form->FVertexSelected[0] = 1;
    form->FFaceSelected[0] = 1;
    form->ToolButton9->setEnabled(true);
    Press(Origin(-250, -150), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(form->FDragMode, dmBand);
    EXPECT_EQ(form->FBand, (TRect{Origin().x() - 250, Origin().y() - 150, Origin().x() - 250, Origin().y() - 150}));
    EXPECT_EQ(Selected(), V{0});
    Move(Origin(-150, -100));
    EXPECT_EQ(form->FBand.Right, Origin().x() - 150);
    EXPECT_EQ(form->FBand.Bottom, Origin().y() - 100);
    Release(Origin(-150, -100));
    EXPECT_EQ(form->FDragMode, dmNone);
    EXPECT_EQ(Selected(), V{0});
    EXPECT_TRUE(form->FFaceSelected[0]);

    Click(Origin(-250, -150));
    EXPECT_TRUE(Selected().empty());
    EXPECT_FALSE(form->FFaceSelected[0]);
    EXPECT_FALSE(form->ToolButton9->isEnabled());
}

TEST_F(SelectTool, BandSelectsVerticesStrictlyInsideFromEitherCorner)
{
    struct Case {
        const char* what;
        QPoint from, to;
        V selected;
    };
    // Corner 0 is drawn at origin + (-100, -50), vertex 4 at origin + (200, 0).
    const Case cases[] = {
        {"top left to bottom right", Origin(-110, -60), Origin(110, 10), V{0, 1}},
        {"bottom right to top left", Origin(110, 10), Origin(-110, -60), V{0, 1}},
        {"bottom left to top right", Origin(-110, 10), Origin(110, -60), V{0, 1}},
        {"around everything", Origin(-300, -170), Origin(300, 170), V{0, 1, 2, 3, 4}},
        {"zero width", Origin(-100, -60), Origin(-100, 60), V{}},
        {"zero height", Origin(-110, -50), Origin(110, -50), V{}},
        {"vertex on the left edge", Origin(-100, -60), Origin(0, 0), V{}},
        {"vertex on the bottom edge", Origin(150, -10), Origin(250, 0), V{}},
        {"one pixel past the edge", Origin(0, -100), Origin(-101, -49), V{0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form->ClearSelection();
        Press(c.from, Qt::LeftButton, Qt::ShiftModifier);
        Move(c.to);
        Release(c.to);
        EXPECT_EQ(Selected(), c.selected);
        EXPECT_FALSE(form->FFaceSelected[0]);  // bands never select faces
    }
}

TEST_F(SelectTool, BandOnAnEmptyModelStartsWithoutRedrawSelectsNothingAndRedrawsOnRelease)
{
    form->FVertexCount = form->FFaceCount = 0;
    form->Redraw();
    QImage& screen = form->PaintBox1->Screen();
    screen.setPixel(0, 0, 0xFF123456);
    Press(Origin(10, 10));
    EXPECT_EQ(form->FDragMode, dmBand);
    EXPECT_EQ(screen.pixel(0, 0), 0xFF123456u);  // nothing drawn by the press
    Release(Origin(10, 10));
    EXPECT_EQ(form->FDragMode, dmNone);
    EXPECT_NE(form->PaintBox1->Screen().pixel(0, 0), 0xFF123456u);
}

TEST_F(SelectTool, MovedVerticesKeepTheirDepthInPerspective)
{
    form->FParallel = false;
    form->FPitch = 0.4f;
    form->FYaw = 0.9f;
    form->Redraw();
    form->FVertexSelected[0] = form->FVertexSelected[2] = 1;
    float depth[5];
    QPointF before[5];
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(form->Project(form->FVertexX[i], form->FVertexY[i], form->FVertexZ[i]));
        depth[i] = form->FProjZ;
        before[i] = QPointF(form->FProjX, form->FProjY);
    }
    const QPoint grab = AtVertex(0);
    Press(grab);
    Move(grab + QPoint(12, -7));
    Move(grab + QPoint(30, 4));
    Release(grab + QPoint(30, 4));
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(form->Project(form->FVertexX[i], form->FVertexY[i], form->FVertexZ[i]));
        EXPECT_NEAR(form->FProjZ, depth[i], 1e-3);
        const bool moved = i == 0 || i == 2;
        EXPECT_NEAR(form->FProjX - before[i].x(), moved ? 30 : 0, 1e-3);
        EXPECT_NEAR(form->FProjY - before[i].y(), moved ? 4 : 0, 1e-3);
    }
}

TEST_F(SelectTool, AVertexWithoutAnImageStaysWhereItWasDuringAMove)
{
    form->FParallel = false;
    AddVertex(*form, 0, 0, -1600);  // in the eye's plane: no perspective image
    form->Redraw();
    form->SelectAll1Click(nullptr);
    Press(AtVertex(0));
    Move(AtVertex(0) + QPoint(10, 10));
    Release(AtVertex(0));
    EXPECT_EQ(form->FVertexX[5], 0.0f);
    EXPECT_EQ(form->FVertexY[5], 0.0f);
    EXPECT_EQ(form->FVertexZ[5], -1600.0f);
    EXPECT_NE(form->FVertexX[0], -100.0f);
    EXPECT_TRUE(ModelIsFinite());
}

TEST_F(SelectTool, RightPressDuringAMoveMergesTheGrabbedVertexIntoTheOneUnderThePointer)
{
    AddVertex(*form, -100, -80, 0);  // 5, near corner 0
    AddFace(*form, 5, 1, 2, 2);
    form->Redraw();
    const QPoint target = AtVertex(5);
    Press(AtVertex(0));
    Move(target);
    Press(target, Qt::RightButton);
    EXPECT_EQ(form->FDragMode, dmNone);
    EXPECT_FALSE(form->FOrbiting);
    EXPECT_TRUE(Selected().empty());
    // Vertex 0 went into 5; the orphan 4 and vertex 0 are gone: 1, 2, 3, 5 become 0, 1, 2, 3.
    ASSERT_EQ(form->FVertexCount, 4);
    ASSERT_EQ(form->FFaceCount, 2);
    EXPECT_EQ(std::vector<int>(form->FFaces[0], form->FFaces[0] + 4), (V{3, 0, 1, 2}));
    EXPECT_EQ(std::vector<int>(form->FFaces[1], form->FFaces[1] + 4), (V{3, 0, 1, 1}));
    EXPECT_EQ(form->FVertexY[3], -80.0f);
    Release(target, Qt::RightButton);
    Release(target);
    EXPECT_TRUE(ModelIsConsistent(*form));

    form->ToolButton18Click(nullptr);  // the merge belongs to the move's snapshot
    EXPECT_EQ(form->FVertexCount, 6);
    EXPECT_EQ(form->FVertexX[0], -100.0f);
    EXPECT_EQ(form->FVertexY[0], -50.0f);
}

TEST_F(SelectTool, MergeIntoAnotherMovingSelectedVertex)
{
    Click(AtVertex(0));
    Click(AtVertex(1), Qt::LeftButton, Qt::ShiftModifier);
    Press(AtVertex(0));
    Move(AtVertex(0) + QPoint(0, 20));
    Press(AtVertex(1), Qt::RightButton);  // vertex 1 moved along and is found
    ASSERT_EQ(form->FFaceCount, 1);
    EXPECT_EQ(std::vector<int>(form->FFaces[0], form->FFaces[0] + 4), (V{0, 1, 2, 2}));
    EXPECT_EQ(form->FVertexCount, 3);
    EXPECT_EQ(form->FDragMode, dmNone);
}

TEST_F(SelectTool, RightPressOverEmptySpaceDuringAMoveCleansUpAndTheMoveGoesOn)
{
    Press(AtVertex(0));
    Press(Origin(0, -150), Qt::RightButton);
    EXPECT_EQ(form->FDragMode, dmMove);
    EXPECT_EQ(form->FVertexCount, 4);  // the vertex without a face was purged
    EXPECT_FALSE(form->FOrbiting);
    Move(Origin(-5, -150));  // the right press moved the reference point
    EXPECT_EQ(form->FVertexX[0], -105.0f);
    EXPECT_EQ(form->FVertexY[0], -50.0f);
    Release(Origin(), Qt::RightButton);
    EXPECT_EQ(form->FDragMode, dmNone);
}

TEST_F(SelectTool, FirstPressAfterLoadingCanPickVertexZero)
{
    EXPECT_EQ(form->FDragVertex, -1);
    Press(AtVertex(0));
    EXPECT_EQ(form->FDragVertex, 0);
}

// An unused vertex and a degenerate face ahead of the moving ones: the clean-up after a merge
// miss renumbers both, and the selection and the grabbed vertex must follow.
TEST_F(SelectTool, AMergeMissThatRenumbersKeepsMovingTheSameVertices)
{
    form->FVertexCount = form->FFaceCount = 0;
    AddVertex(*form, -200, 120, 0);  // 0: used by no face
    AddVertex(*form, -100, -50, 0);
    AddVertex(*form, 100, -50, 0);
    AddVertex(*form, 100, 50, 0);
    AddVertex(*form, -100, 50, 0);
    AddFace(*form, 1, 1, 1, 1);  // degenerate: the clean-up deletes it
    AddFace(*form, 1, 2, 3, 4);
    form->Redraw();
    form->FVertexSelected[2] = form->FVertexSelected[3] = 1;
    form->FFaceSelected[1] = 1;
    const QPoint grab = AtVertex(3);
    Press(grab);
    Press(Origin(0, -150), Qt::RightButton);  // empty space: the move goes on
    ASSERT_EQ(form->FDragMode, dmMove);
    ASSERT_EQ(form->FVertexCount, 4);
    ASSERT_EQ(form->FFaceCount, 1);
    EXPECT_EQ(Selected(), (V{1, 2}));
    EXPECT_EQ(form->FDragVertex, 2);
    EXPECT_TRUE(form->FFaceSelected[0]);
    EXPECT_FALSE(form->FFaceSelected[1]);

    Move(Origin(5, -150));
    Release(Origin(5, -150), Qt::RightButton);
    Release(Origin(5, -150));
    const float x[] = {-100, 105, 105, -100}, y[] = {-50, -50, 50, 50};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(form->FVertexX[i], x[i]);
        EXPECT_EQ(form->FVertexY[i], y[i]);
    }
}

TEST_F(SelectTool, AMovedVertexStopsAtTheEdgeOfTheCoordinateRange)
{
    form->FScale = 0.125f;  // an eighth: the vertex is on screen, a pixel is 8 units
    form->FVertexX[1] = 1000;
    form->FVertexY[1] = -1010;
    form->Redraw();
    const QPoint grab = AtVertex(1);
    Press(grab);
    Move(grab + QPoint(50, -30));
    EXPECT_EQ(form->FVertexX[1], 1024.0f);
    EXPECT_EQ(form->FVertexY[1], -1024.0f);
    Move(grab + QPoint(40, 0));  // back by 10 and down by 30 from where it stopped
    EXPECT_EQ(form->FVertexX[1], 944.0f);
    EXPECT_EQ(form->FVertexY[1], -784.0f);
    Release(grab);
}
