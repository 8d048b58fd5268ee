// Face creation: corners by left presses, a triangle or an undo of a corner by right presses.
#include "interaction/FaceCreation.h"

#include "interaction/CoordinateRange.h"
#include "dialogs/Dialogs.h"
#include "drawing/TPaintBox.h"
#include "model/Truncate.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

#include <cstdlib>

std::int32_t CornerCount = 0;
std::int32_t CornerIndex[4] = {};
std::int32_t NewVertexCount = 0;
float NewVertexX[4] = {};
float NewVertexY[4] = {};
float NewVertexZ[4] = {};
float NewVertexDepth = 0.0f;
TRubberLine RubberLine;

namespace {

constexpr float FirstCornerDepth = -8.0f;
constexpr double ClickSquareHalf = 199.0;  // pixels at zoom 1, around the origin on screen

}  // namespace

// ---------------------------------------------------------------- the rubber line

void TRubberLine::Reset(std::int32_t x, std::int32_t y)
{
    for (TPoint& p : Points)
        p = TPoint{x, y};
    Count = 0;
}

void TRubberLine::Push(std::int32_t x, std::int32_t y)
{
    if (Count > 4)
        Count = 4;
    if (Count < 0)
        Count = 0;
    Points[Count] = TPoint{x, y};
    ++Count;
}

void TRubberLine::Pop() { --Count; }

void TRubberLine::Draw(TForm1& form)
{
    if (Count > 4)
        Count = 4;
    form.DrawOverFrame([line = *this, &form] { line.DrawOn(*form.PaintBox1); });
}

void TRubberLine::DrawOn(TPaintBox& paintBox) const
{
    // Three corners close the outline through point 3, which still holds the first press.
    int n = Count == 3 ? 3 : Count - 1;
    if (n < 0)
        n = 0;
    TCanvas& canvas = paintBox.Canvas();
    canvas.Pen.Style = psSolid;
    canvas.Pen.Color = clFuchsia;
    canvas.Pen.Mode = pmMaskPenNot;
    canvas.Polyline(Points, n + 1);
    canvas.Pen.Mode = pmCopy;
    canvas.Pen.Color = clBlack;
    canvas.Brush.Color = clWhite;
    canvas.Brush.Style = bsSolid;
    for (int i = 0; i < Count; ++i)
        canvas.Rectangle(Points[i].x - 1, Points[i].y - 1, Points[i].x + 2, Points[i].y + 2);
    paintBox.Invalidate();
}

// ---------------------------------------------------------------- commands locked while building

void TForm1::DisableCommands()
{
    ToolBar1->hide();
    FileMenu->menuAction()->setEnabled(false);
    EditMenu->menuAction()->setEnabled(false);
    Show1->menuAction()->setEnabled(false);
    HelpMenu->menuAction()->setEnabled(false);
}

void TForm1::EnableCommands()
{
    ToolBar1->show();
    FileMenu->menuAction()->setEnabled(true);
    EditMenu->menuAction()->setEnabled(true);
    Show1->menuAction()->setEnabled(true);
    HelpMenu->menuAction()->setEnabled(true);
}

// ---------------------------------------------------------------- the press

namespace {

void EndBuilding(TForm1& form)
{
    RubberLine.Reset(0, 0);
    form.FBuildingFace = false;
    form.EnableCommands();
}

bool InsideClickSquare(const TForm1& form, std::int32_t X, std::int32_t Y)
{
    const double bound = ClickSquareHalf * form.FScale;
    const double dx = std::llabs(std::int64_t(X) - form.FOriginX);
    const double dy = std::llabs(std::int64_t(Y) - form.FOriginY);
    return !(dx > bound) && !(dy > bound);
}

void AddCorner(TForm1& form, std::int32_t X, std::int32_t Y)
{
    if (!InsideClickSquare(form, X, Y)) {
        Prompts().Beep();
        return;
    }
    if (form.FVertexCount + NewVertexCount >= MaxVertices)
        return;
    const bool first = CornerCount == 0;
    const float depth = first ? FirstCornerDepth : NewVertexDepth;
    const std::int32_t v = form.PickVertex(X, Y);
    std::int32_t index = v;
    float newX = 0, newY = 0, newZ = 0;
    if (v < 0) {
        // A point without an image (perspective division by zero) creates no vertex.
        if (!form.Unproject(float(X - form.FOriginX), float(Y - form.FOriginY), depth))
            return;
        // Placed at a reused vertex's depth the point may lie beyond the coordinate range.
        newX = ClampToCoordinateRange(form.FProjX);
        newY = ClampToCoordinateRange(form.FProjY);
        newZ = ClampToCoordinateRange(form.FProjZ);
    } else if (!form.Project(form.FVertexX[v], form.FVertexY[v], form.FVertexZ[v])) {
        return;  // cannot happen for a picked vertex; kept so a corner never lies off screen
    }
    if (first) {
        RubberLine.Reset(X, Y);
        NewVertexCount = 0;
        NewVertexDepth = FirstCornerDepth;
        form.FBuildingFace = true;
        form.DisableCommands();
    }
    if (v < 0) {
        index = form.FVertexCount + NewVertexCount;
        NewVertexX[NewVertexCount] = newX;
        NewVertexY[NewVertexCount] = newY;
        NewVertexZ[NewVertexCount] = newZ;
        ++NewVertexCount;
    } else {
        // The pointer snaps onto the reused vertex, and later new corners take its depth.
        X = TruncateToInt32(double(form.FOriginX) + form.FProjX);
        Y = TruncateToInt32(double(form.FOriginY) + form.FProjY);
        NewVertexDepth = form.FProjZ;
    }
    CornerIndex[CornerCount] = index;
    RubberLine.Push(X, Y);
    ++CornerCount;
}

void RemoveCornerOrCloseTriangle(TForm1& form)
{
    if (CornerCount == 3) {
        CornerIndex[3] = CornerIndex[2];  // a triangle repeats its third corner
        CornerCount = 4;
        return;
    }
    if (CornerCount > 0) {
        RubberLine.Pop();
        --CornerCount;
        if (CornerIndex[CornerCount] >= form.FVertexCount && NewVertexCount > 0)
            --NewVertexCount;  // it was the pending vertex created last
    }
    if (CornerCount == 0)
        EndBuilding(form);
}

// Every corner must name a live vertex or one of the pending ones once they are appended.
bool CornersValid(const TForm1& form)
{
    for (int k = 0; k < 4; ++k)
        if (CornerIndex[k] < 0 || CornerIndex[k] >= form.FVertexCount + NewVertexCount)
            return false;
    return NewVertexCount >= 0 && form.FVertexCount + NewVertexCount <= MaxVertices &&
           form.FFaceCount < MaxFaces;
}

void CompleteFace(TForm1& form)
{
    if (!CornersValid(form)) {
        // The model changed under the face in progress; its indices would point elsewhere.
        CornerCount = 0;
        NewVertexCount = 0;
        EndBuilding(form);
        return;
    }
    form.SaveUndo();
    CornerCount = 0;
    for (int k = 0; k < NewVertexCount; ++k) {
        form.FVertexX[form.FVertexCount] = NewVertexX[k];
        form.FVertexY[form.FVertexCount] = NewVertexY[k];
        form.FVertexZ[form.FVertexCount] = NewVertexZ[k];
        ++form.FVertexCount;
    }
    NewVertexCount = 0;
    for (int k = 0; k < 4; ++k)
        form.FFaces[form.FFaceCount][k] = CornerIndex[k];
    ++form.FFaceCount;
    EndBuilding(form);
}

}  // namespace

void FaceCreationPress(TForm1& form, TMouseButton button, std::int32_t X, std::int32_t Y)
{
    // The module state outlives a window: when it disagrees with this window about a face in
    // progress, the window starts afresh with its commands free.
    if ((CornerCount > 0) != form.FBuildingFace) {
        ResetFaceCreation();
        if (form.FBuildingFace)
            EndBuilding(form);
    }
    if (button == TMouseButton::mbLeft)
        AddCorner(form, X, Y);
    else if (button == TMouseButton::mbRight)
        RemoveCornerOrCloseTriangle(form);
    if (CornerCount == 4)
        CompleteFace(form);
    form.Redraw();
    RubberLine.Draw(form);
}

void AbandonFaceInProgress(TForm1& form)
{
    if (CornerCount <= 0 && !form.FBuildingFace)
        return;
    CornerCount = 0;
    NewVertexCount = 0;
    EndBuilding(form);
    form.Redraw();  // takes the rubber line off the screen
}

void ResetFaceCreation()
{
    CornerCount = 0;
    for (std::int32_t& c : CornerIndex)
        c = 0;
    NewVertexCount = 0;
    for (int k = 0; k < 4; ++k)
        NewVertexX[k] = NewVertexY[k] = NewVertexZ[k] = 0.0f;
    NewVertexDepth = 0.0f;
    RubberLine = TRubberLine();
}
