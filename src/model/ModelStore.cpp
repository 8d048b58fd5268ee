// Model store: the one-level undo snapshot, the selection, and face normals.
#include "app/TForm1.h"

#include "model/ModelInvariants.h"

#include <QAction>

#include <algorithm>
#include <cassert>
#include <utility>

void TForm1::SaveUndo()
{
    assert(ModelIsConsistent(*this));
    if (!ToolButton18->isEnabled()) {
        ToolButton18->setEnabled(true);
        EditUndo->setEnabled(true);
    }
    // Each call overwrites the single snapshot. Only live entries are copied, so what lies past
    // these counts in the undo arrays is left over from before.
    FUndoVertexCount = FVertexCount;
    FUndoFaceCount = FFaceCount;
    std::copy_n(FVertexX, FVertexCount, FUndoVertexX);
    std::copy_n(FVertexY, FVertexCount, FUndoVertexY);
    std::copy_n(FVertexZ, FVertexCount, FUndoVertexZ);
    std::copy_n(&FFaces[0][0], FFaceCount * 4, &FUndoFaces[0][0]);
}

// Undo and redo are the same exchange; the counts travel with the arrays.
void TForm1::SwapUndo()
{
    std::swap(FVertexCount, FUndoVertexCount);
    std::swap(FFaceCount, FUndoFaceCount);
    // The arrays are exchanged over their whole capacity because the two sides may differ in
    // length: with 8 live vertices here and 12 in the snapshot, swapping 8 would lose 4.
    std::swap_ranges(FVertexX, FVertexX + MaxVertices, FUndoVertexX);
    std::swap_ranges(FVertexY, FVertexY + MaxVertices, FUndoVertexY);
    std::swap_ranges(FVertexZ, FVertexZ + MaxVertices, FUndoVertexZ);
    std::swap_ranges(&FFaces[0][0], &FFaces[0][0] + MaxFaces * 4, &FUndoFaces[0][0]);
    assert(ModelIsConsistent(*this));
    // The flags go by index, and after the exchange an index may name another vertex or face.
    ClearSelection();
    Redraw();
}

void TForm1::ClearSelection()
{
    // The whole arrays are cleared, not just the live part, so no old flag reappears when a count
    // grows.
    std::fill(std::begin(FVertexSelected), std::end(FVertexSelected), std::uint8_t{0});
    std::fill(std::begin(FFaceSelected), std::end(FFaceSelected), std::uint8_t{0});
    ToolButton9->setEnabled(false);
}

// Unnormalised: twice the area of the triangle of corners 0, 1, 2; right-handed on their order.
Vector3 TForm1::FaceNormal(std::int32_t f) const
{
    assert(f >= 0 && f < FFaceCount);
    const std::int32_t* c = FFaces[f];
    const double x0 = FVertexX[c[0]], y0 = FVertexY[c[0]], z0 = FVertexZ[c[0]];
    const double e1x = FVertexX[c[1]] - x0, e1y = FVertexY[c[1]] - y0, e1z = FVertexZ[c[1]] - z0;
    const double e2x = FVertexX[c[2]] - x0, e2y = FVertexY[c[2]] - y0, e2z = FVertexZ[c[2]] - z0;
    // The cross product of the edges from corner 0: (0,0,0), (1,0,0), (0,1,0) give (0,0,1). Corner
    // 3 plays no part, and a triangle just reversed to (c, c, b, a) gives zero until it is
    // normalised.
    return Vector3{static_cast<float>(e1y * e2z - e1z * e2y), static_cast<float>(e1z * e2x - e1x * e2z),
                   static_cast<float>(e1x * e2y - e1y * e2x)};
}
