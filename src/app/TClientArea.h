// The window's client area: the panel with the tool bar on top and the drawing area below.
// It receives the window's mouse events and hands them to TForm1's handlers, so presses over
// the drawing area are handled by the form, in client-area coordinates.
#pragma once

#include <QPoint>
#include <QWidget>

class TForm1;

class TClientArea : public QWidget {
    Q_OBJECT
public:
    TClientArea(TForm1* form, QWidget* parent);

    // Where the pointer was at the last mouse event, in client-area pixels.
    QPoint LastPointerPosition() const { return lastPointer_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TForm1* form_;
    QPoint lastPointer_;
};
