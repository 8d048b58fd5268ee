// Reading a listing file whole, as the loader and the command-line companion do.
#pragma once

#include "files/FileName.h"

#include <QByteArray>

// Listings longer than this are refused rather than read in part.
constexpr qint64 MaxListingFileBytes = 64LL * 1024 * 1024;

// All bytes of the file, NUL bytes included. False when the file cannot be opened, a read fails
// or it holds more than MaxListingFileBytes; bytes is then empty.
bool ReadListingFile(const TFileName& path, QByteArray& bytes);

// The listing text of the file's bytes: everything before the first NUL byte.
QByteArray ListingText(const QByteArray& bytes);
