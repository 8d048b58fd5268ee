// File names between the system's bytes and Qt's file dialogs, which know names only as text
// decoded from UTF-8. A name that is not UTF-8 cannot pass through them: Qt turns each byte it
// cannot decode into U+FFFD, lists no file by such a name and cannot enter such a folder. What
// the dialogs propose and return is worked out here, so that no name is ever changed silently.
#pragma once

#include "files/FileName.h"

#include <QString>

// True when Qt's dialogs carry name unchanged: Qt's text for it gives back the same bytes.
bool DialogCanCarry(const TFileName& name);

// What a dialog opens with for the path a document carries.
struct TDialogProposal {
    QString folder;    // the folder the dialog shows; empty: the current folder
    QString fileName;  // the name in its name box; may be empty
    // The dialog cannot show path itself: its folder is a nearer one the dialog can show, or its
    // name is not UTF-8. The open dialog then proposes the name it lists for the file; the save
    // dialog, which writes names as Qt gives them, the name decoded from Shift_JIS, a name of a
    // different file, which is said to the user before the dialog opens.
    bool folderReplaced = false;
    bool nameReplaced = false;
};
TDialogProposal ProposeInDialog(const TFileName& path, bool saving);

// The file an open dialog means by the path typed into it: each component as typed, else as its
// Shift_JIS bytes, else the entry the dialog lists under that name (see FolderEntries.h); the
// last one also with "." + defaultExt when it has no extension of its own and names nothing.
// Empty when no such file exists.
TFileName ResolveTypedOpenName(const QString& typedPath, const QString& defaultExt);

// The text shown for a path that Qt's dialogs cannot carry: decoded from Shift_JIS where a
// component is not UTF-8, with every byte that neither decodes written as \xHH.
QString ShownPath(const TFileName& path);
