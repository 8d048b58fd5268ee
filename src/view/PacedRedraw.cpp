// Redraw at the screen's pace: the view and everything a handler reads of it are set at once, with
// the frame's projection (view/FrameProjection.*); the frame is drawn from it when the frame pacer
// says, at most once per refresh of the screen.
#include "app/TForm1.h"

#include "drawing/FramePacer.h"

#include <utility>

void TForm1::SetViewOfDrawingArea()
{
    SetRotation(FPitch, FYaw);
    FOriginX = PaintBox1->Width() / 2;
    FOriginY = PaintBox1->Height() / 2;
}

// Drawing the frame waits for the screen's next refresh, so that the many redraws of a drag come
// to one frame per refresh.
void TForm1::Redraw()
{
    ProjectFrame();
    framePacer_->Request();
}

void TForm1::DrawOverFrame(std::function<void()> draw) { framePacer_->DrawOver(std::move(draw)); }

// A repaint the system asks for shows the latest frame at once: it has nothing else to show.
void TForm1::PaintBox1Paint(QObject*)
{
    Redraw();
    framePacer_->Flush();
}
