// View transform: presets, projection in both kinds, and the round trip back to the world.
#include "ModelFixture.h"
#include "view/Projection.h"
#include "view/Unprojection.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>

namespace {

// Checks how a form carries world points into view coordinates and back, with exact numbers for
// known views and round trips for random ones. Project and Unproject return whether the point has
// an answer and leave it in the same three fields, FProjX, FProjY and FProjZ, so a result must be
// read before the next call. Tests set zoom and kind of view directly on the form, then call
// SetRotation before they map points. UnprojectEach is measured against Unproject, its reference.
struct Projected {
    float x, y, z;
};

// Passes the form's own angles back through SetRotation, so a preset or a field set just before is
// in force, and returns a copy that outlives the next projection.
Projected ProjectWith(TForm1& form, float x, float y, float z)
{
    form.SetRotation(form.FPitch, form.FYaw);
    EXPECT_TRUE(form.Project(x, y, z));
    return {form.FProjX, form.FProjY, form.FProjZ};
}

}  // namespace

// With the eye 1600 in front of the origin, a point at depth 1600 shrinks by 1600 / (1600 + 1600),
// so 100 becomes 50. Zoom 2 doubles point, depth and eye distance alike: 200 * 3200 / (3200 +
// 3200) = 100.
TEST(ViewTransform, FrontViewIsIdentityAndPerspectiveHalvesAtEyeDistance)
{
    auto form = MakeForm();
    Projected p = ProjectWith(*form, 10, 20, 30);
    EXPECT_EQ(p.x, 10.0f);
    EXPECT_EQ(p.y, 20.0f);
    EXPECT_EQ(p.z, 30.0f);
    form->FParallel = false;
    p = ProjectWith(*form, 100, 0, 1600);
    EXPECT_EQ(p.x, 50.0f);
    EXPECT_EQ(p.z, 1600.0f);
    form->FScale = 2.0f;
    p = ProjectWith(*form, 100, 0, 1600);
    EXPECT_EQ(p.x, 100.0f);
    EXPECT_EQ(p.z, 3200.0f);
}

TEST(ViewTransform, SideAndTopPresets)
{
    auto form = MakeForm();
    form->FScale = 1.5f;
    form->FParallel = false;
    form->ToolButton7Click(nullptr);
    EXPECT_TRUE(form->FParallel);
    EXPECT_EQ(form->FScale, 1.5f);  // a preset keeps the zoom
    form->FScale = 1.0f;
    Projected p = ProjectWith(*form, 1, 0, 0);
    // The float nearest three quarters of a turn is off by about 1.19e-8, and its cosine keeps
    // that remainder. Snapping the angle to an exact zero would fail here.
    EXPECT_NEAR(p.x, 1.19e-8f, 1e-9f);
    EXPECT_NE(p.x, 0.0f);
    EXPECT_EQ(p.z, -1.0f);
    p = ProjectWith(*form, 0, 0, 1);
    EXPECT_EQ(p.x, 1.0f);

    form->ToolButton8Click(nullptr);
    p = ProjectWith(*form, 0, 0, 1);
    EXPECT_EQ(p.y, -1.0f);
    EXPECT_NEAR(p.z, 1.19e-8f, 1e-9f);
    p = ProjectWith(*form, 0, 1, 0);
    EXPECT_EQ(p.z, 1.0f);

    form->ToolButton3Click(nullptr);
    EXPECT_EQ(form->FPitch, 0.0f);
    EXPECT_EQ(form->FYaw, 0.0f);
}

// A point on the view axis stays there in both kinds of view, so only the zoom acts on it: depth 1
// at zoom 2 comes back as 0.5.
TEST(ViewTransform, UnprojectOfDepthOneIsViewDirectionOverZoom)
{
    auto form = MakeForm();
    form->FScale = 2.0f;
    for (bool parallel : {true, false}) {
        form->FParallel = parallel;
        form->SetRotation(0, 0);
        ASSERT_TRUE(form->Unproject(0, 0, 1));
        EXPECT_EQ(form->FProjX, 0.0f);
        EXPECT_EQ(form->FProjY, 0.0f);
        EXPECT_EQ(form->FProjZ, 0.5f);
    }
}

TEST(ViewTransform, UnprojectInvertsProjectInBothKinds)
{
    auto form = MakeForm();
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-1024, 1024), angle(0, FullTurn), zoom(0.1f, 40);
    for (int trial = 0; trial < 500; ++trial) {
        form->FParallel = trial % 2 == 0;
        form->FScale = zoom(random);
        form->SetRotation(angle(random), angle(random));
        const float x = coordinate(random), y = coordinate(random), z = coordinate(random);
        ASSERT_TRUE(form->Project(x, y, z));
        // Unproject overwrites the view coordinates with world ones, which the checks below
        // compare with the starting point.
        ASSERT_TRUE(form->Unproject(form->FProjX, form->FProjY, form->FProjZ));
        EXPECT_NEAR(form->FProjX, x, 1e-3f);
        EXPECT_NEAR(form->FProjY, y, 1e-3f);
        EXPECT_NEAR(form->FProjZ, z, 1e-3f);
    }
}

// Many points carried back at once give, point by point, the bits and the answer of Unproject: on
// random views and points, and where the perspective divides by zero or a result overflows.
TEST(ViewTransform, UnprojectingManyAtOnceGivesUnprojectsBits)
{
    auto form = MakeForm();
    std::mt19937 random(20261223);
    std::uniform_real_distribution<float> coordinate(-3000, 3000), angle(0, FullTurn), zoom(0.1f, 40);
    constexpr int Count = 37;  // odd: the last point is carried back without a partner
    for (int trial = 0; trial < 400; ++trial) {
        form->FParallel = trial % 2 == 0;
        form->FScale = zoom(random);
        form->SetRotation(angle(random), angle(random));
        float x[Count], y[Count], depth[Count];
        for (int i = 0; i < Count; ++i) {
            x[i] = coordinate(random), y[i] = coordinate(random), depth[i] = coordinate(random);
            // Nine is odd, so the special points fall on even and odd indexes alike, and the last
            // one, 36, lies in the eye's plane.
            switch (i % 9) {
            case 0: depth[i] = static_cast<float>(-EyeDistance * form->FScale); break;  // the eye's plane
            case 1: depth[i] = 3e38f; break;                                             // past float range
            case 2: x[i] = -3e38f; break;
            default: break;
            }
        }
        float wx[Count], wy[Count], wz[Count];
        bool valid[Count];
        // Taken before the call because UnprojectEach must leave these fields alone, while the
        // loop below overwrites them.
        const float before[3] = {form->FProjX, form->FProjY, form->FProjZ};
        UnprojectEach(*form, Count, x, y, depth, wx, wy, wz, valid);
        ASSERT_EQ(form->FProjX, before[0]);
        ASSERT_EQ(form->FProjY, before[1]);
        ASSERT_EQ(form->FProjZ, before[2]);
        for (int i = 0; i < Count; ++i) {
            const bool expected = form->Unproject(x[i], y[i], depth[i]);
            ASSERT_EQ(valid[i], expected) << "trial " << trial << " point " << i;
            // Bits are compared because == takes 0 and -0 as equal and a NaN as unequal to itself.
            // Refused points are compared too.
            ASSERT_EQ(std::bit_cast<std::uint32_t>(wx[i]), std::bit_cast<std::uint32_t>(form->FProjX)) << trial << " " << i;
            ASSERT_EQ(std::bit_cast<std::uint32_t>(wy[i]), std::bit_cast<std::uint32_t>(form->FProjY)) << trial << " " << i;
            ASSERT_EQ(std::bit_cast<std::uint32_t>(wz[i]), std::bit_cast<std::uint32_t>(form->FProjZ)) << trial << " " << i;
        }
    }
}

// At depth -1600 the divisor 1600 + depth is zero, so both directions must refuse. At -1601 it is
// -1, and x = 10 comes out as -16000.
TEST(ViewTransform, PointInTheEyePlaneHasNoImage)
{
    auto form = MakeForm();
    form->FParallel = false;
    form->SetRotation(0, 0);
    EXPECT_FALSE(form->Project(10, 10, -1600));
    EXPECT_FALSE(form->Unproject(10, 10, -1600));
    EXPECT_TRUE(form->Project(10, 10, -1601));  // behind the eye: mirrored, but defined
    EXPECT_LT(form->FProjX, 0.0f);
}
