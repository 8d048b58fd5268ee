// The window's client area: the panel with the tool bar on top and the drawing area below.
// It receives the window's mouse events and hands those that belong to the drawing area to
// TForm1's handlers, in client-area coordinates.
#pragma once

#include <QPoint>
#include <QWidget>

class TForm1;

class TClientArea : public QWidget {
    Q_OBJECT
public:
    TClientArea(TForm1* form, QWidget* parent);

    // Where the pointer was at the last mouse event handed on, in client-area pixels.
    QPoint LastPointerPosition() const { return lastPointer_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool OverDrawingArea(const QMouseEvent* event) const;
    // A drag or orbit begun on the drawing area: one of the buttons pressed there is still held.
    bool DrawingAreaDragHeld(const QMouseEvent* event);

    TForm1* form_;
    QPoint lastPointer_;
    Qt::MouseButtons drawingAreaButtons_;  // pressed over the drawing area and not yet released
};
