// The walk of a save's path, one component at a time, with the links it meets followed by hand.
#include "files/SaveTarget.h"

#include "files/PathComponents.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

Descriptor OpenRoot(bool absolute)
{
    return Descriptor(open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// The kernel's protected-symlinks rule: in a sticky folder that all may write, only links of
// the follower or of the folder's owner are followed.
bool MayFollow(int folder, const struct stat& link)
{
    struct stat status {};
    if (fstat(folder, &status) != 0)
        return false;
    const bool shared = (status.st_mode & S_ISVTX) && (status.st_mode & S_IWOTH);
    return !shared || link.st_uid == geteuid() || link.st_uid == status.st_uid;
}

bool EnterFolder(Descriptor& folder, const QByteArray& name)
{
    Descriptor inner(openat(folder.Get(), name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!inner.IsOpen())
        return false;
    folder = std::move(inner);
    return true;
}

}  // namespace

bool FindSaveTarget(const TFileName& path, SaveTarget& target)
{
    if (path.isEmpty() || path.endsWith('/') || path.contains('\0')) {
        errno = EISDIR;
        return false;
    }
    Descriptor folder = OpenRoot(path.startsWith('/'));
    PathComponents pending;
    PushFront(pending, path);
    int followed = 0;
    while (folder.IsOpen() && !pending.isEmpty()) {
        const QByteArray name = pending.takeFirst();
        const bool last = pending.isEmpty();
        struct stat status {};
        if (fstatat(folder.Get(), name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT || !last || name == "..")
                return false;
            target = SaveTarget{std::move(folder), name, false, {}};
            return true;
        }
        if (S_ISLNK(status.st_mode)) {
            if (!FollowLink(folder, name, MayFollow(folder.Get(), status), followed, pending))
                return false;
        } else if (!last) {
            if (!EnterFolder(folder, name))
                return false;
        } else if (name == "..") {
            errno = EISDIR;
            return false;
        } else {
            target = SaveTarget{std::move(folder), name, true, status};
            return true;
        }
    }
    if (folder.IsOpen())
        errno = EISDIR;  // the path, or a link, named a folder
    return false;
}
