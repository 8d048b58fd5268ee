// Model store: one-level undo, selection, face normals.
#include "ModelFixture.h"

#include <QAction>
#include <gtest/gtest.h>

namespace {

// Corners come from the indices AddVertex returns, so this also works on a model that already has
// vertices. Repeating c marks the face as a triangle.
void AddTriangle(TForm1& form, float offset)
{
    const auto a = AddVertex(form, offset, 0, 0);
    const auto b = AddVertex(form, offset + 1, 0, 0);
    const auto c = AddVertex(form, offset, 1, 0);
    AddFace(form, a, b, c, c);
}

}  // namespace

TEST(ModelStore, StartsEmptyWithUndoAndDeleteDisabled)
{
    auto form = MakeForm();
    EXPECT_EQ(form->FVertexCount, 0);
    EXPECT_EQ(form->FFaceCount, 0);
    EXPECT_FALSE(form->ToolButton18->isEnabled());
    EXPECT_FALSE(form->EditUndo->isEnabled());
    EXPECT_FALSE(form->ToolButton9->isEnabled());
    EXPECT_EQ(form->FDragVertex, -1);
    EXPECT_EQ(form->FScale, 1.0f);
    EXPECT_TRUE(form->FParallel);
    EXPECT_EQ(form->FFrameHalf, 160);
    EXPECT_EQ(form->FPickRadius, 3);
    EXPECT_EQ(form->PaintBox1->Width(), 602);
    EXPECT_EQ(form->PaintBox1->Height(), 346);
}

TEST(ModelStore, FirstEditOfEmptyModelUndoesToEmpty)
{
    auto form = MakeForm();
    // The snapshot must be taken before the edit: here it holds the empty model, and the swap then
    // trades that with the triangle.
    form->SaveUndo();
    AddTriangle(*form, 0);
    EXPECT_TRUE(form->ToolButton18->isEnabled());
    EXPECT_TRUE(form->EditUndo->isEnabled());
    form->SwapUndo();
    EXPECT_EQ(form->FVertexCount, 0);
    EXPECT_EQ(form->FFaceCount, 0);
    form->SwapUndo();  // redo is the same exchange
    EXPECT_EQ(form->FVertexCount, 3);
    EXPECT_EQ(form->FFaceCount, 1);
    // Undo stays enabled after both swaps, because the snapshot always holds the other state to
    // exchange with.
    EXPECT_TRUE(form->ToolButton18->isEnabled());
}

TEST(ModelStore, SnapshotHasOneLevel)
{
    auto form = MakeForm();
    form->SaveUndo();
    AddTriangle(*form, 0);
    // This overwrites the empty snapshot with the one-triangle model, so the undo below returns to
    // three vertices and not to none. The x of 0 shows that the triangle at offset 0 survived, not
    // the one at 10.
    form->SaveUndo();
    AddTriangle(*form, 10);
    form->SwapUndo();
    EXPECT_EQ(form->FVertexCount, 3);
    EXPECT_EQ(form->FFaceCount, 1);
    EXPECT_EQ(form->FVertexX[0], 0.0f);
}

TEST(ModelStore, UndoClearsSelection)
{
    auto form = MakeForm();
    AddTriangle(*form, 0);
    form->SaveUndo();
    form->FVertexSelected[1] = 1;
    form->FFaceSelected[0] = 1;
    // The button starts out disabled, so it is enabled by hand; otherwise the last check would
    // pass without the swap doing anything.
    form->ToolButton9->setEnabled(true);
    form->SwapUndo();
    // The loop runs through MaxVertices, past the three live vertices, since a flag left there
    // would mark a vertex added later.
    for (int i = 0; i <= MaxVertices; ++i)
        ASSERT_EQ(form->FVertexSelected[i], 0);
    EXPECT_EQ(form->FFaceSelected[0], 0);
    EXPECT_FALSE(form->ToolButton9->isEnabled());
}

TEST(ModelStore, NewModelEmptiesSnapshotAndDisablesUndo)
{
    auto form = MakeForm();
    AddTriangle(*form, 0);
    // Without this snapshot of three vertices and one face, the zero counts and the disabled
    // button below would hold already and prove nothing about NewModel.
    form->SaveUndo();
    form->NewModel();
    EXPECT_EQ(form->FUndoVertexCount, 0);
    EXPECT_EQ(form->FUndoFaceCount, 0);
    EXPECT_FALSE(form->ToolButton18->isEnabled());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("新規 - Quelmora"));
    EXPECT_FALSE(form->FHasFileName);
    EXPECT_EQ(form->SaveDialog1.FileName, QStringLiteral("quelsrc"));
}

TEST(ModelStore, FaceNormalIgnoresFourthCornerAndIsZeroForCollinear)
{
    auto form = MakeForm();
    AddVertex(*form, 0, 0, 0);
    AddVertex(*form, 2, 0, 0);
    AddVertex(*form, 0, 3, 0);
    // This vertex lies off the plane of the first three, so a normal that used the fourth corner
    // would differ between the triangle and the quad.
    AddVertex(*form, 5, 5, 5);
    AddVertex(*form, 4, 0, 0);
    AddFace(*form, 0, 1, 2, 2);
    AddFace(*form, 0, 1, 2, 3);
    // The first three corners lie on the x axis at 0, 2 and 4, so the cross product is zero
    // although the fourth corner is off that line.
    AddFace(*form, 0, 1, 4, 2);
    const Vector3 triangle = form->FaceNormal(0);
    const Vector3 quad = form->FaceNormal(1);
    // The edges (2,0,0) and (0,3,0) have the cross product (0,0,6); the triangle's area is 3.
    EXPECT_EQ(triangle.z, 6.0f);  // twice the area, right-handed
    EXPECT_EQ(triangle.x, quad.x);
    EXPECT_EQ(triangle.y, quad.y);
    EXPECT_EQ(triangle.z, quad.z);
    const Vector3 collinear = form->FaceNormal(2);
    EXPECT_EQ(collinear.x, 0.0f);
    EXPECT_EQ(collinear.y, 0.0f);
    EXPECT_EQ(collinear.z, 0.0f);
}
