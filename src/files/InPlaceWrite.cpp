// In-place saves: backup, overwrite, flush; on failure, the old bytes back.
#include "files/InPlaceWrite.h"

#include "files/FileSystemCalls.h"
#include "files/SaveBackup.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

bool IsTheTarget(int fd, const SaveTarget& target)
{
    struct stat status {};
    return fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_dev == target.status.st_dev &&
           status.st_ino == target.status.st_ino;
}

// Opens the target for reading and writing without ever opening anything else: the name is
// first taken as a mere handle (no open of a FIFO or device happens), checked, and only that
// very file is then opened through the process's own descriptor table.
Descriptor OpenTheTarget(const SaveTarget& target)
{
    constexpr int Flags = O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    Descriptor handle(openat(target.folder.Get(), target.name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!handle.IsOpen() || !IsTheTarget(handle.Get(), target))
        return {};
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(handle.Get());
    Descriptor file(open(self.constData(), Flags));
    if (!file.IsOpen() && errno == ENOENT)  // no /proc: the name once more, still no link
        file = Descriptor(openat(target.folder.Get(), target.name.constData(), Flags | O_NOFOLLOW));
    if (!file.IsOpen() || !IsTheTarget(file.Get(), target))
        return {};
    return file;
}

// Everything that would stop the write half way and can be known beforehand: the file-size
// limit and the room on the file system. What cannot be known (another writer taking the room,
// a quota, an I/O error) is undone from the backup.
bool HasRoomFor(int fd, qint64 size)
{
    struct stat status {};
    struct rlimit limit {};
    struct statvfs space {};
    if (fstat(fd, &status) != 0 || fstatvfs(fd, &space) != 0)
        return false;
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(size) > limit.rlim_cur)
        return false;
    const qint64 allocated = static_cast<qint64>(status.st_blocks) * 512;
    const auto blocks = static_cast<qint64>(geteuid() == 0 ? space.f_bfree : space.f_bavail);
    return size <= allocated || size - allocated <= blocks * static_cast<qint64>(space.f_frsize);
}

// The old bytes are written before the file is cut to length, so their blocks stay allocated
// and putting them back cannot run out of room.
bool Overwrite(int fd, const QByteArray& bytes)
{
    return WriteAllAtStart(fd, bytes) && ftruncate(fd, bytes.size()) == 0 && fsync(fd) == 0;
}

}  // namespace

bool WriteInPlace(const SaveTarget& target, const QByteArray& bytes)
{
    Descriptor file = OpenTheTarget(target);
    struct stat status {};
    if (!file.IsOpen() || fstat(file.Get(), &status) != 0 || !HasRoomFor(file.Get(), bytes.size()))
        return false;
    QByteArray old;
    if (!ReadAllFromStart(file.Get(), status.st_size, old))
        return false;
    std::optional<SaveBackup> backup = SaveBackup::Make(target, old);
    if (!backup)
        return false;
    if (Overwrite(file.Get(), bytes)) {
        backup->Remove();
        return true;
    }
    if (Overwrite(file.Get(), old))
        backup->Remove();
    return false;
}
