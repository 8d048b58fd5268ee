// The real file system behind the file seam.
#include "platform/FileAccess.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

class SystemFiles final : public FileAccess {
public:
    bool ReadWhole(const TFileName& path, qint64 limit, QByteArray& bytes) override
    {
        bytes.clear();
        QFile file(QFile::decodeName(path));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        if (file.size() > limit)
            return false;
        // Read in pieces until the end: a size of 0 does not prove an empty file (pipes, /proc),
        // and the limit must hold for those too.
        QByteArray content;
        content.reserve(static_cast<qsizetype>(file.size()));
        constexpr qint64 Piece = 1 << 16;
        for (;;) {
            const qsizetype before = content.size();
            content.resize(before + Piece);
            const qint64 got = file.read(content.data() + before, Piece);
            if (got < 0)
                return false;
            content.resize(before + static_cast<qsizetype>(got));
            if (content.size() > limit)
                return false;
            if (got == 0)
                break;
        }
        if (file.error() != QFileDevice::NoError)
            return false;
        bytes = std::move(content);
        return true;
    }

    bool WriteWhole(const TFileName& path, const std::function<QByteArray()>& content) override
    {
        // A temporary file beside the target, renamed over it only once it is complete.
        const QString name = QFile::decodeName(path);
        if (name.isEmpty() || QFileInfo(name).isDir())
            return false;
        QSaveFile file(name);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        const QByteArray bytes = content();
        return file.write(bytes) == bytes.size() && file.commit();
    }
};

SystemFiles systemFiles;
FileAccess* current = &systemFiles;

}  // namespace

FileAccess& Files()
{
    return *current;
}

void SetFileAccess(FileAccess* files)
{
    // Files() follows this pointer on each call, so a replacement must stay alive until another
    // call takes it out.
    current = files ? files : &systemFiles;
}
