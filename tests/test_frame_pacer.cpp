// Frame pacer: frames asked for come at the screen's pace, what goes over a frame comes with it,
// and a reader that needs the frame gets it at once.
#include "drawing/FramePacer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <cmath>
#include <limits>
#include <string>

namespace {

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

TEST_F(Pacing, FramesAskedForWithinARefreshComeToOneDrawnAnIntervalAfterTheLast)
{
    pacer.Request();
    RunUntilDrawn();
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    for (int k = 0; k < 50; ++k) {
        pacer.Request();
        QApplication::processEvents();
    }
    RunUntilDrawn();
    EXPECT_EQ(drawn, "FF");
    EXPECT_GE(double(sinceFirst.elapsed()) + 1.0, pacer.RefreshInterval() - 1.0);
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
