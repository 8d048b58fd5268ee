// When paced frames are due: on a grid of deadlines one refresh interval apart, counted from the
// first frame of a run of frames, so that frames follow the screen's refresh however late the
// timer that draws them fires. Times are nanoseconds on one monotonic clock; nothing here reads
// a clock, so the arithmetic can be checked with the times it is given.
//
// Invariants:
//  - While frames are asked for without a pause, the k-th is due at origin + k × interval,
//    rounded to the nanosecond from the origin, never by adding intervals: no drift however many.
//  - A frame drawn late keeps its place: the next one is due at the next deadline of the grid, or,
//    when it was late by a whole interval or more, at the first deadline after it was drawn.
//  - A frame asked for once its deadline has passed with none asked for (the first, or after a
//    pause) is due at once, and a new grid starts there; so is one drawn before its deadline
//    (a reader that needs the frame now). Either way the next is due an interval after it.
#pragma once

#include <cstdint>

class FrameDeadlines {
public:
    explicit FrameDeadlines(double interval) : interval_(interval) {}

    // A frame is asked for at now with the screen's interval as it is now: when it is due.
    std::int64_t Ask(std::int64_t now, double interval);
    // The frame asked for was drawn at `at`.
    void Drawn(std::int64_t at);

    double Interval() const { return interval_; }

    // The whole milliseconds a timer waits from now to fire at due or just after it, never before.
    static int TimerWait(std::int64_t due, std::int64_t now);

private:
    std::int64_t Deadline(std::int64_t slot) const;
    void StartAt(std::int64_t at);

    double interval_;          // nanoseconds between refreshes
    std::int64_t origin_ = 0;  // deadline of slot 0
    std::int64_t drawn_ = -1;  // slot of the last frame drawn, -1 before the first
    std::int64_t due_ = 0;     // slot of the frame asked for
};
