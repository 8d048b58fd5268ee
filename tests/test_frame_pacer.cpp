// Frame pacer: frames asked for come at the screen's pace, on deadlines that keep to the refresh
// however late a frame is drawn; what goes over a frame comes with it, and a reader that needs
// the frame gets it at once. The deadlines are checked with the times they are given, never
// against the clock: what the screen shows at speed is measured by scripts/drag-load.py.
#include "drawing/FrameDeadlines.h"
#include "drawing/FramePacer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

constexpr double At60Hz = 1e9 / 60;           // nanoseconds
constexpr std::int64_t Start = 7'000'000'123;  // any time on the clock

TEST(FrameDeadlines, FramesOfALongDragStayOnTheRefreshGridWhateverTheTimerAdds)
{
    FrameDeadlines deadlines(At60Hz);
    EXPECT_EQ(deadlines.Ask(Start, At60Hz), Start);  // the first is drawn at once
    deadlines.Drawn(Start);
    std::int64_t due = Start;
    for (int k = 1; k <= 6000; ++k) {
        const std::int64_t before = due;
        due = deadlines.Ask(before + 300'000, At60Hz);  // asked for soon after the last frame
        ASSERT_NEAR(double(due - before), At60Hz, 1.0) << "frame " << k;
        deadlines.Drawn(due + (k * 7919) % 1'900'000);  // the timer fires up to 1.9 ms late
    }
    EXPECT_EQ(due, Start + 100'000'000'000);  // 6000 frames at 60 Hz: 100 s to the nanosecond
}

TEST(FrameDeadlines, ALateFrameDelaysNoLaterFrameBeyondTheNextRefresh)
{
    const struct {
        double late;     // intervals the frame of the first refresh is drawn late
        int nextRefresh; // refresh the frame after it is due at
    } cases[] = {{0, 2}, {0.25, 2}, {0.99, 2}, {1.0, 3}, {2.5, 4}, {10.1, 12}};
    for (const auto& c : cases) {
        FrameDeadlines deadlines(At60Hz);
        const auto refresh = [](double k) { return Start + std::int64_t(std::llround(k * At60Hz)); };
        deadlines.Drawn(deadlines.Ask(Start, At60Hz));
        ASSERT_EQ(deadlines.Ask(Start + 1, At60Hz), refresh(1));
        deadlines.Drawn(refresh(1 + c.late));
        EXPECT_EQ(deadlines.Ask(refresh(1 + c.late) + 1, At60Hz), refresh(c.nextRefresh)) << c.late;
        deadlines.Drawn(refresh(c.nextRefresh));
        EXPECT_EQ(deadlines.Ask(refresh(c.nextRefresh) + 1, At60Hz), refresh(c.nextRefresh + 1)) << c.late;
    }
}

TEST(FrameDeadlines, AfterAPauseOrAFrameDrawnEarlyTheRefreshesCountFromThatFrame)
{
    FrameDeadlines deadlines(At60Hz);
    deadlines.Drawn(deadlines.Ask(Start, At60Hz));
    // Nothing asked for at the next refresh: the frame asked for later is drawn at once.
    const std::int64_t later = Start + 25'000'000;
    EXPECT_EQ(deadlines.Ask(later, At60Hz), later);
    deadlines.Drawn(later + 100'000);
    EXPECT_EQ(deadlines.Ask(later + 200'000, At60Hz), later + std::llround(At60Hz));

    // A reader of the screen has the frame drawn 5 ms before it was due.
    const std::int64_t early = later + std::llround(At60Hz) - 5'000'000;
    deadlines.Drawn(early);
    EXPECT_EQ(deadlines.Ask(early + 1, At60Hz), early + std::llround(At60Hz));
}

TEST(FrameDeadlines, OnAnotherScreenTheNextFrameIsDueOneOfItsIntervalsAfterTheLast)
{
    const double at144Hz = 1e9 / 144;
    FrameDeadlines deadlines(At60Hz);
    deadlines.Drawn(deadlines.Ask(Start, At60Hz));
    deadlines.Drawn(deadlines.Ask(Start + 1, At60Hz));
    const std::int64_t last = Start + std::llround(At60Hz);
    EXPECT_EQ(deadlines.Ask(last + 1, at144Hz), last + std::llround(at144Hz));
    EXPECT_EQ(deadlines.Interval(), at144Hz);
}

TEST(FrameDeadlines, TheTimerWaitsWholeMillisecondsAndNeverFiresBeforeTheDeadline)
{
    const struct {
        std::int64_t untilDue;
        int wait;
    } cases[] = {{16'666'667, 17}, {16'000'000, 16}, {1, 1}, {0, 0}, {-3'000'000, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(FrameDeadlines::TimerWait(Start + c.untilDue, Start), c.wait) << c.untilDue;
}

TEST(FramePacer, IntervalFollowsTheReportedRateAndFallsBackTo60Hz)
{
    const double none = 1000.0 / 60.0;
    const struct {
        double rate, interval;
    } cases[] = {
        {60, none}, {144, 1000.0 / 144}, {59.94, 1000.0 / 59.94}, {0, none}, {-75, none}, {0.5, none},
        {std::numeric_limits<double>::quiet_NaN(), none}, {std::numeric_limits<double>::infinity(), none},
        {5000, 1.0},  // timers count whole milliseconds
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(FramePacer::IntervalFor(c.rate), c.interval) << c.rate;
}

class Pacing : public ::testing::Test {
protected:
    // Runs the event loop until nothing is left to draw (or a second has passed).
    void RunUntilDrawn()
    {
        QElapsedTimer waited;
        waited.start();
        while (pacer.Pending() && waited.elapsed() < 1000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    QWidget widget;
    std::string drawn;  // what was drawn, in order: F a frame, letters what went over one
    FramePacer pacer{widget, [this] { drawn += 'F'; }};
};

TEST_F(Pacing, AFrameAskedForIsDrawnByTheEventLoopNotWhereItWasAskedFor)
{
    pacer.Request();
    EXPECT_EQ(drawn, "");
    EXPECT_TRUE(pacer.Pending());
    RunUntilDrawn();
    EXPECT_EQ(drawn, "F");
    EXPECT_FALSE(pacer.Pending());
}

TEST_F(Pacing, FramesAskedForWithinARefreshComeToOne)
{
    pacer.Request();
    RunUntilDrawn();
    for (int k = 0; k < 50; ++k) {
        pacer.Request();
        QApplication::processEvents();
    }
    RunUntilDrawn();
    EXPECT_EQ(drawn, "FF");
    EXPECT_EQ(pacer.FramesDrawn(), 2);
}

TEST_F(Pacing, WhatGoesOverAFrameComesAfterItAndTheNextFrameDropsIt)
{
    pacer.Request();
    pacer.DrawOver([this] { drawn += 'a'; });
    pacer.DrawOver([this] { drawn += 'b'; });
    RunUntilDrawn();
    EXPECT_EQ(drawn, "Fab");

    pacer.Request();
    pacer.DrawOver([this] { drawn += 'c'; });
    pacer.Request();  // covers c
    RunUntilDrawn();
    EXPECT_EQ(drawn, "FabF");

    pacer.DrawOver([this] { drawn += 'd'; });  // over the frame shown, no new frame
    RunUntilDrawn();
    EXPECT_EQ(drawn, "FabFd");
    EXPECT_EQ(pacer.FramesDrawn(), 2);
}

TEST_F(Pacing, FlushDrawsAtOnceAndOnlyWhatIsPending)
{
    pacer.Flush();
    EXPECT_EQ(drawn, "");
    pacer.Request();
    pacer.DrawOver([this] {
        drawn += 'a';
        pacer.Flush();  // a reader of the screen while drawing finds nothing pending
    });
    pacer.Flush();
    EXPECT_EQ(drawn, "Fa");
    EXPECT_FALSE(pacer.Pending());
    RunUntilDrawn();
    QApplication::processEvents();
    EXPECT_EQ(drawn, "Fa");
}

}  // namespace
