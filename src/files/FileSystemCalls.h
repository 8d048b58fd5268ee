// The few system calls every writer of whole files needs, each retried and checked in one place.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <sys/types.h>

// Writes all of bytes at the start of fd. False on any error (EFBIG past a file-size limit,
// ENOSPC, EDQUOT, EIO); the file's length is not changed.
bool WriteAllAtStart(int fd, QByteArrayView bytes);

// Writes all of bytes where fd stands (a pipe, a terminal). False on any error.
bool WriteAllToStream(int fd, QByteArrayView bytes);

// Reads size bytes from the start of fd into bytes. False when the file gave fewer.
bool ReadAllFromStart(int fd, qint64 size, QByteArray& bytes);

// Flushes a folder's entries (a new name, a removed one) to the disk; a folder that cannot be
// opened for reading is left to the system.
void SyncFolder(int folder);

// A new file in folder that has no name yet (O_TMPFILE), so that a process killed while writing
// it leaves nothing behind; -1 where the file system cannot make one.
int OpenUnnamedFile(int folder, mode_t mode);

// Gives the unnamed file fd the name in folder. False when the name exists (EEXIST) or the file
// cannot be named.
bool NameUnnamedFile(int fd, int folder, const char* name);

// count letters and digits drawn at random, for names no one can guess beforehand.
QByteArray RandomLetters(int count);

// Whether this user may do access (W_OK, X_OK, …) to name in folder, as the kernel would decide.
bool MayAccess(int folder, const char* name, int access);
