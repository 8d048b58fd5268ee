// Redraw at the screen's pace: the view and everything a handler reads of it are set at once; the
// frame is drawn when the frame pacer says, at most once per refresh of the screen.
#include "app/TForm1.h"

#include "drawing/FramePacer.h"
#include "view/Projection.h"
#include "view/ReferenceFrame.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace {

// As the renderer finds it: the vertex has a point on screen (see ProjectThroughView).
bool HasImage(const TForm1& form, std::int32_t v)
{
    ProjectedPoint3 p;
    return ProjectThroughView(form.FMatrix, form.FParallel, form.FScale, form.FVertexX[v], form.FVertexY[v],
                              form.FVertexZ[v], p);
}

// In a parallel view a point lacks an image only when its rotated and zoomed coordinates leave
// float range: with every coordinate within 1e30 and the zoom within 1e6, each is below 3e36.
// Corners that name no live vertex are projected where they are met, so they are left to the
// full check.
bool ParallelImagesCertain(const TForm1& form)
{
    if (!form.FParallel || !(std::fabs(form.FScale) <= 1e6f) || form.FVertexCount < 0)
        return false;
    // Plain comparisons combined with &, so that the loops run many elements at a time.
    bool small = true;
    for (std::int32_t v = 0; v < form.FVertexCount; ++v)
        small &= (std::fabs(form.FVertexX[v]) <= 1e30f) & (std::fabs(form.FVertexY[v]) <= 1e30f) &
                 (std::fabs(form.FVertexZ[v]) <= 1e30f);
    bool live = true;
    const std::int32_t* corners = &form.FFaces[0][0];
    for (std::int32_t i = 0; i < 4 * form.FFaceCount; ++i)
        live &= std::uint32_t(corners[i]) < std::uint32_t(form.FVertexCount);
    return small && live;
}

// Whether every face corner has an image, as the drawing of the faces finds them.
bool EveryCornerHasImage(const TForm1& form)
{
    if (ParallelImagesCertain(form))
        return true;
    bool hasImage[MaxVertices + 1];
    for (std::int32_t v = 0; v < form.FVertexCount; ++v)
        hasImage[v] = HasImage(form, v);
    for (std::int32_t f = 0; f < form.FFaceCount; ++f)
        for (const std::int32_t v : form.FFaces[f])
            if (!(v >= 0 && v < form.FVertexCount ? hasImage[v] : HasImage(form, v)))
                return false;
    return true;
}

// The projection results the drawing of a frame leaves in the form, found without drawing: the
// last point of the frame and the axes projected, up to the first without an image; then, when
// the faces can be drawn, the direction away from the viewer.
void LeaveProjectionResults(TForm1& form)
{
    float points[FramePointCount][3];
    FramePoints(form, points);
    for (const auto& p : points)
        if (!form.Project(p[0], p[1], p[2]))
            return;
    if (form.FFaceCount > 0 && EveryCornerHasImage(form))
        form.Unproject(0, 0, 1);
}

}  // namespace

// Everything a handler reads after a redraw is set here at once: the view rotation, the origin on
// screen and the projection results. Drawing the frame waits for the screen's next refresh, so
// that the many redraws of a drag come to one frame per refresh.
void TForm1::SetViewOfDrawingArea()
{
    SetRotation(FPitch, FYaw);
    FOriginX = PaintBox1->Width() / 2;
    FOriginY = PaintBox1->Height() / 2;
}

void TForm1::Redraw()
{
    SetViewOfDrawingArea();
    LeaveProjectionResults(*this);
    framePacer_->Request();
}

void TForm1::DrawOverFrame(std::function<void()> draw) { framePacer_->DrawOver(std::move(draw)); }

// A repaint the system asks for shows the latest frame at once: it has nothing else to show.
void TForm1::PaintBox1Paint(QObject*)
{
    Redraw();
    framePacer_->Flush();
}
