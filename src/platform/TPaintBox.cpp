// Drawing area widget: owns the on-screen image and tells system repaints from our own.
#include "platform/TPaintBox.h"

#include <QPainter>
#include <QPaintEvent>

#include <utility>

// Keeps a widget-sized image, has OnPaint redraw it unless Invalidate requested the paint, then
// copies the exposed part to the window. Screen, Canvas and Show first match the image to the
// widget, and a size change replaces it with a blank one.
TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(602, 346);
    MatchScreenToSize();
}

QImage& TPaintBox::Screen()
{
    MatchScreenToSize();
    return screen_;
}

TCanvas& TPaintBox::Canvas()
{
    MatchScreenToSize();
    return *canvas_;
}

void TPaintBox::Invalidate()
{
    showOnly_ = true;
    // During OnPaint no update is needed, because paintEvent draws the screen image once the
    // callback returns.
    if (!inPaint_)
        update();
}

void TPaintBox::Show(QImage&& frame)
{
    MatchScreenToSize();
    if (frame.size() == screen_.size() && frame.format() == screen_.format()) {
        // Swapping contents keeps canvas_ valid, since it refers to the member screen_ itself.
        std::swap(screen_, frame);
        spare_ = std::move(frame);
    } else {
        canvas_->Draw(0, 0, frame);
    }
    Invalidate();
}

QImage TPaintBox::TakeSpare()
{
    QImage spare = std::move(spare_);
    spare_ = QImage();
    // A spare from before a resize is dropped here.
    return spare.size() == screen_.size() ? spare : QImage();
}

void TPaintBox::MatchScreenToSize()
{
    // A widget of zero width or height still gets a non-null image, at least 1 x 1.
    const QSize wanted(qMax(1, width()), qMax(1, height()));
    if (canvas_ && screen_.size() == wanted)
        return;
    screen_ = QImage(wanted, QImage::Format_RGB32);
    screen_.fill(QColor(RedOf(clBtnFace), GreenOf(clBtnFace), BlueOf(clBtnFace)));
    canvas_ = std::make_unique<TCanvas>(screen_);
}

void TPaintBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    MatchScreenToSize();
    showOnly_ = false;  // the next paint is the system's: draw the view again
}

void TPaintBox::paintEvent(QPaintEvent* event)
{
    if (!showOnly_ && OnPaint) {
        inPaint_ = true;
        OnPaint();
        inPaint_ = false;
    }
    showOnly_ = false;
    QPainter painter(this);
    painter.drawImage(event->rect(), Screen(), event->rect());
}
