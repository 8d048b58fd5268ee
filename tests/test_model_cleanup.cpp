// Model clean-up: face normal form and removal of unused vertices.
#include "ModelFixture.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Corners = std::array<std::int32_t, 4>;

struct NormalizeCase {
    Corners before;
    bool kept;
    Corners after;
};

class NormalizeFacesTable : public ::testing::TestWithParam<NormalizeCase> {};

}  // namespace

TEST_P(NormalizeFacesTable, BringsOneFaceIntoNormalForm)
{
    const NormalizeCase& c = GetParam();
    auto form = MakeForm();
    AddFace(*form, c.before[0], c.before[1], c.before[2], c.before[3]);
    form->NormalizeFaces();
    ASSERT_EQ(form->FFaceCount, c.kept ? 1 : 0);
    if (c.kept) {
        EXPECT_EQ((Corners{form->FFaces[0][0], form->FFaces[0][1], form->FFaces[0][2], form->FFaces[0][3]}),
                  c.after);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, NormalizeFacesTable,
                         ::testing::Values(NormalizeCase{{5, 7, 5, 9}, true, {5, 7, 9, 9}},
                                           NormalizeCase{{3, 3, 8, 1}, true, {3, 8, 1, 1}},
                                           NormalizeCase{{2, 4, 6, 4}, true, {2, 4, 6, 6}},
                                           NormalizeCase{{1, 2, 3, 1}, true, {1, 2, 3, 3}},
                                           NormalizeCase{{1, 2, 3, 3}, true, {1, 2, 3, 3}},
                                           NormalizeCase{{1, 2, 3, 4}, true, {1, 2, 3, 4}},
                                           NormalizeCase{{4, 6, 4, 6}, false, {}},
                                           NormalizeCase{{4, 6, 6, 4}, false, {}},
                                           NormalizeCase{{2, 2, 2, 7}, false, {}},
                                           NormalizeCase{{0, 0, 0, 0}, false, {}}));

TEST(NormalizeFaces, ConsecutiveDegenerateFacesAllGoAndOrderIsKept)
{
    auto form = MakeForm();
    AddFace(*form, 0, 1, 2, 3);
    AddFace(*form, 4, 4, 4, 4);
    AddFace(*form, 5, 6, 5, 6);
    AddFace(*form, 7, 8, 9, 9);
    form->NormalizeFaces();
    ASSERT_EQ(form->FFaceCount, 2);
    EXPECT_EQ(form->FFaces[0][0], 0);
    EXPECT_EQ(form->FFaces[1][0], 7);
}

TEST(PurgeOrphanVertices, RemovesUnusedVerticesAndRenumbersCorners)
{
    auto form = MakeForm();
    for (int i = 0; i < 5; ++i)
        AddVertex(*form, float(i), float(10 * i), 0);
    AddFace(*form, 0, 2, 4, 4);
    form->FVertexSelected[3] = 1;  // a selected orphan goes all the same; its flag stays put
    form->PurgeOrphanVertices();
    ASSERT_EQ(form->FVertexCount, 3);
    EXPECT_EQ(form->FVertexX[1], 2.0f);
    EXPECT_EQ(form->FVertexX[2], 4.0f);
    EXPECT_EQ(form->FFaces[0][0], 0);
    EXPECT_EQ(form->FFaces[0][1], 1);
    EXPECT_EQ(form->FFaces[0][2], 2);
    EXPECT_EQ(form->FFaces[0][3], 2);
    EXPECT_EQ(form->FVertexSelected[3], 1);
}

TEST(PurgeOrphanVertices, NoFacesMeansNoVertices)
{
    auto form = MakeForm();
    AddVertex(*form, 1, 2, 3);
    AddVertex(*form, 4, 5, 6);
    form->PurgeOrphanVertices();
    EXPECT_EQ(form->FVertexCount, 0);
}
