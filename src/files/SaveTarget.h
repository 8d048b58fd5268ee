// Where a save writes: the folder, held open, and the file's own name in it.
//
// Every symbolic link on the way, in the folders and in the last part alike, is followed here
// and not by the kernel, and only where the kernel's protected-symlinks rule would let this
// user follow it, whatever the machine's own setting: in a folder that is sticky and writable
// by all (like /tmp), a link is followed only when it belongs to this user or to the folder's
// owner. So a link another user planted in a shared folder can never aim a save elsewhere.
// The name found is never a link; everything afterwards is done relative to the open folder
// and without following links, so a link swapped in later makes the save fail, not stray.
#pragma once

#include "files/Descriptor.h"
#include "files/FileName.h"

#include <sys/stat.h>

struct SaveTarget {
    Descriptor folder;     // opened with O_PATH: a place to name files in, no more
    QByteArray name;       // one path component, not "." or ".."
    bool exists = false;
    struct stat status {};  // the file's own, when it exists
};

// Finds the target of a save to path. False (with errno set) when a folder on the way is
// missing or no folder, a link may not be followed or loops, or the path names no file at all
// ("", "/", "a/"). A target that exists may be of any type: the caller decides what it takes.
bool FindSaveTarget(const TFileName& path, SaveTarget& target);
