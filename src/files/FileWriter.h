// Writing whole files so that a failure never costs the previous file.
#pragma once

#include "files/FileName.h"

#include <QByteArray>

#include <functional>

// Replaces the named file's contents with what content returns.
//
// Normally the bytes go to a new file in the target's folder, which is flushed to the disk and
// renamed over the target: the target holds either its old or its new contents, and no new file
// is left behind (SaveTarget says how the name is found, FileWriter.cpp how the new file is
// made). What a rename would break is kept instead:
// - a symbolic link is written through: its final target is saved, the link stays; a link in a
//   sticky folder that all may write is followed only when it is this user's or the folder
//   owner's, as the kernel's protected-symlinks rule has it;
// - a file with several hard links, or a writable file in a folder the user may not write, is
//   written in place behind a backup of its old bytes (InPlaceWrite, SaveBackup);
// - the saved file keeps its owner, group and mode where the user may set them.
// Refused, with nothing changed: an empty name, a target that exists and is not a regular file
// (folder, device, FIFO, socket), a link that may not be followed, a symbolic-link loop, a file
// the user may not write.
//
// content runs only once the target is ready to take the bytes. A file-size limit makes the
// write fail rather than end the process. False when the file was not written.
bool WriteFileSafely(const TFileName& path, const std::function<QByteArray()>& content);

// Writes all bytes to an open descriptor (standard output, a pipe). False when a write fails.
bool WriteDescriptor(int fd, const QByteArray& bytes);
