// Backups of files saved in place: written whole and flushed before the file is touched.
#include "files/SaveBackup.h"

#include "files/FileSystemCalls.h"
#include "files/PrivateFolder.h"
#include "files/SaveLeftovers.h"
#include "files/SaveNames.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int NameAttempts = 100;

bool WriteWhole(const Descriptor& backup, const QByteArray& old)
{
    return WriteAllAtStart(backup.Get(), old) && SyncFile(backup.Get());
}

// The backup is written unnamed and named once whole, so that a kill while writing it leaves no
// half backup.
std::optional<QByteArray> WriteUnnamedBackup(const Descriptor& backup, int folder, const SaveTarget& target,
                                             const QByteArray& old)
{
    if (!WriteWhole(backup, old))
        return std::nullopt;
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const QByteArray name = BackupName(target.name, target.status);
        if (NameUnnamedFile(backup.Get(), folder, name.constData()))
            return name;
        if (errno != EEXIST)
            break;
    }
    return std::nullopt;
}

// Where the file system has no unnamed files, the backup is written under a new file's name
// (which the next save of the target removes should this one be killed) and renamed once whole.
std::optional<QByteArray> WriteNamedBackup(int folder, const SaveTarget& target, const QByteArray& old)
{
    NamedNewFile file = CreateNamedNewFile(folder, target.name);
    if (!file.fd.IsOpen())
        return std::nullopt;
    if (WriteWhole(file.fd, old) && CloseWouldSucceed(file.fd.Get())) {
        for (int attempt = 0; attempt < NameAttempts; ++attempt) {
            const QByteArray name = BackupName(target.name, target.status);
            if (RenameNoReplace(folder, file.name.constData(), name.constData()))
                return name;
            if (errno != EEXIST)
                break;
        }
    }
    unlinkat(folder, file.name.constData(), 0);
    return std::nullopt;
}

// A new backup of old in folder, flushed with its name; the name, or nothing.
std::optional<QByteArray> WriteBackupIn(int folder, const SaveTarget& target, const QByteArray& old)
{
    const Descriptor unnamed(OpenUnnamedFile(folder, 0600));
    std::optional<QByteArray> name = unnamed.IsOpen() ? WriteUnnamedBackup(unnamed, folder, target, old)
                                                      : WriteNamedBackup(folder, target, old);
    if (name && !SyncFolder(folder)) {
        unlinkat(folder, name->constData(), 0);
        return std::nullopt;
    }
    return name;
}

}  // namespace

std::optional<SaveBackup> SaveBackup::Make(const SaveTarget& target, const QByteArray& old)
{
    const int beside = target.folder.Get();
    if (MayAccess(beside, ".", W_OK | X_OK)) {
        if (auto name = WriteBackupIn(beside, target, old))
            return SaveBackup(Descriptor(), beside, std::move(*name));
    }
    Descriptor privateFolder = OpenPrivateFolder(BackupFolderPath(), true);
    if (!privateFolder.IsOpen())
        return std::nullopt;
    RemoveDeadNewFiles(privateFolder.Get(), target.name);
    auto name = WriteBackupIn(privateFolder.Get(), target, old);
    if (!name)
        return std::nullopt;
    const int folder = privateFolder.Get();
    return SaveBackup(std::move(privateFolder), folder, std::move(*name));
}

bool SaveBackup::Remove()
{
    if (unlinkat(folder_, name_.constData(), 0) != 0)
        return false;
    // Should the removal not reach the disk, a power cut brings back a backup of old bytes the
    // file no longer needs: nothing is lost, so a failed flush is no failed save.
    SyncFolder(folder_);
    return true;
}

TFileName SaveBackup::Path() const
{
    return PathOf(folder_) + '/' + name_;
}
