// The drawing area: a widget that owns the image shown on screen.
//
// Drawing goes into Screen(); Invalidate() asks Qt to show it. A paint that the system asks for
// (an expose or a resize) runs OnPaint first, so the owner can draw the view again. A frame drawn
// off screen is handed over whole with Show, not copied; the image it replaces is kept as the
// next frame's canvas (TakeSpare), so a redraw allocates nothing. A frame handed over with a
// record of what it is made of is repainted only where it may differ from the frame shown before.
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
    // Where the frame drew on its blank start (a white bitmap); the rest stayed white.
    TTileMask drawn;
};

class QPainter;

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
    // Makes frame the on-screen image and shows it. A frame not of the screen's size is copied
    // onto the screen at (0, 0) instead, clipped.
    void Show(QImage&& frame);
    // As Show(frame), but repaints only where the frame may differ from the one shown before, as
    // the two frames' records tell; the whole screen when that is not known. A frame may come
    // before it is drawn, with what is still to draw on it (TBitmap::TakeUnfinished): it is
    // finished when the screen is next reached, or by the paint, which copies each strip into the
    // window as soon as it is drawn.
    void Show(QImage&& frame, TFrameRecord&& record, TUnfinishedDrawing&& rest = TUnfinishedDrawing());
    // A record to describe the next frame in, reusing the storage of an old one: no background and
    // no items, and as drawn where the spare image (TakeSpare, to be taken after this) may hold
    // other pixels than white.
    TFrameRecord TakeSpareRecord();
    // The image the last Show replaced, to draw the next frame into; a null image when there is
    // none of the widget's size.
    QImage TakeSpare();

    std::function<void()> OnPaint;
    // Runs before the screen is read or drawn on (Screen, Canvas), so that a frame the owner has
    // still to draw is on it first.
    std::function<void()> OnScreenNeeded;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void MatchScreenToSize();
    bool FinishScreen(const std::function<void(int top, int bottom)>& done = {}) const noexcept;
    bool CopyInStrips(QPainter& painter, const QRegion& region);
    bool Replace(QImage&& frame, TUnfinishedDrawing&& rest);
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
    //  screenIsRecord_   | screen_ holds exactly record_'s frame, or  | Show with a record | Screen() and Canvas()
    //                    | will once finished                         | whose frame became | (drawn by other means),
    //                    |                                            | the screen         | Show without a record, a
    //                    |                                            |                    | new screen size, a frame
    //                    |                                            |                    | that cannot be finished
    //  windowIsScreen_   | the window shows the screen once the       | ShowArea, outside  | ShowArea from within a
    //                    | paints asked for are done                  | a paint or in one  | paint of part of the
    //                    |                                            | of the whole       | widget
    //  spareIsRecord_    | spare_ holds exactly spareRecord_'s frame  | Replace, as the    | TakeSpare, Show without
    //                    |                                            | screen was         | a record
    //
    // Show with a record repaints only the changed area when screenIsRecord_ and windowIsScreen_
    // both hold (the record then tells what the window shows), and everything otherwise.
    // TakeSpareRecord hands out the spare's tile mask only while spareIsRecord_ holds; else a mask
    // that whitens the whole spare.
    QImage screen_;
    QImage spare_;
    std::unique_ptr<TCanvas> canvas_;
    bool showOnly_ = false;
    bool inPaint_ = false;
    bool paintCoversAll_ = false;  // the paint in progress repaints the whole widget
    // The record of the screen's frame, and whether the screen holds exactly that frame (or will,
    // once finished: finishing it may find that it cannot).
    TFrameRecord record_;
    mutable bool screenIsRecord_ = false;
    // The window shows the screen once the paints asked for are done.
    bool windowIsScreen_ = false;
    // The same of the spare image.
    TFrameRecord spareRecord_;
    bool spareIsRecord_ = false;
    struct ChangeScratch;
    std::unique_ptr<ChangeScratch> scratch_;  // kept between frames, so comparing allocates nothing
};
