// Whole-file writes: a new file renamed over the target, or in place where a rename would break
// what the target is or a new file could not carry what it carries.
//
// The new file is made with O_TMPFILE where the file system has it: it has no name until it is
// whole and flushed, so a save killed before that leaves nothing behind. Only the rename over an
// existing file needs a name for it first; that name lives for the two calls between the link
// and the rename. Elsewhere a named new file is made and removed again on failure. Either is
// locked while it lives, so the next save of the target can tell what a killed save left.
#include "files/FileWriter.h"

#include "files/FileAttributes.h"
#include "files/FileSystemCalls.h"
#include "files/InPlaceWrite.h"
#include "files/LockedTarget.h"
#include "files/SaveLeftovers.h"
#include "files/SaveNames.h"
#include "files/SaveTarget.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace {

constexpr int NameAttempts = 100;
constexpr int TargetAttempts = 100;  // times a save that waited may find its target replaced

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

// How a step of the save ended: done, failed, to be done in place instead, or to be started
// again from the name because the target changed meanwhile.
enum class Outcome { Written, Failed, InPlace, Again };

// The new contents, whole and flushed, in a file of the target's folder carrying what the
// target carries; unnamed when the file system allows.
struct NewFile {
    Descriptor fd;
    bool unnamed = false;
    QByteArray name;  // when named

    void Discard(int folder)
    {
        if (!name.isEmpty())
            unlinkat(folder, name.constData(), 0);
        name.clear();
    }
};

bool OpenNewFile(const SaveTarget& target, NewFile& file)
{
    // A new file gets the mode the user's umask gives; an existing one's own comes with the rest.
    const mode_t mode = target.exists ? 0600 : 0666;
    const int folder = target.folder.Get();
    file.fd = Descriptor(OpenUnnamedFile(folder, mode));
    file.unnamed = file.fd.IsOpen();
    if (!file.unnamed) {
        NamedNewFile named = CreateNamedNewFile(folder, target.name, mode);
        file.fd = std::move(named.fd);
        file.name = std::move(named.name);
    }
    return file.fd.IsOpen() && (!target.exists || KeepToOwner(file.fd.Get())) && LockWhole(file.fd.Get(), false);
}

// The unnamed new file under a new file's name, ready to be renamed; false when it cannot be named.
bool NameForRename(NewFile& file, const SaveTarget& target)
{
    if (!file.unnamed)
        return true;
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        file.name = NewFileName(target.name);
        if (NameUnnamedFile(file.fd.Get(), target.folder.Get(), file.name.constData()))
            return true;
        if (errno != EEXIST)
            break;
    }
    file.name.clear();
    return false;
}

// The bytes, then what the old file carries (a write would clear its set-user bits), then the
// flush. In place when the new file cannot carry it all.
Outcome WriteNewFile(const SaveTarget& target, int old, Content& content, NewFile& file)
{
    if (!OpenNewFile(target, file) || !WriteAllAtStart(file.fd.Get(), content.Bytes()))
        return Outcome::Failed;
    if (target.exists && !CarryAttributes(old, file.fd.Get(), target.status))
        return Outcome::InPlace;
    // A named file's close may be the last chance for a late write error; it is asked before the
    // rename, and the file stays open and locked.
    const bool flushed = SyncFile(file.fd.Get()) && (file.unnamed || CloseWouldSucceed(file.fd.Get()));
    return flushed ? Outcome::Written : Outcome::Failed;
}

// A name that is still free is taken in one step that fails should another save take it first.
Outcome TakeFreeName(NewFile& file, const SaveTarget& target)
{
    const int folder = target.folder.Get();
    const bool named = file.unnamed ? NameUnnamedFile(file.fd.Get(), folder, target.name.constData())
                                    : RenameNoReplace(folder, file.name.constData(), target.name.constData());
    if (named) {
        file.name.clear();
        return Outcome::Written;
    }
    return errno == EEXIST ? Outcome::Again : Outcome::Failed;
}

// Puts the new file in the target's place. In place: the folder took the new file but will not
// let this user replace the old one (a sticky folder and another user's file).
Outcome PutInPlace(NewFile& file, const SaveTarget& target)
{
    if (!target.exists)
        return TakeFreeName(file, target);
    const int folder = target.folder.Get();
    if (!NameForRename(file, target))
        return Outcome::Failed;
    if (renameat(folder, file.name.constData(), folder, target.name.constData()) == 0) {
        file.name.clear();
        return Outcome::Written;
    }
    return errno == EPERM || errno == EACCES ? Outcome::InPlace : Outcome::Failed;
}

Outcome WriteReplacing(const SaveTarget& target, int old, Content& content)
{
    NewFile file;
    Outcome outcome = WriteNewFile(target, old, content, file);
    if (outcome == Outcome::Written)
        outcome = PutInPlace(file, target);
    file.Discard(target.folder.Get());
    // The new name is on the disk only once the folder is: until then a power cut may take it.
    if (outcome == Outcome::Written && !SyncFolder(target.folder.Get()))
        return Outcome::Failed;
    return outcome;
}

// The kernel's protected-regular rule, whatever the machine's setting: in a sticky folder that
// others may write, a file of neither this user nor the folder's owner may have been planted
// there for this user's output, and is not written.
bool IsProtected(const SaveTarget& target)
{
    struct stat folder {};
    if (fstat(target.folder.Get(), &folder) != 0)
        return true;
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & (S_IWOTH | S_IWGRP));
    const uid_t user = geteuid();
    return shared && target.status.st_uid != user && target.status.st_uid != folder.st_uid;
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

// In place when a new inode would split hard links, when the folder takes no new file or will
// not let this user replace the old one, and when the file is another user's, which a new file
// of this user's could not stay. (A new file that cannot carry the rest falls back to it too.)
bool MustWriteInPlace(const SaveTarget& target)
{
    const uid_t user = geteuid();
    return target.exists && (target.status.st_nlink > 1 || !MayAccess(target.folder.Get(), ".", W_OK | X_OK) ||
                             !MayReplace(target) || (user != 0 && user != target.status.st_uid));
}

// Past a file-size limit the system stops the process with SIGXFSZ unless it is ignored; then
// the write fails with EFBIG instead, and the save can report it.
void IgnoreFileSizeSignal()
{
    static const bool ignored = (std::signal(SIGXFSZ, SIG_IGN), true);
    (void)ignored;
}

// One try at the save of target; Again when the target changed while this save waited for it.
Outcome SaveTo(const SaveTarget& target, Content& content, SaveNote& note)
{
    Descriptor file;
    if (target.exists) {
        if (!S_ISREG(target.status.st_mode) || !MayAccess(target.folder.Get(), target.name.constData(), W_OK))
            return Outcome::Failed;
        if (IsProtected(target)) {
            note.kind = SaveNote::Kind::ProtectedFile;
            return Outcome::Failed;
        }
        file = OpenLockedTarget(target);
        if (!file.IsOpen())
            return errno == ESTALE ? Outcome::Again : Outcome::Failed;
    }
    RemoveDeadNewFiles(target.folder.Get(), target.name);
    Outcome outcome = MustWriteInPlace(target) ? Outcome::InPlace : WriteReplacing(target, file.Get(), content);
    if (outcome == Outcome::InPlace)
        outcome = WriteInPlace(target, file.Get(), content.Bytes(), note) ? Outcome::Written : Outcome::Failed;
    return outcome;
}

}  // namespace

bool WriteFileSafely(const TFileName& path, const std::function<QByteArray()>& content, SaveNote* note)
{
    IgnoreFileSizeSignal();
    SaveNote ignored;
    SaveNote& told = note ? *note : ignored;
    Content bytes(content);
    for (int attempt = 0; attempt < TargetAttempts; ++attempt) {
        SaveTarget target;
        if (!FindSaveTarget(path, target))
            return false;
        const Outcome outcome = SaveTo(target, bytes, told);
        if (told.kind == SaveNote::Kind::ProtectedFile)
            told.path = AbsoluteFileName(path);
        if (outcome != Outcome::Again)
            return outcome == Outcome::Written;
    }
    return false;
}

bool WriteDescriptor(int fd, const QByteArray& bytes)
{
    IgnoreFileSizeSignal();
    return WriteAllToStream(fd, bytes);
}
