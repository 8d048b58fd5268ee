// File names between the system's bytes and Qt's file dialogs.
#include "dialogs/DialogFileNames.h"

#include "dialogs/FolderEntries.h"
#include "dialogs/PrintableText.h"

#include <QFileInfo>

#include <sys/stat.h>

#include <optional>

namespace {

// Both follow symbolic links, as opening the path does.
bool IsFolder(const TFileName& path)
{
    struct stat status {};
    return stat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool IsFileToOpen(const TFileName& path)
{
    struct stat status {};
    return stat(path.constData(), &status) == 0 && !S_ISDIR(status.st_mode);
}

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

// The bytes of the path typed, each component as EntryMeant takes it; empty when one names
// nothing. Every component but the last must be a folder.
TFileName PathMeant(const QString& typedPath)
{
    const QStringList components = typedPath.split('/', Qt::SkipEmptyParts);
    TFileName path = typedPath.startsWith('/') ? TFileName("/") : TFileName();
    for (const QString& component : components) {
        if (!path.isEmpty() && !path.endsWith('/')) {
            if (!IsFolder(path))
                return {};
            path += '/';
        }
        const std::optional<TFileName> entry = EntryMeant(path, component);
        if (!entry)
            return {};
        path += *entry;
    }
    return path;
}

// The name the open dialog lists for the entry name of folder.
QString ListedName(const TFileName& folder, const TFileName& name)
{
    for (const TFolderEntry& entry : EntriesQtCannotList(folder))
        if (entry.bytes == name)
            return entry.shown;
    return ShiftJisReading(name).value_or(QString());
}

}  // namespace

bool DialogCanCarry(const TFileName& name) { return FileNameFromQt(FileNameToQt(name)) == name; }

TDialogProposal ProposeInDialog(const TFileName& path, bool saving)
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
        proposal.fileName = saving ? ShiftJisReading(name).value_or(QString()) : ListedName(folder, name);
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
        const TFileName path = PathMeant(candidate);
        if (!path.isEmpty() && IsFileToOpen(path))
            return path;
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
