// Picking: strict vertex window, the integer best-depth rule, and face containment.
#include "ModelFixture.h"

#include <gtest/gtest.h>

namespace {

// Front view, origin at (301, 173): a vertex at world (x, y, z) appears at (301 + x, 173 + y).
std::unique_ptr<TForm1> FrontView()
{
    auto form = MakeForm();
    form->Redraw();
    EXPECT_EQ(form->FOriginX, 301);
    EXPECT_EQ(form->FOriginY, 173);
    return form;
}

}  // namespace

TEST(PickVertex, EmptyModelFindsNothing)
{
    auto form = FrontView();
    EXPECT_EQ(form->PickVertex(301, 173), -1);
    EXPECT_EQ(form->PickFace(301, 173), -1);
}

TEST(PickVertex, WindowIsOpenSquareAroundExactPosition)
{
    auto form = FrontView();
    AddVertex(*form, 100 - 301, 100 - 173, 0);  // drawn at (100, 100)
    EXPECT_EQ(form->PickVertex(97, 100), -1);
    EXPECT_EQ(form->PickVertex(103, 100), -1);
    EXPECT_EQ(form->PickVertex(98, 100), 0);
    EXPECT_EQ(form->PickVertex(102, 102), 0);
    form->FVertexX[0] = 100.5f - 301;  // at (100.5, 100): x from 98 to 103 hits
    EXPECT_EQ(form->PickVertex(98, 100), 0);
    EXPECT_EQ(form->PickVertex(103, 100), 0);
    EXPECT_EQ(form->PickVertex(97, 100), -1);
    EXPECT_EQ(form->PickVertex(104, 100), -1);
}

TEST(PickVertex, IntegerBestDepthDecidesBetweenNearDepths)
{
    struct Case {
        float first, second;
        int expected;
    };
    for (const Case c : {Case{5.0f, 5.0f, 0}, Case{5.5f, 5.2f, 0}, Case{5.5f, 4.9f, 1},
                         Case{-5.5f, -5.2f, 1}, Case{9999.0f, 10000.0f, -1}}) {
        auto form = FrontView();
        AddVertex(*form, 0, 0, c.first);
        AddVertex(*form, 0, 0, c.second);
        EXPECT_EQ(form->PickVertex(301, 173), c.expected) << c.first << " " << c.second;
    }
}

TEST(PickVertex, NeverReturnsTheDraggedVertex)
{
    auto form = FrontView();
    AddVertex(*form, 0, 0, 0);
    form->FDragVertex = 0;
    EXPECT_EQ(form->PickVertex(301, 173), -1);
    form->FDragVertex = -1;
    EXPECT_EQ(form->PickVertex(301, 173), 0);
}

TEST(PickFace, InsideInBothWindingsAndOnDiagonal)
{
    auto form = FrontView();
    AddVertex(*form, 0, 0, 0);
    AddVertex(*form, 40, 0, 0);
    AddVertex(*form, 40, 40, 0);
    AddVertex(*form, 0, 40, 0);
    AddFace(*form, 0, 1, 2, 3);
    EXPECT_EQ(form->PickFace(301 + 10, 173 + 20), 0);
    EXPECT_EQ(form->PickFace(301 + 20, 173 + 20), 0);  // on the diagonal 0-2
    EXPECT_EQ(form->PickFace(301 + 50, 173 + 20), -1);
    std::swap(form->FFaces[0][1], form->FFaces[0][3]);
    EXPECT_EQ(form->PickFace(301 + 10, 173 + 20), 0);
}

TEST(PickFace, OuterEdgeHitsOnlyCounterClockwiseTriangles)
{
    auto form = FrontView();
    AddVertex(*form, 0, 0, 0);
    AddVertex(*form, 40, 0, 0);
    AddVertex(*form, 0, 40, 0);
    AddFace(*form, 0, 2, 1, 1);  // counter-clockwise on screen (y down)
    EXPECT_EQ(form->PickFace(301 + 20, 173), 0);
    form->FFaces[0][1] = 1;
    form->FFaces[0][2] = 2;
    form->FFaces[0][3] = 2;  // clockwise
    EXPECT_EQ(form->PickFace(301 + 20, 173), -1);
    EXPECT_EQ(form->PickFace(301 + 5, 173 + 5), 0);
}

TEST(PickFace, ConcaveQuadrilateralUsesSeparatingDiagonal)
{
    auto form = FrontView();
    // An arrowhead whose reflex corner is corner 2.
    AddVertex(*form, 0, 0, 0);
    AddVertex(*form, 40, 20, 0);
    AddVertex(*form, 10, 20, 0);
    AddVertex(*form, 0, 40, 0);
    AddFace(*form, 0, 1, 2, 3);
    EXPECT_EQ(form->PickFace(301 + 5, 173 + 20), 0);
    EXPECT_EQ(form->PickFace(301 + 20, 173 + 25), -1);  // inside the notch
    EXPECT_EQ(form->PickFace(301 + 25, 173 + 17), 0);
}

TEST(PickFace, EdgeOnFaceIsHitAlongItsWholeLine)
{
    auto form = FrontView();
    AddVertex(*form, -20, 0, -20);
    AddVertex(*form, 20, 0, -20);
    AddVertex(*form, 20, 0, 20);
    AddVertex(*form, -20, 0, 20);
    AddFace(*form, 0, 1, 2, 3);  // the plane y = 0, edge-on in the front view
    EXPECT_EQ(form->PickFace(301, 173), 0);
    EXPECT_EQ(form->PickFace(301 + 100, 173), 0);  // beyond the face's ends too
    EXPECT_EQ(form->PickFace(301, 174), -1);
}

TEST(PickFace, NearestFarthestCornerWinsWithIntegerDepth)
{
    struct Case {
        float first, second;
        int expected;
    };
    for (const Case c : {Case{5.0f, 5.0f, 0}, Case{5.5f, 5.2f, 0}, Case{5.5f, 4.9f, 1}}) {
        auto form = FrontView();
        for (float depth : {c.first, c.second}) {
            const auto a = AddVertex(*form, 0, 0, depth);
            AddVertex(*form, 40, 0, depth);
            AddVertex(*form, 0, 40, depth);
            AddFace(*form, a, a + 1, a + 2, a + 2);
        }
        EXPECT_EQ(form->PickFace(301 + 5, 173 + 5), c.expected) << c.first << " " << c.second;
    }
}
