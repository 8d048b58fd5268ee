// Backups of files saved in place: written whole and flushed before the file is touched.
#include "files/SaveBackup.h"

#include "files/FileSystemCalls.h"
#include "files/PrivateFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int NameAttempts = 100;

QByteArray BackupName(const QByteArray& fileName) { return "." + fileName + ".quelmora-backup-" + RandomLetters(6); }

bool WriteWhole(Descriptor& backup, const QByteArray& old)
{
    return WriteAllAtStart(backup.Get(), old) && fsync(backup.Get()) == 0;
}

// The backup is written unnamed and named once whole, so that a kill while writing it leaves no
// half backup; where the file system cannot, it is written under its name.
std::optional<QByteArray> WriteUnnamedBackup(Descriptor& backup, int folder, const QByteArray& fileName,
                                             const QByteArray& old)
{
    if (!WriteWhole(backup, old))
        return std::nullopt;
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const QByteArray name = BackupName(fileName);
        if (NameUnnamedFile(backup.Get(), folder, name.constData()))
            return name;
        if (errno != EEXIST)
            break;
    }
    return std::nullopt;
}

std::optional<QByteArray> WriteNamedBackup(int folder, const QByteArray& fileName, const QByteArray& old)
{
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const QByteArray name = BackupName(fileName);
        Descriptor backup(openat(folder, name.constData(),
                                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600));
        if (!backup.IsOpen()) {
            if (errno == EEXIST)
                continue;
            return std::nullopt;
        }
        if (WriteWhole(backup, old) && backup.CloseChecked())
            return name;
        unlinkat(folder, name.constData(), 0);
        return std::nullopt;
    }
    return std::nullopt;
}

// A new backup of old in folder, flushed with its name; the name, or nothing.
std::optional<QByteArray> WriteBackupIn(int folder, const QByteArray& fileName, const QByteArray& old)
{
    Descriptor unnamed(OpenUnnamedFile(folder, 0600));
    std::optional<QByteArray> name = unnamed.IsOpen() ? WriteUnnamedBackup(unnamed, folder, fileName, old)
                                                      : WriteNamedBackup(folder, fileName, old);
    if (name)
        SyncFolder(folder);
    return name;
}

}  // namespace

std::optional<SaveBackup> SaveBackup::Make(const SaveTarget& target, const QByteArray& old)
{
    const int beside = target.folder.Get();
    if (MayAccess(beside, ".", W_OK | X_OK)) {
        if (auto name = WriteBackupIn(beside, target.name, old))
            return SaveBackup(Descriptor(), beside, std::move(*name));
    }
    Descriptor privateFolder = OpenPrivateFolder(BackupFolderPath(), true);
    if (!privateFolder.IsOpen())
        return std::nullopt;
    auto name = WriteBackupIn(privateFolder.Get(), target.name, old);
    if (!name)
        return std::nullopt;
    const int folder = privateFolder.Get();
    return SaveBackup(std::move(privateFolder), folder, std::move(*name));
}

void SaveBackup::Remove()
{
    if (unlinkat(folder_, name_.constData(), 0) == 0)
        SyncFolder(folder_);
}
