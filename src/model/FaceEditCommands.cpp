// Face edit commands: delete the selected faces, orient all faces, reverse one face, select all
// vertices, undo.
#include "app/TClientArea.h"
#include "app/TForm1.h"

#include <QAction>

#include <utility>

namespace {

// Reverses the corner order; a triangle (a, b, c, c) becomes (c, c, b, a) until normalised.
void ReverseFace(std::int32_t corners[4])
{
    std::swap(corners[0], corners[3]);
    std::swap(corners[1], corners[2]);
}

}  // namespace

void TForm1::ToolButton9Click(QObject*)
{
    SaveUndo();
    // A face with one distinct corner is what NormalizeFaces deletes.
    for (std::int32_t f = 0; f < FFaceCount; ++f)
        if (FFaceSelected[f])
            for (std::int32_t& corner : FFaces[f])
                corner = 0;
    NormalizeFaces();
    PurgeOrphanVertices();
    ClearSelection();
    Redraw();
}

// Turns every face so that its back looks towards the world origin.
void TForm1::N1Click(QObject*)
{
    SaveUndo();
    for (std::int32_t f = 0; f < FFaceCount; ++f) {
        const Vector3 n = FaceNormal(f);
        const std::int32_t* c = FFaces[f];
        const double third = 1.0 / 3.0;
        const double cx = (double(FVertexX[c[0]]) + FVertexX[c[1]] + FVertexX[c[2]]) * third;
        const double cy = (double(FVertexY[c[0]]) + FVertexY[c[1]] + FVertexY[c[2]]) * third;
        const double cz = (double(FVertexZ[c[0]]) + FVertexZ[c[1]] + FVertexZ[c[2]]) * third;
        const float tx = static_cast<float>(0.0 - cx);
        const float ty = static_cast<float>(0.0 - cy);
        const float tz = static_cast<float>(0.0 - cz);
        const double d = double(n.x) * tx + double(n.y) * ty + double(n.z) * tz;
        if (!(d >= 0))
            ReverseFace(FFaces[f]);
    }
    NormalizeFaces();
    Redraw();
}

void TForm1::FormDblClick(QObject*)
{
    if (!ToolButton1->isChecked())
        return;
    const QPoint pointer = ClientArea()->LastPointerPosition();
    const std::int32_t f = PickFace(pointer.x(), pointer.y() - PaintBox1->y());
    if (f >= 0) {
        SaveUndo();
        ReverseFace(FFaces[f]);
    }
    NormalizeFaces();
    Redraw();
}

// Vertices only: face flags, Delete Faces and the undo snapshot stay as they are.
void TForm1::SelectAll1Click(QObject*)
{
    for (std::int32_t i = 0; i < FVertexCount; ++i)
        FVertexSelected[i] = 1;
    Redraw();
}

// Undo and redo are one exchange with the snapshot.
void TForm1::ToolButton18Click(QObject*) { SwapUndo(); }
