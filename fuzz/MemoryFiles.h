// Files in memory behind the file seam, for the fuzz targets.
#pragma once

#include "files/FileAccess.h"

#include <QFile>
#include <QString>

#include <map>

// Whole files held in a map. The loader and the writers above the seam run unchanged, without
// a system call, so an input costs microseconds instead of an fsync.
class MemoryFiles final : public FileAccess {
public:
    bool ReadWhole(const TFileName& path, qint64 limit, QByteArray& bytes) override
    {
        bytes.clear();
        const auto found = files_.find(path);
        if (found == files_.end() || found->second.size() > limit)
            return false;
        bytes = found->second;
        return true;
    }

    bool WriteWhole(const TFileName& path, const std::function<QByteArray()>& content) override
    {
        files_[path] = content();
        return true;
    }

    void Put(const QString& path, const QByteArray& bytes) { files_[QFile::encodeName(path)] = bytes; }
    QByteArray Get(const QString& path) const
    {
        const auto found = files_.find(QFile::encodeName(path));
        return found == files_.end() ? QByteArray() : found->second;
    }

private:
    std::map<TFileName, QByteArray> files_;
};
