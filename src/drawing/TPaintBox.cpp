// Drawing area widget: owns the on-screen image, tells system repaints from our own, and repaints
// only where a new frame may differ from the shown one.
#include "drawing/TPaintBox.h"

#include "drawing/StripWorkers.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPaintEvent>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

// What comparing two frames' records, and copying a frame into the window, work with: kept so that
// a redraw and its paint allocate nothing.
struct TPaintBox::ChangeScratch {
    std::vector<std::int32_t> placeOf;   // by item id: its place in the shown frame, or -1
    std::vector<std::int32_t> matched;   // by place in the next frame: where the item, unchanged, was
                                         // in the shown frame, or -1
    std::vector<char> kept;              // by place in the shown frame: drawn alike and in order in the next
    std::vector<std::int32_t> tails;     // longest increasing run: the last place of a run of each length
    std::vector<std::int32_t> previous;  // and each place's predecessor in its run
    std::vector<QRect> shownAreas;       // the rectangles of a paint, copied in strips
};

namespace {

constexpr std::int32_t ItemIdLimit = 65536;

// The smallest rectangle holding every rectangle added, right and bottom exclusive.
struct Area {
    std::int64_t left = std::numeric_limits<std::int64_t>::max();
    std::int64_t top = std::numeric_limits<std::int64_t>::max();
    std::int64_t right = std::numeric_limits<std::int64_t>::min();
    std::int64_t bottom = std::numeric_limits<std::int64_t>::min();

    void Add(const TRect& r)
    {
        if (r.Right <= r.Left || r.Bottom <= r.Top)
            return;
        left = std::min<std::int64_t>(left, r.Left);
        top = std::min<std::int64_t>(top, r.Top);
        right = std::max<std::int64_t>(right, r.Right);
        bottom = std::max<std::int64_t>(bottom, r.Bottom);
    }
    QRect Within(const QRect& whole) const
    {
        const std::int64_t x0 = std::max<std::int64_t>(left, whole.left());
        const std::int64_t y0 = std::max<std::int64_t>(top, whole.top());
        const std::int64_t x1 = std::min<std::int64_t>(right, std::int64_t{whole.right()} + 1);
        const std::int64_t y1 = std::min<std::int64_t>(bottom, std::int64_t{whole.bottom()} + 1);
        if (x1 <= x0 || y1 <= y0)
            return QRect();
        return QRect(int(x0), int(y0), int(x1 - x0), int(y1 - y0));
    }
};

// Ids in range, and none twice in the frame; the next frame's pass meets a repeated id as an item
// out of order.
bool IdsUsable(const TFrameRecord& record, std::vector<std::int32_t>& placeOf)
{
    std::int32_t bound = 0;
    for (const TFrameItem& item : record.items) {
        if (item.id < 0 || item.id >= ItemIdLimit)
            return false;
        bound = std::max(bound, item.id + 1);
    }
    placeOf.assign(std::size_t(bound), -1);
    for (std::int32_t place = 0; place < std::int32_t(record.items.size()); ++place) {
        std::int32_t& at = placeOf[std::size_t(record.items[place].id)];
        if (at >= 0)
            return false;
        at = place;
    }
    return true;
}

bool SameLook(const TFrameItem& a, const TFrameItem& b) { return a.bounds == b.bounds && a.look == b.look; }

// For each item of next, its place in shown when it is drawn there alike, else -1.
void MatchUnchanged(const TFrameRecord& shown, const TFrameRecord& next, const std::vector<std::int32_t>& placeOf,
                    std::vector<std::int32_t>& matched)
{
    matched.assign(next.items.size(), -1);
    for (std::size_t i = 0; i < next.items.size(); ++i) {
        const TFrameItem& item = next.items[i];
        if (item.id < 0 || std::size_t(item.id) >= placeOf.size())
            continue;
        const std::int32_t place = placeOf[std::size_t(item.id)];
        if (place >= 0 && SameLook(shown.items[std::size_t(place)], item))
            matched[i] = place;
    }
}

bool Increasing(const std::vector<std::int32_t>& matched)
{
    std::int32_t last = -1;
    for (const std::int32_t place : matched) {
        if (place < 0)
            continue;
        if (place <= last)
            return false;
        last = place;
    }
    return true;
}

// Leaves in matched only a longest run of places that increase along the next frame's order, so
// the items kept are drawn in the same order among themselves in both frames; the rest become -1.
void KeepLongestIncreasingRun(std::vector<std::int32_t>& matched, std::vector<std::int32_t>& tails,
                              std::vector<std::int32_t>& previous)
{
    tails.clear();
    previous.assign(matched.size(), -1);
    for (std::int32_t i = 0; i < std::int32_t(matched.size()); ++i) {
        if (matched[std::size_t(i)] < 0)
            continue;
        const auto at = std::lower_bound(tails.begin(), tails.end(), matched[std::size_t(i)],
                                         [&](std::int32_t t, std::int32_t place) { return matched[std::size_t(t)] < place; });
        if (at != tails.begin())
            previous[std::size_t(i)] = *(at - 1);
        if (at == tails.end())
            tails.push_back(i);
        else
            *at = i;
    }
    // The run is walked back from its end, flagging its places by turning them negative; then its
    // places are restored and every other one dropped.
    std::int32_t i = tails.empty() ? -1 : tails.back();
    while (i >= 0) {
        matched[std::size_t(i)] = -2 - matched[std::size_t(i)];
        i = previous[std::size_t(i)];
    }
    for (std::int32_t& place : matched)
        place = place <= -2 ? -2 - place : -1;
}

}  // namespace

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent), scratch_(std::make_unique<ChangeScratch>())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(602, 346);
    MatchScreenToSize();
}

TPaintBox::~TPaintBox() = default;

QImage& TPaintBox::Screen()
{
    if (OnScreenNeeded)
        OnScreenNeeded();
    MatchScreenToSize();
    FinishScreen();
    screenIsRecord_ = false;
    return screen_;
}

const QImage& TPaintBox::Screen() const
{
    if (OnScreenNeeded)
        OnScreenNeeded();
    FinishScreen();
    return screen_;
}

TCanvas& TPaintBox::Canvas()
{
    if (OnScreenNeeded)
        OnScreenNeeded();
    MatchScreenToSize();
    screenIsRecord_ = false;
    return *canvas_;
}

// Draws what is still to draw of the screen's frame, done as TCanvas::Flush says; false when
// nothing was left. A frame that cannot be finished (no memory for a strip's work) stays as far as
// it got, known to be no frame's.
bool TPaintBox::FinishScreen(const std::function<void(int top, int bottom)>& done) const noexcept
{
    try {
        return canvas_->Flush(done);
    } catch (...) {
        screenIsRecord_ = false;
        return false;
    }
}

void TPaintBox::Invalidate() { ShowArea(rect()); }

void TPaintBox::ShowArea(const QRect& area)
{
    // A paint of part of the widget, that drew the view again, shows only that part of the frame.
    windowIsScreen_ = !inPaint_ || paintCoversAll_;
    if (area.isEmpty())
        return;  // nothing to show: a later paint the system asks for still draws the view again
    showOnly_ = true;
    if (!inPaint_)
        update(area);
}

// Makes frame the screen when it fits, keeping the old screen as the spare; false when it was
// copied onto the screen instead.
bool TPaintBox::Replace(QImage&& frame, TUnfinishedDrawing&& rest)
{
    MatchScreenToSize();
    FinishScreen();  // the spare must hold the frame its record tells of
    if (frame.size() == screen_.size() && frame.format() == screen_.format()) {
        std::swap(screen_, frame);
        spare_ = std::move(frame);
        spareIsRecord_ = screenIsRecord_;
        canvas_->Resume(std::move(rest));
        return true;
    }
    TCanvas finishing(frame);
    finishing.Resume(std::move(rest));
    finishing.Flush();
    canvas_->Draw(0, 0, frame);
    return false;
}

void TPaintBox::Show(QImage&& frame)
{
    Replace(std::move(frame), TUnfinishedDrawing());
    spareIsRecord_ = false;  // its record stays record_, which the next frame's record replaces
    screenIsRecord_ = false;
    Invalidate();
}

void TPaintBox::Show(QImage&& frame, TFrameRecord&& record, TUnfinishedDrawing&& rest)
{
    const bool known = screenIsRecord_ && windowIsScreen_;
    const bool replaced = Replace(std::move(frame), std::move(rest));
    const QRect area = replaced && known ? ChangedArea(record) : rect();
    if (replaced) {
        std::swap(record_, record);
        spareRecord_ = std::move(record);
    }
    screenIsRecord_ = replaced;
    ShowArea(area);
}

QImage TPaintBox::TakeSpare()
{
    QImage spare = std::move(spare_);
    spare_ = QImage();
    spareIsRecord_ = false;
    return spare.size() == screen_.size() ? spare : QImage();
}

TFrameRecord TPaintBox::TakeSpareRecord()
{
    TFrameRecord spare = std::move(spareRecord_);
    spareRecord_ = TFrameRecord();
    spare.background.clear();
    spare.items.clear();
    if (!spareIsRecord_)
        spare.drawn.SetEverywhere();
    return spare;
}

// Where next may differ from the frame on screen: everywhere when the backgrounds differ; else
// within the bounds, in either frame, of every item not drawn alike and in the same order among
// the unchanged ones.
QRect TPaintBox::ChangedArea(const TFrameRecord& next)
{
    ChangeScratch& s = *scratch_;
    if (next.background != record_.background || !IdsUsable(record_, s.placeOf))
        return rect();
    MatchUnchanged(record_, next, s.placeOf, s.matched);
    if (!Increasing(s.matched))
        KeepLongestIncreasingRun(s.matched, s.tails, s.previous);
    Area area;
    s.kept.assign(record_.items.size(), 0);
    for (std::size_t i = 0; i < next.items.size(); ++i) {
        if (s.matched[i] >= 0)
            s.kept[std::size_t(s.matched[i])] = 1;
        else
            area.Add(next.items[i].bounds);
    }
    for (std::size_t place = 0; place < record_.items.size(); ++place)
        if (!s.kept[place])
            area.Add(record_.items[place].bounds);
    return area.Within(rect());
}

void TPaintBox::MatchScreenToSize()
{
    const QSize wanted(qMax(1, width()), qMax(1, height()));
    if (canvas_ && screen_.size() == wanted)
        return;
    screen_ = QImage(wanted, QImage::Format_RGB32);
    screen_.fill(QColor(RedOf(clBtnFace), GreenOf(clBtnFace), BlueOf(clBtnFace)));
    canvas_ = std::make_unique<TCanvas>(screen_);
    screenIsRecord_ = false;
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
        paintCoversAll_ = event->rect().contains(rect());
        OnPaint();
        inPaint_ = false;
    }
    showOnly_ = false;
    MatchScreenToSize();
    QPainter painter(this);
    if (!CopyInStrips(painter, event->region())) {
        FinishScreen();
        painter.drawImage(event->rect(), screen_, event->rect());
    }
}

namespace {

// The image this painter paints on, when its pixels can be written straight: a raster image of the
// screen's pixels (the window's backing store, as Qt's raster engine gives it), one device pixel
// per pixel, a whole number of pixels away (offset: where the widget's origin falls on it), and
// the painter's state as a paint event starts it. Null otherwise.
QImage* RasterTargetOf(QPainter& painter, QImage::Format screenFormat, QPoint& offset)
{
    QPaintEngine* engine = painter.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster || painter.hasClipping() ||
        painter.opacity() != 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    QPaintDevice* device = engine->paintDevice();
    if (device == nullptr || device->devType() != QInternal::Image)
        return nullptr;
    QImage* target = static_cast<QImage*>(device);
    // The screen's pixels are opaque: as RGB32 or as premultiplied ARGB32 they are the same bytes.
    const bool samePixels = target->format() == screenFormat || target->format() == QImage::Format_ARGB32_Premultiplied;
    if (!samePixels || target->devicePixelRatio() != 1.0)
        return nullptr;
    const QTransform& t = painter.deviceTransform();
    constexpr double Far = 1 << 24;
    if (t.type() > QTransform::TxTranslate || std::abs(t.dx()) > Far || std::abs(t.dy()) > Far ||
        t.dx() != std::trunc(t.dx()) || t.dy() != std::trunc(t.dy()))
        return nullptr;
    offset = QPoint(int(t.dx()), int(t.dy()));
    return target;
}

}  // namespace

// Copies the screen onto the image the paint goes to, in the strips the frame was drawn in, each
// by the thread that drew it: from its own caches, where one thread copying the whole would read
// most of it from the others'. A frame still to finish is copied strip by strip as it is drawn.
// False, and nothing copied or drawn, when the frame is drawn on one thread or the paint's pixels
// cannot be written straight.
bool TPaintBox::CopyInStrips(QPainter& painter, const QRegion& region)
{
    const TFrameStrips strips = FrameStrips(screen_.width(), screen_.height());
    QPoint offset;
    QImage* target = strips.count > 1 ? RasterTargetOf(painter, screen_.format(), offset) : nullptr;
    if (target == nullptr)
        return false;
    // Within the paint's region and the widget, and within what the engine lets the paint touch.
    QRegion allowed = region & rect() & target->rect().translated(-offset);
    if (const QRegion system = painter.paintEngine()->systemClip(); !system.isEmpty())
        allowed &= system.translated(-offset);
    std::vector<QRect>& areas = scratch_->shownAreas;
    areas.assign(allowed.begin(), allowed.end());
    uchar* const to = target->bits();
    const qsizetype toLine = target->bytesPerLine();
    const uchar* const from = std::as_const(screen_).bits();
    const qsizetype fromLine = screen_.bytesPerLine();
    const auto copy = [&](int top, int bottom) {
        for (const QRect& area : areas) {
            const auto bytes = std::size_t(area.width()) * 4;
            for (int y = std::max(top, area.top()), end = std::min(bottom, area.bottom() + 1); y < end; ++y)
                std::memcpy(to + qsizetype{y + offset.y()} * toLine + qsizetype{area.left() + offset.x()} * 4,
                            from + qsizetype{y} * fromLine + qsizetype{area.left()} * 4, bytes);
        }
    };
    if (!FinishScreen(copy))
        StripWorkers::RunAsBefore(strips.count, [&](int k) { copy(k * strips.rows, (k + 1) * strips.rows); });
    return true;
}
