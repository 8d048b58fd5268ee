// Frame pacing: frames asked for are drawn at the pace the screen refreshes.
#include "drawing/FramePacer.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double FallbackRate = 60.0;  // Hz, for a screen that reports no refresh rate
constexpr double MaxRate = 1000.0;     // the timers count whole milliseconds

}  // namespace

FramePacer::FramePacer(QWidget& shownOn, std::function<void()> drawFrame)
    : QObject(&shownOn), shownOn_(shownOn), drawFrame_(std::move(drawFrame)), deadlines_(IntervalFor(0.0) * 1e6)
{
    setObjectName(QStringLiteral("framePacer"));
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &FramePacer::Draw);
    clock_.start();
}

double FramePacer::IntervalFor(double refreshRate)
{
    if (!std::isfinite(refreshRate) || refreshRate < 1.0)
        refreshRate = FallbackRate;
    return 1000.0 / std::min(refreshRate, MaxRate);
}

double FramePacer::RefreshInterval() const
{
    const QScreen* screen = shownOn_.screen();
    return IntervalFor(screen ? screen->refreshRate() : 0.0);
}

void FramePacer::Request()
{
    over_.clear();  // the new frame covers whatever was to go over the old one
    pending_ = true;
    if (std::exchange(frameWanted_, true))
        return;
    // The timer counts whole milliseconds and fires just after the deadline; the deadlines
    // themselves are exact, so the rounding never adds up from frame to frame.
    const std::int64_t now = clock_.nsecsElapsed();
    const std::int64_t due = deadlines_.Ask(now, RefreshInterval() * 1e6);
    timer_.start(FrameDeadlines::TimerWait(due, now));
}

void FramePacer::DrawOver(std::function<void()> draw)
{
    over_.push_back(std::move(draw));
    if (pending_)
        return;
    pending_ = true;
    // Over the frame already shown: nothing to wait for but the event loop.
    if (!timer_.isActive())
        timer_.start(0);
}

void FramePacer::Flush()
{
    if (pending_)
        Draw();
}

void FramePacer::Draw()
{
    timer_.stop();
    if (!pending_)
        return;
    // Taken first: drawing may read the screen, which flushes, and must find nothing pending.
    pending_ = false;
    const bool frame = std::exchange(frameWanted_, false);
    std::vector<std::function<void()>> over = std::move(over_);
    over_.clear();
    if (frame) {
        deadlines_.Drawn(clock_.nsecsElapsed());
        ++framesDrawn_;
        drawFrame_();
    }
    for (const std::function<void()>& draw : over)
        draw();
    emit FrameDrawn();
}
