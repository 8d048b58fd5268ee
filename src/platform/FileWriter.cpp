// Whole-file writes: a temporary file renamed over the target, or in place where a rename would
// break what the target is.
#include "platform/FileWriter.h"

#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

constexpr int MaxLinkHops = 40;  // as many as the kernel follows before it reports a loop

// The file a save really writes: the name with every symbolic link of its last part followed.
struct Target {
    TFileName path;
    bool exists = false;
    struct stat status {};
};

// Produces the bytes once, however often the writers ask.
class Content {
public:
    explicit Content(const std::function<QByteArray()>& make) : make_(make) {}
    const QByteArray& Bytes()
    {
        if (!bytes_)
            bytes_ = make_();
        return *bytes_;
    }

private:
    const std::function<QByteArray()>& make_;
    std::optional<QByteArray> bytes_;
};

// A temporary file beside the target, removed again unless it was renamed into place.
class TemporaryFile {
public:
    TemporaryFile() = default;
    TemporaryFile(TemporaryFile&& other) noexcept : fd(other.fd), name(std::move(other.name))
    {
        other.fd = -1;
        other.name.clear();
    }
    TemporaryFile& operator=(TemporaryFile&&) = delete;
    ~TemporaryFile()
    {
        if (fd >= 0)
            close(fd);
        if (!name.isEmpty())
            unlink(name.constData());
    }
    bool CloseChecked()
    {
        const int result = close(fd);
        fd = -1;
        return result == 0;
    }
    void Keep() { name.clear(); }

    int fd = -1;
    TFileName name;
};

TFileName FolderOf(const TFileName& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    return slash == 0 ? TFileName("/") : path.left(slash);
}

bool ReadLink(const TFileName& path, TFileName& link)
{
    QByteArray buffer(256, Qt::Uninitialized);
    for (;;) {
        const ssize_t length = readlink(path.constData(), buffer.data(), buffer.size());
        if (length < 0)
            return false;
        if (length < buffer.size()) {
            link = buffer.left(length);
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// Follows the links a rename would replace; anything that exists and is no regular file is
// refused here, so a device or a FIFO is never touched.
bool ResolveTarget(const TFileName& path, Target& target)
{
    TFileName current = path;
    for (int hop = 0; hop <= MaxLinkHops; ++hop) {
        struct stat status {};
        if (lstat(current.constData(), &status) != 0) {
            if (errno != ENOENT)
                return false;
            target = Target{current, false, {}};
            return true;
        }
        if (!S_ISLNK(status.st_mode)) {
            target = Target{current, true, status};
            return S_ISREG(status.st_mode);
        }
        TFileName link;
        if (!ReadLink(current, link) || link.isEmpty())
            return false;
        current = link.startsWith('/') ? link : FolderOf(current) + '/' + link;
    }
    return false;  // a loop
}

bool MayWrite(const TFileName& path, int access)
{
    return faccessat(AT_FDCWD, path.constData(), access, AT_EACCESS) == 0;
}

// In place when a new inode would split hard links, or when the folder takes no new file.
bool MustWriteInPlace(const Target& target)
{
    return target.exists && (target.status.st_nlink > 1 || !MayWrite(FolderOf(target.path), W_OK | X_OK));
}

bool WriteAllAt(int fd, const QByteArray& bytes, bool positioned)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = positioned ? pwrite(fd, bytes.constData() + done, bytes.size() - done, done)
                                         : write(fd, bytes.constData() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)  // EFBIG past a file-size limit, ENOSPC, EIO
            return false;
        done += wrote;
    }
    return true;
}

TemporaryFile CreateTemporary(const TFileName& folder, mode_t mode)
{
    constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    TemporaryFile temp;
    for (int attempt = 0; attempt < 100; ++attempt) {
        TFileName name = folder + "/.quelmora-";
        for (int i = 0; i < 10; ++i)
            name += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
        const int fd = open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
        if (fd >= 0) {
            temp.fd = fd;
            temp.name = name;
            return temp;
        }
        if (errno != EEXIST)
            break;
    }
    return temp;
}

// Owner and group first: changing them clears the set-user and set-group bits the mode restores.
void KeepOwnerAndMode(int fd, const struct stat& old)
{
    if (fchown(fd, old.st_uid, old.st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) {
        // a user may not give a file away, nor to a group of which he is no member
    }
    fchmod(fd, old.st_mode & 07777);
}

void SyncFolder(const TFileName& folder)
{
    const int fd = open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// In place the old contents go as the new ones arrive, so everything that could stop the
// write half way is checked first: the file-size limit and the room on the file system.
bool HasRoomFor(int fd, qint64 size, const struct stat& status)
{
    struct rlimit limit {};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(size) > limit.rlim_cur)
        return false;
    struct statvfs space {};
    if (fstatvfs(fd, &space) != 0)
        return false;
    const qint64 allocated = static_cast<qint64>(status.st_blocks) * 512;
    const auto blocks = static_cast<qint64>(geteuid() == 0 ? space.f_bfree : space.f_bavail);
    return size <= allocated || size - allocated <= blocks * static_cast<qint64>(space.f_frsize);
}

bool WriteInPlace(const Target& target, Content& content)
{
    const int fd = open(target.path.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    const bool same = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                      status.st_dev == target.status.st_dev && status.st_ino == target.status.st_ino;
    bool written = false;
    if (same) {
        const QByteArray& bytes = content.Bytes();
        written = HasRoomFor(fd, bytes.size(), status) && WriteAllAt(fd, bytes, true) &&
                  ftruncate(fd, bytes.size()) == 0 && fsync(fd) == 0;
    }
    return close(fd) == 0 && written;
}

bool WriteReplacing(const Target& target, Content& content)
{
    const TFileName folder = FolderOf(target.path);
    // A new file gets the mode the user's umask gives; an existing one keeps its own.
    TemporaryFile temp = CreateTemporary(folder, target.exists ? 0600 : 0666);
    if (temp.fd < 0)
        return false;
    if (target.exists)
        KeepOwnerAndMode(temp.fd, target.status);
    if (!WriteAllAt(temp.fd, content.Bytes(), false) || fsync(temp.fd) != 0 || !temp.CloseChecked())
        return false;
    if (rename(temp.name.constData(), target.path.constData()) != 0) {
        // A folder with the sticky bit takes new files but refuses to replace another's.
        const bool sticky = target.exists && (errno == EPERM || errno == EACCES);
        return sticky && WriteInPlace(target, content);
    }
    temp.Keep();
    SyncFolder(folder);
    return true;
}

// Past a file-size limit the system stops the process with SIGXFSZ unless it is ignored; then
// the write fails with EFBIG instead, and the save can report it.
void IgnoreFileSizeSignal()
{
    static const bool ignored = (std::signal(SIGXFSZ, SIG_IGN), true);
    (void)ignored;
}

}  // namespace

bool WriteFileSafely(const TFileName& path, const std::function<QByteArray()>& content)
{
    IgnoreFileSizeSignal();
    if (path.isEmpty() || path.contains('\0'))
        return false;
    Target target;
    if (!ResolveTarget(path, target))
        return false;
    if (target.exists && !MayWrite(target.path, W_OK))
        return false;
    Content bytes(content);
    return MustWriteInPlace(target) ? WriteInPlace(target, bytes) : WriteReplacing(target, bytes);
}

bool WriteDescriptor(int fd, const QByteArray& bytes)
{
    IgnoreFileSizeSignal();
    return WriteAllAt(fd, bytes, false);
}
