// The real file system behind the file seam.
#include "files/FileAccess.h"

#include "files/FileReader.h"
#include "files/FileWriter.h"
#include "files/SaveLeftovers.h"

namespace {

class SystemFiles final : public FileAccess {
public:
    bool ReadWhole(const TFileName& path, qint64 limit, QByteArray& bytes) override
    {
        return ReadRegularFile(path, limit, bytes);
    }

    bool WriteWhole(const TFileName& path, const std::function<QByteArray()>& content) override
    {
        // A save that fails early never touches the note, so it is cleared first; otherwise
        // LastSaveNote would still tell of the save before.
        note_ = {};
        return WriteFileSafely(path, content, &note_);
    }

    SaveNote LastSaveNote() const override { return note_; }

    QList<TFileName> LeftBackups(const TFileName& path) override { return LeftBackupsOf(path); }

private:
    SaveNote note_;
};

SystemFiles systemFiles;
// Never null: it starts at systemFiles and SetFileAccess turns nullptr back into that, so Files
// dereferences it unchecked. A replacement must stay alive while installed.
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
