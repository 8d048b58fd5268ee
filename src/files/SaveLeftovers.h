// What saves cut off (a kill, a crash, a power cut) leave behind, and the named new files that
// can become such leftovers.
//
// A named new file is held under an open-file-description lock by the save writing it for as
// long as it lives, and the lock goes with the process. So a new file of the target's name that
// can be locked belongs to no running save: the next save of the target removes it, if it is
// this user's own. Backups are never removed here: they hold the only whole copy of a file's old
// bytes, and are reported instead.
#pragma once

#include "files/Descriptor.h"
#include "files/FileName.h"

#include <QByteArray>
#include <QList>

#include <sys/types.h>

struct NamedNewFile {
    Descriptor fd;    // open for writing and locked; closed when none could be made
    QByteArray name;  // in its folder
};

// A new, empty file named for target in folder, locked, made with mode (0600 by default: this
// user's alone).
NamedNewFile CreateNamedNewFile(int folder, const QByteArray& target, mode_t mode = 0600);

// Removes this user's new files for target in folder that no running save holds.
void RemoveDeadNewFiles(int folder, const QByteArray& target);

// The full paths of the backups of the file at path (found as a save finds it) beside it and
// in the private backup folder.
QList<TFileName> LeftBackupsOf(const TFileName& path);
