// Writing whole files so that a failure never costs the previous file.
#pragma once

#include "files/FileName.h"
#include "files/SaveNote.h"

#include <QByteArray>

#include <functional>

// Replaces the named file's contents with what content returns.
//
// Normally the bytes go to a new file in the target's folder, which is given everything the old
// file carries (owner, group, mode, every extended attribute and the access ACL, and no ACL the
// folder's default would add), flushed to the disk and renamed over the target: the target holds
// either its old or its new contents, and no new file is left behind (SaveTarget says how the
// name is found, FileWriter.cpp how the new file is made). What a rename would break is kept
// instead:
// - a symbolic link is written through: its final target is saved, the link stays; a link in a
//   sticky folder that all may write is followed only when it is this user's or the folder
//   owner's, as the kernel's protected-symlinks rule has it;
// - a file with several hard links, a writable file in a folder the user may not write, and a
//   file whose owner, group or attributes the user cannot give a new file (another user's, a
//   group he is not in, an attribute he may not set) are written in place behind a backup of
//   their old bytes (InPlaceWrite, SaveBackup), so they keep all they carry.
// Refused, with nothing changed: an empty name, a target that exists and is not a regular file
// (folder, device, FIFO, socket), a link that may not be followed, a symbolic-link loop, a file
// the user may not write, and, as the kernel's protected-regular rule has it whatever the
// machine's setting, a file of neither this user nor the folder's owner in a sticky folder that
// others may write (note says so).
//
// The save holds the existing target locked from before it reads it to its last flush, so two
// saves of one file end as one or the other (LockedTarget); every flush it depends on (the file,
// the backup, the folder after a new name) is checked. It first removes this user's new files a
// killed save of the same target left (SaveLeftovers). content runs only once the target is
// ready to take the bytes. A file-size limit makes the write fail rather than end the process.
// False when the file was not written; note, when given, tells what more there is to say.
bool WriteFileSafely(const TFileName& path, const std::function<QByteArray()>& content, SaveNote* note = nullptr);

// Writes all bytes to an open descriptor (standard output, a pipe). False when a write fails.
bool WriteDescriptor(int fd, const QByteArray& bytes);
