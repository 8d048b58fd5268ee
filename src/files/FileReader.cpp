// Whole-file reads: take the name as a handle, make sure it is a regular file, open that very
// file without blocking, then read to the end.
#include "files/FileReader.h"

#include "files/Descriptor.h"
#include "files/FileSystemCalls.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype Piece = 1 << 16;

// Reads in pieces until the end: the size fstat gives is only a hint (files in /proc, files
// growing while they are read), and the limit must hold whatever it said.
bool ReadToEnd(int fd, qint64 limit, qsizetype expected, QByteArray& bytes)
{
    QByteArray content;
    content.reserve(std::min<qsizetype>(expected, limit) + 1);
    for (;;) {
        const qsizetype before = content.size();
        content.resize(before + Piece);
        const ssize_t got = read(fd, content.data() + before, Piece);
        if (got < 0 && errno == EINTR) {
            content.resize(before);
            continue;
        }
        if (got < 0)
            return false;
        content.resize(before + got);
        if (content.size() > limit)
            return false;
        if (got == 0)
            break;
    }
    bytes = std::move(content);
    return true;
}

}  // namespace

bool ReadRegularFile(const TFileName& path, qint64 limit, QByteArray& bytes)
{
    bytes.clear();
    if (path.isEmpty() || path.contains('\0'))
        return false;
    // The name is first taken as a mere handle, which opens no device and waits for no FIFO;
    // only a regular file is then opened for reading, and only that very file.
    const Descriptor handle(open(path.constData(), O_PATH | O_CLOEXEC));
    struct stat status {};
    if (!handle.IsOpen() || fstat(handle.Get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > limit)
        return false;
    constexpr int Flags = O_RDONLY | O_NONBLOCK | O_NOCTTY;
    Descriptor file = ReopenHandle(handle.Get(), Flags);
    if (!file.IsOpen() && errno == ENOENT) {  // no /proc: the name once more, checked again below
        file = Descriptor(open(path.constData(), Flags | O_CLOEXEC));
        if (file.IsOpen() && !IsSameRegularFile(file.Get(), status))
            return false;
    }
    if (!file.IsOpen())
        return false;
    return ReadToEnd(file.Get(), limit, static_cast<qsizetype>(status.st_size), bytes);
}

bool ReadDescriptor(int fd, qint64 limit, QByteArray& bytes)
{
    bytes.clear();
    return ReadToEnd(fd, limit, Piece, bytes);
}
