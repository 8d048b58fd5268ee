// File names: bytes from the system, text only for the eye.
#include "files/FileName.h"

#include <QFile>
#include <QStringDecoder>

#include <cerrno>
#include <unistd.h>

#include <vector>

TFileName BaseName(const TFileName& name)
{
    // Without a '/' lastIndexOf gives -1, so mid(0) keeps the whole name; "a/b" gives 1 and
    // mid(2), "b".
    return name.mid(name.lastIndexOf('/') + 1);
}

TFileName AbsoluteFileName(const TFileName& name)
{
    if (name.isEmpty() || name.startsWith('/'))
        return name;
    std::vector<char> folder(4096);
    // ERANGE means the buffer is too small, so it doubles, 4096 to 8192 and on; after another
    // error the name stays relative.
    while (getcwd(folder.data(), folder.size()) == nullptr) {
        if (errno != ERANGE)
            return name;
        folder.resize(folder.size() * 2);
    }
    TFileName absolute(folder.data());
    // The root folder already ends in '/', so "x" there becomes "/x", not "//x".
    if (!absolute.endsWith('/'))
        absolute += '/';
    return absolute + name;
}

bool IsUtf8(const TFileName& name)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(name);  // decoding happens when the result becomes text
    return !utf8.hasError();
}

QString DisplayFileName(const TFileName& name)
{
    if (IsUtf8(name))
        return QString::fromUtf8(name);
    // Qt may lack this codec; Latin-1 then gives each byte a character, so something can still be
    // shown.
    QStringDecoder shiftJis("Shift_JIS");
    if (shiftJis.isValid())
        return shiftJis.decode(name);
    return QString::fromLatin1(name);
}

TFileName FileNameFromQt(const QString& path)
{
    return QFile::encodeName(path);
}

QString FileNameToQt(const TFileName& name)
{
    return QFile::decodeName(name);
}
