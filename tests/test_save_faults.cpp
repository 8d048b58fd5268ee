// Saving into places that refuse the write, for a user without special rights: the message box
// appears, the previous file stays byte for byte, no temporary file is left behind, and the
// model and the Save button stay as they were.
//
// Root may write anywhere, so each case runs its save in a child process that first gives up
// root's rights; the child reports what it saw in its exit status.
#include "ModelFixture.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t Nobody = 65534;

// Runs check in a child, without root's rights unless asked to keep them; its result (0 = all
// as expected) is the exit status. A child killed by a signal reports 200 + the signal.
int RunInChild(const std::function<int()>& check, bool unprivileged)
{
    const pid_t child = fork();
    if (child == 0) {
        if (unprivileged && geteuid() == 0 && (setgid(Nobody) != 0 || setuid(Nobody) != 0))
            _exit(100);
        _exit(check());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200 + WTERMSIG(status);
}

int RunUnprivileged(const std::function<int()>& check) { return RunInChild(check, true); }

const QByteArray OldListing = "'QMR1\r\nDATA 0\r\nDATA 0\r\nthe previous listing\r\n";

// The save the child makes, with the checks it can only make itself: the bits of the exit
// status name what went wrong.
int SaveAndCheck(TForm1& form, const QString& target)
{
    ScriptedPrompts prompts;
    prompts.AnswerMessage(IDOK);  // the save error
    form.FHasFileName = true;
    form.SaveDialog1.FileName = QFile::encodeName(target);
    form.ToolButton5->setEnabled(true);
    form.FileSaveClick(form.ToolButton5);
    int failures = 0;
    if (prompts.messages.size() != 1 || prompts.messages[0].text != QStringLiteral("書き込み失敗") ||
        prompts.messages[0].caption != QStringLiteral("SAVE ERROR") ||
        prompts.messages[0].flags != (MB_OK | MB_ICONEXCLAMATION))
        failures |= 1;
    if (!form.ToolButton5->isEnabled())
        failures |= 2;
    if (form.FVertexX[1] != 0.000001f)  // the model is untouched when nothing could be written
        failures |= 4;
    if (form.FLastSaveSucceeded)
        failures |= 8;
    return failures;
}

// A save that must succeed: no message, the Save button disabled.
int SaveAndCheckSuccess(TForm1& form, const QString& target)
{
    ScriptedPrompts prompts;
    form.FHasFileName = true;
    form.SaveDialog1.FileName = QFile::encodeName(target);
    form.ToolButton5->setEnabled(true);
    form.FileSaveClick(form.ToolButton5);
    return (prompts.messages.empty() ? 0 : 1) | (form.ToolButton5->isEnabled() ? 2 : 0) |
           (form.FLastSaveSucceeded ? 0 : 8);
}

QStringList Entries(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                      QDir::Name);
}

std::unique_ptr<TForm1> EditedModel()
{
    auto form = MakeForm();
    AddVertex(*form, 0, 0, 0);
    AddVertex(*form, 0.000001f, 0, 0);
    AddVertex(*form, 0, 1, 0);
    AddFace(*form, 0, 1, 2, 2);
    return form;
}

// The previous listing as a read-only file in a folder anyone may write to.
void MakeReadOnlyTarget(const QTemporaryDir& dir, const QString& target)
{
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    WriteFile(target, OldListing);
    ASSERT_EQ(chmod(QFile::encodeName(target).constData(), 0444), 0);
}

}  // namespace

TEST(SaveFaults, ReadOnlyTargetIsLeftAsItWas)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("model.b"));
    MakeReadOnlyTarget(dir, target);

    auto form = EditedModel();
    EXPECT_EQ(RunUnprivileged([&] { return SaveAndCheck(*form, target); }), 0);
    EXPECT_EQ(ReadAll(target), OldListing);
    EXPECT_EQ(Entries(dir), QStringList{QStringLiteral("model.b")});
}

// The rename that makes a save atomic needs a writable folder; a writable file in a folder the
// user may not write is saved in place instead.
TEST(SaveFaults, WritableFileInAReadOnlyFolderIsSavedInPlace)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("model.d"));
    WriteFile(target, OldListing);
    ASSERT_EQ(chmod(QFile::encodeName(target).constData(), 0666), 0);  // the file itself is writable
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0555), 0);

    // The backup of the old bytes cannot go beside the file, so it goes to the user's own place.
    QTemporaryDir home;
    const QByteArray state = QFile::encodeName(home.filePath(QStringLiteral("state")));
    ASSERT_EQ(chmod(QFile::encodeName(home.path()).constData(), 0755), 0);
    ASSERT_EQ(mkdir(state.constData(), 0700), 0);
    if (geteuid() == 0) {
        ASSERT_EQ(chown(state.constData(), Nobody, Nobody), 0);
    }

    auto form = EditedModel();
    form->SaveDialog1.FilterIndex = 2;
    const QByteArray expected = EditedModel()->BuildListing(true);
    EXPECT_EQ(RunUnprivileged([&] {
                  setenv("XDG_STATE_HOME", state.constData(), 1);
                  return SaveAndCheckSuccess(*form, target);
              }), 0);
    chmod(QFile::encodeName(dir.path()).constData(), 0700);
    EXPECT_EQ(ReadAll(target), expected);
    EXPECT_EQ(Entries(dir), QStringList{QStringLiteral("model.d")});
    EXPECT_TRUE(QDir(home.filePath(QStringLiteral("state/quelmora/backups"))).isEmpty());  // done with
}

// A failed save during the save prompt keeps the edits: New does not go ahead.
TEST(SaveFaults, FailedSaveFromThePromptKeepsTheEdits)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("model.b"));
    MakeReadOnlyTarget(dir, target);

    auto form = EditedModel();
    form->SaveUndo();  // edits pending
    form->FHasFileName = true;
    form->SaveDialog1.FileName = QFile::encodeName(target);
    const int result = RunUnprivileged([&] {
        ScriptedPrompts prompts;
        prompts.AnswerMessage(IDYES);  // save the pending edits
        form->FileNewClick(nullptr);
        const bool keptEdits = form->FVertexCount == 3 && form->FFaceCount == 1;
        const bool promptedThenFailed = prompts.messages.size() == 2 &&
                                        prompts.messages[1].caption == QStringLiteral("SAVE ERROR");
        return (keptEdits ? 0 : 1) | (promptedThenFailed ? 0 : 2);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadAll(target), OldListing);
}

// ------------------------------------------------------------------ targets a rename would break

namespace {

struct stat Status(const QString& path)
{
    struct stat status {};
    lstat(QFile::encodeName(path).constData(), &status);
    return status;
}

bool MakeSocket(const QString& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (fd < 0 || name.size() >= static_cast<qsizetype>(sizeof address.sun_path))
        return false;
    std::copy(name.begin(), name.end(), address.sun_path);
    const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return bound;
}

}  // namespace

// Whatever exists under the name and is no regular file stays exactly what it was: the save
// error is shown, nothing is zeroed, no temporary file is left.
TEST(SaveFaults, SpecialTargetsAreRefusedAndLeftAlone)
{
    struct Row {
        const char* name;
        std::function<bool(const QString&)> make;
        bool needsRoot;
    };
    const Row rows[] = {
        {"fifo", [](const QString& p) { return mkfifo(QFile::encodeName(p).constData(), 0666) == 0; }, false},
        {"device", [](const QString& p) {
             return mknod(QFile::encodeName(p).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
         }, true},
        {"socket", MakeSocket, false},
        {"folder", [](const QString& p) { return QDir().mkdir(p); }, false},
        {"self-loop", [](const QString& p) { return QFile::link(QStringLiteral("self-loop"), p); }, false},
        {"loop", [](const QString& p) {
             return QFile::link(QStringLiteral("loop-b"), p) &&
                    QFile::link(QStringLiteral("loop"), QFileInfo(p).dir().filePath(QStringLiteral("loop-b")));
         }, false},
        {"link-to-fifo", [](const QString& p) {
             const QString fifo = QFileInfo(p).dir().filePath(QStringLiteral("the-fifo"));
             return mkfifo(QFile::encodeName(fifo).constData(), 0666) == 0 && QFile::link(QStringLiteral("the-fifo"), p);
         }, false},
    };
    for (const Row& row : rows) {
        if (row.needsRoot && geteuid() != 0)
            continue;
        QTemporaryDir dir;
        const QString target = dir.filePath(QString::fromLatin1(row.name));
        ASSERT_TRUE(row.make(target)) << row.name;
        const QStringList before = Entries(dir);
        const struct stat old = Status(target);

        auto form = EditedModel();
        EXPECT_EQ(SaveAndCheck(*form, target), 0) << row.name;
        const struct stat now = Status(target);
        EXPECT_EQ(now.st_mode, old.st_mode) << row.name;
        EXPECT_EQ(now.st_ino, old.st_ino) << row.name;
        EXPECT_EQ(now.st_rdev, old.st_rdev) << row.name;
        EXPECT_EQ(Entries(dir), before) << row.name;
    }
}

// A symbolic link is written through, relative or absolute, dangling or not: the file it names
// gets the listing, the link stays a link.
TEST(SaveFaults, SymbolicLinksAreWrittenThroughAndKept)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("real")));
    const QString file = dir.filePath(QStringLiteral("real/model.b"));
    WriteFile(file, OldListing);
    const QString relative = dir.filePath(QStringLiteral("relative.b"));
    const QString chain = dir.filePath(QStringLiteral("chain.b"));
    const QString dangling = dir.filePath(QStringLiteral("dangling.b"));
    ASSERT_TRUE(QFile::link(QStringLiteral("real/model.b"), relative));
    ASSERT_TRUE(QFile::link(relative, chain));  // absolute, to another link
    ASSERT_TRUE(QFile::link(QStringLiteral("real/new.b"), dangling));

    const QByteArray expected = EditedModel()->BuildListing(false);
    for (const QString& link : {relative, chain, dangling}) {
        auto form = EditedModel();
        EXPECT_EQ(SaveAndCheckSuccess(*form, link), 0) << link.toStdString();
        EXPECT_TRUE(S_ISLNK(Status(link).st_mode)) << link.toStdString();
        EXPECT_EQ(ReadAll(link), expected) << link.toStdString();
    }
    EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("real/new.b"))), expected);
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("real"))).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("model.b"), QStringLiteral("new.b")}));
}

TEST(SaveFaults, HardLinksStayOneFile)
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.b"));
    const QString second = dir.filePath(QStringLiteral("second.b"));
    WriteFile(first, OldListing + OldListing);  // longer than the new listing: the rest must go
    ASSERT_EQ(link(QFile::encodeName(first).constData(), QFile::encodeName(second).constData()), 0);
    const ino_t inode = Status(first).st_ino;

    auto form = EditedModel();
    EXPECT_EQ(SaveAndCheckSuccess(*form, second), 0);
    const QByteArray expected = EditedModel()->BuildListing(false);
    EXPECT_EQ(ReadAll(first), expected);
    EXPECT_EQ(Status(second).st_ino, inode);
    EXPECT_EQ(Status(second).st_nlink, 2u);
    EXPECT_EQ(Entries(dir), (QStringList{QStringLiteral("first.b"), QStringLiteral("second.b")}));
}

// The replacing save gives the new file the old one's owner, group and mode (root may set them
// all); a new file gets the mode the umask leaves.
TEST(SaveFaults, OwnerGroupAndModeAreKept)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("model.b"));
    WriteFile(target, OldListing);
    ASSERT_EQ(chmod(QFile::encodeName(target).constData(), 0640), 0);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(QFile::encodeName(target).constData(), Nobody, Nobody), 0);
    }
    const struct stat old = Status(target);

    auto form = EditedModel();
    EXPECT_EQ(SaveAndCheckSuccess(*form, target), 0);
    const struct stat now = Status(target);
    EXPECT_NE(now.st_ino, old.st_ino);  // replaced, not written in place
    EXPECT_EQ(now.st_mode, old.st_mode);
    EXPECT_EQ(now.st_uid, old.st_uid);
    EXPECT_EQ(now.st_gid, old.st_gid);

    const mode_t mask = umask(027);
    const QString fresh = dir.filePath(QStringLiteral("fresh.b"));
    EXPECT_EQ(SaveAndCheckSuccess(*EditedModel(), fresh), 0);
    umask(mask);
    EXPECT_EQ(Status(fresh).st_mode & 07777, 0640u);
}

// Past a file-size limit the system would end the process (SIGXFSZ); the save fails instead,
// both when it replaces the file and when it writes in place, and the old file stays whole.
TEST(SaveFaults, FileSizeLimitGivesTheSaveErrorAndKeepsTheFile)
{
    for (const bool hardLinked : {false, true}) {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("model.b"));
        WriteFile(target, OldListing);
        if (hardLinked) {
            ASSERT_EQ(link(QFile::encodeName(target).constData(),
                           QFile::encodeName(dir.filePath(QStringLiteral("other.b"))).constData()), 0);
        }
        const QStringList before = Entries(dir);
        auto form = EditedModel();
        for (int i = 0; i < 20; ++i)
            AddVertex(*form, 123.4567f, -765.4321f, 1.5f);  // the listing grows past the old file
        const int result = RunInChild([&] {
            const rlimit limit{static_cast<rlim_t>(OldListing.size()), static_cast<rlim_t>(OldListing.size())};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 100;
            return SaveAndCheck(*form, target) & ~4;  // zeroing may have run: the write did start
        }, false);
        EXPECT_EQ(result, 0) << (hardLinked ? "in place" : "replacing");
        EXPECT_EQ(ReadAll(target), OldListing);
        EXPECT_EQ(Entries(dir), before);
    }
}

// In a folder with the sticky bit (like /tmp) anyone may add files but not replace another
// user's: another user's writable file is saved in place, and the temporary file goes again.
TEST(SaveFaults, AnotherUsersFileInAStickyFolderIsSavedInPlace)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs a second user";
    QTemporaryDir dir;
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 01777), 0);
    const QString target = dir.filePath(QStringLiteral("model.b"));
    WriteFile(target, OldListing);
    ASSERT_EQ(chmod(QFile::encodeName(target).constData(), 0666), 0);  // root's, writable by all

    auto form = EditedModel();
    EXPECT_EQ(RunUnprivileged([&] { return SaveAndCheckSuccess(*form, target); }), 0);
    EXPECT_EQ(ReadAll(target), EditedModel()->BuildListing(false));
    EXPECT_EQ(Status(target).st_uid, 0u);
    EXPECT_EQ(Entries(dir), QStringList{QStringLiteral("model.b")});
}

// A file system with no room left: the replacing save fails on its temporary file, the save in
// place is refused before it overwrites anything; either way the old file stays whole.
TEST(SaveFaults, FullFileSystemKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QByteArray mountPoint = QFile::encodeName(dir.path());
    if (geteuid() != 0 || mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "needs a small file system of its own";
    for (const bool hardLinked : {false, true}) {
        const QString target = dir.filePath(hardLinked ? QStringLiteral("linked.b") : QStringLiteral("model.b"));
        WriteFile(target, OldListing);
        if (hardLinked) {
            ASSERT_EQ(link(QFile::encodeName(target).constData(), (mountPoint + "/other.b").constData()), 0);
        }
        // Fill what is left.
        FILE* filler = fopen((mountPoint + "/filler").constData(), "wb");
        ASSERT_NE(filler, nullptr);
        const QByteArray block(4096, 'x');
        while (fwrite(block.constData(), 1, block.size(), filler) == static_cast<size_t>(block.size()) && fflush(filler) == 0) {
        }
        fclose(filler);

        auto form = EditedModel();
        for (int i = 0; i < 300; ++i)
            AddVertex(*form, 123.4567f, -765.4321f, 1.5f);  // more than the old file's block
        EXPECT_EQ(SaveAndCheck(*form, target) & ~4, 0) << (hardLinked ? "in place" : "replacing");
        EXPECT_EQ(ReadAll(target), OldListing);
        unlink((mountPoint + "/filler").constData());
    }
    EXPECT_EQ(Entries(dir), (QStringList{QStringLiteral("linked.b"), QStringLiteral("model.b"), QStringLiteral("other.b")}));
    umount2(mountPoint.constData(), MNT_DETACH);
}
