// File names as the system knows them: byte strings, kept exactly from the command line, the
// dialogs and dropped files down to the system call, and decoded only to be shown.
#pragma once

#include <QByteArray>
#include <QString>

using TFileName = QByteArray;

// The last component of name: everything after its last '/'.
TFileName BaseName(const TFileName& name);

// name with the current folder in front when it is relative; nothing else changes (no ".."
// is resolved, so a path through a symbolic link means what it meant).
TFileName AbsoluteFileName(const TFileName& name);

// Whether name is valid UTF-8, which the dialogs and the window system show as it is.
bool IsUtf8(const TFileName& name);
// name as the user reads it: UTF-8 when it is valid UTF-8, otherwise Shift_JIS, the encoding
// names from old archives carry.
QString DisplayFileName(const TFileName& name);

// A QString path from Qt (a dialog) as the bytes the system uses for it.
TFileName FileNameFromQt(const QString& path);
// The same bytes as a QString for Qt's own file functions, which decode names the same way.
QString FileNameToQt(const TFileName& name);
