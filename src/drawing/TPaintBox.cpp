// Drawing area widget: owns the on-screen image, tells system repaints from our own, and repaints
// only where a new frame may differ from the shown one.
#include "drawing/TPaintBox.h"

#include <QPainter>
#include <QPaintEvent>

#include <algorithm>
#include <limits>
#include <utility>

// What comparing two frames' records works with: kept so that a redraw allocates nothing.
struct TPaintBox::ChangeScratch {
    std::vector<std::int32_t> placeOf;   // by item id: its place in the shown frame, or -1
    std::vector<std::int32_t> matched;   // by place in the next frame: where the item, unchanged, was
                                         // in the shown frame, or -1
    std::vector<char> kept;              // by place in the shown frame: drawn alike and in order in the next
    std::vector<std::int32_t> tails;     // longest increasing run: the last place of a run of each length
    std::vector<std::int32_t> previous;  // and each place's predecessor in its run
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
    screenIsRecord_ = false;
    return screen_->ImageToWrite();
}

const QImage& TPaintBox::Screen() const
{
    if (OnScreenNeeded)
        OnScreenNeeded();
    return screen_->Image();
}

TCanvas& TPaintBox::Canvas()
{
    if (OnScreenNeeded)
        OnScreenNeeded();
    MatchScreenToSize();
    screenIsRecord_ = false;
    return screen_->Canvas();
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
// copied onto the screen instead. The screen's canvas keeps the pen and brush it had.
bool TPaintBox::Replace(std::unique_ptr<TBitmap> frame)
{
    MatchScreenToSize();
    const TPen pen = screen_->Canvas().Pen;
    const TBrush brush = screen_->Canvas().Brush;
    if (frame->Width() == screen_->Width() && frame->Height() == screen_->Height()) {
        spare_ = std::exchange(screen_, std::move(frame));
        screen_->Canvas().Pen = pen;
        screen_->Canvas().Brush = brush;
        return true;
    }
    screen_->Canvas().Draw(0, 0, frame->Image());
    return false;
}

void TPaintBox::Show(std::unique_ptr<TBitmap> frame, TFrameRecord&& record)
{
    const bool known = screenIsRecord_ && windowIsScreen_;
    const bool replaced = Replace(std::move(frame));
    const QRect area = replaced && known ? ChangedArea(record) : rect();
    if (replaced) {
        std::swap(record_, record);
        spareRecord_ = std::move(record);
    }
    screenIsRecord_ = replaced;
    ShowArea(area);
}

std::unique_ptr<TBitmap> TPaintBox::TakeSpare()
{
    std::unique_ptr<TBitmap> spare = std::move(spare_);
    if (spare && (spare->Width() != screen_->Width() || spare->Height() != screen_->Height()))
        return nullptr;
    return spare;
}

TFrameRecord TPaintBox::TakeSpareRecord()
{
    TFrameRecord spare = std::move(spareRecord_);
    spareRecord_ = TFrameRecord();
    spare.background.clear();
    spare.items.clear();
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
    if (screen_ && screen_->Width() == wanted.width() && screen_->Height() == wanted.height())
        return;
    screen_ = std::make_unique<TBitmap>(wanted.width(), wanted.height());
    TCanvas& canvas = screen_->Canvas();
    canvas.Brush.Color = clBtnFace;
    canvas.FillRect(TRect{0, 0, wanted.width(), wanted.height()});
    canvas.Brush = TBrush{};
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
    painter.drawImage(event->rect(), screen_->Image(), event->rect());
}
