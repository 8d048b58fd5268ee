// Save messages: the system's save error first, the detail below it.
#include "dialogs/SaveMessages.h"

#include "dialogs/PrintableText.h"

namespace {

// The paths in these messages go through here. VisibleText writes a line break in a name as \x0a,
// so a name cannot start a line of its own in the text.
QString Shown(const TFileName& path) { return VisibleText(DisplayFileName(path)); }

QString WhatTheFileHolds(SaveNote::Holds holds)
{
    switch (holds) {
    case SaveNote::Holds::NewBytes:
        return QStringLiteral("ファイルには新しい内容が入っています。");
    case SaveNote::Holds::OldBytesUnflushed:
        return QStringLiteral("ファイルには元の内容が入っていますが、ディスクへの書き出しは確かめられませんでした。");
    case SaveNote::Holds::Neither:
        // Leaves the switch for the last sentence, which a value outside the enumeration would get
        // too.
        break;
    }
    return QStringLiteral("ファイルには元の内容とも新しい内容とも違うものが入っています。");
}

QString Detail(const SaveNote& note)
{
    switch (note.kind) {
    case SaveNote::Kind::ProtectedFile:
        return QStringLiteral("共有フォルダーにある他のユーザーのファイルには書き込みません: ") + Shown(note.path);
    case SaveNote::Kind::NotRestored:
        return QStringLiteral("元の内容を戻せませんでした。") + WhatTheFileHolds(note.holds) +
               QStringLiteral("\n元の内容のバックアップ: ") + Shown(note.path);
    case SaveNote::Kind::BackupLeft:
        return QStringLiteral("元の内容のバックアップを削除できませんでした: ") + Shown(note.path);
    case SaveNote::Kind::None:
        break;
    }
    return {};
}

}  // namespace

QString SaveErrorText(const SaveNote& note)
{
    const QString detail = Detail(note);
    // A note of kind None has an empty detail, so the text is the bare error with no line break
    // after it.
    return detail.isEmpty() ? QStringLiteral("書き込み失敗") : QStringLiteral("書き込み失敗\n") + detail;
}

QString SavedWithNoteText(const SaveNote& note)
{
    // The other kinds have no place after a save that succeeded; BackupLeft's detail completes the
    // sentence begun below.
    if (note.kind != SaveNote::Kind::BackupLeft)
        return {};
    return QStringLiteral("保存しましたが、") + Detail(note);
}

QString LeftBackupsText(const QList<TFileName>& backups)
{
    QString text = QStringLiteral("このファイルの保存が途中で終わり、元の内容のバックアップが残っています:");
    for (const TFileName& backup : backups)
        text += '\n' + Shown(backup);
    return text;
}

QString BackupLeftCaption() { return QStringLiteral("BACKUP LEFT"); }
