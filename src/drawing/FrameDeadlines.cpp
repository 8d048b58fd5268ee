// When paced frames are due: a grid of deadlines one refresh apart, kept through late frames.
#include "drawing/FrameDeadlines.h"

#include <cmath>

std::int64_t FrameDeadlines::Deadline(std::int64_t slot) const
{
    return origin_ + std::llround(double(slot) * interval_);
}

void FrameDeadlines::StartAt(std::int64_t at)
{
    origin_ = at;
    drawn_ = -1;
    due_ = 0;
}

std::int64_t FrameDeadlines::Ask(std::int64_t now, double interval)
{
    if (interval != interval_) {
        // Another screen: the new grid goes on from the last deadline met.
        if (drawn_ >= 0) {
            origin_ = Deadline(drawn_);
            drawn_ = 0;
        }
        interval_ = interval;
    }
    if (drawn_ < 0 || now >= Deadline(drawn_ + 1))
        StartAt(now);  // nothing was asked for at the last deadline: no refresh to keep pace with
    else
        due_ = drawn_ + 1;
    return Deadline(due_);
}

void FrameDeadlines::Drawn(std::int64_t at)
{
    if (at < Deadline(due_)) {
        StartAt(at);  // drawn ahead of its time for a reader: the refreshes count from there
        drawn_ = 0;
        return;
    }
    drawn_ = due_;
    if (Deadline(drawn_ + 1) > at)
        return;
    // Late by a whole interval or more: the refreshes missed are skipped, the grid is kept.
    drawn_ = std::int64_t(std::floor(double(at - origin_) / interval_));
    while (Deadline(drawn_ + 1) <= at)
        ++drawn_;
    while (drawn_ > due_ && Deadline(drawn_) > at)
        --drawn_;
}

int FrameDeadlines::TimerWait(std::int64_t due, std::int64_t now)
{
    constexpr std::int64_t Millisecond = 1'000'000;
    return due <= now ? 0 : int((due - now + Millisecond - 1) / Millisecond);
}
