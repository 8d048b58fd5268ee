// Which pointer input reaches the form's handlers: presses, double clicks and moves over the
// drawing area only, and the moves and release of a drag begun there wherever the pointer goes.
// Events enter at the shown top-level window, so Qt picks the widget under the pointer (the panel,
// the tool bar, a separator, a button) and hands up what that widget does not take.
#include "PointerHarness.h"

#include <QFrame>
#include <QToolBar>

namespace {

class Routing : public PointerTest {
protected:
    void SetUp() override
    {
        PointerTest::SetUp();
        form->show();
        ASSERT_NE(form->windowHandle(), nullptr);
        // A quad reaching far above the drawing area, under every point of the strip.
        AddVertex(*form, -250, -400, 0);
        AddVertex(*form, 250, -400, 0);
        AddVertex(*form, 250, 100, 0);
        AddVertex(*form, -250, 100, 0);
        AddFace(*form, 0, 1, 2, 3);
        form->Redraw();
        form->FLastX = form->FLastY = -777;  // FormMouseDown and FormMouseMove overwrite these
    }

    // A mouse event at a point of a widget of the window, delivered through the window.
    void At(QWidget* widget, QPoint local, QEvent::Type type, Qt::MouseButton button)
    {
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            held |= button;
        else if (type == QEvent::MouseButtonRelease)
            held &= ~Qt::MouseButtons(button);
        const QPointF inWindow = widget->mapTo(form.get(), local);
        QMouseEvent event(type, inWindow, form->mapToGlobal(inWindow), button, held, Qt::NoModifier);
        QApplication::sendEvent(form->windowHandle(), &event);
    }
    void ClickAt(QWidget* widget, QPoint local, Qt::MouseButton button = Qt::LeftButton)
    {
        At(widget, local, QEvent::MouseButtonPress, button);
        At(widget, local, QEvent::MouseButtonRelease, button);
    }
    void DoubleClickAt(QWidget* widget, QPoint local)
    {
        ClickAt(widget, local);
        At(widget, local, QEvent::MouseButtonDblClick, Qt::LeftButton);
        At(widget, local, QEvent::MouseButtonRelease, Qt::LeftButton);
    }
    void AtView(QPoint paintBoxPos, QEvent::Type type, Qt::MouseButton button)
    {
        At(form->PaintBox1, paintBoxPos, type, button);
    }

    bool HandlersUntouched() const { return form->FLastX == -777 && form->FLastY == -777; }

    struct Place {
        const char* what;
        QWidget* widget;
        QPoint local;
    };
    // Places off the drawing area that do not take a left press themselves.
    std::vector<Place> PlacesBesideTheView() const
    {
        QToolBar* bar = form->ToolBar1;
        QWidget* separator = bar->widgetForAction(form->ToolButton6);
        return {
            {"the strip under the tool bar", form->Panel2, QPoint(300, 40)},
            {"the tool bar's empty area", bar, QPoint(bar->width() - 10, bar->height() / 2)},
            {"a separator", separator, separator->rect().center()},
        };
    }
    QWidget* Button(QAction* action) const { return form->ToolBar1->widgetForAction(action); }
};

}  // namespace

TEST_F(Routing, AClickBesideTheButtonsKeepsTheSelection)
{
    for (const Place& place : PlacesBesideTheView()) {
        SCOPED_TRACE(place.what);
        form->SelectAll1Click(nullptr);
        form->FFaceSelected[0] = 1;
        ClickAt(place.widget, place.local);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(form->FVertexSelected[i]);
        EXPECT_TRUE(form->FFaceSelected[0]);
        EXPECT_EQ(form->FDragMode, dmNone);
        EXPECT_TRUE(HandlersUntouched());
    }
}

TEST_F(Routing, AClickOnTheStripStartsNoFace)
{
    UseTool(form->ToolButton2);
    for (const Place& place : PlacesBesideTheView()) {
        SCOPED_TRACE(place.what);
        ClickAt(place.widget, place.local);
        EXPECT_EQ(CornerCount, 0);
        EXPECT_FALSE(form->FBuildingFace);
        EXPECT_FALSE(form->ToolBar1->isHidden());
    }
}

TEST_F(Routing, RightOrMiddlePressesOffTheViewOrOnAButtonDoNotOrbit)
{
    std::vector<Place> places = PlacesBesideTheView();
    places.push_back({"the save button", Button(form->ToolButton5), QPoint(11, 11)});
    places.push_back({"the select tool", Button(form->ToolButton1), QPoint(11, 11)});
    for (const Place& place : places) {
        for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
            SCOPED_TRACE(testing::Message() << place.what << " " << button);
            At(place.widget, place.local, QEvent::MouseButtonPress, button);
            At(place.widget, place.local + QPoint(-40, 5), QEvent::MouseMove, Qt::NoButton);
            EXPECT_FALSE(form->FOrbiting);
            EXPECT_FALSE(form->FCaptured);
            At(place.widget, place.local + QPoint(-40, 5), QEvent::MouseButtonRelease, button);
            EXPECT_TRUE(form->FParallel);
            EXPECT_EQ(form->FYaw, 0.0f);
            EXPECT_TRUE(HandlersUntouched());
        }
    }
    EXPECT_TRUE(form->ToolButton1->isChecked());  // no press changed the tool either
}

TEST_F(Routing, ADoubleClickOnTheStripReversesNoFace)
{
    ASSERT_EQ(form->PickFace(300, -9), 0);  // the face lies under the strip
    for (const Place& place : PlacesBesideTheView()) {
        SCOPED_TRACE(place.what);
        DoubleClickAt(place.widget, place.local);
        EXPECT_EQ(std::vector<int>(form->FFaces[0], form->FFaces[0] + 4), (std::vector<int>{0, 1, 2, 3}));
        EXPECT_FALSE(form->ToolButton18->isEnabled());
    }
    DoubleClickAt(form->PaintBox1, QPoint(300, 100));  // on the view it still reverses
    EXPECT_EQ(std::vector<int>(form->FFaces[0], form->FFaces[0] + 4), (std::vector<int>{3, 2, 1, 0}));
}

TEST_F(Routing, AResizeClickOnTheStripIsNoEditSoExitDoesNotAsk)
{
    UseTool(form->ToolButton16);
    for (const Place& place : PlacesBesideTheView()) {
        SCOPED_TRACE(place.what);
        At(place.widget, place.local, QEvent::MouseButtonPress, Qt::LeftButton);
        At(place.widget, place.local + QPoint(0, -20), QEvent::MouseMove, Qt::NoButton);
        At(place.widget, place.local + QPoint(0, -20), QEvent::MouseButtonRelease, Qt::LeftButton);
        EXPECT_EQ(form->FDragMode, dmNone);
        EXPECT_EQ(form->FVertexX[1], 250.0f);
    }
    EXPECT_FALSE(form->ToolButton18->isEnabled());
    bool canClose = false;
    form->FormCloseQuery(form.get(), canClose);  // asks only when edits are pending
    EXPECT_TRUE(canClose);
}

TEST_F(Routing, OnlyAReleaseOverTheViewReEnablesTheSaveButton)
{
    for (const Place& place : PlacesBesideTheView()) {
        SCOPED_TRACE(place.what);
        form->ToolButton5->setEnabled(false);  // as a save leaves it
        ClickAt(place.widget, place.local);
        EXPECT_FALSE(form->ToolButton5->isEnabled());
    }
    ClickAt(form->PaintBox1, QPoint(590, 300));
    EXPECT_TRUE(form->ToolButton5->isEnabled());
}

TEST_F(Routing, ADragBegunOnTheViewKeepsItsMovesAndReleaseOverTheStrip)
{
    // A band from empty space on the view, dragged up over the strip and released there.
    form->ToolButton5->setEnabled(false);
    AtView(QPoint(590, 330), QEvent::MouseButtonPress, Qt::LeftButton);
    ASSERT_EQ(form->FDragMode, dmBand);
    At(form->Panel2, QPoint(20, 40), QEvent::MouseMove, Qt::NoButton);
    EXPECT_EQ(form->FBand.Right, 20);
    EXPECT_EQ(form->FBand.Bottom, 40 - form->PaintBox1->y());
    At(form->Panel2, QPoint(20, 40), QEvent::MouseButtonRelease, Qt::LeftButton);
    EXPECT_EQ(form->FDragMode, dmNone);
    EXPECT_TRUE(form->FVertexSelected[2]);  // drawn at (551, 273): inside the band
    EXPECT_TRUE(form->ToolButton5->isEnabled());

    // An orbit, its moves and release over a tool button, with the capture held.
    AtView(QPoint(300, 200), QEvent::MouseButtonPress, Qt::RightButton);
    ASSERT_TRUE(form->FOrbiting);
    At(Button(form->ToolButton1), QPoint(5, 5), QEvent::MouseMove, Qt::NoButton);
    EXPECT_NE(form->FYaw, 0.0f);
    At(Button(form->ToolButton1), QPoint(5, 5), QEvent::MouseButtonRelease, Qt::RightButton);
    EXPECT_FALSE(form->FOrbiting);
    EXPECT_FALSE(form->FCaptured);
}

TEST_F(Routing, AReleaseOfAButtonPressedOffTheViewStillEndsADragBegunOnIt)
{
    const QPoint grab = AtVertex(2);
    AtView(grab, QEvent::MouseButtonPress, Qt::LeftButton);
    ASSERT_EQ(form->FDragMode, dmMove);
    At(form->Panel2, QPoint(300, 40), QEvent::MouseButtonPress, Qt::RightButton);  // not on the view: no merge
    EXPECT_EQ(form->FDragMode, dmMove);
    EXPECT_EQ(form->FVertexCount, 4);
    At(form->Panel2, QPoint(300, 40), QEvent::MouseButtonRelease, Qt::RightButton);
    EXPECT_EQ(form->FDragMode, dmNone);
    EXPECT_EQ(form->FDragVertex, -1);
    At(form->Panel2, QPoint(300, 40), QEvent::MouseButtonRelease, Qt::LeftButton);
}

// The pointer shape follows the pointer over vertices on the drawing area only; over the panel
// and its tool bar it is the plain arrow whatever the view last showed.
TEST_F(Routing, ThePanelKeepsTheArrowPointer)
{
    form->Project(form->FVertexX[2], form->FVertexY[2], form->FVertexZ[2]);
    const QPoint vertex(form->FOriginX + static_cast<int>(form->FProjX),
                        form->FOriginY + static_cast<int>(form->FProjY));
    ASSERT_GE(vertex.y(), 0);  // a vertex on the view
    At(form->PaintBox1, vertex, QEvent::MouseMove, Qt::NoButton);
    ASSERT_EQ(form->ClientArea()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(form->Panel2->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(form->ToolBar1->cursor().shape(), Qt::ArrowCursor);
}
