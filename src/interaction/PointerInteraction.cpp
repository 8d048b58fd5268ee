// Pointer interaction: the mouse state machine that orbits, selects, moves, merges, scales,
// rotates and zooms.
#include "app/TClientArea.h"
#include "app/TForm1.h"
#include "interaction/CoordinateRange.h"
#include "interaction/FaceCreation.h"
#include "interaction/HoverTip.h"
#include "interaction/ScaleAndRotateSteps.h"
#include "view/Unprojection.h"

#include <QAction>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

const double SnapTolerance = static_cast<float>(FullTurn / 96.0);  // 3.75°, a float32 value

float Wrapped(float angle)
{
    if (angle >= FullTurn)
        angle = 0.0f;  // the overshoot is dropped, not carried over
    if (angle < 0.0f)
        angle = FullTurn;
    return angle;
}

// ---------------------------------------------------------------- press

// Wayland gives every press an implicit grab of the pointer until its release, and refuses an
// explicit one to all but popup windows, with a warning each time it is asked.
bool PressGrabsThePointer() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

void StartOrbit(TForm1& form, std::int32_t X, std::int32_t Y)
{
    form.FOrbitX = X;
    form.FOrbitY = Y;
    form.FParallel = false;
    form.FOrbiting = true;
    if (!form.FCaptured) {
        if (!PressGrabsThePointer())
            form.ClientArea()->grabMouse();
        form.FCaptured = true;
    }
}

void StartBand(TForm1& form, std::int32_t X, std::int32_t Y)
{
    form.FDragMode = dmBand;
    form.FBand = TRect{X, Y, X, Y};
}

void SelectionPress(TForm1& form, bool shift, std::int32_t X, std::int32_t Y)
{
    if (form.FVertexCount <= 0) {
        StartBand(form, X, Y);
        return;
    }
    const std::int32_t v = form.PickVertex(X, Y);
    if (!shift && (v < 0 || !form.FVertexSelected[v]))
        form.ClearSelection();
    if (v >= 0) {
        form.SaveUndo();
        form.FDragMode = dmMove;
        form.FDragVertex = v;
        form.FVertexSelected[v] = form.FVertexSelected[v] && shift ? 0 : 1;
    } else {
        const std::int32_t f = form.PickFace(X, Y);
        if (f >= 0) {
            form.ToolButton9->setEnabled(true);
            form.FFaceSelected[f] = 1;  // a click never clears a face flag
        } else {
            StartBand(form, X, Y);
        }
    }
    form.Redraw();
}

// Positional flags move with their entries; entries deleted take their flags along.
void Renumber(std::uint8_t flags[], const std::int32_t newIndex[], std::int32_t oldCount, std::int32_t newCount)
{
    for (std::int32_t i = 0; i < oldCount; ++i)
        if (newIndex[i] >= 0)
            flags[newIndex[i]] = flags[i];  // newIndex[i] <= i: never overwrites an unread flag
    std::fill(flags + std::max(newCount, 0), flags + std::max(oldCount, newCount), std::uint8_t{0});
}

// The clean-up after a merge may renumber vertices and faces while the move goes on: the grabbed
// vertex and the selection follow their entries, so the same vertices keep moving.
void FollowRenumbering(TForm1& form, const std::int32_t newFace[], std::int32_t faces,
                       const std::int32_t newVertex[], std::int32_t vertices)
{
    Renumber(form.FFaceSelected, newFace, faces, form.FFaceCount);
    Renumber(form.FVertexSelected, newVertex, vertices, form.FVertexCount);
    if (form.FDragVertex >= 0 && form.FDragVertex < vertices)
        form.FDragVertex = newVertex[form.FDragVertex];
}

// A right press during a move drops the grabbed vertex onto the vertex under the pointer.
void Merge(TForm1& form, std::int32_t X, std::int32_t Y)
{
    const std::int32_t t = form.PickVertex(X, Y);
    if (t >= 0) {
        form.FDragMode = dmNone;
        for (std::int32_t f = 0; f < form.FFaceCount; ++f)
            for (std::int32_t& corner : form.FFaces[f])
                if (corner == form.FDragVertex)
                    corner = t;
        form.ClearSelection();
    }
    std::int32_t newFace[MaxFaces + 1];
    std::int32_t newVertex[MaxVertices + 1];
    const std::int32_t faces = form.FFaceCount, vertices = form.FVertexCount;
    form.NormalizeFaces(newFace);
    form.PurgeOrphanVertices(newVertex);
    FollowRenumbering(form, newFace, faces, newVertex, vertices);
    form.Redraw();
}

// ---------------------------------------------------------------- move

void OrbitStep(TForm1& form, std::int32_t X, std::int32_t Y)
{
    form.FYaw = static_cast<float>(form.FYaw + double(std::int64_t(X) - form.FOrbitX) * TurnPerPixel);
    form.FPitch = static_cast<float>(form.FPitch - double(std::int64_t(Y) - form.FOrbitY) * TurnPerPixel);
    form.FOrbitX = X;
    form.FOrbitY = Y;
    form.FPitch = Wrapped(form.FPitch);
    form.FYaw = Wrapped(form.FYaw);
}

void ChoosePointerShape(TForm1& form, std::int32_t X, std::int32_t Y)
{
    Qt::CursorShape shape;
    if (form.ToolButton11->isChecked() || form.ToolButton16->isChecked())
        shape = Qt::SizeVerCursor;
    else if (form.ToolButton21->isChecked())
        shape = Qt::SizeAllCursor;
    else
        shape = form.PickVertex(X, Y) >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor;
    TClientArea* area = form.ClientArea();
    if (area->cursor().shape() != shape)
        area->setCursor(shape);
}

// Where the selected vertices go on the screen: each one's image moved with the pointer, at its
// own depth. A vertex without an image (perspective division by zero) is left out.
struct ScreenTargets {
    std::int32_t count = 0;
    std::int32_t vertex[MaxVertices + 1];
    float x[MaxVertices + 1], y[MaxVertices + 1], depth[MaxVertices + 1];
};

// Where the targets are in the world, and whether each has a world point.
struct WorldTargets {
    float x[MaxVertices + 1], y[MaxVertices + 1], z[MaxVertices + 1];
    bool valid[MaxVertices + 1];
};

void FindScreenTargets(TForm1& form, std::int32_t X, std::int32_t Y, ScreenTargets& targets)
{
    for (std::int32_t i = 0; i < form.FVertexCount; ++i) {
        if (!form.FVertexSelected[i] || !form.Project(form.FVertexX[i], form.FVertexY[i], form.FVertexZ[i]))
            continue;
        const std::int32_t k = targets.count++;
        targets.vertex[k] = i;
        targets.x[k] = static_cast<float>(double(X) + form.FProjX - form.FLastX);
        targets.y[k] = static_cast<float>(double(Y) + form.FProjY - form.FLastY);
        targets.depth[k] = form.FProjZ;
    }
}

// Every selected vertex follows the pointer in the screen plane through its own depth, and stops
// at the edge of the coordinate range; one whose target has no world point stays where it is.
// All are projected before any is carried back, and carried back two at a time: apart, the
// vertices' steps do not wait on each other.
void MoveStep(TForm1& form, std::int32_t X, std::int32_t Y)
{
    ScreenTargets targets;
    FindScreenTargets(form, X, Y, targets);
    WorldTargets world;
    UnprojectEach(form, targets.count, targets.x, targets.y, targets.depth, world.x, world.y, world.z, world.valid);
    for (std::int32_t k = 0; k < targets.count; ++k) {
        if (!world.valid[k])
            continue;
        const std::int32_t i = targets.vertex[k];
        form.FVertexX[i] = ClampToCoordinateRange(world.x[k]);
        form.FVertexY[i] = ClampToCoordinateRange(world.y[k]);
        form.FVertexZ[i] = ClampToCoordinateRange(world.z[k]);
    }
    if (targets.count > 0) {  // as the last point carried back leaves the form's results
        const std::int32_t last = targets.count - 1;
        form.FProjX = world.x[last];
        form.FProjY = world.y[last];
        form.FProjZ = world.z[last];
    }
    form.Redraw();
}

// ---------------------------------------------------------------- release

void SnapToZero(TForm1& form, float& angle)
{
    if (angle < SnapTolerance || angle > double(FullTurn) - SnapTolerance) {
        angle = 0.0f;  // a full turn counts as none
        form.FParallel = true;
    }
}

void SnapTo(TForm1& form, float& angle, float target)
{
    if (target - SnapTolerance < angle && angle < target + SnapTolerance) {
        angle = target;
        form.FParallel = true;
    }
}

// An angle near a quarter turn lands on it, and any landing returns to parallel projection.
void Snap(TForm1& form)
{
    SnapToZero(form, form.FPitch);
    SnapToZero(form, form.FYaw);
    for (const float target : {QuarterTurn, HalfTurn, ThreeQuarterTurn}) {
        SnapTo(form, form.FPitch, target);
        SnapTo(form, form.FYaw, target);
    }
}

// Selects every vertex whose image lies strictly inside the band, from whichever corner it was
// dragged.
void BandSelection(TForm1& form)
{
    const double a = std::int64_t(form.FBand.Left) - form.FOriginX;
    const double b = std::int64_t(form.FBand.Right) - form.FOriginX;
    const double c = std::int64_t(form.FBand.Top) - form.FOriginY;
    const double e = std::int64_t(form.FBand.Bottom) - form.FOriginY;
    for (std::int32_t i = 0; i < form.FVertexCount; ++i) {
        if (!form.Project(form.FVertexX[i], form.FVertexY[i], form.FVertexZ[i]))
            continue;
        const double x = form.FProjX, y = form.FProjY;
        if ((x - a) * (b - a) > 0 && (x - b) * (a - b) > 0 && (y - e) * (c - e) > 0 && (y - c) * (e - c) > 0)
            form.FVertexSelected[i] = 1;
    }
}

}  // namespace

void TForm1::FormMouseDown(QObject*, TMouseButton Button, bool Shift, int X, int Y)
{
    if (FOrbiting)
        return;
    Y -= PaintBox1->y();
    FLastX = X;
    FLastY = Y;
    if (Button == TMouseButton::mbRight) {
        if (FDragMode == dmMove)
            Merge(*this, X, Y);
        else if (!FBuildingFace && FDragMode == dmNone)
            StartOrbit(*this, X, Y);
    }
    const bool left = Button == TMouseButton::mbLeft;
    if (ToolButton1->isChecked()) {
        if (left)
            SelectionPress(*this, Shift, X, Y);
    } else if (ToolButton11->isChecked()) {
        if (left)
            FDragMode = dmWorldZoom;
    } else if (ToolButton16->isChecked()) {
        if (left) {
            SaveUndo();
            FDragMode = dmResize;
        }
    } else if (ToolButton2->isChecked()) {
        if (FFaceCount < MaxFaces)
            FaceCreationPress(*this, Button, X, Y);
    } else if (ToolButton21->isChecked()) {
        if (left) {
            SaveUndo();
            FDragMode = dmRotate;
        }
    }
}

void TForm1::FormMouseMove(QObject*, bool, int X, int Y)
{
    Y -= PaintBox1->y();
    if (FOrbiting) {
        OrbitStep(*this, X, Y);
        Redraw();
    } else {
        ChoosePointerShape(*this, X, Y);
    }
    switch (FDragMode) {
    case dmMove: MoveStep(*this, X, Y); break;
    case dmBand:
        FBand.Right = X;
        FBand.Bottom = Y;
        Redraw();
        break;
    case dmWorldZoom:
        if (Y != FLastY)
            WorldZoomStep(*this, Y);
        break;
    case dmResize:
        if (Y != FLastY)
            ResizeStep(*this, Y);
        break;
    case dmRotate:
        if (X != FLastX || Y != FLastY)
            RotateStep(*this, X, Y);
        break;
    case dmNone: break;
    }
    FLastX = X;
    FLastY = Y;
    FollowHover(*this, X, Y);
}

void TForm1::FormMouseUp(QObject*, TMouseButton, bool, int, int)
{
    if (FOrbiting) {
        Snap(*this);
        Redraw();
        FOrbiting = false;
        ClientArea()->releaseMouse();
        FCaptured = false;
    }
    if (FDragMode == dmBand) {
        BandSelection(*this);
        FDragMode = dmNone;
        Redraw();
    }
    FDragMode = dmNone;
    FDragVertex = -1;
    ToolButton5->setEnabled(true);
}
