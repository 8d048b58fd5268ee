// The reference rasterizer: the canvas as it was before its set-up costs were cut, one plain
// routine per rule, with no fast path. A second way to the canvas's pixels, kept so that the tests
// compare the canvas against it (test_canvas_previous.cpp, the fixed-point limits in
// test_canvas_limits.cpp): random polylines, polygons, rectangles and fills in every pen mode and
// brush style, near the image and far beyond it, must give the same pixels on both.
#pragma once

#include "drawing/TCanvas.h"

#include <QImage>

#include <cstdint>

class ReferenceRasterizer {
public:
    explicit ReferenceRasterizer(QImage& image) : image_(image) {}
    TPen Pen;
    TBrush Brush;

    void Polyline(const TPoint* points, int count);
    void Polygon(const TPoint* points, int count);
    void Rectangle(int left, int top, int right, int bottom);
    void FillRect(const TRect& rect);

private:
    void Stroke(const TPoint* points, int count, bool closed);
    void FillPolygonInterior(const TPoint* points, int count);
    void FillArea(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);
    void Outline(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);

    QImage& image_;
};
