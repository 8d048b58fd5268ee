// The drawing area: a widget that owns the image shown on screen.
//
// Drawing goes into Screen(); Invalidate() asks Qt to show it. A paint that the system asks for
// (an expose or a resize) runs OnPaint first, so the owner can draw the view again.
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

    std::function<void()> OnPaint;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void MatchScreenToSize();

    QImage screen_;
    std::unique_ptr<TCanvas> canvas_;
    bool showOnly_ = false;
    bool inPaint_ = false;
};
