// The few system calls every writer of whole files needs, each retried and checked in one place.
#pragma once

#include "files/Descriptor.h"

#include <QByteArray>
#include <QByteArrayView>

#include <sys/stat.h>
#include <sys/types.h>

// Writes all of bytes at the start of fd. False on any error (EFBIG past a file-size limit,
// ENOSPC, EDQUOT, EIO); the file's length is not changed.
bool WriteAllAtStart(int fd, QByteArrayView bytes);

// Writes all of bytes where fd stands (a pipe, a terminal). False on any error.
bool WriteAllToStream(int fd, QByteArrayView bytes);

// Reads size bytes from the start of fd into bytes. False when the file gave fewer.
bool ReadAllFromStart(int fd, qint64 size, QByteArray& bytes);

// Flushes a folder's entries (a new name, a removed one) to the disk. False when the flush
// failed; a folder this user may not open for reading cannot be flushed by him and is left to
// the system.
bool SyncFolder(int folder);

// Flushes fd's data and tells whether that worked.
bool SyncFile(int fd);

// The error a close of fd would report (a late write error of a network file system), while fd
// itself stays open and keeps its lock: a duplicate is closed instead.
bool CloseWouldSucceed(int fd);

// A new file in folder that has no name yet (O_TMPFILE), so that a process killed while writing
// it leaves nothing behind; -1 where the file system cannot make one.
int OpenUnnamedFile(int folder, mode_t mode);

// Gives the unnamed file fd the name in folder. False when the name exists (EEXIST) or the file
// cannot be named.
bool NameUnnamedFile(int fd, int folder, const char* name);

// Renames from to to in folder unless to exists (EEXIST then).
bool RenameNoReplace(int folder, const char* from, const char* to);

// count letters and digits drawn at random, for names no one can guess beforehand.
QByteArray RandomLetters(int count);

// Whether this user may do access (W_OK, X_OK, …) to name in folder, as the kernel would decide.
bool MayAccess(int folder, const char* name, int access);

// Opens the file behind the O_PATH handle with flags (never O_CREAT), the very file the handle
// holds and nothing put in its place later. Closed when it cannot be opened or is another file.
Descriptor ReopenHandle(int handle, int flags);

// Whether fd is the file status describes (same device and inode) and a regular file.
bool IsSameRegularFile(int fd, const struct stat& status);

// An exclusive lock on the whole of fd (open for writing) held by its open file description:
// other saves of the same file wait for it, and it goes when the description is closed or the
// process dies. With wait, waits for another holder; without, false at once (EAGAIN) when the
// file is held. A file system that keeps no locks counts as locked.
bool LockWhole(int fd, bool wait);

// The path the system knows for the open folder or file fd, for messages; empty when unknown.
QByteArray PathOf(int fd);
