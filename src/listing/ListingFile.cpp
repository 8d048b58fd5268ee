// Listing files: the whole file in one buffer, with a size limit instead of a silent cut.
#include "listing/ListingFile.h"

#include "files/FileAccess.h"

bool ReadListingFile(const TFileName& path, QByteArray& bytes)
{
    return Files().ReadWhole(path, MaxListingFileBytes, bytes);
}

QByteArray ListingText(const QByteArray& bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    return nul < 0 ? bytes : bytes.left(nul);
}
