// World zoom, resize and rotate drags, and the pointer shape each tool shows.
#include "PointerHarness.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Computes the factor a zoom drag should end with by replaying it one pixel at a time, as an
// independent reference for the form. Each step adds or takes 2% of the current value and clamps
// before the next, so a start of 0.11 going down reaches the floor on the fifth pixel and stays
// there. Zero pixels returns the start unchanged.
float ZoomedBy(float scale, int pixelsUp)
{
    const double sign = pixelsUp > 0 ? 1.0 : -1.0;
    for (int i = 0; i < std::abs(pixelsUp); ++i) {
        // The sum is formed in double and rounded to float once per pixel. The tests compare with
        // exact equality, so a closed form such as a power of 1.02 would differ in the last bits.
        scale = static_cast<float>(scale + sign * 0.02 * scale);
        // As a float, 0.1f lies slightly above the double 0.1, so a value already on the floor is
        // not below this bound.
        if (scale < 0.1)
            scale = 0.1f;
        if (scale > 40.0)
            scale = 40.0f;
    }
    return scale;
}

}  // namespace

using WorldZoom = PointerTest;

TEST_F(WorldZoom, EachPixelCompoundsTwoPercentWithinTheClamps)
{
    UseTool(form->ToolButton11);
    struct Case {
        const char* what;
        float start;
        int up;  // pixels upwards in one event
    };
    const Case cases[] = {
        {"ten pixels up", 1.0f, 10},   {"ten pixels down", 1.0f, -10}, {"up into the top clamp", 38.0f, 10},
        {"at 40 stays 40", 40.0f, 25}, {"at 0.1 stays 0.1", 0.1f, -30}, {"down into the floor", 0.11f, -20},
    };
    // The top clamp case starts at 38 and passes through 38.76 and 39.54; the third pixel would
    // give 40.33 and is cut to 40.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form->FScale = c.start;
        Press(Origin());
        Move(Origin(0, -c.up));
        EXPECT_EQ(form->FScale, ZoomedBy(c.start, c.up));
        EXPECT_GE(form->FScale, 0.1f);
        EXPECT_LE(form->FScale, 40.0f);
        // The height equals that of the previous event, so this also shows that each move is
        // measured from the last one and not from the press.
        Move(Origin(50, -c.up));  // sideways: no change
        EXPECT_EQ(form->FScale, ZoomedBy(c.start, c.up));
        Release(Origin(50, -c.up));
    }
    // Checks the reference itself, since an error shared by helper and form would pass the loop
    // above: ten pixels up must give about 1.219.
    EXPECT_NEAR(ZoomedBy(1.0f, 10), std::pow(1.02, 10), 1e-6);
    EXPECT_EQ(ZoomedBy(38.0f, 10), 40.0f);
    EXPECT_FALSE(form->ToolButton18->isEnabled());  // zooming is no edit
}

TEST_F(WorldZoom, AHugeMoveKeepsTheFactorClampedAndFinite)
{
    UseTool(form->ToolButton11);
    Press(Origin());
    Move(QPoint(Origin().x(), -2000000000));
    EXPECT_EQ(form->FScale, 40.0f);
    // This move spans 4,000,000,000 pixels, more than a 32-bit int can hold, so a plain int
    // difference of the two positions would overflow and could zoom the wrong way.
    Move(QPoint(Origin().x(), 2000000000));
    EXPECT_EQ(form->FScale, 0.1f);
}

using Resize = PointerTest;

TEST_F(Resize, FactorPerEventScalesEveryVertexAboutTheOrigin)
{
    UseTool(form->ToolButton16);
    AddVertex(*form, 10, -20, 30);
    AddVertex(*form, -5, 0, 2.5f);
    form->FVertexSelected[0] = 1;  // selection plays no part
    Press(Origin());
    EXPECT_TRUE(form->ToolButton18->isEnabled());
    Move(Origin(0, -20));  // 20 pixels up: 1.2
    // The expected value repeats the arithmetic, a float factor widened to double and the product
    // rounded once, because the comparison is exact.
    EXPECT_EQ(form->FVertexX[0], static_cast<float>(10.0 * 1.2f));
    EXPECT_EQ(form->FVertexZ[1], static_cast<float>(2.5 * 1.2f));
    Move(Origin(40, -20));  // sideways: nothing
    EXPECT_EQ(form->FVertexX[0], static_cast<float>(10.0 * 1.2f));
    Release(Origin(40, -20));
    // One undo takes back the whole drag, because the snapshot dates from the press and not from
    // each move.
    form->ToolButton18Click(nullptr);
    EXPECT_EQ(form->FVertexX[0], 10.0f);
}

TEST_F(Resize, AMoveOfNinetyPixelsOrMoreDownScalesByOneTenthNeverByZero)
{
    UseTool(form->ToolButton16);
    AddVertex(*form, 100, -50, 20);
    // The factor is 1 plus a hundredth per pixel upwards. 90 down gives 0.1 directly, while 150
    // would give -0.5 and mirror the model, so the floor of 0.1 has to hold.
    for (const int down : {90, 150, 100000}) {
        SCOPED_TRACE(down);
        form->FVertexX[0] = 100;
        Press(Origin());
        Move(Origin(0, down));
        Release(Origin(0, down));
        EXPECT_EQ(form->FVertexX[0], static_cast<float>(100.0 * 0.1f));
    }
}

// Every coordinate stays within what a listing holds, -1024 to 1024.
TEST_F(Resize, AStepThatWouldTakeACoordinateOutOfTheRangeIsNotTaken)
{
    UseTool(form->ToolButton16);
    AddVertex(*form, 1000, 1, 0);
    AddVertex(*form, 2, -600, 4);
    Press(Origin());
    Move(Origin(0, -5));  // 1.05 would make 1050
    EXPECT_EQ(form->FVertexX[0], 1000.0f);
    EXPECT_EQ(form->FVertexY[1], -600.0f);
    EXPECT_EQ(form->FVertexX[1], 2.0f);  // the whole step is refused, so the shape is kept
    // The refused step still moved the reference point: from -5 to -7 is two pixels, hence 1.02.
    // Measured from the press it would be 1.07 and be refused again.
    Move(Origin(0, -7));  // 1.02 makes 1020: taken
    EXPECT_EQ(form->FVertexX[0], static_cast<float>(1000.0 * 1.02f));
    Move(Origin(0, 13));  // 0.8: shrinking is fine
    EXPECT_EQ(form->FVertexX[0], static_cast<float>(double(static_cast<float>(1000.0 * 1.02f)) * 0.8f));
    Release(Origin());

    Press(Origin());
    // The positions are absolute, so each event is 50 pixels above the last. Vertex 0 starts at
    // about x = 816, and 1.5 times that is 1224, so the steps are refused and x stays.
    for (int i = 1; i <= 300; ++i)  // growing by half on every event
        Move(Origin(0, -50 * i));
    Release(Origin());
    for (int i = 0; i < 2; ++i)
        for (float c : {form->FVertexX[i], form->FVertexY[i], form->FVertexZ[i]})
            EXPECT_LE(std::fabs(c), 1024.0f);
    // At or below this bound another step of 1.5 would still fit x in the range, so the growth
    // must not have stopped there.
    EXPECT_GT(std::fabs(form->FVertexX[0]), 1024.0f / 1.5f);
}

using Rotate = PointerTest;

TEST_F(Rotate, HorizontalAndVerticalDragsTurnTheModelAboutTheViewAxes)
{
    UseTool(form->ToolButton21);
    AddVertex(*form, 100, 0, 0);
    AddVertex(*form, 0, 100, 0);
    Press(Origin());
    EXPECT_TRUE(form->ToolButton18->isEnabled());
    // 125 pixels at 0.002 of a full turn each make a quarter turn. Vertex 1 lies on the vertical
    // axis, so this move leaves it in place.
    Move(Origin(125, 0));  // a quarter turn to the right: +x goes away from the viewer
    EXPECT_NEAR(form->FVertexX[0], 0, 1e-3);
    EXPECT_NEAR(form->FVertexZ[0], 100, 1e-3);
    EXPECT_NEAR(form->FVertexY[1], 100, 1e-3);
    Move(Origin(125, 125));  // a quarter turn down: +y goes away from the viewer
    EXPECT_NEAR(form->FVertexY[1], 0, 1e-3);
    EXPECT_NEAR(form->FVertexZ[1], 100, 1e-3);
    Release(Origin(125, 125));
}

TEST_F(Rotate, TurnsInViewSpaceWhateverTheViewAngles)
{
    UseTool(form->ToolButton21);
    form->FPitch = 0.5f;
    form->FYaw = 2.0f;
    AddVertex(*form, 30, -40, 70);
    AddVertex(*form, -90, 10, 5);
    form->Redraw();
    float viewY[2], length[2];
    // The view is parallel here, so a change of depth alone does not shift the projected y. The
    // distance from the origin is kept as well, to show that the turn does not stretch the model.
    for (int i = 0; i < 2; ++i) {
        form->Project(form->FVertexX[i], form->FVertexY[i], form->FVertexZ[i]);
        viewY[i] = form->FProjY;
        length[i] = std::hypot(form->FVertexX[i], form->FVertexY[i], form->FVertexZ[i]);
    }
    Press(Origin());
    Move(Origin(37, 0));  // about the screen's vertical axis: screen y stays
    Release(Origin(37, 0));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        form->Project(form->FVertexX[i], form->FVertexY[i], form->FVertexZ[i]);
        EXPECT_NEAR(form->FProjY, viewY[i], 1e-3);
        EXPECT_NEAR(std::hypot(form->FVertexX[i], form->FVertexY[i], form->FVertexZ[i]), length[i], 1e-3);
    }
    // The view matrix is the view's again, not the drag's.
    const float m4 = form->FMatrix[4];
    // Pitch and yaw have not changed, so rebuilding the matrix from them must reproduce the entry
    // read just before.
    form->SetRotation(form->FPitch, form->FYaw);
    EXPECT_EQ(form->FMatrix[4], m4);
}

TEST_F(Rotate, AnEmptyModelStaysEmptyAndAStepOutOfTheRangeIsNotTaken)
{
    UseTool(form->ToolButton21);
    Press(Origin());
    Move(Origin(10, 10));
    EXPECT_EQ(form->FVertexCount, 0);
    Release(Origin(10, 10));

    AddVertex(*form, 1000, 0, 1000);
    AddVertex(*form, 1, 0, 0);
    Press(Origin());
    Move(Origin(62, 0));  // about 45°: the depth would reach 1414
    EXPECT_EQ(form->FVertexX[0], 1000.0f);
    EXPECT_EQ(form->FVertexZ[0], 1000.0f);
    EXPECT_EQ(form->FVertexX[1], 1.0f);
    // One pixel back from the refused position turns by 0.72° only, and 1000 · (cos + sin) is
    // about 1012, inside the range. Vertex 1 shows that the step was taken, as its x drops to
    // about 0.9999.
    Move(Origin(61, 0));  // 0.72° back: both coordinates stay below 1024
    EXPECT_NE(form->FVertexX[1], 1.0f);
    EXPECT_LE(std::fabs(form->FVertexZ[0]), 1024.0f);
    EXPECT_LE(std::fabs(form->FVertexX[0]), 1024.0f);
    Release(Origin(61, 0));
}

namespace {

// Saves through the form's own handler and returns the bytes written, or an empty array if the
// file cannot be opened. The flag and the name must be set before the handler runs.
QByteArray SaveTo(TForm1& form, const QString& path)
{
    form.FHasFileName = true;
    form.SaveDialog1.FileName = QFile::encodeName(path);
    form.FileSaveClick(nullptr);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Whatever the edits, the listing written reads back as the model that was saved (to the
// listing's seven digits), and saving that again writes the same bytes.
TEST_F(Rotate, AModelGrownMovedAndTurnedSavesAndReopensAsItIs)
{
    AddVertex(*form, -500, -400, 100);
    AddVertex(*form, 500, -400, 100);
    AddVertex(*form, 500, 400, -100);
    AddVertex(*form, -500, 400, -100);
    AddFace(*form, 0, 1, 2, 3);
    form->Redraw();
    UseTool(form->ToolButton16);
    Press(Origin());
    // The refused jump still moves the reference point to -200, so the loop's first event counts
    // as ten pixels. From 500, seven steps of 1.1 reach about 974; the eighth would give 1072 and
    // is refused.
    Move(Origin(0, -200));  // three times as large: refused
    for (int i = 1; i <= 30; ++i)
        Move(Origin(0, -200 - 10 * i));  // a tenth larger each time, until the edge of the range
    Release(Origin());
    UseTool(form->ToolButton21);
    Drag(Origin(), Origin(17, -9));
    UseTool(form->ToolButton1);
    form->SelectAll1Click(nullptr);
    // A plain press on a selected vertex keeps the selection, so all four vertices are carried
    // along.
    Drag(AtVertex(1), AtVertex(1) + QPoint(300, -300));

    QTemporaryDir dir;
    const QByteArray saved = SaveTo(*form, dir.filePath(QStringLiteral("grown.b")));
    // A fresh form ensures that what is compared comes from the file alone.
    auto reopened = MakeForm();
    reopened->OpenDialog1.FileName = QFile::encodeName(dir.filePath(QStringLiteral("grown.b")));
    reopened->LoadFile(nullptr);
    ASSERT_EQ(reopened->FVertexCount, 4);
    ASSERT_EQ(reopened->FFaceCount, 1);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const float before[] = {form->FVertexX[i], form->FVertexY[i], form->FVertexZ[i]};
        const float after[] = {reopened->FVertexX[i], reopened->FVertexY[i], reopened->FVertexZ[i]};
        // The tolerance is relative for large values, about 0.001 at 1000, and stays at 1e-6 for
        // values below 1, where a purely relative one would shrink to nothing at zero.
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(after[c], before[c], 1e-6 * std::max(1.0f, std::fabs(before[c])));
    }
    EXPECT_EQ(SaveTo(*reopened, dir.filePath(QStringLiteral("again.b"))), saved);
}

using PointerShape = PointerTest;

TEST_F(PointerShape, FollowsTheToolAndTheVertexUnderThePointer)
{
    AddVertex(*form, 40, 40, 0);
    form->Redraw();
    struct Case {
        QAction* tool;
        Qt::CursorShape overVertex, elsewhere;
    };
    // Only the first two tools react to a vertex; the three drag tools show one shape everywhere.
    const Case cases[] = {
        {form->ToolButton1, Qt::PointingHandCursor, Qt::ArrowCursor},
        {form->ToolButton2, Qt::PointingHandCursor, Qt::ArrowCursor},
        {form->ToolButton11, Qt::SizeVerCursor, Qt::SizeVerCursor},
        {form->ToolButton16, Qt::SizeVerCursor, Qt::SizeVerCursor},
        {form->ToolButton21, Qt::SizeAllCursor, Qt::SizeAllCursor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool->toolTip().toStdString());
        UseTool(c.tool);
        Move(Origin(40, 40));
        EXPECT_EQ(Pointer(), c.overVertex);
        Move(Origin(-40, 40));
        EXPECT_EQ(Pointer(), c.elsewhere);
    }
}

TEST_F(PointerShape, StaysAsItWasDuringAnOrbit)
{
    AddVertex(*form, 0, 0, 0);  // the origin stays put whatever the orbit does
    form->Redraw();
    Move(Origin(-40, 40));
    Press(Origin(-40, 40), Qt::RightButton);
    // The pointer is now over the vertex, yet the arrow from before the press must remain.
    Move(Origin());
    EXPECT_EQ(Pointer(), Qt::ArrowCursor);
    Release(Origin(), Qt::RightButton);
    // The hand returns with the first move after the release, even though the pointer has not
    // changed place.
    Move(Origin());
    EXPECT_EQ(Pointer(), Qt::PointingHandCursor);
}
