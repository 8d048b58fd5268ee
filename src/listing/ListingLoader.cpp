// Loading a DATA listing: replace the model with it, or append it to the model.
#include "app/TForm1.h"

#include "listing/ListingFile.h"
#include "listing/ListingScan.h"
#include "listing/ListingTag.h"
#include "dialogs/SaveMessages.h"
#include "dialogs/WindowCaption.h"
#include "files/FileAccess.h"

#include <algorithm>

namespace {

// Faces that name a vertex the listing does not hold cannot be drawn or edited; they go before
// the indices are shifted, while they still refer to the listing's own vertices.
void DropFacesWithInvalidCorners(StagedModel& staged)
{
    std::int32_t kept = 0;
    for (std::int32_t j = 0; j < staged.faceCount; ++j) {
        const std::int32_t* c = staged.faces[j];
        if (CornersInRange(c, staged.vertexCount)) {
            std::copy(c, c + 4, staged.faces[kept]);
            ++kept;
        }
    }
    staged.faceCount = kept;
}

}  // namespace

void TForm1::LoadFile(QObject* Sender)
{
    const TFileName path = OpenDialog1.FileName;
    QByteArray bytes;
    if (!ReadListingFile(path, bytes)) {
        Application::MessageBox(QStringLiteral("読み込み失敗"), QStringLiteral("LOAD ERROR"),
                                MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    LoadListing(bytes, Sender);
    // Said before any save of this file can go over what the backup would put back.
    if (Sender == nullptr || Sender != ToolButton17) {
        if (const QList<TFileName> backups = Files().LeftBackups(path); !backups.isEmpty())
            Application::MessageBox(LeftBackupsText(backups), BackupLeftCaption(), MB_OK | MB_ICONEXCLAMATION);
    }
}

void TForm1::LoadListing(const QByteArray& bytes, QObject* Sender, ListingScanVisitor* visitor)
{
    const QByteArray text = ListingText(bytes);
    const bool ownFile = text.startsWith(ListingTag);
    StagedModel staged;
    ScanListing(text, staged, visitor);

    const bool append = Sender != nullptr && Sender == ToolButton17;
    std::int32_t o = 0;
    std::int32_t p = 0;
    if (append) {
        // Counts past the capacity would leave live entries never filled; refuse the whole
        // append rather than take part of it.
        if (FVertexCount + staged.vertexCount > MaxVertices ||
            FFaceCount + staged.faceCount > MaxFaces) {
            Application::MessageBox(QStringLiteral("頂点数または面数が1000を超えるため追加できません"),
                                    QStringLiteral("APPEND ERROR"), MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        o = FVertexCount;
        p = FFaceCount;
    }
    DropFacesWithInvalidCorners(staged);

    if (!append) {
        const TFileName path = OpenDialog1.FileName;
        NewModel();
        setWindowTitle(DocumentCaption(path));
        if (ownFile) {
            SaveDialog1.FileName = path;
            FHasFileName = true;
        }
    }
    CommitStagedModel(*this, staged, o, p);
}
