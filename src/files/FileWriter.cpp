// Whole-file writes: a new file renamed over the target, or in place where a rename would break
// what the target is.
//
// The new file is made with O_TMPFILE where the file system has it: it has no name until it is
// whole and flushed, so a save killed before that leaves nothing behind. Only the rename over an
// existing file needs a name for it first; that name lives for the two calls between the link
// and the rename. Elsewhere a named temporary file is made and removed again on failure.
#include "files/FileWriter.h"

#include "files/FileSystemCalls.h"
#include "files/InPlaceWrite.h"
#include "files/SaveTarget.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace {

constexpr int NameAttempts = 100;

// Produces the bytes once, however often the writers ask.
class Content {
public:
    explicit Content(const std::function<QByteArray()>& make) : make_(make) {}
    const QByteArray& Bytes()
    {
        if (!bytes_)
            bytes_ = make_();
        return *bytes_;
    }

private:
    const std::function<QByteArray()>& make_;
    std::optional<QByteArray> bytes_;
};

QByteArray TemporaryName() { return ".quelmora-" + RandomLetters(10); }

// Owner and group first: changing them clears the set-user and set-group bits the mode restores.
void KeepOwnerAndMode(int fd, const struct stat& old)
{
    if (fchown(fd, old.st_uid, old.st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // a user may not give a file away, nor to a group of which he is no member
    }
    fchmod(fd, old.st_mode & 07777);
}

// The new contents, whole and flushed, in a file of the target's folder with the target's owner
// and mode; unnamed when the file system allows.
struct NewFile {
    Descriptor fd;
    bool unnamed = false;
    QByteArray name;  // when named
};

bool OpenNewFile(const SaveTarget& target, NewFile& file)
{
    // A new file gets the mode the user's umask gives; an existing one keeps its own.
    const mode_t mode = target.exists ? 0600 : 0666;
    const int folder = target.folder.Get();
    file.fd = Descriptor(OpenUnnamedFile(folder, mode));
    if (file.fd.IsOpen()) {
        file.unnamed = true;
        return true;
    }
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        file.name = TemporaryName();
        file.fd = Descriptor(openat(folder, file.name.constData(),
                                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode));
        if (file.fd.IsOpen())
            return true;
        if (errno != EEXIST)
            break;
    }
    file.name.clear();
    return false;
}

bool LinkUnnamed(const NewFile& file, const SaveTarget& target, const QByteArray& name)
{
    return NameUnnamedFile(file.fd.Get(), target.folder.Get(), name.constData());
}

// The new file under a temporary name, ready to be renamed; false when it cannot be named.
bool NameForRename(NewFile& file, const SaveTarget& target)
{
    if (!file.unnamed)
        return true;
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        file.name = TemporaryName();
        if (LinkUnnamed(file, target, file.name))
            return true;
        if (errno != EEXIST)
            break;
    }
    file.name.clear();
    return false;
}

bool WriteNewFile(const SaveTarget& target, Content& content, NewFile& file)
{
    if (!OpenNewFile(target, file))
        return false;
    if (target.exists)
        KeepOwnerAndMode(file.fd.Get(), target.status);
    return WriteAllAtStart(file.fd.Get(), content.Bytes()) && fsync(file.fd.Get()) == 0;
}

enum class Replaced { Yes, No, Refused };

// Puts the new file in the target's place. Refused: the folder took the new file but will not let
// this user replace the old one (a sticky folder and another user's file).
Replaced PutInPlace(NewFile& file, const SaveTarget& target)
{
    const int folder = target.folder.Get();
    // A name that is still free is taken by the link itself, in one step.
    if (file.unnamed && !target.exists && LinkUnnamed(file, target, target.name))
        return Replaced::Yes;
    if (!NameForRename(file, target))
        return Replaced::No;
    if (renameat(folder, file.name.constData(), folder, target.name.constData()) == 0)
        return Replaced::Yes;
    const bool sticky = target.exists && (errno == EPERM || errno == EACCES);
    unlinkat(folder, file.name.constData(), 0);
    return sticky ? Replaced::Refused : Replaced::No;
}

bool WriteReplacing(const SaveTarget& target, Content& content)
{
    NewFile file;
    // An unnamed file can be named only while it is open; a named one is closed first, so that a
    // late write error still stops the rename.
    if (!WriteNewFile(target, content, file) || (!file.unnamed && !file.fd.CloseChecked())) {
        if (!file.name.isEmpty())
            unlinkat(target.folder.Get(), file.name.constData(), 0);
        return false;
    }
    switch (PutInPlace(file, target)) {
    case Replaced::Yes:
        SyncFolder(target.folder.Get());
        return true;
    case Replaced::Refused:
        return WriteInPlace(target, content.Bytes());
    case Replaced::No:
        break;
    }
    return false;
}

// A sticky folder lets only the file's owner, the folder's owner and root replace a file.
bool MayReplace(const SaveTarget& target)
{
    struct stat folder {};
    if (fstat(target.folder.Get(), &folder) != 0)
        return false;
    const uid_t user = geteuid();
    return !(folder.st_mode & S_ISVTX) || user == 0 || user == folder.st_uid || user == target.status.st_uid;
}

// In place when a new inode would split hard links, or when the folder takes no new file or
// will not let this user replace the old one. (A refused rename falls back to it too.)
bool MustWriteInPlace(const SaveTarget& target)
{
    return target.exists && (target.status.st_nlink > 1 || !MayAccess(target.folder.Get(), ".", W_OK | X_OK) ||
                             !MayReplace(target));
}

// Past a file-size limit the system stops the process with SIGXFSZ unless it is ignored; then
// the write fails with EFBIG instead, and the save can report it.
void IgnoreFileSizeSignal()
{
    static const bool ignored = (std::signal(SIGXFSZ, SIG_IGN), true);
    (void)ignored;
}

}  // namespace

bool WriteFileSafely(const TFileName& path, const std::function<QByteArray()>& content)
{
    IgnoreFileSizeSignal();
    SaveTarget target;
    if (!FindSaveTarget(path, target))
        return false;
    if (target.exists && (!S_ISREG(target.status.st_mode) || !MayAccess(target.folder.Get(), target.name.constData(), W_OK)))
        return false;
    Content bytes(content);
    return MustWriteInPlace(target) ? WriteInPlace(target, bytes.Bytes()) : WriteReplacing(target, bytes);
}

bool WriteDescriptor(int fd, const QByteArray& bytes)
{
    IgnoreFileSizeSignal();
    return WriteAllToStream(fd, bytes);
}
