// Loading a DATA listing: replace the model with it, or append it to the model.
#include "app/TForm1.h"

#include "listing/ListingFile.h"
#include "listing/Read.h"
#include "platform/Truncate.h"
#include "platform/WindowCaption.h"

#include <algorithm>

namespace {

// Everything one load reads, before the model is touched.
struct StagedListing {
    bool ownFile = false;
    std::int32_t vertexCount = 0;
    float x[MaxVertices + 1] = {};
    float y[MaxVertices + 1] = {};
    float z[MaxVertices + 1] = {};
    std::int32_t faceCount = 0;
    std::int32_t faces[MaxFaces + 1][4] = {};
};

std::int32_t ReadCount(Read& scanner, std::int32_t limit)
{
    return std::clamp(TruncateToInt32(scanner.Next(false)), 0, limit);
}

void Scan(const QByteArray& text, StagedListing& staged)
{
    staged.ownFile = text.startsWith("'QMR");
    Read scanner;
    scanner.SetText(std::string_view(text.constData(), static_cast<size_t>(text.size())));
    staged.vertexCount = ReadCount(scanner, MaxVertices);
    for (std::int32_t i = 0; i < staged.vertexCount; ++i) {
        staged.x[i] = scanner.Next(false);
        staged.y[i] = scanner.Next(false);
        staged.z[i] = scanner.Next(false);
    }
    staged.faceCount = ReadCount(scanner, MaxFaces);
    for (std::int32_t j = 0; j < staged.faceCount; ++j) {
        std::int32_t* corner = staged.faces[j];
        scanner.Next(true);  // the empty datum between "DATA" and "("
        for (int k = 0; k < 4; ++k) {
            corner[k] = TruncateToInt32(scanner.Next(false));
            if (k == 2 && scanner.FGroupEnd) {
                corner[3] = corner[2];
                break;
            }
        }
    }
}

// Faces that name a vertex the listing does not hold cannot be drawn or edited; they go before
// the indices are shifted, while they still refer to the listing's own vertices.
void DropFacesWithInvalidCorners(StagedListing& staged)
{
    std::int32_t kept = 0;
    for (std::int32_t j = 0; j < staged.faceCount; ++j) {
        const std::int32_t* c = staged.faces[j];
        const bool valid = std::all_of(c, c + 4, [&](std::int32_t v) {
            return v >= 0 && v < staged.vertexCount;
        });
        if (valid) {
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
    StagedListing staged;
    Scan(ListingText(bytes), staged);
    bytes.clear();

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
        NewModel();
        setWindowTitle(DocumentCaption(path));
        if (staged.ownFile) {
            SaveDialog1.FileName = path;
            FHasFileName = true;
        }
    }
    FVertexCount = o + staged.vertexCount;
    FFaceCount = p + staged.faceCount;
    for (std::int32_t i = 0; i < staged.vertexCount; ++i) {
        FVertexX[o + i] = staged.x[i];
        FVertexY[o + i] = staged.y[i];
        FVertexZ[o + i] = staged.z[i];
    }
    for (std::int32_t j = 0; j < staged.faceCount; ++j)
        for (int k = 0; k < 4; ++k)
            FFaces[p + j][k] = staged.faces[j][k] + o;
    NormalizeFaces();
    PurgeOrphanVertices();
}
