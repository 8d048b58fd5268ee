// Whole-file reads: open without blocking, make sure it is a regular file, then read to the end.
#include "files/FileReader.h"

#include "files/Descriptor.h"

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
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
    const Descriptor file(open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0)
        return false;
    struct stat status {};
    if (fstat(file.Get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > limit)
        return false;
    return ReadToEnd(file.Get(), limit, static_cast<qsizetype>(status.st_size), bytes);
}

bool ReadDescriptor(int fd, qint64 limit, QByteArray& bytes)
{
    bytes.clear();
    return ReadToEnd(fd, limit, Piece, bytes);
}
