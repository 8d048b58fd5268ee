// Attributes of a replaced file: read from the old descriptor, set on the new one, checked.
#include "files/FileAttributes.h"

#include <QByteArray>
#include <QList>

#include <cerrno>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

const char* const AccessAcl = "system.posix_acl_access";

bool NoAttributesHere(int error) { return error == ENOTSUP || error == ENODATA; }

// The names of fd's extended attributes; false when they cannot be listed.
bool ListAttributes(int fd, QList<QByteArray>& names)
{
    QByteArray buffer;
    for (;;) {
        const ssize_t size = flistxattr(fd, nullptr, 0);
        if (size < 0)
            return NoAttributesHere(errno);
        buffer.resize(size);
        const ssize_t got = flistxattr(fd, buffer.data(), buffer.size());
        if (got >= 0) {
            buffer.resize(got);
            break;
        }
        if (errno != ERANGE)  // ERANGE: one was added meanwhile
            return false;
    }
    for (const QByteArray& name : buffer.split('\0'))
        if (!name.isEmpty())
            names.append(name);
    return true;
}

bool ReadAttribute(int fd, const QByteArray& name, QByteArray& value)
{
    for (;;) {
        const ssize_t size = fgetxattr(fd, name.constData(), nullptr, 0);
        if (size < 0)
            return false;
        value.resize(size);
        const ssize_t got = fgetxattr(fd, name.constData(), value.data(), value.size());
        if (got >= 0) {
            value.resize(got);
            return true;
        }
        if (errno != ERANGE)
            return false;
    }
}

bool CopyAttributes(int old, int fresh)
{
    QList<QByteArray> names;
    if (!ListAttributes(old, names))
        return false;
    bool hadAcl = false;
    for (const QByteArray& name : names) {
        QByteArray value;
        if (!ReadAttribute(old, name, value) || fsetxattr(fresh, name.constData(), value.constData(), value.size(), 0) != 0)
            return false;
        hadAcl = hadAcl || name == AccessAcl;
    }
    return hadAcl || fremovexattr(fresh, AccessAcl) == 0 || NoAttributesHere(errno);
}

bool HasOwnerAndGroup(int fd, const struct stat& status)
{
    struct stat now {};
    return fstat(fd, &now) == 0 && now.st_uid == status.st_uid && now.st_gid == status.st_gid;
}

}  // namespace

bool KeepToOwner(int fd)
{
    return (fremovexattr(fd, AccessAcl) == 0 || NoAttributesHere(errno)) && fchmod(fd, 0600) == 0;
}

bool CarryAttributes(int old, int fresh, const struct stat& status)
{
    // Owner and group first: changing them clears the set-user and set-group bits the mode
    // restores, and the mode means something only under them.
    if (!HasOwnerAndGroup(fresh, status) && fchown(fresh, status.st_uid, status.st_gid) != 0)
        return false;
    if (!HasOwnerAndGroup(fresh, status) || !CopyAttributes(old, fresh))
        return false;
    if (fchmod(fresh, status.st_mode & 07777) != 0)
        return false;
    // The system drops a set-group bit it will not grant without a word.
    struct stat now {};
    return fstat(fresh, &now) == 0 && (now.st_mode & 07777) == (status.st_mode & 07777) && HasOwnerAndGroup(fresh, status);
}
