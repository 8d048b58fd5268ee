// Paths split for a walk of one component at a time, and links read for it.
#include "files/PathComponents.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

void PushFront(PathComponents& pending, const QByteArray& path)
{
    // With z pending, "/x/./y" gives x, y, z; ".." stays a component for the walk to resolve.
    PathComponents parts;
    for (const QByteArray& part : path.split('/'))
        if (!part.isEmpty() && part != ".")
            parts.append(part);
    pending = parts + pending;
}

bool ReadLinkAt(int folder, const QByteArray& name, QByteArray& text)
{
    QByteArray buffer(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t length = readlinkat(folder, name.constData(), buffer.data(), buffer.size());
        if (length < 0)
            return false;
        // readlinkat cuts a long text without an error, so a full buffer may hold a cut one: 256
        // bytes read into 256 are read again into 512.
        if (length < buffer.size()) {
            text = buffer.left(length);
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

bool FollowLink(Descriptor& folder, const QByteArray& name, bool trusted, int& followed,
                PathComponents& pending)
{
    // The caller keeps the count across the whole walk, so links leading to each other end: the
    // 40th is followed, the 41st fails.
    if (++followed > MaxLinksFollowed) {
        errno = ELOOP;
        return false;
    }
    if (!trusted) {
        errno = EACCES;
        return false;
    }
    QByteArray text;
    if (!ReadLinkAt(folder.Get(), name, text))
        return false;
    if (text.isEmpty()) {
        errno = ENOENT;
        return false;
    }
    // A relative text counts from the folder holding the link, so folder then stays as it is.
    if (text.startsWith('/'))
        folder = Descriptor(open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    PushFront(pending, text);
    return folder.IsOpen();
}
