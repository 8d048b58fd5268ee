// Mouse events of the client area, passed on to the form's handlers.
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

void TClientArea::mousePressEvent(QMouseEvent* event)
{
    lastPointer_ = event->position().toPoint();
    TMouseButton button;
    if (ToButton(event->button(), button))
        form_->FormMouseDown(form_, button, ShiftHeld(event), lastPointer_.x(), lastPointer_.y());
    event->accept();
}

// Qt delivers a double click in place of the second press: the double-click handler runs
// first, then the press, as the form expects.
void TClientArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    lastPointer_ = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        form_->FormDblClick(form_);
    mousePressEvent(event);
}

void TClientArea::mouseMoveEvent(QMouseEvent* event)
{
    lastPointer_ = event->position().toPoint();
    form_->FormMouseMove(form_, ShiftHeld(event), lastPointer_.x(), lastPointer_.y());
    event->accept();
}

void TClientArea::mouseReleaseEvent(QMouseEvent* event)
{
    lastPointer_ = event->position().toPoint();
    TMouseButton button;
    if (ToButton(event->button(), button))
        form_->FormMouseUp(form_, button, ShiftHeld(event), lastPointer_.x(), lastPointer_.y());
    event->accept();
}
