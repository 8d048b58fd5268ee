// Folders that belong to this user alone: the runtime folder qmr makes when the session has none,
// and the place of the backups that saves written in place keep until they are done.
//
// A private folder is a real folder owned by the effective user with mode 0700. One that exists
// but is anything else is refused, never repaired: changing its mode or owner would act on
// whatever another user put there. It is reached one component at a time, and a symbolic link
// on the way is followed only when it is this user's or root's: a link planted by another user
// (root's saves with a user's HOME among them) never leads the folder elsewhere.
#pragma once

#include "files/Descriptor.h"
#include "files/FileName.h"

// Opens the private folder at path, creating it first when it does not exist; with parents,
// missing folders above it are made too (mode 0700). Closed (errno set) when it is refused.
Descriptor OpenPrivateFolder(const TFileName& path, bool parents = false);

// Opens the private folder at path when it exists; makes nothing.
Descriptor OpenExistingPrivateFolder(const TFileName& path);

// Where backups go when the saved file's own folder takes no new file:
// $XDG_STATE_HOME/quelmora/backups, or ~/.local/state/quelmora/backups.
TFileName BackupFolderPath();
