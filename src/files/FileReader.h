// Reading whole files through the system's own calls.
#pragma once

#include "files/FileName.h"

#include <QByteArray>

// All bytes of the named regular file. The file is opened without waiting, so a FIFO or a
// device never blocks the caller; anything but a regular file is refused at once. False, with
// bytes empty, when it cannot be opened, is no regular file, a read fails or it holds more than
// limit bytes.
bool ReadRegularFile(const TFileName& path, qint64 limit, QByteArray& bytes);

// All bytes from an open descriptor up to its end (standard input, a pipe). False, with bytes
// empty, when a read fails or more than limit bytes arrive.
bool ReadDescriptor(int fd, qint64 limit, QByteArray& bytes);
