// Private folders: made without following links, taken only when they are this user's alone.
#include "files/PrivateFolder.h"

#include <QDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void MakeParents(const TFileName& path)
{
    for (qsizetype slash = path.indexOf('/', 1); slash > 0; slash = path.indexOf('/', slash + 1))
        mkdir(path.left(slash).constData(), 0700);  // those that exist stay as they are
}

}  // namespace

Descriptor OpenPrivateFolder(const TFileName& path, bool parents)
{
    if (path.isEmpty() || path.contains('\0')) {
        errno = ENOENT;
        return {};
    }
    if (parents)
        MakeParents(path);
    // mkdir never follows a link in the last part: a planted link makes it fail with EEXIST.
    const bool made = mkdir(path.constData(), 0700) == 0;
    if (!made && errno != EEXIST)
        return {};
    Descriptor folder(open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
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
