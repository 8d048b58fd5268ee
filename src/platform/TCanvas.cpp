// Placeholder until the canvas lands.
#include "platform/TCanvas.h"

TCanvas::TCanvas(QImage& image) : image_(image) {}
TCanvas::~TCanvas() = default;
void TCanvas::Polyline(const TPoint*, int) {}
void TCanvas::Polygon(const TPoint*, int) {}
void TCanvas::Rectangle(int, int, int, int) {}
void TCanvas::FillRect(const TRect&) {}
void TCanvas::Draw(int, int, const QImage&) {}
void TCanvas::Line(int, int, int, int) {}
void TCanvas::FillPolygonInterior(const TPoint*, int) {}

TBitmap::TBitmap(int width, int height)
    : image_(width, height, QImage::Format_RGB32), canvas_(image_)
{
    image_.fill(Qt::white);
}
