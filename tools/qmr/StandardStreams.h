// qmr's file seam: "-" names standard input or output, every file is read only once.
#pragma once

#include "files/FileAccess.h"

#include <map>

class StandardStreams final : public FileAccess {
public:
    // Wraps the file seam in use when it is made.
    StandardStreams();
    ~StandardStreams() override;

    // Reads "-" (and /dev/stdin) from standard input, whole; any other name from the wrapped
    // seam. A name read once is not read again: a command that looks at its input twice (Load,
    // then check's explanation) sees the same bytes, even if the file changes meanwhile.
    bool ReadWhole(const TFileName& path, qint64 limit, QByteArray& bytes) override;
    // Writes "-" and /dev/stdout to standard output; any other name through the wrapped seam.
    bool WriteWhole(const TFileName& path, const std::function<QByteArray()>& content) override;
    SaveNote LastSaveNote() const override;
    // Nothing for standard input; the wrapped seam's answer for any other name.
    QList<TFileName> LeftBackups(const TFileName& path) override;

    static bool IsStandardInput(const TFileName& path);
    static bool IsStandardOutput(const TFileName& path);

private:
    struct Read {
        bool ok = false;
        QByteArray bytes;
    };
    FileAccess& files_;
    std::map<TFileName, Read> read_;
    bool wroteStream_ = false;  // the last write went to standard output
};
