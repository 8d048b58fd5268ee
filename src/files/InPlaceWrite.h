// Saving into the file itself, for the files a rename would break or that a new file could not
// stand in for: those with several hard links, writable files in a folder that takes no new
// file, and files whose owner, group or attributes this user cannot give a new file.
//
// The file is never left a blend of old and new bytes: its old bytes are first kept in a backup
// (SaveBackup); a write that fails puts them back and reports the failure; a write that is cut
// off leaves them in the backup. The caller holds the file open and locked (LockedTarget).
#pragma once

#include "files/SaveNote.h"
#include "files/SaveTarget.h"

#include <QByteArray>

// Replaces the contents of the existing regular file target, open as file, with bytes. False
// when the file was not written; it then holds its old bytes or, when even putting them back
// failed, the backup does and stays, and note says where and what the file holds. A backup
// that cannot be removed is told in note too.
bool WriteInPlace(const SaveTarget& target, int file, const QByteArray& bytes, SaveNote& note);
