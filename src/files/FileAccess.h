// Whole-file reads and writes by a file's name, behind one seam so that the fuzz targets can keep
// files in memory while the loader and the writers above it run unchanged.
#pragma once

#include "files/FileName.h"
#include "files/SaveNote.h"

#include <QByteArray>
#include <QList>

#include <functional>

class FileAccess {
public:
    virtual ~FileAccess() = default;
    // All bytes of the named file. False, with bytes empty, when it cannot be opened, a read
    // fails or it holds more than limit bytes.
    virtual bool ReadWhole(const TFileName& path, qint64 limit, QByteArray& bytes) = 0;
    // Replaces the named file's contents with what content returns, so that a failure leaves the
    // previous contents as they were. content runs only once the target is ready to take it, so
    // a target that cannot be written costs nothing and changes nothing. False when the file was
    // not written.
    virtual bool WriteWhole(const TFileName& path, const std::function<QByteArray()>& content) = 0;
    // What the last WriteWhole has to tell beyond its result (SaveNote); nothing by default.
    virtual SaveNote LastSaveNote() const { return {}; }
    // The full paths of backups of the named file's old bytes that a save cut off left behind.
    virtual QList<TFileName> LeftBackups(const TFileName&) { return {}; }
};

// The seam in use: the real file system unless a replacement is installed.
FileAccess& Files();
// Installs a replacement (not owned), or the real file system again when given nullptr.
void SetFileAccess(FileAccess* files);
