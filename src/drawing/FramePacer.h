// Frames at the screen's pace. Every change asks for a frame, up to a thousand a second while the
// pointer drags, but the screen shows one per refresh; a frame asked for is drawn at the next
// refresh instead, so frames asked for in between come to one and none is drawn that the screen
// would replace before showing it.
//
// Invariants:
//  - Frames are due on a grid of deadlines one refresh interval of the widget's screen apart
//    (60 Hz when the screen reports none; FrameDeadlines keeps the grid): while frames are asked
//    for, one is drawn per refresh and a late one does not delay the next. Only Flush draws
//    sooner, for a reader that needs the frame now.
//  - A frame asked for is drawn at its deadline, or at once when the last deadline passed with
//    none asked for: never later than one interval after it was asked for.
//  - What is drawn over a frame (DrawOver) is drawn after it, in the order given; asking for the
//    next frame drops it, as that frame covers it.
//  - Drawing happens only from the event loop or from Flush, never inside Request.
#pragma once

#include "drawing/FrameDeadlines.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <vector>

class QWidget;

class FramePacer : public QObject {
    Q_OBJECT
public:
    // drawFrame draws the whole frame of the latest state; it runs at the paced time.
    FramePacer(QWidget& shownOn, std::function<void()> drawFrame);

    // A frame of the latest state is wanted.
    void Request();
    // Once the frame asked for is drawn (or, when none is, on the screen as it is), draw runs.
    void DrawOver(std::function<void()> draw);
    // Draws what is asked for now, if anything.
    void Flush();
    bool Pending() const { return pending_; }

    std::int64_t FramesDrawn() const { return framesDrawn_; }
    // Milliseconds between refreshes of the widget's screen.
    double RefreshInterval() const;
    // The interval for a reported refresh rate in Hz; 60 Hz's for a rate that is no rate.
    static double IntervalFor(double refreshRate);

signals:
    // After each frame drawn, with what is drawn over it.
    void FrameDrawn();

private:
    void Draw();

    QWidget& shownOn_;
    std::function<void()> drawFrame_;
    std::vector<std::function<void()>> over_;  // to draw over the next frame, in order
    bool pending_ = false;      // something is to draw: a frame or what goes over it
    bool frameWanted_ = false;  // a whole frame is to draw
    QTimer timer_;
    QElapsedTimer clock_;
    FrameDeadlines deadlines_;  // nanoseconds on clock_
    std::int64_t framesDrawn_ = 0;
};
