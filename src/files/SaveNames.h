// The names a save gives its own files beside the target (and in the private backup folder),
// so that what a killed save left can be told from everything else and found again.
//
// A new file waiting to be renamed over NAME is ".NAME.quelmora-new-XXXXXXXXXX"; the backup of
// NAME, the file with device D and inode I (hexadecimal), is ".NAME.quelmora-backup-D-I-XXXXXX".
// NAME stands whole when the result fits the 255 bytes a name may have; a longer one is cut and
// ends in "~" and a digest of the whole name, so two long names never share their files. The
// backup's device and inode tie it to its file whatever name the file was opened by.
#pragma once

#include <QByteArray>
#include <QList>

#include <sys/stat.h>

// The name of a new file for target, with fresh random letters.
QByteArray NewFileName(const QByteArray& target);
// Whether name is one NewFileName could give for target.
bool IsNewFileName(const QByteArray& name, const QByteArray& target);

// The name of a backup of the file target, whose status is file, with fresh random letters.
QByteArray BackupName(const QByteArray& target, const struct stat& file);
// Whether name is a backup of the file with that status, by whatever name it was made.
bool IsBackupOf(const QByteArray& name, const struct stat& file);
