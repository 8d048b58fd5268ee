// The existing file a save writes, opened and locked for the whole save.
//
// Two saves of one file (two windows, the editor and qmr) must end as one listing or the other,
// never a blend: each holds an exclusive open-file-description lock on the file from before it
// reads the old bytes until its last flush, and a second save waits for the first. A save that
// waited may find the name now holds another file (the first save renamed a new one over it);
// it then starts again from the name.
#pragma once

#include "files/SaveTarget.h"

// Opens the existing regular file target for reading and writing, without ever opening
// anything else in its place (a link, a FIFO, a device), and locks it, waiting for any other
// save. Closed when it cannot be opened; closed with errno ESTALE when, once locked, the
// target's name no longer names that file.
Descriptor OpenLockedTarget(const SaveTarget& target);
