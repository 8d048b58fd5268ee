// In-place saves: backup, overwrite, flush; on failure, the old bytes back.
#include "files/InPlaceWrite.h"

#include "files/FileSystemCalls.h"
#include "files/SaveBackup.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <optional>

namespace {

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
    return WriteAllAtStart(fd, bytes) && ftruncate(fd, bytes.size()) == 0 && SyncFile(fd);
}

// What the file holds once putting its old bytes back failed.
SaveNote::Holds WhatItHolds(int fd, const QByteArray& bytes, const QByteArray& old)
{
    struct stat status {};
    QByteArray now;
    if (fstat(fd, &status) != 0 || !ReadAllFromStart(fd, status.st_size, now))
        return SaveNote::Holds::Neither;
    if (now == bytes)
        return SaveNote::Holds::NewBytes;
    return now == old ? SaveNote::Holds::OldBytesUnflushed : SaveNote::Holds::Neither;
}

void NoteBackup(SaveNote& note, SaveNote::Kind kind, const SaveBackup& backup)
{
    note.kind = kind;
    note.path = backup.Path();
}

}  // namespace

bool WriteInPlace(const SaveTarget& target, int file, const QByteArray& bytes, SaveNote& note)
{
    struct stat status {};
    if (fstat(file, &status) != 0 || !HasRoomFor(file, bytes.size()))
        return false;
    QByteArray old;
    if (!ReadAllFromStart(file, status.st_size, old))
        return false;
    std::optional<SaveBackup> backup = SaveBackup::Make(target, old);
    if (!backup)
        return false;
    const bool written = Overwrite(file, bytes);
    if (!written && !Overwrite(file, old)) {
        NoteBackup(note, SaveNote::Kind::NotRestored, *backup);
        note.holds = WhatItHolds(file, bytes, old);
        return false;
    }
    if (!backup->Remove())
        NoteBackup(note, SaveNote::Kind::BackupLeft, *backup);
    return written;
}
