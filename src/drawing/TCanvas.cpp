// Raster canvas: the verbs drawn at once into the image, or kept and drawn in strips (src/raster).
#include "drawing/TCanvas.h"

#include "drawing/StripWorkers.h"
#include "raster/FrameStrips.h"
#include "raster/KeptDrawing.h"
#include "raster/Rectangles.h"
#include "raster/Stroke.h"
#include "raster/Verbs.h"
#include "raster/Surface.h"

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

// The last frame's kept calls, cleared, so that the next frame finds its lists long enough already.
thread_local std::unique_ptr<TKeptDrawing> spareKept;

bool Reusable(const QImage& reuse, int width, int height)
{
    return reuse.size() == QSize(std::max(width, 0), std::max(height, 0)) && reuse.format() == QImage::Format_RGB32;
}

}  // namespace

void TCanvas::StartFrame(const TTileMask& notWhite)
{
    Flush();
    if (raster::StripThreads(image_.width(), image_.height()) == 1) {
        Surface whole;
        if (Acquire(image_, layout_, whole)) {
            raster::WhitenStrip(whole, whole.height, notWhite);
            layout_.held = whole.bits;  // asked for once: a face costs less than asking
        }
        return;
    }
    kept_ = spareKept ? std::move(spareKept) : std::make_unique<TKeptDrawing>();
    kept_->notWhite = notWhite;
}

void TCanvas::Flush() { Flush({}); }

bool TCanvas::Flush(const std::function<void(int top, int bottom)>& done)
{
    layout_.held = nullptr;
    if (!kept_)
        return false;
    std::unique_ptr<TKeptDrawing> kept = std::move(kept_);
    Surface whole;  // taken here, once: the strips' threads touch no QImage
    if (Acquire(image_, layout_, whole)) {
        const TFrameStrips strips = FrameStrips(image_.width(), image_.height());
        StripWorkers::Run(strips.count, [&](int k) {
            const int top = k * strips.rows, rows = std::min(strips.rows, whole.height - top);
            raster::DrawStrip(raster::Strip(whole, top, rows), whole.height, *kept);
            if (done)
                done(top, top + rows);
        });
    }
    kept->Clear();
    spareKept = std::move(kept);
    return true;
}

TUnfinishedDrawing TCanvas::TakeUnfinished()
{
    layout_.held = nullptr;
    TUnfinishedDrawing unfinished;
    unfinished.kept_ = std::move(kept_);
    return unfinished;
}

void TCanvas::Resume(TUnfinishedDrawing&& unfinished)
{
    Flush();
    kept_ = std::move(unfinished.kept_);
}

TUnfinishedDrawing::TUnfinishedDrawing() = default;
TUnfinishedDrawing::~TUnfinishedDrawing() = default;
TUnfinishedDrawing::TUnfinishedDrawing(TUnfinishedDrawing&&) noexcept = default;
TUnfinishedDrawing& TUnfinishedDrawing::operator=(TUnfinishedDrawing&&) noexcept = default;

TCanvas::TCanvas(QImage& image) : image_(image) {}
TCanvas::~TCanvas() = default;

void TCanvas::Polyline(const TPoint* points, int count)
{
    if (kept_)
        return kept_->KeepPoints(TKeptDrawing::Verb::Polyline, Pen, Brush, points, count);
    Surface s;
    if (Acquire(image_, layout_, s))
        raster::Stroke(s, points, count, false, Pen);
}

void TCanvas::Polygon(const TPoint* points, int count) { Polygon(points, count, TEdgesDrawnAgain{}); }

void TCanvas::Polygon(const TPoint* points, int count, TEdgesDrawnAgain drawnAgain)
{
    if (kept_)
        return kept_->KeepPoints(TKeptDrawing::Verb::Polygon, Pen, Brush, points, count, drawnAgain);
    Surface s;
    if (Acquire(image_, layout_, s))
        raster::DrawPolygon(s, points, count, Pen, Brush, drawnAgain);
}

void TCanvas::Polygon(const TPoint* points, int count, TEdgesDrawnAgain drawnAgain, std::uint32_t marked,
                      const TColor* colours)
{
    if (points == nullptr || count <= 0 || colours == nullptr)
        marked = 0;
    else if (count < 32)
        marked &= (std::uint32_t{1} << count) - 1;
    if (kept_) {  // kept as the two calls it stands for
        Polygon(points, count, drawnAgain);
        return kept_->KeepMarks(Pen, Brush, points, marked, colours);
    }
    Surface s;
    if (!Acquire(image_, layout_, s))
        return;
    raster::DrawFace(s, points, count, Pen, Brush, drawnAgain, marked, colours);
}

void TCanvas::Rectangle(int left, int top, int right, int bottom)
{
    if (kept_) {
        const TPoint corners[2] = {{left, top}, {right, bottom}};
        return kept_->KeepPoints(TKeptDrawing::Verb::Rectangle, Pen, Brush, corners, 2);
    }
    Surface s;
    if (Acquire(image_, layout_, s))
        raster::DrawRectangle(s, TRect{left, top, right, bottom}, Pen, Brush);
}

void TCanvas::FillRect(const TRect& rect)
{
    if (kept_)
        return kept_->KeepFillRect(Pen, Brush, rect);
    Surface s;
    if (Acquire(image_, layout_, s))
        raster::FillArea(s, rect.Left, rect.Top, rect.Right, rect.Bottom, Brush);
}

void TCanvas::FillRects(const TRect* rects, const TColor* colours, int count)
{
    if (rects == nullptr || colours == nullptr || count <= 0)
        return;
    if (kept_)
        return kept_->KeepFillRects(Pen, Brush, rects, colours, count);
    Surface s;
    if (Acquire(image_, layout_, s))
        raster::DrawRects(s, rects, colours, count);
}

void TCanvas::Draw(int x, int y, const QImage& source)
{
    Flush();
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
    for (std::int64_t row = y0; row < y1; ++row) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(from.constScanLine(static_cast<int>(row - y)));
        std::memmove(s.Pixel(x0, row), src + (x0 - x), static_cast<std::size_t>(x1 - x0) * 4);
    }
}

TBitmap::TBitmap(int width, int height, QImage&& reuse, const TTileMask& notWhite) : canvas_(image_)
{
    // Clearing a full-HD frame costs as much as drawing a model on it: where a reused frame is
    // white already, it is left alone. The whitening is drawn with the rest, strip by strip.
    const bool reusable = Reusable(reuse, width, height);
    image_ = reusable ? std::exchange(reuse, QImage())
                      : QImage(QSize(std::max(width, 0), std::max(height, 0)), QImage::Format_RGB32);
    canvas_.StartFrame(reusable ? notWhite : TTileMask());  // a mask that fits no frame whitens all
}
