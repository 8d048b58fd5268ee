// Private folders: walked to without following others' links, taken only when this user's alone.
#include "files/PrivateFolder.h"

#include "files/PathComponents.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Making { Nothing, Last, All };

// Only the user's own links and root's are followed on the way to a private folder.
bool Trusted(const struct stat& link) { return link.st_uid == geteuid() || link.st_uid == 0; }

// Walks to the folder at path; made says whether its last component was made here.
Descriptor WalkToFolder(const TFileName& path, Making making, bool& made)
{
    Descriptor folder(open(path.startsWith('/') ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    PathComponents pending;
    PushFront(pending, path);
    int followed = 0;
    while (folder.IsOpen() && !pending.isEmpty()) {
        const QByteArray name = pending.takeFirst();
        const bool last = pending.isEmpty();
        struct stat status {};
        if (fstatat(folder.Get(), name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            const bool make = making == Making::All || (making == Making::Last && last);
            if (errno != ENOENT || !make)
                return {};
            // mkdirat never follows a link: one planted meanwhile makes it fail with EEXIST.
            if (mkdirat(folder.Get(), name.constData(), 0700) != 0 && errno != EEXIST)
                return {};
            made = last;
            pending.prepend(name);
        } else if (S_ISLNK(status.st_mode)) {
            if (!FollowLink(folder, name, Trusted(status), followed, pending))
                return {};
        } else if (!S_ISDIR(status.st_mode)) {
            errno = ENOTDIR;
            return {};
        } else {
            const int flags = last ? O_RDONLY : O_PATH;
            folder = Descriptor(openat(folder.Get(), name.constData(), flags | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (last)
                return folder;
        }
    }
    errno = ENOENT;  // an empty path
    return {};
}

Descriptor OpenPrivate(const TFileName& path, Making making)
{
    if (path.isEmpty() || path.contains('\0')) {
        errno = ENOENT;
        return {};
    }
    bool made = false;
    Descriptor folder = WalkToFolder(path, making, made);
    struct stat status {};
    if (!folder.IsOpen() || fstat(folder.Get(), &status) != 0)
        return {};
    // A folder just made may have lost bits to the umask; it is ours, so it gets them back.
    if (made && status.st_uid == geteuid() && fchmod(folder.Get(), 0700) == 0)
        status.st_mode = S_IFDIR | 0700;
    if (status.st_uid != geteuid() || (status.st_mode & 07777) != 0700) {
        errno = EPERM;
        return {};
    }
    return folder;
}

}  // namespace

Descriptor OpenPrivateFolder(const TFileName& path, bool parents)
{
    return OpenPrivate(path, parents ? Making::All : Making::Last);
}

Descriptor OpenExistingPrivateFolder(const TFileName& path)
{
    return OpenPrivate(path, Making::Nothing);
}

TFileName BackupFolderPath()
{
    TFileName state = qgetenv("XDG_STATE_HOME");
    if (!state.startsWith('/')) {  // relative values are to be ignored, as the base directory rules say
        const TFileName home = qgetenv("HOME");
        if (!home.startsWith('/'))
            return {};
        state = home + "/.local/state";
    }
    return state + "/quelmora/backups";
}
