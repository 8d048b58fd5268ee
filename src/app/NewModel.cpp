// New document: an empty, untitled model.
#include "app/TForm1.h"

#include "app/DefaultFileName.h"
#include "dialogs/WindowCaption.h"

#include <QAction>

#include <algorithm>

void TForm1::NewModel()
{
    FVertexCount = 0;
    FFaceCount = 0;
    FUndoVertexCount = 0;
    FUndoFaceCount = 0;
    FHasFileName = false;
    std::fill(std::begin(FVertexX), std::end(FVertexX), 0.0f);
    std::fill(std::begin(FVertexY), std::end(FVertexY), 0.0f);
    std::fill(std::begin(FVertexZ), std::end(FVertexZ), 0.0f);
    // Cleared as one flat run of MaxFaces + 1 rows of four, including the row beyond the last
    // face.
    std::fill(&FFaces[0][0], &FFaces[0][0] + (MaxFaces + 1) * 4, 0);
    SaveDialog1.FileName = DefaultFileName;
    ClearSelection();
    Redraw();
    setWindowTitle(LiteralCaption(QStringLiteral("新規") + CaptionSuffix()));
    // QuerySave takes an enabled Undo button as pending edits, so disabling it also marks the
    // empty model as having nothing to save.
    ToolButton18->setEnabled(false);
    EditUndo->setEnabled(false);
}
