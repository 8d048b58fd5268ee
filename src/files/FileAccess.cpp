// The real file system behind the file seam.
#include "files/FileAccess.h"

#include "files/FileReader.h"
#include "files/FileWriter.h"

namespace {

class SystemFiles final : public FileAccess {
public:
    bool ReadWhole(const TFileName& path, qint64 limit, QByteArray& bytes) override
    {
        return ReadRegularFile(path, limit, bytes);
    }

    bool WriteWhole(const TFileName& path, const std::function<QByteArray()>& content) override
    {
        return WriteFileSafely(path, content);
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
    current = files ? files : &systemFiles;
}
