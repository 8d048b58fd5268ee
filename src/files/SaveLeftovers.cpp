// Leftovers of saves: new files told from live ones by their locks, backups by their names.
#include "files/SaveLeftovers.h"

#include "files/FileSystemCalls.h"
#include "files/PrivateFolder.h"
#include "files/SaveNames.h"
#include "files/SaveTarget.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace {

constexpr int NameAttempts = 100;

// Calls take for the name of every entry of folder (an O_PATH handle will do).
void ForEachEntry(int folder, const std::function<void(const QByteArray&)>& take)
{
    const int fd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    DIR* listing = fdopendir(fd);
    if (!listing) {
        close(fd);
        return;
    }
    while (const dirent* entry = readdir(listing))
        take(QByteArray(entry->d_name));
    closedir(listing);
}

// Whether no save holds fd's file: asked, not taken, so a file its mode keeps from being
// opened for writing can be asked too.
bool HeldBySave(int fd)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return fcntl(fd, F_OFD_GETLK, &lock) != 0 || lock.l_type != F_UNLCK;
}

// The new file name in folder, opened, when it is this user's, a regular file and held by no
// save; closed otherwise.
Descriptor OpenIfDead(int folder, const QByteArray& name)
{
    Descriptor handle(openat(folder, name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    if (!handle.IsOpen() || fstat(handle.Get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != geteuid())
        return {};
    Descriptor file = ReopenHandle(handle.Get(), O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (!file.IsOpen())
        file = ReopenHandle(handle.Get(), O_WRONLY | O_NONBLOCK | O_NOCTTY);
    if (!file.IsOpen() || HeldBySave(file.Get()))
        return {};
    return file;
}

void AddBackupsIn(int folder, const struct stat& file, QList<TFileName>& found)
{
    const QByteArray where = PathOf(folder);
    ForEachEntry(folder, [&](const QByteArray& name) {
        if (IsBackupOf(name, file))
            found.append(where + '/' + name);
    });
}

}  // namespace

NamedNewFile CreateNamedNewFile(int folder, const QByteArray& target, mode_t mode)
{
    NamedNewFile file;
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        file.name = NewFileName(target);
        file.fd = Descriptor(openat(folder, file.name.constData(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode));
        if (file.fd.IsOpen()) {
            if (LockWhole(file.fd.Get(), false))
                return file;
            file.fd.Reset();
            unlinkat(folder, file.name.constData(), 0);
            break;
        }
        if (errno != EEXIST)
            break;
    }
    file.name.clear();
    return file;
}

void RemoveDeadNewFiles(int folder, const QByteArray& target)
{
    QList<QByteArray> names;
    ForEachEntry(folder, [&](const QByteArray& name) {
        if (IsNewFileName(name, target))
            names.append(name);
    });
    for (const QByteArray& name : names) {
        const Descriptor dead = OpenIfDead(folder, name);
        struct stat held {};
        struct stat named {};
        // Removed only while it is still the file found under that name.
        if (dead.IsOpen() && fstat(dead.Get(), &held) == 0 &&
            fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 && held.st_ino == named.st_ino &&
            held.st_dev == named.st_dev)
            unlinkat(folder, name.constData(), 0);
    }
}

QList<TFileName> LeftBackupsOf(const TFileName& path)
{
    QList<TFileName> found;
    SaveTarget target;
    if (!FindSaveTarget(path, target) || !target.exists || !S_ISREG(target.status.st_mode))
        return found;
    AddBackupsIn(target.folder.Get(), target.status, found);
    const Descriptor own = OpenExistingPrivateFolder(BackupFolderPath());
    if (own.IsOpen())
        AddBackupsIn(own.Get(), target.status, found);
    return found;
}
