// The entries of a folder that Qt's dialogs cannot list, with their shown names.
#include "dialogs/FolderEntries.h"

#include "dialogs/DialogFileNames.h"
#include "dialogs/PrintableText.h"

#include <QMimeDatabase>
#include <QStringDecoder>
#include <QStringEncoder>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

TFileName InFolder(const TFileName& folder, const TFileName& name)
{
    // An empty folder means the current one, so the name stays relative; putting "/" before it
    // would point at the root.
    if (folder.isEmpty())
        return name;
    return (folder.endsWith('/') ? folder : folder + '/') + name;
}

bool Exists(const TFileName& path)
{
    // lstat looks at the entry itself, so a symbolic link whose target is gone still counts as
    // existing.
    struct stat status {};
    return lstat(path.constData(), &status) == 0;
}

// Every name in folder but "." and "..".
QList<TFileName> Names(const TFileName& folder)
{
    QList<TFileName> names;
    // opendir takes no empty path, hence ".". A folder that cannot be opened gives the same empty
    // list as one with no entries.
    DIR* entries = opendir(folder.isEmpty() ? "." : folder.constData());
    if (!entries)
        return names;
    while (const dirent* entry = readdir(entries)) {
        const TFileName name(entry->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    closedir(entries);
    return names;
}

QString Reading(const TFileName& bytes)
{
    if (const std::optional<QString> reading = ShiftJisReading(bytes))
        return *reading;
    return QString::fromUtf8(PrintableText(bytes, bytes.size() + 1));
}

// Every byte outside printable ASCII as \xHH: the name's bytes, readable.
QString Escaped(const TFileName& bytes)
{
    QString out;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // The bytes 0x83 0x41 become \x83A: the second is printable and stays as it is.
        out += byte >= 0x20 && byte < 0x7F ? QString(QChar(byte)) : QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
    return out;
}

// As Qt types its own rows: by the name, and by the first bytes where the name leaves it open.
QString TypeOf(const TFileName& path, const QString& reading)
{
    QByteArray head(512, '\0');
    // O_NONBLOCK keeps the open from waiting on a pipe. O_NOFOLLOW makes it fail on a symbolic
    // link, which is then typed with no content to go by.
    const int file = open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    const ssize_t got = file >= 0 ? read(file, head.data(), head.size()) : 0;
    if (file >= 0)
        close(file);
    // Cut to what was read, or the zero padding would count as content; a failed read leaves it
    // empty.
    head.truncate(got > 0 ? got : 0);
    return QMimeDatabase().mimeTypeForFileNameAndData(reading, head).comment();
}

TFolderEntry Described(const TFileName& folder, const TFileName& name)
{
    TFolderEntry entry;
    entry.bytes = name;
    entry.reading = Reading(name);
    entry.shown = entry.reading;
    struct stat status {};
    // stat follows links, so a link to a folder is a folder. When it fails, the entry is still
    // listed, as a file of size 0 without type or date.
    if (stat(InFolder(folder, name).constData(), &status) == 0) {
        entry.folder = S_ISDIR(status.st_mode);
        entry.size = status.st_size;
        entry.modified = QDateTime::fromSecsSinceEpoch(status.st_mtim.tv_sec);
        if (S_ISREG(status.st_mode))
            entry.type = TypeOf(InFolder(folder, name), entry.reading);
    }
    return entry;
}

}  // namespace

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

QList<TFolderEntry> EntriesQtCannotList(const TFileName& folder)
{
    QList<TFolderEntry> unlisted;
    QStringList listedByQt;
    for (const TFileName& name : Names(folder)) {
        if (DialogCanCarry(name))
            listedByQt << QString::fromUtf8(name);
        else if (!name.startsWith('.'))
            unlisted << Described(folder, name);
    }
    for (TFolderEntry& entry : unlisted) {
        const auto alike = [&](const TFolderEntry& other) { return other.shown == entry.shown; };
        // Marking changes what later rounds count: of two entries alike, the first gets the
        // brackets and the second, now alone, keeps the plain name unless Qt lists it too.
        if (listedByQt.contains(entry.shown) || std::count_if(unlisted.begin(), unlisted.end(), alike) > 1)
            entry.shown += QStringLiteral(" [%1]").arg(Escaped(entry.bytes));
    }
    // Sorted only after marking, so the order follows the final names.
    std::sort(unlisted.begin(), unlisted.end(),
              [](const TFolderEntry& a, const TFolderEntry& b) { return a.shown < b.shown; });
    return unlisted;
}

std::optional<TFileName> EntryMeant(const TFileName& folder, const QString& component)
{
    const TFileName typed = FileNameFromQt(component);
    // The name as typed goes first, so a file Qt can list wins over a Shift_JIS one that reads the
    // same.
    if (component == QStringLiteral(".") || component == QStringLiteral("..") || Exists(InFolder(folder, typed)))
        return typed;
    QStringEncoder shiftJis("Shift_JIS");
    if (shiftJis.isValid()) {
        const TFileName encoded = shiftJis.encode(component);
        // A character Shift_JIS lacks sets the error, so no substitute byte can match some other
        // file.
        if (!shiftJis.hasError() && !encoded.isEmpty() && Exists(InFolder(folder, encoded)))
            return encoded;
    }
    // Last, the full shown name is compared, brackets and \xHH included, which finds entries that
    // neither encoding reaches.
    for (const TFolderEntry& entry : EntriesQtCannotList(folder))
        if (entry.shown == component)
            return entry.bytes;
    return std::nullopt;
}
