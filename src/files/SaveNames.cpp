// Names of a save's own files: the target's name, cut to fit, then what the file is for.
#include "files/SaveNames.h"

#include "files/FileSystemCalls.h"

#include <QCryptographicHash>

namespace {

constexpr qsizetype MaxName = 255;  // NAME_MAX of every Linux file system
constexpr int NewLetters = 10;
constexpr int BackupLetters = 6;
const QByteArray NewMark = ".quelmora-new-";
const QByteArray BackupMark = ".quelmora-backup-";
// The longest ending: the backup mark, two 64-bit numbers in hexadecimal, two dashes, the letters.
constexpr qsizetype LongestEnding = 17 + 16 + 1 + 16 + 1 + BackupLetters;

bool IsContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The target's name as it stands in its files' names: whole, or cut with a digest.
QByteArray Tag(const QByteArray& target)
{
    const qsizetype room = MaxName - 1 - LongestEnding;
    if (target.size() <= room)
        return target;
    const QByteArray digest = QCryptographicHash::hash(target, QCryptographicHash::Sha256).toHex().left(12);
    qsizetype cut = room - 1 - digest.size();
    while (cut > 0 && IsContinuationByte(target[cut]))  // a UTF-8 name stays UTF-8
        --cut;
    return target.left(cut) + '~' + digest;
}

bool AreLetters(QByteArrayView text, qsizetype count)
{
    if (text.size() != count)
        return false;
    for (const char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

QByteArray Identity(const struct stat& file)
{
    return QByteArray::number(static_cast<qulonglong>(file.st_dev), 16) + '-' +
           QByteArray::number(static_cast<qulonglong>(file.st_ino), 16) + '-';
}

}  // namespace

QByteArray NewFileName(const QByteArray& target) { return '.' + Tag(target) + NewMark + RandomLetters(NewLetters); }

bool IsNewFileName(const QByteArray& name, const QByteArray& target)
{
    const QByteArray start = '.' + Tag(target) + NewMark;
    return name.startsWith(start) && AreLetters(QByteArrayView(name).sliced(start.size()), NewLetters);
}

QByteArray BackupName(const QByteArray& target, const struct stat& file)
{
    return '.' + Tag(target) + BackupMark + Identity(file) + RandomLetters(BackupLetters);
}

bool IsBackupOf(const QByteArray& name, const struct stat& file)
{
    const QByteArray ending = BackupMark + Identity(file);
    const qsizetype at = name.size() - BackupLetters - ending.size();
    return name.startsWith('.') && at > 1 && QByteArrayView(name).sliced(at, ending.size()) == ending &&
           AreLetters(QByteArrayView(name).sliced(at + ending.size()), BackupLetters);
}
