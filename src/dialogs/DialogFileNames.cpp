// File names between the system's bytes and Qt's file dialogs.
#include "dialogs/DialogFileNames.h"

#include "dialogs/PrintableText.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <dirent.h>

#include <optional>

namespace {

// bytes decoded from Shift_JIS, when they are not UTF-8 and every byte decodes.
std::optional<QString> ShiftJisReading(const TFileName& bytes)
{
    if (IsUtf8(bytes))
        return std::nullopt;
    QStringDecoder shiftJis("Shift_JIS");
    if (!shiftJis.isValid())
        return std::nullopt;
    const QString text = shiftJis.decode(bytes);
    if (shiftJis.hasError() || text.contains(QChar::ReplacementCharacter))
        return std::nullopt;
    return text;
}

bool IsFolder(const TFileName& path) { return QFileInfo(FileNameToQt(path)).isDir(); }

// The folder part of path ("" for a bare name, "/" for a name in the root).
TFileName FolderOf(const TFileName& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return {};
    return slash == 0 ? TFileName("/") : path.left(slash);
}

// folder itself when the dialogs can show it, otherwise the nearest folder above it that they
// can; "" (the current folder) when none is left.
TFileName NearestShownFolder(TFileName folder)
{
    while (!folder.isEmpty()) {
        if (DialogCanCarry(folder) && IsFolder(folder))
            return folder;
        if (folder == "/")
            return {};
        folder = FolderOf(folder);
    }
    return {};
}

// The one entry of folder (given as bytes) that is not UTF-8 and reads as name in Shift_JIS.
TFileName EntryReadingAs(const TFileName& folder, const QString& name)
{
    DIR* entries = opendir(folder.isEmpty() ? "." : folder.constData());
    if (!entries)
        return {};
    TFileName found;
    int matches = 0;
    while (const dirent* entry = readdir(entries)) {
        const TFileName bytes(entry->d_name);
        if (ShiftJisReading(bytes) == name) {
            found = bytes;
            ++matches;
        }
    }
    closedir(entries);
    if (matches != 1)
        return {};
    return folder.isEmpty() ? found : (folder.endsWith('/') ? folder : folder + '/') + found;
}

}  // namespace

bool DialogCanCarry(const TFileName& name) { return FileNameFromQt(FileNameToQt(name)) == name; }

TDialogProposal ProposeInDialog(const TFileName& path)
{
    TDialogProposal proposal;
    if (path.isEmpty())
        return proposal;
    const TFileName folder = FolderOf(path);
    const TFileName name = BaseName(path);
    const TFileName shownFolder = NearestShownFolder(folder);
    proposal.folder = FileNameToQt(shownFolder);
    proposal.folderReplaced = shownFolder != folder;
    if (DialogCanCarry(name)) {
        proposal.fileName = FileNameToQt(name);
    } else {
        proposal.fileName = ShiftJisReading(name).value_or(QString());
        proposal.nameReplaced = true;
    }
    return proposal;
}

TFileName ResolveTypedOpenName(const QString& typedPath, const QString& defaultExt)
{
    QStringList candidates{typedPath};
    if (!defaultExt.isEmpty() && QFileInfo(typedPath).suffix().isEmpty() && !typedPath.endsWith('/'))
        candidates << typedPath + '.' + defaultExt;
    for (const QString& candidate : candidates) {
        const QFileInfo info(candidate);
        if (info.exists() && !info.isDir())
            return FileNameFromQt(candidate);
        const TFileName entry = EntryReadingAs(FolderOf(FileNameFromQt(candidate)), info.fileName());
        if (!entry.isEmpty())
            return entry;
    }
    return {};
}

QString ShownPath(const TFileName& path)
{
    QStringList shown;
    for (const QByteArray& component : path.split('/')) {
        const std::optional<QString> reading = ShiftJisReading(component);
        shown << (reading ? *reading : QString::fromUtf8(PrintableText(component, component.size() + 1)));
    }
    return shown.join('/');
}
