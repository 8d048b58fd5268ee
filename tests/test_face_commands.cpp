// Face edit commands: Delete Faces, Orient faces, reversal by double-click, Select All, Undo.
#include "PointerHarness.h"

namespace {

// Shared helpers for the tests below, which set up geometry straight in the form's arrays and then
// run a command through an action, a direct handler call or a mouse event. Faces are four corner
// indices; a triangle repeats its last one, as in (0,1,2,2).
class FaceCommands : public PointerTest {
protected:
    std::vector<int> Face(int f) const { return std::vector<int>(form->FFaces[f], form->FFaces[f] + 4); }
    using V = std::vector<int>;

    // A closed box of half edge h around c, every face wound so that its normal points out.
    void AddBox(float cx, float cy, float cz, float h)
    {
        // Read before the vertices go in, so the corner numbers 0 to 7 below are offsets from the
        // first new vertex and the box can join a model that already has vertices.
        const int base = form->FVertexCount;
        // Bits 0, 1 and 2 of i pick the plus side in x, y and z: corner 5 is (+h, -h, +h).
        for (int i = 0; i < 8; ++i)
            AddVertex(*form, cx + (i & 1 ? h : -h), cy + (i & 2 ? h : -h), cz + (i & 4 ? h : -h));
        // Sides in the order -z, +z, -y, +y, -x, +x; the tests address faces by this order.
        const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
        for (const auto& f : faces)
            AddFace(*form, base + f[0], base + f[1], base + f[2], base + f[3]);
    }
    // The midpoint of corners 0 and 2 is the centre of a box side. The sign of its offset from the
    // given point, dotted with the normal, tells the direction; a plane through that point gives 0
    // and so false.
    bool NormalPointsAwayFrom(int f, float cx, float cy, float cz) const
    {
        const Vector3 n = form->FaceNormal(f);
        const std::int32_t* c = form->FFaces[f];
        const double mx = (form->FVertexX[c[0]] + form->FVertexX[c[2]]) / 2.0 - cx;
        const double my = (form->FVertexY[c[0]] + form->FVertexY[c[2]]) / 2.0 - cy;
        const double mz = (form->FVertexZ[c[0]] + form->FVertexZ[c[2]]) / 2.0 - cz;
        return n.x * mx + n.y * my + n.z * mz > 0;
    }
};

}  // namespace

TEST_F(FaceCommands, DeleteFacesKeepsTheOtherFacesAndOnlyTheirVerticesRenumbered)
{
    // Each vertex carries its own index as z, so a survivor can still be recognised after
    // renumbering.
    for (int i = 0; i < 7; ++i)
        AddVertex(*form, float(10 * i), float(i % 2 ? 10 : -10), float(i));
    AddFace(*form, 0, 1, 2, 2);
    AddFace(*form, 3, 4, 5, 6);
    AddFace(*form, 2, 3, 6, 6);
    form->FFaceSelected[0] = form->FFaceSelected[2] = 1;
    // Vertex 4 survives as number 1, so slot 4 lies past the new count of 4 and must not keep its
    // old flag.
    form->FVertexSelected[4] = 1;
    // The flags were written directly, without a click that would enable the action, and trigger()
    // does nothing on a disabled QAction.
    form->ToolButton9->setEnabled(true);
    form->ToolButton9->trigger();
    ASSERT_EQ(form->FFaceCount, 1);
    EXPECT_EQ(Face(0), (V{0, 1, 2, 3}));
    ASSERT_EQ(form->FVertexCount, 4);
    EXPECT_EQ(form->FVertexZ[0], 3.0f);
    EXPECT_EQ(form->FVertexZ[3], 6.0f);
    EXPECT_FALSE(form->FFaceSelected[0]);
    EXPECT_FALSE(form->FVertexSelected[4]);
    EXPECT_FALSE(form->ToolButton9->isEnabled());
    EXPECT_TRUE(form->ToolButton18->isEnabled());

    form->ToolButton18Click(nullptr);  // one step back
    EXPECT_EQ(form->FFaceCount, 3);
    EXPECT_EQ(form->FVertexCount, 7);
}

TEST_F(FaceCommands, DeletingEveryFaceLeavesAnEmptyModel)
{
    AddBox(0, 0, 0, 50);
    for (int f = 0; f < 6; ++f)
        form->FFaceSelected[f] = 1;
    // The direct handler call does not depend on the action being enabled. With no face left, none
    // of the 8 vertices is in use and all go.
    form->ToolButton9Click(nullptr);
    EXPECT_EQ(form->FFaceCount, 0);
    EXPECT_EQ(form->FVertexCount, 0);
}

TEST_F(FaceCommands, DeleteButtonFollowsAFaceClickAndSelectAllTouchesVerticesOnly)
{
    AddVertex(*form, -50, -50, 0);
    AddVertex(*form, 50, -50, 0);
    AddVertex(*form, 0, 50, 0);
    AddFace(*form, 0, 1, 2, 2);
    form->Redraw();
    form->SelectAll1->trigger();
    EXPECT_TRUE(form->FVertexSelected[0] && form->FVertexSelected[1] && form->FVertexSelected[2]);
    // Slot 3 is the first one past the three vertices; Select All must stop at the count.
    EXPECT_FALSE(form->FVertexSelected[3]);
    EXPECT_FALSE(form->FFaceSelected[0]);
    EXPECT_FALSE(form->ToolButton9->isEnabled());
    EXPECT_FALSE(form->ToolButton18->isEnabled());  // no edit

    Click(Origin(0, 0));  // inside the triangle
    EXPECT_TRUE(form->ToolButton9->isEnabled());
    form->SelectAll1Click(nullptr);
    EXPECT_TRUE(form->ToolButton9->isEnabled());
    EXPECT_TRUE(form->FFaceSelected[0]);
}

TEST_F(FaceCommands, SelectAllOnAnEmptyModelChangesNothing)
{
    form->SelectAll1Click(nullptr);
    // Walks the whole flag array, not just the slots below the vertex count, which is 0 here.
    for (const std::uint8_t flag : form->FVertexSelected)
        EXPECT_EQ(flag, 0);
    EXPECT_EQ(form->FVertexCount, 0);
}

TEST_F(FaceCommands, OrientTurnsTheBackOfEveryFaceTowardsTheOriginAndIsStable)
{
    AddBox(0, 0, 0, 40);
    for (int f = 0; f < 6; ++f)
        ASSERT_TRUE(NormalPointsAwayFrom(f, 0, 0, 0)) << f;
    form->FFaceSelected[2] = 1;
    form->N1->trigger();
    for (int f = 0; f < 6; ++f)
        EXPECT_FALSE(NormalPointsAwayFrom(f, 0, 0, 0)) << f;
    // The corners (0,2,3,1) read backwards.
    EXPECT_EQ(Face(0), (V{1, 3, 2, 0}));
    EXPECT_TRUE(form->FFaceSelected[2]);  // the selection stays
    EXPECT_TRUE(form->ToolButton18->isEnabled());

    // All faces now point inwards, so a second run has nothing to turn; a plain reversal would
    // flip them back.
    const std::vector<int> once = Face(3);
    form->N1Click(nullptr);
    EXPECT_EQ(Face(3), once);

    // A box away from the origin: the side facing the origin keeps its winding, the far one turns.
    form->NewModel();
    AddBox(100, 0, 0, 20);  // face 4 lies at x = 80, face 5 at x = 120
    form->N1Click(nullptr);
    EXPECT_FALSE(NormalPointsAwayFrom(4, 0, 0, 0));
    EXPECT_FALSE(NormalPointsAwayFrom(5, 0, 0, 0));
}

TEST_F(FaceCommands, OrientLeavesFacesThroughTheOriginAndDegenerateOnesAsTheyAre)
{
    AddVertex(*form, -10, 0, -10);
    AddVertex(*form, 10, 0, -10);
    AddVertex(*form, 10, 0, 10);
    AddVertex(*form, -10, 0, 10);
    AddVertex(*form, 5, 5, 5);
    // Its plane has distance 0 from the origin, so neither winding faces the origin and the corner
    // order stays.
    AddFace(*form, 0, 1, 2, 3);  // in the plane y = 0
    AddFace(*form, 4, 4, 4, 0);  // zero normal: d = 0
    form->N1Click(nullptr);
    EXPECT_EQ(Face(0), (V{0, 1, 2, 3}));
    EXPECT_EQ(form->FFaceCount, 1);  // the face of two distinct corners goes with the clean-up
}

TEST_F(FaceCommands, OrientReversesATriangleIntoNormalForm)
{
    AddVertex(*form, 0, 0, 50);
    AddVertex(*form, 10, 0, 50);
    AddVertex(*form, 0, 10, 50);
    AddFace(*form, 0, 1, 2, 2);  // normal +z, away from the origin
    form->N1Click(nullptr);
    // Plain reversal of (0,1,2,2) gives (2,2,1,0); the repeated corner then has to move to the
    // end, which makes (2,1,0,0).
    EXPECT_EQ(Face(0), (V{2, 1, 0, 0}));
}

TEST_F(FaceCommands, DoubleClickReversesTheFaceUnderThePointer)
{
    AddVertex(*form, -50, -50, 0);
    AddVertex(*form, 50, -50, 0);
    AddVertex(*form, 50, 50, 0);
    AddVertex(*form, -50, 50, 0);
    AddVertex(*form, 100, 60, 0);
    AddVertex(*form, 140, 60, 0);
    AddVertex(*form, 120, 100, 0);
    AddFace(*form, 0, 1, 2, 3);
    AddFace(*form, 4, 5, 6, 6);
    form->Redraw();

    DoubleClick(Origin(0, 10));
    EXPECT_EQ(Face(0), (V{3, 2, 1, 0}));
    EXPECT_TRUE(form->ToolButton18->isEnabled());
    EXPECT_TRUE(form->FFaceSelected[0]);  // the presses of the double click still select
    DoubleClick(Origin(0, 10));
    EXPECT_EQ(Face(0), (V{0, 1, 2, 3}));  // twice: as before

    DoubleClick(Origin(120, 80));
    EXPECT_EQ(Face(1), (V{6, 5, 4, 4}));  // (c, c, b, a) normalised

    // Three reversals were made, but only the last is taken back: face 1 returns to its first
    // winding and face 0 is untouched.
    form->ToolButton18Click(nullptr);  // undo goes back one reversal
    EXPECT_EQ(Face(1), (V{4, 5, 6, 6}));
    EXPECT_EQ(Face(0), (V{0, 1, 2, 3}));
}

TEST_F(FaceCommands, DoubleClickOnEmptySpaceOnlyRedrawsAndOtherToolsIgnoreIt)
{
    AddVertex(*form, -50, -50, 0);
    AddVertex(*form, 50, -50, 0);
    AddVertex(*form, 0, 50, 0);
    AddFace(*form, 0, 1, 2, 2);
    form->Redraw();
    DoubleClick(Origin(200, -100));
    EXPECT_FALSE(form->ToolButton18->isEnabled());  // no snapshot was taken
    EXPECT_EQ(Face(0), (V{0, 1, 2, 2}));

    // The point lies inside the triangle, so an unchanged face shows that the tool ignored the
    // double click, not that it missed.
    for (QAction* tool : {form->ToolButton16, form->ToolButton21, form->ToolButton11}) {
        UseTool(tool);
        DoubleClick(Origin(0, 0));
        EXPECT_EQ(Face(0), (V{0, 1, 2, 2})) << tool->toolTip().toStdString();
    }
}

TEST_F(FaceCommands, DoubleClickReadsThePointerOfTheDoubleClickEvent)
{
    AddVertex(*form, -50, -50, 0);
    AddVertex(*form, 50, -50, 0);
    AddVertex(*form, 0, 50, 0);
    AddFace(*form, 0, 1, 2, 2);
    form->Redraw();
    Click(Origin(200, -100));  // an earlier press elsewhere
    // The event is sent without a new press, so the last press is still at (200, -100), off the
    // triangle. The face turns only if the handler takes the position from the double-click event
    // itself.
    held |= Qt::LeftButton;
    Send(QEvent::MouseButtonDblClick, Origin(0, 0), Qt::LeftButton, held, {});
    Release(Origin(0, 0));
    EXPECT_EQ(Face(0), (V{2, 1, 0, 0}));
}

TEST_F(FaceCommands, ARealDoubleClickThroughTheWindowReversesOnceAndSelects)
{
    AddVertex(*form, -50, -50, 0);
    AddVertex(*form, 50, -50, 0);
    AddVertex(*form, 0, 50, 0);
    AddFace(*form, 0, 1, 2, 2);
    form->show();
    ASSERT_NE(form->windowHandle(), nullptr);
    form->Redraw();
    const QPoint p = Origin(0, 0);
    // Qt delivers the second press of a double click as MouseButtonDblClick, hence this order of
    // four events. Two reversals would cancel out and leave (0,1,2,2).
    SendThroughWindow(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
    SendThroughWindow(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    SendThroughWindow(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
    SendThroughWindow(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(Face(0), (V{2, 1, 0, 0}));
    EXPECT_TRUE(form->FFaceSelected[0]);
    EXPECT_TRUE(form->ToolButton9->isEnabled());
    form->hide();
}

TEST_F(FaceCommands, UndoAndRedoAreOneExchange)
{
    AddVertex(*form, 0, 0, 0);
    AddVertex(*form, 10, 0, 0);
    AddVertex(*form, 0, 10, 0);
    AddFace(*form, 0, 1, 2, 2);
    form->Redraw();
    form->SaveUndo();
    // Written directly, so the snapshot still holds x = 10 and a clear flag, while the model has
    // 99 and a set one.
    form->FVertexX[1] = 99;  // an edit after the snapshot
    form->FVertexSelected[0] = 1;
    form->ToolButton18->trigger();
    EXPECT_EQ(form->FVertexX[1], 10.0f);
    EXPECT_FALSE(form->FVertexSelected[0]);
    // The exchange puts the edited state in the snapshot's place, so the button stays enabled and
    // the next call acts as redo: x goes 99, 10, 99, 10.
    EXPECT_TRUE(form->ToolButton18->isEnabled());
    form->EditUndo->trigger();
    EXPECT_EQ(form->FVertexX[1], 99.0f);
    form->ToolButton18Click(nullptr);
    EXPECT_EQ(form->FVertexX[1], 10.0f);
}
