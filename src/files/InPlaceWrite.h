// Saving into the file itself, for the files a rename would break: those with several hard
// links, and writable files in a folder that takes no new file.
//
// The file is never left a blend of old and new bytes: its old bytes are first kept in a backup
// (SaveBackup); a write that fails puts them back and reports the failure; a write that is cut
// off leaves them in the backup. Only the very file the save target names is opened, never a
// link, FIFO or device put in its place.
#pragma once

#include "files/SaveTarget.h"

#include <QByteArray>

// Replaces the contents of the existing regular file target with bytes. False when the file
// was not written; it then holds its old bytes (or, when even putting them back failed, the
// backup does and stays).
bool WriteInPlace(const SaveTarget& target, const QByteArray& bytes);
