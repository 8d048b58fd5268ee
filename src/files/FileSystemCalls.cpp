// Whole-file system calls: retried on EINTR, short counts carried on.
#include "files/FileSystemCalls.h"

#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Carries a write on after short counts; positioned, each piece goes to its place in the file.
bool WriteAll(int fd, QByteArrayView bytes, bool positioned)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = positioned ? pwrite(fd, bytes.data() + done, bytes.size() - done, done)
                                         : write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += wrote;
    }
    return true;
}

}  // namespace

bool WriteAllAtStart(int fd, QByteArrayView bytes) { return WriteAll(fd, bytes, true); }

bool WriteAllToStream(int fd, QByteArrayView bytes) { return WriteAll(fd, bytes, false); }

bool ReadAllFromStart(int fd, qint64 size, QByteArray& bytes)
{
    bytes.resize(size);
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = pread(fd, bytes.data() + done, size - done, done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += got;
    }
    return true;
}

void SyncFolder(int folder)
{
    const int fd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

int OpenUnnamedFile(int folder, mode_t mode)
{
    return openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

bool NameUnnamedFile(int fd, int folder, const char* name)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    if (linkat(AT_FDCWD, self.constData(), folder, name, AT_SYMLINK_FOLLOW) == 0)
        return true;
    // Without /proc, only a user who may find files by descriptor alone can name it.
    return errno == ENOENT && linkat(fd, "", folder, name, AT_EMPTY_PATH) == 0;
}

QByteArray RandomLetters(int count)
{
    constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray letters;
    for (int i = 0; i < count; ++i)
        letters += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
    return letters;
}

bool MayAccess(int folder, const char* name, int access)
{
    return faccessat(folder, name, access, AT_EACCESS) == 0;
}
