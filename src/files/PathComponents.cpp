// Paths split for a walk of one component at a time, and links read for it.
#include "files/PathComponents.h"

#include <unistd.h>

void PushFront(PathComponents& pending, const QByteArray& path)
{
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
        if (length < buffer.size()) {
            text = buffer.left(length);
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}
