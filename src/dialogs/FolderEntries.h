// The entries of a folder that Qt's dialogs cannot list, and the names the dialogs show for them.
//
// Qt knows names only as text decoded from UTF-8, so an entry whose name is not UTF-8 (Shift_JIS
// from old archives) never reaches its list. Such an entry is shown by the name it reads as in
// Shift_JIS (bytes that do not decode as \xHH); when that name is also another entry's, the bytes
// follow in brackets, so no two entries of a folder look the same. The shown name is what the
// user sees, selects and types; EntryMeant turns it back into the entry's own bytes.
#pragma once

#include "files/FileName.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

struct TFolderEntry {
    TFileName bytes;    // the name on disk
    QString reading;    // the name decoded, by which filters and types take it
    QString shown;      // the name the dialog lists: the reading, marked where it is not unique
    bool folder = false;
    QString type;       // the file's type as Qt names it for its own rows (by name and content)
    qint64 size = 0;
    QDateTime modified;
};

// bytes decoded from Shift_JIS, when they are not UTF-8 and every byte decodes.
std::optional<QString> ShiftJisReading(const TFileName& bytes);

// The entries of folder (bytes; "" is the current folder) whose names Qt cannot carry, hidden
// ones ("." first) left out, in the order of their shown names.
QList<TFolderEntry> EntriesQtCannotList(const TFileName& folder);

// The entry of folder that component names: the entry of that name as typed, else the entry of
// its Shift_JIS bytes, else the one entry listed under that name. Its name, not its path.
std::optional<TFileName> EntryMeant(const TFileName& folder, const QString& component);
