// A real window driven by synthetic Qt mouse events sent to its client area, in paint-box
// coordinates: the harness adds the top of the drawing area, as the window's events carry it.
#pragma once

#include "ModelFixture.h"
#include "ScriptedPrompts.h"
#include "app/TClientArea.h"
#include "interaction/FaceCreation.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QWindow>


class PointerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetFaceCreation();
        form = MakeForm();
        form->Redraw();
    }
    void TearDown() override
    {
        form.reset();
        ResetFaceCreation();
    }

    void Send(QEvent::Type type, QPoint paintBoxPos, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers)
    {
        const QPointF local(paintBoxPos.x(), paintBoxPos.y() + form->PaintBox1->y());
        QMouseEvent event(type, local, form->ClientArea()->mapToGlobal(local), button, buttons, modifiers);
        QApplication::sendEvent(form->ClientArea(), &event);
    }
    // Through the shown top-level window: Qt finds the widget under the pointer (or the one
    // holding the capture) as it does for real input.
    void SendThroughWindow(QEvent::Type type, QPoint paintBoxPos, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        const QPoint client(paintBoxPos.x(), paintBoxPos.y() + form->PaintBox1->y());
        const QPointF local = form->ClientArea()->mapTo(form.get(), client);
        QMouseEvent event(type, local, form->mapToGlobal(local), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(form->windowHandle(), &event);
    }
    void Press(QPoint p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        held |= button;
        Send(QEvent::MouseButtonPress, p, button, held, mods);
    }
    void Move(QPoint p, Qt::KeyboardModifiers mods = {}) { Send(QEvent::MouseMove, p, Qt::NoButton, held, mods); }
    void Release(QPoint p, Qt::MouseButton button = Qt::LeftButton)
    {
        held &= ~Qt::MouseButtons(button);
        Send(QEvent::MouseButtonRelease, p, button, held, {});
    }
    void Click(QPoint p, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        Press(p, button, mods);
        Release(p, button);
    }
    // What a real double click delivers: press, release, double click (in place of the second
    // press), release.
    void DoubleClick(QPoint p)
    {
        Click(p);
        held |= Qt::LeftButton;
        Send(QEvent::MouseButtonDblClick, p, Qt::LeftButton, held, {});
        Release(p);
    }
    void Drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers mods = {})
    {
        Press(from, button, mods);
        Move(to);
        Release(to, button);
    }

    // Paint-box pixel of a world point in the current view (origin plus offset, truncated).
    QPoint At(float x, float y, float z)
    {
        EXPECT_TRUE(form->Project(x, y, z));
        return QPoint(int(form->FOriginX + double(form->FProjX)), int(form->FOriginY + double(form->FProjY)));
    }
    QPoint AtVertex(int v) { return At(form->FVertexX[v], form->FVertexY[v], form->FVertexZ[v]); }
    // Paint-box pixel at an offset from the screen origin.
    QPoint Origin(int dx = 0, int dy = 0) const { return QPoint(form->FOriginX + dx, form->FOriginY + dy); }

    void UseTool(QAction* tool) { tool->setChecked(true); }
    Qt::CursorShape Pointer() const { return form->ClientArea()->cursor().shape(); }

    bool ModelIsFinite() const { return CoordinatesAreFinite(*form); }

    ScriptedPrompts prompts;  // pointer work raises no prompt but the beep
    std::unique_ptr<TForm1> form;
    Qt::MouseButtons held;
};
