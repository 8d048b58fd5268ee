// The drawing area: a widget that owns the image shown on screen.
//
// Drawing goes into Screen(); Invalidate() asks Qt to show it. A paint that the system asks for
// (an expose or a resize) runs OnPaint first, so the owner can draw the view again. A frame drawn
// off screen is handed over whole with Show, not copied; the bitmap it replaces is kept as the
// next frame's (TakeSpare), so a redraw allocates nothing, and its canvas whitens only what it
// drew. A frame handed over with a record of what it is made of is repainted only where it may
// differ from the frame shown before.
#pragma once

#include "drawing/TCanvas.h"

#include <QRect>
#include <QRegion>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// One item of a frame: drawn whole, it changes pixels only within its bounds, and how it changes
// them follows from its look and the pixels beneath alone.
struct TFrameItem {
    std::int32_t id = 0;                   // the same item in another frame has the same id, 0..65535
    TRect bounds;                          // right and bottom exclusive; may be empty or reach past the frame
    std::array<std::int32_t, 14> look{};  // everything else that decides its pixels
};

// What decides the pixels of a frame: a background (everything drawn before the items) and the
// items drawn over it in order. Two frames with the same background differ only within the bounds
// of the items whose look or whose place among the others changed.
//
// Why that holds although an item is not always drawn whole. A face leaves out the lines and
// corner marks that a later face draws again with the same pixels (src/view/DrawnOver.*), so what
// a face itself puts down depends on the faces after it, not on its look alone. But a pixel left
// out is one a later call sets again, in the copy mode, to its own colour, whatever was put there
// in between; so the finished frame has exactly the pixels of drawing every item whole (the canvas
// tests compare the two). The argument then runs on the frames drawn whole, where it is the plain
// one: outside the bounds of every changed item, in either frame, a pixel is changed only by the
// unchanged items, drawn in the same order over the same background, each the same way, so it is
// the same in both. The repaint (TPaintBox::ChangedArea) covers exactly those bounds. A face whose
// look is unchanged but whose left-out lines changed (a later face moved) is no exception: its
// lines are then drawn, or left out, within its own bounds, and the picture equals the whole
// drawing either way.
struct TFrameRecord {
    std::vector<std::int32_t> background;
    std::vector<TFrameItem> items;  // in drawing order
};

class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget* parent = nullptr);
    ~TPaintBox() override;

    int Width() const { return width(); }
    int Height() const { return height(); }

    // The on-screen image, always the widget's size.
    // Drawing onto the screen other than by Show makes the next Show repaint all of it.
    QImage& Screen();
    TCanvas& Canvas();
    // The on-screen image, to read.
    const QImage& Screen() const;
    // Shows the current Screen() without asking OnPaint to draw again.
    void Invalidate();
    // Makes the drawn frame the on-screen image and shows it, repainting only where it may differ
    // from the frame shown before, as the two frames' records tell; the whole screen when that is
    // not known. A frame not of the screen's size is copied onto the screen at (0, 0) instead,
    // clipped, and repainted whole.
    void Show(std::unique_ptr<TBitmap> frame, TFrameRecord&& record);
    // A record to describe the next frame in, reusing the storage of an old one: no background and
    // no items.
    TFrameRecord TakeSpareRecord();
    // The bitmap the last Show replaced, to draw the next frame on (TBitmap::StartFrame); null
    // when there is none of the widget's size.
    std::unique_ptr<TBitmap> TakeSpare();

    std::function<void()> OnPaint;
    // Runs before the screen is read or drawn on (Screen, Canvas), so that a frame the owner has
    // still to draw is on it first.
    std::function<void()> OnScreenNeeded;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void MatchScreenToSize();
    bool Replace(std::unique_ptr<TBitmap> frame);
    QRect ChangedArea(const TFrameRecord& next);
    void ShowArea(const QRect& area);

    // The paint box's flags. Each row: what it says while true, what sets it, what clears it.
    //
    //  flag              | true means                                 | set by             | cleared by
    //  ------------------+--------------------------------------------+--------------------+------------------------
    //  showOnly_         | the next paint was asked for by Show or    | ShowArea, for a    | paintEvent (after it
    //                    | Invalidate: copy the screen, do not call   | non-empty area     | has looked), resizeEvent
    //                    | OnPaint to draw the view again             |                    |
    //  inPaint_          | OnPaint is running inside paintEvent: a    | paintEvent, around | paintEvent, once
    //                    | Show then asks for no further paint, the   | OnPaint            | OnPaint returns
    //                    | paint in progress copies the screen        |                    |
    //  paintCoversAll_   | the paint in progress repaints the whole   | paintEvent, from   | the next paintEvent
    //                    | widget (read only while inPaint_)          | the event's rect   | that calls OnPaint
    //  screenIsRecord_   | screen_ holds exactly record_'s frame      | Show of a frame    | Screen() and Canvas()
    //                    |                                            | that became the    | (drawn by other means),
    //                    |                                            | screen             | a new screen size
    //  windowIsScreen_   | the window shows the screen once the       | ShowArea, outside  | ShowArea from within a
    //                    | paints asked for are done                  | a paint or in one  | paint of part of the
    //                    |                                            | of the whole       | widget
    //
    // Show repaints only the changed area when screenIsRecord_ and windowIsScreen_ both hold (the
    // record then tells what the window shows), and everything otherwise.
    std::unique_ptr<TBitmap> screen_;
    std::unique_ptr<TBitmap> spare_;
    bool showOnly_ = false;
    bool inPaint_ = false;
    bool paintCoversAll_ = false;  // the paint in progress repaints the whole widget
    // The record of the screen's frame, and whether the screen holds exactly that frame.
    TFrameRecord record_;
    bool screenIsRecord_ = false;
    // The window shows the screen once the paints asked for are done.
    bool windowIsScreen_ = false;
    // The storage of the record before, for the next frame's.
    TFrameRecord spareRecord_;
    struct ChangeScratch;
    std::unique_ptr<ChangeScratch> scratch_;  // kept between frames, so comparing allocates nothing
};
