// What a file carries besides its bytes, given from the old file to the new one that replaces it:
// owner, group, every extended attribute (the access ACL among them, as the xattr
// "system.posix_acl_access" it is stored as) and mode.
//
// All or nothing: the caller replaces the old file only when the new one got every part, and
// otherwise writes in place, so the file keeps who may read it. The old mode bits are applied
// only once the owner and group are the old ones, never under another owner or group.
#pragma once

#include <sys/stat.h>

// Takes from a new file, before any byte goes into it, the access ACL a default ACL of its folder
// gave it, and leaves it to its owner alone (0600) until its own attributes come.
bool KeepToOwner(int fd);

// Gives the new file fresh the owner, group, extended attributes and mode of the old file old,
// whose status is status; no ACL when the old one had none. Called once the bytes are written,
// since a write clears the set-user bits and file capabilities. False when any part cannot be
// given (another owner, a group of which the user is no member, an attribute he may not set).
bool CarryAttributes(int old, int fresh, const struct stat& status);
