// What a save has to tell beyond whether it wrote the file: why it refused one, or where it left
// the old bytes when it could not put them back or remove their backup.
#pragma once

#include "files/FileName.h"

struct SaveNote {
    enum class Kind {
        None,
        ProtectedFile,  // another user's file in a shared sticky folder: not written
        NotRestored,    // the save failed and the old bytes could not be put back
        BackupLeft,     // the backup of the old bytes could not be removed
    };
    // What the file holds after a save that could not put its old bytes back.
    enum class Holds { NewBytes, OldBytesUnflushed, Neither };

    Kind kind = Kind::None;
    TFileName path;  // the file refused, or the backup's full path
    Holds holds = Holds::Neither;
};
