// Mouse events of the client area, passed on to the form's handlers.
//
// Presses the panel or the tool bar do not take (a click beside the buttons, on a separator, a
// right or middle press on a button) come up to the client area too. Only presses, double clicks
// and moves over the drawing area go to the form; a drag begun there keeps its moves and its
// release wherever the pointer goes. After each press, double click and release handed on, the
// drawing area's description follows what they changed.
#include "app/TClientArea.h"

#include "app/TForm1.h"

#include <QMouseEvent>

namespace {

bool ToButton(Qt::MouseButton qt, TMouseButton& button)
{
    switch (qt) {
    case Qt::LeftButton: button = TMouseButton::mbLeft; return true;
    case Qt::RightButton: button = TMouseButton::mbRight; return true;
    case Qt::MiddleButton: button = TMouseButton::mbMiddle; return true;
    default: return false;
    }
}

bool ShiftHeld(const QMouseEvent* event) { return event->modifiers() & Qt::ShiftModifier; }

}  // namespace

TClientArea::TClientArea(TForm1* form, QWidget* parent) : QWidget(parent), form_(form)
{
    setMouseTracking(true);  // moves arrive with no button held, for the pointer shape
}

bool TClientArea::OverDrawingArea(const QMouseEvent* event) const
{
    return form_->PaintBox1->geometry().contains(event->position().toPoint());
}

// A button whose release never arrived (the window lost the pointer) holds no drag.
bool TClientArea::DrawingAreaDragHeld(const QMouseEvent* event)
{
    drawingAreaButtons_ &= event->buttons() | event->button();
    return drawingAreaButtons_ != Qt::NoButton;
}

void TClientArea::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    DrawingAreaDragHeld(event);
    if (!OverDrawingArea(event))
        return;
    lastPointer_ = event->position().toPoint();
    TMouseButton button;
    if (!ToButton(event->button(), button))
        return;
    drawingAreaButtons_ |= event->button();
    form_->FormMouseDown(form_, button, ShiftHeld(event), lastPointer_.x(), lastPointer_.y());
    form_->DescribeDrawingArea();
}

// Qt delivers a double click in place of the second press: the double-click handler runs
// first, then the press, as the form expects.
void TClientArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (OverDrawingArea(event) && event->button() == Qt::LeftButton) {
        lastPointer_ = event->position().toPoint();
        form_->FormDblClick(form_);
        form_->DescribeDrawingArea();
    }
    mousePressEvent(event);
}

void TClientArea::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!DrawingAreaDragHeld(event) && !OverDrawingArea(event))
        return;
    lastPointer_ = event->position().toPoint();
    form_->FormMouseMove(form_, ShiftHeld(event), lastPointer_.x(), lastPointer_.y());
}

void TClientArea::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const bool dragHeld = DrawingAreaDragHeld(event);
    drawingAreaButtons_ &= ~Qt::MouseButtons(event->button());
    if (!dragHeld && !OverDrawingArea(event))
        return;
    lastPointer_ = event->position().toPoint();
    TMouseButton button;
    if (!ToButton(event->button(), button))
        return;
    form_->FormMouseUp(form_, button, ShiftHeld(event), lastPointer_.x(), lastPointer_.y());
    form_->DescribeDrawingArea();
}
