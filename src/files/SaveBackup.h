// The old bytes of a file that is about to be overwritten in place, kept on the disk until the
// new bytes are all there.
//
// An in-place write cannot be atomic, so whatever stops it half way (a kill, a crash, a power
// cut) would leave a blend of old and new bytes. The backup is written and flushed before the
// first new byte goes out, and removed only once the new bytes are flushed, so at every moment
// either the file or the backup holds the old contents whole. It is named only once it is whole
// (SaveNames gives its name), beside the file when the folder takes a new file, otherwise in the
// private folder BackupFolderPath(); no backup ever replaces another.
#pragma once

#include "files/SaveTarget.h"

#include <QByteArray>

#include <optional>

class SaveBackup {
public:
    // Writes and flushes the backup of target holding old; nothing when no place takes it or
    // a flush fails.
    static std::optional<SaveBackup> Make(const SaveTarget& target, const QByteArray& old);
    // The save is done (or undone): the backup is no longer needed. False when it stays.
    bool Remove();
    // Where it is, for a message.
    TFileName Path() const;

private:
    SaveBackup(Descriptor ownFolder, int folder, QByteArray name)
        : ownFolder_(std::move(ownFolder)), folder_(folder), name_(std::move(name))
    {
    }

    Descriptor ownFolder_;  // the private folder, when the backup is there
    int folder_ = -1;
    QByteArray name_;
};
