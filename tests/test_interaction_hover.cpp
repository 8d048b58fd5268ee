// The tool tip of the drawing area: the vertex or face the pointer rests on, named as the listing
// writes it, after Qt's usual delay, following the pointer, and hidden while the pointer works.
#include "PointerHarness.h"

#include "interaction/HoverTip.h"

#include <QElapsedTimer>
#include <QTest>
#include <QToolTip>

#include <functional>

namespace {

// Front view: a quad and a triangle beside it; vertex 1's coordinates in the listing's own forms.
class HoverTip : public PointerTest {
protected:
    void SetUp() override
    {
        PointerTest::SetUp();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        AddVertex(*form, -100, -50, 0);
        AddVertex(*form, 12.5f, -50.0000001f, 0.000001f);  // written 12.5, -50, 0
        AddVertex(*form, 12.5f, 50, 0);
        AddVertex(*form, -100, 50, 0);
        AddVertex(*form, 150, 0, 0);
        AddFace(*form, 0, 1, 2, 3);
        AddFace(*form, 1, 4, 2, 2);  // a triangle
        form->Redraw();
    }
    void TearDown() override
    {
        QToolTip::hideText();
        PointerTest::TearDown();
    }

    // Input as the window system delivers it: Qt wakes tool tips only for such moves.
    QPoint InWindow(QPoint paintBoxPos) const
    {
        return form->ClientArea()->mapTo(form.get(), QPoint(paintBoxPos.x(), paintBoxPos.y() + form->PaintBox1->y()));
    }
    void SystemMove(QPoint p) { QTest::mouseMove(form->windowHandle(), InWindow(p)); }
    void SystemPress(QPoint p, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(form->windowHandle(), button, {}, InWindow(p));
    }
    void SystemRelease(QPoint p, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(form->windowHandle(), button, {}, InWindow(p));
    }
    void SystemClick(QPoint p, Qt::MouseButton button = Qt::LeftButton)
    {
        SystemPress(p, button);
        SystemRelease(p, button);
    }
    // Waits as a user resting the pointer does, until the tip is up (or two seconds went by).
    bool TipComesUp()
    {
        QElapsedTimer waited;
        waited.start();
        while (!QToolTip::isVisible() && waited.elapsed() < 2000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        return QToolTip::isVisible();
    }
    // Qt lets a tip fade for a moment once told to go.
    bool TipGoes()
    {
        QElapsedTimer waited;
        waited.start();
        while (QToolTip::isVisible() && waited.elapsed() < 2000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        return !QToolTip::isVisible();
    }
    // Where the tip's window is, in global pixels.
    QPoint TipPlace() const
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->inherits("QTipLabel") && widget->isVisible())
                return widget->pos();
        return {};
    }
};

}  // namespace

TEST_F(HoverTip, NamesTheVertexAndTheFaceAsTheListingWritesThem)
{
    struct Case {
        const char* where;
        QPoint at;
        const char* text;
    };
    const Case cases[] = {
        {"vertex 1", AtVertex(1), "頂点 1: 12.5, -50, 0"},
        {"vertex 3, a pixel off", AtVertex(3) + QPoint(1, -1), "頂点 3: -100, 50, 0"},
        {"inside the quad", Origin(-40, 0), "面 0: 0, 1, 2, 3"},
        {"inside the triangle", Origin(60, 0), "面 1: 1, 4, 2"},
        {"nothing", Origin(250, 120), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(HoverText(*form, c.at.x(), c.at.y()).toStdString(), c.text);
    }
}

// The tip waits for the pointer to rest, then moves with it and says what is under it now; the
// pointer's shape keeps its own rule and nothing moves.
TEST_F(HoverTip, ComesAfterTheDelayAndFollowsThePointer)
{
    SystemMove(AtVertex(1));
    EXPECT_FALSE(QToolTip::isVisible());  // not at once
    ASSERT_TRUE(TipComesUp());
    EXPECT_EQ(QToolTip::text().toStdString(), "頂点 1: 12.5, -50, 0");
    EXPECT_EQ(Pointer(), Qt::PointingHandCursor);
    const QPoint first = TipPlace();

    SystemMove(Origin(-40, 0));
    EXPECT_EQ(QToolTip::text().toStdString(), "面 0: 0, 1, 2, 3");
    EXPECT_EQ(TipPlace() - first, Origin(-40, 0) - AtVertex(1));
    EXPECT_EQ(Pointer(), Qt::ArrowCursor);

    SystemMove(Origin(250, 120));
    EXPECT_TRUE(TipGoes());
    EXPECT_EQ(form->FVertexX[1], 12.5f);
    EXPECT_EQ(form->FVertexCount, 5);
}

// A band, a move drag and a face being built hide the tip and name nothing.
TEST_F(HoverTip, IsHiddenWhileThePointerWorks)
{
    struct Case {
        const char* what;
        std::function<void()> start;  // leaves the pointer at work
        std::function<void()> end;
    };
    const Case cases[] = {
        {"band", [&] { SystemPress(Origin(250, 120)); SystemMove(AtVertex(1)); }, [&] { SystemRelease(AtVertex(1)); }},
        {"move drag", [&] { SystemPress(AtVertex(3)); SystemMove(AtVertex(1)); }, [&] { SystemRelease(AtVertex(1)); form->ToolButton18->trigger(); }},
        {"face being built", [&] { UseTool(form->ToolButton2); SystemClick(AtVertex(0)); SystemMove(AtVertex(1)); },
         [&] { SystemClick(AtVertex(0), Qt::RightButton); UseTool(form->ToolButton1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SystemMove(Origin(250, 120));  // Qt drops a move to where the pointer already is
        SystemMove(AtVertex(1));
        ASSERT_TRUE(TipComesUp());
        c.start();
        EXPECT_TRUE(TipGoes());
        EXPECT_EQ(HoveredItem(*form), QString());
        // Resting now brings up nothing either.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 1000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_FALSE(QToolTip::isVisible());
        c.end();
    }
}
