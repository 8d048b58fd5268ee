// Picking: strict vertex window, the integer best-depth rule, and face containment.
#include "ModelFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>
#include <random>

namespace {

// Front view, origin at (301, 173): a vertex at world (x, y, z) appears at (301 + x, 173 + y).
std::unique_ptr<TForm1> FrontView()
{
    auto form = MakeForm();
    // The origin is read only after a redraw. It is checked here because the tests write 301 and
    // 173 as plain numbers; at another origin all their pixels would be off.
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
    // The offsets cancel the origin: 301 + (100 - 301) = 100 across and 173 + (100 - 173) = 100
    // down.
    AddVertex(*form, 100 - 301, 100 - 173, 0);  // drawn at (100, 100)
    // A hit needs a distance below 3 on both axes. 97 and 103 are exactly 3 away and miss, while
    // 98 and 102 are 2 away and hit.
    EXPECT_EQ(form->PickVertex(97, 100), -1);
    EXPECT_EQ(form->PickVertex(103, 100), -1);
    EXPECT_EQ(form->PickVertex(98, 100), 0);
    EXPECT_EQ(form->PickVertex(102, 102), 0);
    // The distance is taken from the untruncated position. 98 and 103 are both 2.5 away and hit,
    // 97 and 104 are 3.5 away and miss; with the position cut to 100, 103 would miss.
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
    // The best depth so far is kept as a truncated integer and only a smaller depth replaces it.
    // After 5.5 the best is 5, so 5.2 does not win but 4.9 does. After -5.5 it is -5, so -5.2 wins
    // although it is the larger depth. The search starts at 9999, so depths of 9999 and above are
    // never found.
    for (const Case c : {Case{5.0f, 5.0f, 0}, Case{5.5f, 5.2f, 0}, Case{5.5f, 4.9f, 1},
                         Case{-5.5f, -5.2f, 1}, Case{9999.0f, 10000.0f, -1}}) {
        // A new form for each case, so that the two vertices always have the indices 0 and 1.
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
    // With -1 no vertex is being dragged, and the same pixel finds the vertex again; the miss
    // above came from the drag alone.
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
    // The two triangles of the square share this line, so the point must not fall between them.
    EXPECT_EQ(form->PickFace(301 + 20, 173 + 20), 0);  // on the diagonal 0-2
    EXPECT_EQ(form->PickFace(301 + 50, 173 + 20), -1);
    // Exchanging corners 1 and 3 walks the same square in the opposite direction.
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
    // A point on an edge makes both sides of the edge test equal, which counts as true. Inside a
    // counter-clockwise triangle all three tests are true, so the edge agrees with them and the
    // face is hit.
    EXPECT_EQ(form->PickFace(301 + 20, 173), 0);
    form->FFaces[0][1] = 1;
    form->FFaces[0][2] = 2;
    // The fourth corner has to follow the third, or the face would stop being a triangle.
    form->FFaces[0][3] = 2;  // clockwise
    // Inside a clockwise triangle all three tests are false, so the true from the edge disagrees
    // with the other two and the point is missed.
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
    // The diagonal 0-2 has corners 1 and 3 on opposite sides, so the face is split there.
    // Splitting along 1-3 instead would also cover the notch between corners 1, 2 and 3, where the
    // next check expects a miss.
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
    // All corners project onto one row. On that row every edge test compares 0 with 0 and gives
    // true, however far along it the point lies. One row lower the result depends on the direction
    // of the edge, so the tests disagree.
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
            // The index of the first of three new vertices, so the two faces use 0 to 2 and 3 to 5
            // and lie exactly over each other.
            const auto a = AddVertex(*form, 0, 0, depth);
            AddVertex(*form, 40, 0, depth);
            AddVertex(*form, 0, 40, depth);
            AddFace(*form, a, a + 1, a + 2, a + 2);
        }
        EXPECT_EQ(form->PickFace(301 + 5, 173 + 5), c.expected) << c.first << " " << c.second;
    }
}

TEST(PickFace, AFaceOnOnePixelIsHitAtThatPixelOnly)
{
    struct Case {
        const char* what;
        std::vector<std::array<float, 2>> corners;
        bool triangle;
    };
    // The second row's corners, from 10.1 to 10.7, all truncate to pixel (10, 10), so it becomes
    // the same single point as the first row.
    const Case cases[] = {
        {"one vertex clicked three times", {{10, 10}}, true},
        {"a quad under a pixel wide", {{10.1f, 10.2f}, {10.6f, 10.2f}, {10.6f, 10.7f}, {10.1f, 10.7f}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto form = FrontView();
        for (const auto& xy : c.corners)
            AddVertex(*form, xy[0], xy[1], 0);
        if (c.triangle)
            AddFace(*form, 0, 0, 0, 0);
        else
            AddFace(*form, 0, 1, 2, 3);
        EXPECT_EQ(form->PickFace(301 + 10, 173 + 10), 0);
        // An edge of no length passes the edge test for every point, so without a rule of its own
        // such a face would be hit anywhere. The probes therefore include distant pixels as well
        // as the four neighbours.
        for (const auto& [dx, dy] : {std::pair{11, 10}, {9, 10}, {10, 11}, {10, 9}, {0, 0}, {-200, 150}})
            EXPECT_EQ(form->PickFace(301 + dx, 173 + dy), -1) << dx << "," << dy;
    }
}

// Two corners just in front of the eye plane land on saturated pixels, about 2^31 from the
// origin: edge products then pass 2^63 and must still come out exact.
TEST(PickFace, CornersAtSaturatedPixelsAreTestedExactly)
{
    auto form = FrontView();
    form->FParallel = false;
    const float nearEye = -1599.9999f;  // 1.2e-4 in front of the eye plane
    AddVertex(*form, -1000, -1000, nearEye);
    AddVertex(*form, 1000, -1000, nearEye);
    AddVertex(*form, 0, 100, 0);
    // Project leaves its result in FProjX, so it must run before that field is read. Both checks
    // confirm that the corners do saturate before picking is judged.
    ASSERT_TRUE(form->Project(-1000, -1000, nearEye));
    ASSERT_LE(form->FProjX, -2147483648.0f);  // truncation saturates
    AddFace(*form, 0, 1, 2, 2);
    // The saturated corners lie far up to the left and right, so the sides run down to the apex at
    // about 45 degrees. 50 rows above the apex the triangle reaches about 50 pixels to each side:
    // 30 is inside and 200 outside. Row 101 is below the apex.
    EXPECT_EQ(form->PickFace(301, 173 + 50), 0);
    EXPECT_EQ(form->PickFace(301 + 30, 173 + 50), 0);
    EXPECT_EQ(form->PickFace(301 + 200, 173 + 50), -1);
    EXPECT_EQ(form->PickFace(301, 173 + 101), -1);
    std::swap(form->FFaces[0][0], form->FFaces[0][1]);  // the other winding
    EXPECT_EQ(form->PickFace(301, 173 + 50), 0);
    EXPECT_EQ(form->PickFace(301 + 200, 173 + 50), -1);
}

namespace {

// The face rule written out plainly, corner by corner, as the reference for the fast search.
std::int32_t PlainPickFace(TForm1& form, std::int32_t x, std::int32_t y)
{
    // Shifts the point so that the origin is (0, 0), as it is for the projected corners.
    const std::int64_t px = x - form.FOriginX, py = y - form.FOriginY;
    // Tells on which side of the directed edge a-b the point lies, with points on the line counted
    // as true. For a = (0, 0) and b = (40, 0), the point (20, 0) gives 0 >= 0, true, and (20, 5)
    // gives 0 >= 200, false.
    auto s = [&](const std::int64_t* a, const std::int64_t* b) {
        return (b[1] - a[1]) * (px - a[0]) >= (b[0] - a[0]) * (py - a[1]);
    };
    // Asks only that the three sides agree, all true or all false, so either winding is accepted.
    auto inside = [&](const std::int64_t* a, const std::int64_t* b, const std::int64_t* c) {
        return s(a, b) == s(b, c) && s(b, c) == s(c, a);
    };
    std::int32_t best = -1, bestDepth = 9999;
    for (std::int32_t f = 0; f < form.FFaceCount; ++f) {
        std::int64_t q[4][2];
        double depth = -9999.0;
        for (int k = 0; k < 4; ++k) {
            const auto v = form.FFaces[f][k];
            // Each call overwrites FProjX, FProjY and FProjZ, so they are copied out before the
            // next corner. The reference has no rule for a corner that cannot be projected and
            // reports it as a failure.
            EXPECT_TRUE(form.Project(form.FVertexX[v], form.FVertexY[v], form.FVertexZ[v]));
            q[k][0] = std::int32_t(form.FProjX);
            q[k][1] = std::int32_t(form.FProjY);
            // The depth of a face is that of its farthest corner.
            depth = std::max(depth, double(form.FProjZ));
        }
        bool hit;
        auto same = [&](int a, int b) { return q[a][0] == q[b][0] && q[a][1] == q[b][1]; };
        if (same(0, 1) && same(0, 2) && same(0, 3)) {
            hit = q[0][0] == px && q[0][1] == py;  // a face on one pixel covers that pixel alone
        } else if (form.FFaces[f][2] == form.FFaces[f][3]) {
            hit = inside(q[0], q[1], q[2]);
        } else {
            const std::int64_t t1 = (q[2][1] - q[0][1]) * (q[0][0] - q[1][0]) + (q[0][0] - q[2][0]) * (q[0][1] - q[1][1]);
            const std::int64_t t2 = (q[2][1] - q[0][1]) * (q[0][0] - q[3][0]) + (q[0][0] - q[2][0]) * (q[0][1] - q[3][1]);
            hit = (t1 > 0 && t2 < 0) || (t1 < 0 && t2 > 0) ? inside(q[0], q[1], q[2]) || inside(q[0], q[3], q[2])
                                                            : inside(q[0], q[1], q[3]) || inside(q[1], q[3], q[2]);
        }
        // Strictly nearer is required, so of equal faces the first stays. The depth is truncated
        // when stored, and the next face is compared with that integer.
        if (hit && depth < bestDepth) {
            best = f;
            bestDepth = std::int32_t(depth);
        }
    }
    return best;
}

}  // namespace

// Small faces on a coarse grid give many flat, coincident and concave corner sets.
TEST(PickFace, AgreesWithThePlainRuleOnRandomFaces)
{
    // The fixed seed makes a failure repeatable.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> grid(-6, 6), depth(-20, 20), pixel(-40, 40);
    for (int model = 0; model < 40; ++model) {
        auto form = FrontView();
        // The grid step of 5 becomes 15 or 2.5 pixels, so the models alternate between spread-out
        // faces and ones crowded onto few pixels.
        form->FScale = model % 2 ? 3.0f : 0.5f;
        for (int i = 0; i < 200; ++i)
            AddVertex(*form, 5.0f * grid(random), 5.0f * grid(random), float(depth(random)));
        std::uniform_int_distribution<int> vertex(0, 199);
        for (int f = 0; f < 150; ++f) {
            const int a = vertex(random), b = vertex(random), c = vertex(random);
            // Every third face is a triangle. Corners are drawn independently, so a face may also
            // name the same vertex twice.
            AddFace(*form, a, b, c, f % 3 == 0 ? c : vertex(random));
        }
        form->SetRotation(0, 0);
        for (int probe = 0; probe < 300; ++probe) {
            const int x = 301 + pixel(random), y = 173 + pixel(random);
            ASSERT_EQ(form->PickFace(x, y), PlainPickFace(*form, x, y)) << model << " " << x << "," << y;
        }
    }
}
