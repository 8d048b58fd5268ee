// Standard input and output in place of files, for pipes.
#include "StandardStreams.h"

#include "files/FileReader.h"
#include "files/FileWriter.h"

#include <unistd.h>

// Stands in for the file access in use from construction to destruction, then puts the wrapped one
// back. Reads pass through a map keyed by name, filled from standard input or the wrapped access;
// writes go to standard output or onward. The last write decides whose save note is reported.
StandardStreams::StandardStreams() : files_(Files())
{
    SetFileAccess(this);
}

StandardStreams::~StandardStreams()
{
    SetFileAccess(&files_);
}

bool StandardStreams::IsStandardInput(const TFileName& path)
{
    return path == "-" || path == "/dev/stdin";
}

bool StandardStreams::IsStandardOutput(const TFileName& path)
{
    return path == "-" || path == "/dev/stdout";
}

bool StandardStreams::ReadWhole(const TFileName& path, qint64 limit, QByteArray& bytes)
{
    auto known = read_.find(path);
    if (known == read_.end()) {
        Read read;
        read.ok = IsStandardInput(path) ? ReadDescriptor(STDIN_FILENO, limit, read.bytes)
                                        : files_.ReadWhole(path, limit, read.bytes);
        known = read_.emplace(path, std::move(read)).first;
    }
    // The limit is checked again on a cached result: with 10 bytes kept, a later call with limit 4
    // gets false and an empty array. Failed reads are kept too.
    const bool fits = known->second.bytes.size() <= limit;
    bytes = fits ? known->second.bytes : QByteArray();
    return known->second.ok && fits;
}

bool StandardStreams::WriteWhole(const TFileName& path, const std::function<QByteArray()>& content)
{
    wroteStream_ = IsStandardOutput(path);
    if (wroteStream_)
        return WriteDescriptor(STDOUT_FILENO, content());
    return files_.WriteWhole(path, content);
}

SaveNote StandardStreams::LastSaveNote() const
{
    return wroteStream_ ? SaveNote() : files_.LastSaveNote();
}

QList<TFileName> StandardStreams::LeftBackups(const TFileName& path)
{
    return IsStandardInput(path) ? QList<TFileName>() : files_.LeftBackups(path);
}
