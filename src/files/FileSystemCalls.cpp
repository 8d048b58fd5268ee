// Whole-file system calls: retried on EINTR, short counts carried on.
#include "files/FileSystemCalls.h"

#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Carries a write on after short counts; positioned, each piece goes to its place in the file.
bool WriteAll(int fd, QByteArrayView bytes, bool positioned)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // After a short count both calls go on from done: if 4 of 10 bytes went out, the next call
        // offers the other 6, and pwrite puts them at offset 4.
        const ssize_t wrote = positioned ? pwrite(fd, bytes.data() + done, bytes.size() - done, done)
                                         : write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        // A count of zero makes no progress and would loop forever, so it fails like an error.
        if (wrote <= 0)
            return false;
        done += wrote;
    }
    return true;
}

// Opening or linking through this entry reaches the open file itself, even when it has no name.
QByteArray SelfPath(int fd) { return "/proc/self/fd/" + QByteArray::number(fd); }

}  // namespace

bool WriteAllAtStart(int fd, QByteArrayView bytes) { return WriteAll(fd, bytes, true); }

bool WriteAllToStream(int fd, QByteArrayView bytes) { return WriteAll(fd, bytes, false); }

bool ReadAllFromStart(int fd, qint64 size, QByteArray& bytes)
{
    // Sized before reading, so after a failure bytes still has the full size and its contents must
    // not be used.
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

bool SyncFolder(int folder)
{
    // Opening "." through folder gives a readable descriptor that fsync accepts, even if folder
    // itself is only an O_PATH handle.
    const Descriptor fd(openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.IsOpen())
        return errno == EACCES;
    return SyncFile(fd.Get());
}

bool SyncFile(int fd)
{
    // A failed fsync is not retried: the kernel may already have dropped the pages it reported.
    return fsync(fd) == 0;
}

bool CloseWouldSucceed(int fd)
{
    // An open file description lock, as LockWhole takes, is shared by the duplicate and outlasts
    // its close; a classic record lock would be lost here.
    Descriptor duplicate(fcntl(fd, F_DUPFD_CLOEXEC, 0));
    return duplicate.IsOpen() && duplicate.CloseChecked();
}

int OpenUnnamedFile(int folder, mode_t mode)
{
    // O_EXCL is left out on purpose: with O_TMPFILE it would forbid naming the file later.
    return openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

bool NameUnnamedFile(int fd, int folder, const char* name)
{
    // AT_SYMLINK_FOLLOW links the file behind the /proc entry rather than the entry itself.
    if (linkat(AT_FDCWD, SelfPath(fd).constData(), folder, name, AT_SYMLINK_FOLLOW) == 0)
        return true;
    // Without /proc, only a user who may find files by descriptor alone can name it.
    return errno == ENOENT && linkat(fd, "", folder, name, AT_EMPTY_PATH) == 0;
}

bool RenameNoReplace(int folder, const char* from, const char* to)
{
    if (renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0)
        return true;
    // Only these two errors can mean that the flag or the call is unsupported; others, such as
    // EEXIST, are the real answer and stay in errno.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: a link fails on an existing name just the same.
    if (linkat(folder, from, folder, to, 0) != 0)
        return false;
    unlinkat(folder, from, 0);
    return true;
}

QByteArray RandomLetters(int count)
{
    constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray letters;
    // sizeof counts the closing zero, 63 in all, so bounded(62) picks an index from 0 to 61.
    for (int i = 0; i < count; ++i)
        letters += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
    return letters;
}

bool MayAccess(int folder, const char* name, int access)
{
    // AT_EACCESS checks the effective user and group rather than the real ones, which differ in a
    // set-user program.
    return faccessat(folder, name, access, AT_EACCESS) == 0;
}

bool IsSameRegularFile(int fd, const struct stat& status)
{
    struct stat now {};
    return fstat(fd, &now) == 0 && S_ISREG(now.st_mode) && now.st_dev == status.st_dev &&
           now.st_ino == status.st_ino;
}

Descriptor ReopenHandle(int handle, int flags)
{
    struct stat status {};
    if (fstat(handle, &status) != 0)
        return {};
    // When this open fails its errno reaches the caller; ReadRegularFile takes ENOENT to mean that
    // /proc is missing.
    Descriptor file(open(SelfPath(handle).constData(), flags | O_CLOEXEC));
    if (!file.IsOpen())
        return {};
    struct stat opened {};
    if (fstat(file.Get(), &opened) != 0 || opened.st_dev != status.st_dev || opened.st_ino != status.st_ino) {
        // A mismatch sets no errno of its own, so ESTALE marks it as a different file.
        errno = ESTALE;
        return {};
    }
    return file;
}

bool LockWhole(int fd, bool wait)
{
    // Zeroed, l_start and l_len cover the file from its start to its end however far it grows, and
    // l_pid is 0 as these locks require.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    for (;;) {
        if (fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0)
            return true;
        if (errno == EINTR)
            continue;
        return errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS;
    }
}

QByteArray PathOf(int fd)
{
    QByteArray buffer(4096, Qt::Uninitialized);
    const ssize_t length = readlink(SelfPath(fd).constData(), buffer.data(), buffer.size());
    // readlink cuts a long path silently, so a completely filled buffer counts as unknown.
    if (length <= 0 || length >= buffer.size())
        return {};
    return buffer.left(length);
}
