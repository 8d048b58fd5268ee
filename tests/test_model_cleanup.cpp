// Model clean-up: face normal form and removal of unused vertices.
#include "ModelFixture.h"

#include "model/ModelCleanup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <vector>

namespace {

using Corners = std::array<std::int32_t, 4>;

// One row of the table: a face's four corners going in, whether the face survives, and its corners
// afterwards. For a face that is dropped, `after` stays empty and is not compared.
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
    // A wrong count ends the test here, so the corner check below never reads a row that is not a
    // live face.
    ASSERT_EQ(form->FFaceCount, c.kept ? 1 : 0);
    if (c.kept) {
        EXPECT_EQ((Corners{form->FFaces[0][0], form->FFaces[0][1], form->FFaces[0][2], form->FFaces[0][3]}),
                  c.after);
    }
}

// Repeated corners go, the first occurrence of each stays in order, and a triangle fills its
// fourth slot with its third corner: 5,7,5,9 leaves 5,7,9 and becomes 5,7,9,9. Fewer than three
// different corners drop the face, as with 4,6,4,6. The rows 1,2,3,3 and 1,2,3,4 are already
// normal and must come back unchanged.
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

// Two bad faces stand side by side because a loop that steps on after removing one would skip its
// neighbour. Faces 1 and 2 go, so the triangle starting at 7 moves from index 3 to index 1.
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

// Of the x values 0 to 4, the face uses vertices 0, 2 and 4. Vertices 1 and 3 go, so 2 becomes 1
// and 4 becomes 2, and both the coordinates and the corners must follow.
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
    // Index 3 now lies past the count of 3, yet its flag is still set: the purge compacts
    // coordinates and corners, not the selection flags.
    EXPECT_EQ(form->FVertexSelected[3], 1);
}

// With no faces, no corner refers to a vertex, so both count as unused.
TEST(PurgeOrphanVertices, NoFacesMeansNoVertices)
{
    auto form = MakeForm();
    AddVertex(*form, 1, 2, 3);
    AddVertex(*form, 4, 5, 6);
    form->PurgeOrphanVertices();
    EXPECT_EQ(form->FVertexCount, 0);
}

TEST(PurgeOrphanVertices, ReportsWhereEachVertexWent)
{
    auto form = MakeForm();
    for (int i = 0; i < 6; ++i)
        AddVertex(*form, float(i), 0, 0);
    AddFace(*form, 5, 1, 3, 3);
    std::int32_t newIndex[MaxVertices + 1];
    form->PurgeOrphanVertices(newIndex);
    // The map is indexed by the old number and holds the new one, or -1 for a removed vertex. New
    // numbers follow vertex order, not the order of the corners 5, 1, 3: vertex 1 becomes 0, 3
    // becomes 1 and 5 becomes 2.
    EXPECT_EQ((std::vector<std::int32_t>(newIndex, newIndex + 6)), (std::vector<std::int32_t>{-1, 0, -1, 1, -1, 2}));
}

TEST(NormalizeFaces, ReportsWhereEachFaceWent)
{
    auto form = MakeForm();
    AddFace(*form, 0, 1, 2, 3);
    AddFace(*form, 4, 4, 4, 4);
    AddFace(*form, 5, 6, 5, 6);
    AddFace(*form, 7, 8, 7, 9);
    AddFace(*form, 1, 1, 1, 2);
    std::int32_t newIndex[MaxFaces + 1];
    form->NormalizeFaces(newIndex);
    // Face 3 has the corners 7, 8, 7, 9, three of them different, so it is kept and moves to index
    // 1. Face 4 has just 1 and 2 and goes.
    EXPECT_EQ((std::vector<std::int32_t>(newIndex, newIndex + 5)), (std::vector<std::int32_t>{0, -1, -1, 1, -1}));
}

namespace {

// The purge as first written: delete one unused vertex at a time and renumber after each.
void PurgeOneAtATime(TForm1& form)
{
    std::int32_t i = 0;
    while (i < form.FVertexCount) {
        bool used = false;
        for (std::int32_t f = 0; f < form.FFaceCount && !used; ++f)
            for (int k = 0; k < 4 && !used; ++k)
                used = form.FFaces[f][k] == i;
        // The index advances only past a used vertex. After a deletion the next vertex has slid
        // into place i and must be tested there.
        if (used) {
            ++i;
            continue;
        }
        // Lowering the count first makes FVertexCount + 1 the old count, which is where the source
        // ranges below end. The last old slot keeps its value: removing B from A, B, C leaves A,
        // C, C with a count of 2.
        --form.FVertexCount;
        std::copy(form.FVertexX + i + 1, form.FVertexX + form.FVertexCount + 1, form.FVertexX + i);
        std::copy(form.FVertexY + i + 1, form.FVertexY + form.FVertexCount + 1, form.FVertexY + i);
        std::copy(form.FVertexZ + i + 1, form.FVertexZ + form.FVertexCount + 1, form.FVertexZ + i);
        // No corner equals i here, so only the larger ones move. That includes corners beyond the
        // vertex count, while negative ones stay as they are; the faster routine must reproduce
        // both.
        for (std::int32_t f = 0; f < form.FFaceCount; ++f)
            for (int k = 0; k < 4; ++k)
                if (form.FFaces[f][k] > i)
                    --form.FFaces[f][k];
    }
}

void FillRandomModel(TForm1& form, std::mt19937& rng)
{
    std::uniform_real_distribution<float> coordinate(-1024.0f, 1024.0f);
    for (int i = 0; i <= MaxVertices; ++i) {  // the stale entries too: they must match afterwards
        form.FVertexX[i] = coordinate(rng);
        form.FVertexY[i] = coordinate(rng);
        form.FVertexZ[i] = coordinate(rng);
    }
    form.FVertexCount = std::uniform_int_distribution<int>(0, MaxVertices)(rng);
    form.FFaceCount = std::uniform_int_distribution<int>(0, MaxFaces)(rng);
    // Corners drawn from a part of the vertices, so runs of unused ones appear, now and then
    // with a corner beyond the vertices or below zero.
    const int reach = std::uniform_int_distribution<int>(1, form.FVertexCount + 1)(rng);
    // About one model in four may hold odd corners, and in those about one corner in fifty is
    // drawn from -3 to 20 past the vertex count.
    const bool outOfRange = rng() % 4 == 0;
    // Because reach is at least 1, the range 0 to reach - 1 is valid even for a model without
    // vertices. At its largest, reach - 1 equals the vertex count, one past the last vertex.
    std::uniform_int_distribution<int> corner(0, reach - 1), odd(-3, form.FVertexCount + 20);
    for (int f = 0; f <= MaxFaces; ++f)
        for (int k = 0; k < 4; ++k)
            form.FFaces[f][k] = outOfRange && rng() % 50 == 0 ? odd(rng) : corner(rng);
}

// Comparing bytes is stricter than comparing floats, since 0.0 and -0.0 differ here. Both
// arguments must have the same length N, and entries past the live count are compared too.
template <class T, std::size_t N>
bool SameBytes(const T (&a)[N], const T (&b)[N])
{
    return std::memcmp(a, b, sizeof a) == 0;
}

}  // namespace

TEST(PurgeOrphanVertices, LeavesTheSameBytesAsDeletingOneVertexAtATime)
{
    auto fast = MakeForm();
    auto reference = MakeForm();
    // The fixed seed repeats the same sequence of models, so the run number in the trace is enough
    // to find a failing one again.
    std::mt19937 rng(20261222);
    for (int run = 0; run < 300; ++run) {
        SCOPED_TRACE(run);
        FillRandomModel(*fast, rng);
        std::copy(std::begin(fast->FVertexX), std::end(fast->FVertexX), reference->FVertexX);
        std::copy(std::begin(fast->FVertexY), std::end(fast->FVertexY), reference->FVertexY);
        std::copy(std::begin(fast->FVertexZ), std::end(fast->FVertexZ), reference->FVertexZ);
        // The rows of FFaces are contiguous, so all MaxFaces + 1 of them are copied as one flat
        // run of corners, stale rows included.
        std::copy(&fast->FFaces[0][0], &fast->FFaces[0][0] + (MaxFaces + 1) * 4, &reference->FFaces[0][0]);
        reference->FVertexCount = fast->FVertexCount;
        reference->FFaceCount = fast->FFaceCount;

        // The arrays' own routine: the window's asserts a consistent model, and these models
        // hold corners out of range on purpose.
        fast->FVertexCount = PurgeOrphans(fast->FVertexX, fast->FVertexY, fast->FVertexZ, fast->FVertexCount,
                                          fast->FFaces, fast->FFaceCount);
        PurgeOneAtATime(*reference);
        ASSERT_EQ(fast->FVertexCount, reference->FVertexCount);
        ASSERT_EQ(fast->FFaceCount, reference->FFaceCount);
        ASSERT_TRUE(SameBytes(fast->FVertexX, reference->FVertexX));
        ASSERT_TRUE(SameBytes(fast->FVertexY, reference->FVertexY));
        ASSERT_TRUE(SameBytes(fast->FVertexZ, reference->FVertexZ));
        ASSERT_TRUE(SameBytes(fast->FFaces, reference->FFaces));
    }
}
