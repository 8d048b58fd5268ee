// Opening the target as a handle first, then that very file; locking it; checking its name.
#include "files/LockedTarget.h"

#include "files/FileSystemCalls.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The name is first taken as a mere handle (no open of a FIFO or device happens), checked, and
// only that very file is then opened through the process's own descriptor table.
Descriptor OpenTheTarget(const SaveTarget& target)
{
    constexpr int Flags = O_RDWR | O_NONBLOCK | O_NOCTTY;
    const Descriptor handle(openat(target.folder.Get(), target.name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!handle.IsOpen() || !IsSameRegularFile(handle.Get(), target.status))
        return {};
    Descriptor file = ReopenHandle(handle.Get(), Flags);
    if (!file.IsOpen() && errno == ENOENT)  // no /proc: the name once more, still no link
        file = Descriptor(openat(target.folder.Get(), target.name.constData(), Flags | O_NOFOLLOW | O_CLOEXEC));
    if (!file.IsOpen() || !IsSameRegularFile(file.Get(), target.status))
        return {};
    return file;
}

bool StillNamed(const SaveTarget& target)
{
    struct stat now {};
    return fstatat(target.folder.Get(), target.name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
           now.st_dev == target.status.st_dev && now.st_ino == target.status.st_ino;
}

}  // namespace

Descriptor OpenLockedTarget(const SaveTarget& target)
{
    Descriptor file = OpenTheTarget(target);
    if (!file.IsOpen() || !LockWhole(file.Get(), true))
        return {};
    if (!StillNamed(target)) {
        errno = ESTALE;
        return {};
    }
    return file;
}
