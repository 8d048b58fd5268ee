// DATA listing writer: the listing of the model in either flavour, and the Save command.
#include "app/TForm1.h"

#include "listing/CoordinateText.h"
#include "listing/ListingTag.h"
#include "files/FileAccess.h"
#include "dialogs/SaveMessages.h"

#include <QAction>

#include <algorithm>
#include <new>

namespace {

constexpr const char* MarkerFlavour = "1\r\n";  // the digit after the tag, and the line's end
constexpr const char* VertexBlockHeader = "10000 REM  ----------\r\n10001 ";
constexpr const char* FaceBlockHeader = "20000 REM ----------\r\n20001 ";
constexpr int FirstVertexLine = 10002;
constexpr int FirstFaceLine = 20002;

// A vertex line holds at most 54 bytes and a face line at most 31 with line numbers; this
// covers a full model without a reallocation.
constexpr qsizetype ListingReserve = 64 * (MaxVertices + MaxFaces) + 128;

void AppendCoordinate(QByteArray& out, float& coordinate)
{
    if (IsListingZero(coordinate))
        coordinate = 0.0f;
    const std::string text = CoordinateText(coordinate);
    out.append(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QByteArray TForm1::BuildListing(bool lineNumbered)
{
    // Loops stay inside the arrays whatever the counts say; the counts are written as they are.
    const std::int32_t vertices = std::clamp(FVertexCount, 0, MaxVertices);
    const std::int32_t faces = std::clamp(FFaceCount, 0, MaxFaces);

    QByteArray out;
    out.reserve(ListingReserve);
    out += ListingTag;
    out += MarkerFlavour;
    if (lineNumbered)
        out += VertexBlockHeader;
    out += "DATA " + QByteArray::number(FVertexCount) + "\r\n";
    for (std::int32_t i = 0; i < vertices; ++i) {
        if (lineNumbered)
            out += QByteArray::number(FirstVertexLine + i) + ' ';
        out += "DATA ";
        AppendCoordinate(out, FVertexX[i]);
        out += ',';
        AppendCoordinate(out, FVertexY[i]);
        out += ',';
        AppendCoordinate(out, FVertexZ[i]);
        out += "\r\n";
    }
    if (lineNumbered)
        out += FaceBlockHeader;
    out += "DATA " + QByteArray::number(FFaceCount) + "\r\n";
    for (std::int32_t j = 0; j < faces; ++j) {
        const std::int32_t* c = FFaces[j];
        if (lineNumbered)
            out += QByteArray::number(FirstFaceLine + j) + ' ';
        out += "DATA ,(" + QByteArray::number(c[0]) + ',' + QByteArray::number(c[1]) + ',' +
               QByteArray::number(c[2]);
        if (c[3] != c[2])
            out += ',' + QByteArray::number(c[3]);
        out += ")\r\n";
    }
    return out;
}

void TForm1::FileSaveClick(QObject* Sender)
{
    FLastSaveSucceeded = false;  // stays false when Save As is cancelled
    if (!FHasFileName) {
        FileSaveAsClick(Sender);
        return;
    }
    // A failed save leaves the previous file as it was.
    bool written = false;
    try {
        // The listing is built only once the target can take it: a refused target (no name, a
        // folder, a device) leaves even the tiny coordinates as they were.
        written = Files().WriteWhole(SaveDialog1.FileName, [this] {
            return BuildListing(SaveDialog1.FilterIndex == 2);
        });
    } catch (const std::bad_alloc&) {
        written = false;
    }
    FLastSaveSucceeded = written;
    const SaveNote note = Files().LastSaveNote();
    if (!written) {
        Application::MessageBox(SaveErrorText(note), QStringLiteral("SAVE ERROR"), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    ToolButton5->setEnabled(false);
    if (const QString left = SavedWithNoteText(note); !left.isEmpty())
        Application::MessageBox(left, BackupLeftCaption(), MB_OK | MB_ICONEXCLAMATION);
}
