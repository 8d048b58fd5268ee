// Listing files: the whole file in one buffer, with a size limit instead of a silent cut.
#include "listing/ListingFile.h"

#include <QFile>

bool ReadListingFile(const QString& path, QByteArray& bytes)
{
    bytes.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (file.size() > MaxListingFileBytes)
        return false;
    // Read in pieces until the end: a size of 0 does not prove an empty file (pipes, /proc),
    // and the limit must hold for those too.
    QByteArray content;
    content.reserve(static_cast<qsizetype>(file.size()));
    constexpr qint64 Piece = 1 << 16;
    for (;;) {
        const qsizetype before = content.size();
        content.resize(before + Piece);
        const qint64 got = file.read(content.data() + before, Piece);
        if (got < 0)
            return false;
        content.resize(before + static_cast<qsizetype>(got));
        if (content.size() > MaxListingFileBytes)
            return false;
        if (got == 0)
            break;
    }
    if (file.error() != QFileDevice::NoError)
        return false;
    bytes = std::move(content);
    return true;
}

QByteArray ListingText(const QByteArray& bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.left(nul);
}
