// Raster canvas: the verbs drawn at once into the image (src/raster), each marking where it drew,
// so that the next frame on the same image whitens only there.
#include "drawing/TCanvas.h"

#include "raster/Rectangles.h"
#include "raster/Stroke.h"
#include "raster/Surface.h"
#include "raster/Verbs.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

using raster::Surface;

namespace {

// The pixels of the image for one drawing call: those taken at the start of the frame being drawn,
// else asked of the image every time, which keeps them its own should it have been copied since,
// and marks it changed. Its size is asked again only when it is another image than last time (a
// new serial number in its cache key).
bool Acquire(QImage& image, TImageLayout& layout, Surface& surface)
{
    surface.bits = layout.held;
    if (surface.bits == nullptr) {
        surface.bits = image.bits();
        if (surface.bits == nullptr)
            return false;
        const qint64 serial = image.cacheKey() >> 32;
        if (serial != layout.serial) {
            layout.serial = serial;
            layout.width = image.width();
            layout.height = image.height();
            layout.stride = image.bytesPerLine();
            layout.drawable = image.width() > 0 && image.height() > 0 && image.depth() == 32;
        }
    }
    surface.stride = layout.stride;
    surface.width = layout.width;
    surface.height = layout.height;
    return layout.drawable;
}

}  // namespace

TCanvas::TCanvas(QImage& image) : image_(image) {}

// Clearing a full-HD frame costs as much as drawing a model on it: where the image is white
// already, it is left alone.
void TCanvas::StartFrame()
{
    EndFrame();
    Surface whole;
    if (!Acquire(image_, layout_, whole))
        return;
    if (whiteSerial_ != layout_.serial)
        notWhite_.SetEverywhere();
    raster::Whiten(whole, notWhite_);
    notWhite_.Clear(whole.width, whole.height);
    whiteSerial_ = layout_.serial;
    layout_.held = whole.bits;  // asked for once: a face costs less than asking
}

void TCanvas::Polyline(const TPoint* points, int count)
{
    Surface s;
    if (!Acquire(image_, layout_, s))
        return;
    // A line is whitened by drawing it again: a long thin one would mark tiles of many times its pixels.
    if (whiteSerial_ >= 0 && points != nullptr)
        for (int k = 1; k < count; ++k)
            notWhite_.MarkSegment(points[k - 1], points[k]);
    raster::Stroke(s, points, count, false, Pen);
}

void TCanvas::Polygon(const TPoint* points, int count) { Polygon(points, count, TEdgesDrawnAgain{}); }

void TCanvas::Polygon(const TPoint* points, int count, TEdgesDrawnAgain drawnAgain)
{
    Polygon(points, count, drawnAgain, 0, nullptr);
}

void TCanvas::Polygon(const TPoint* points, int count, TEdgesDrawnAgain drawnAgain, std::uint32_t marked,
                      const TColor* colours)
{
    if (points == nullptr || count <= 0 || colours == nullptr)
        marked = 0;
    else if (count < 32)
        marked &= (std::uint32_t{1} << count) - 1;
    Surface s;
    if (!Acquire(image_, layout_, s) || points == nullptr || count <= 0)
        return;
    const raster::Extent drawn = raster::DrawFace(s, points, count, Pen, Brush, drawnAgain, marked, colours);
    Mark(drawn.left, drawn.top, drawn.right, drawn.bottom);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    Surface s;
    if (!Acquire(image_, layout_, s))
        return;
    Mark(left, top, right, bottom);
    raster::DrawRectangle(s, TRect{left, top, right, bottom}, Pen, Brush);
}

void TCanvas::FillRect(const TRect& rect)
{
    Surface s;
    if (!Acquire(image_, layout_, s))
        return;
    Mark(rect.Left, rect.Top, rect.Right, rect.Bottom);
    raster::FillArea(s, rect.Left, rect.Top, rect.Right, rect.Bottom, Brush);
}

void TCanvas::FillRects(const TRect* rects, const TColor* colours, int count)
{
    if (rects == nullptr || colours == nullptr || count <= 0)
        return;
    Surface s;
    if (!Acquire(image_, layout_, s))
        return;
    for (int i = 0; i < count; ++i)
        Mark(rects[i].Left, rects[i].Top, rects[i].Right, rects[i].Bottom);
    raster::DrawRects(s, rects, colours, count);
}

void TCanvas::Draw(int x, int y, const QImage& source)
{
    EndFrame();
    if (source.isNull())
        return;
    // Taken before the pixels are: should the source share them with this image, writing detaches
    // this image and the copy keeps reading the original.
    const QImage from = source.format() == image_.format() ? source : source.convertToFormat(image_.format());
    Surface s;
    if (!Acquire(image_, layout_, s))
        return;
    const std::int64_t x0 = std::max<std::int64_t>(x, 0);
    const std::int64_t x1 = std::min<std::int64_t>(std::int64_t{x} + from.width(), s.width);
    const std::int64_t y0 = std::max<std::int64_t>(y, 0);
    const std::int64_t y1 = std::min<std::int64_t>(std::int64_t{y} + from.height(), s.height);
    if (x0 >= x1)
        return;
    Mark(x0, y0, x1, y1);
    for (std::int64_t row = y0; row < y1; ++row) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(from.constScanLine(static_cast<int>(row - y)));
        std::memmove(s.Pixel(x0, row), src + (x0 - x), static_cast<std::size_t>(x1 - x0) * 4);
    }
}

TBitmap::TBitmap(int width, int height)
    : image_(QSize(std::max(width, 0), std::max(height, 0)), QImage::Format_RGB32), canvas_(image_)
{
    canvas_.StartFrame();  // an image not known to be white is whitened whole
}
