// The drawing area: a widget that owns the image shown on screen.
//
// Drawing goes into Screen(); Invalidate() asks Qt to show it. A paint that the system asks for
// (an expose or a resize) runs OnPaint first, so the owner can draw the view again. A frame drawn
// off screen is handed over whole with Show, not copied; the image it replaces is kept as the
// next frame's canvas (TakeSpare), so a redraw allocates nothing.
#pragma once

#include "platform/TCanvas.h"

#include <QWidget>

#include <functional>
#include <memory>

class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget* parent = nullptr);

    int Width() const { return width(); }
    int Height() const { return height(); }

    // The on-screen image, always the widget's size.
    QImage& Screen();
    TCanvas& Canvas();
    // Shows the current Screen() without asking OnPaint to draw again.
    void Invalidate();
    // Makes frame the on-screen image and shows it. A frame not of the screen's size is copied
    // onto the screen at (0, 0) instead, clipped.
    void Show(QImage&& frame);
    // The image the last Show replaced, to draw the next frame into; a null image when there is
    // none of the widget's size.
    QImage TakeSpare();

    std::function<void()> OnPaint;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void MatchScreenToSize();

    QImage screen_;
    QImage spare_;
    std::unique_ptr<TCanvas> canvas_;
    bool showOnly_ = false;
    bool inPaint_ = false;
};
