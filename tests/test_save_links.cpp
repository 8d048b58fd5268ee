// Links in the way of a save are followed only where the kernel's protected-symlinks rule would
// let this user follow them, whatever the machine's setting: a link another user planted in a
// shared folder (sticky, writable by all, like /tmp) never aims a save at a file of its choosing.
#include "OtherUsers.h"
#include "TestFiles.h"
#include "files/FileWriter.h"
#include "files/PrivateFolder.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t Nobody = 65534;

const QByteArray Secret = "secret\n";
const QByteArray Listing = "'QMR1\r\nDATA 0\r\nDATA 0\r\n";

bool Save(const QString& path)
{
    return WriteFileSafely(QFile::encodeName(path), [] { return Listing; });
}

// A link at path with the text target, owned by owner.
void PlantLink(const QString& target, const QString& path, uid_t owner)
{
    ASSERT_EQ(symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()), 0);
    ASSERT_EQ(lchown(QFile::encodeName(path).constData(), owner, owner), 0);
}

}  // namespace

TEST(SaveLinks, OnlyLinksTheKernelWouldFollowAreWrittenThrough)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to own links as another user";
    struct Row {
        const char* name;
        mode_t folderMode;   // of the folder holding the link
        uid_t folderOwner;
        uid_t linkOwner;
        bool toFolder;       // the link names the private folder, and the save goes below it
        bool dangling;       // the link names a file that does not exist yet
        bool followed;
    };
    const Row rows[] = {
        {"another user's link in a shared folder", 01777, 0, Nobody, false, false, false},
        {"another user's dangling link in a shared folder", 01777, 0, Nobody, false, true, false},
        {"another user's link to a folder in a shared folder", 01777, 0, Nobody, true, false, false},
        {"own link in a shared folder", 01777, 0, 0, false, false, true},
        {"the folder owner's link in a shared folder", 01777, Nobody, Nobody, false, false, true},
        {"another user's link in a folder all may write, not sticky", 0777, 0, Nobody, false, false, true},
        {"another user's link in a sticky folder only its owner writes", 01755, 0, Nobody, false, true, true},
    };
    for (const Row& row : rows) {
        QTemporaryDir dir;
        const QString shared = dir.filePath(QStringLiteral("shared"));
        const QString rootOnly = dir.filePath(QStringLiteral("rootonly"));
        ASSERT_TRUE(QDir().mkdir(shared) && QDir().mkdir(rootOnly));
        ASSERT_EQ(chmod(QFile::encodeName(rootOnly).constData(), 0700), 0);
        const QString victim = rootOnly + QStringLiteral("/shadow");
        if (!row.dangling)
            WriteFile(victim, Secret);
        const QString link = shared + (row.toFolder ? QStringLiteral("/folder") : QStringLiteral("/model.b"));
        PlantLink(row.toFolder ? rootOnly : victim, link, row.linkOwner);
        ASSERT_EQ(chown(QFile::encodeName(shared).constData(), row.folderOwner, row.folderOwner), 0);
        ASSERT_EQ(chmod(QFile::encodeName(shared).constData(), row.folderMode), 0);
        const QString saved = row.toFolder ? link + QStringLiteral("/shadow") : link;

        EXPECT_EQ(Save(saved), row.followed) << row.name;
        const QByteArray before = row.dangling ? QByteArray("<missing>") : Secret;
        EXPECT_EQ(ReadAll(victim), row.followed ? Listing : before) << row.name;
        EXPECT_TRUE(QFileInfo(link).isSymLink()) << row.name;
        EXPECT_EQ(QDir(rootOnly).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
                  row.dangling && !row.followed ? 0 : 1) << row.name;
    }
}

// The private folder of backups is reached one component at a time: a link on the way is
// followed only when it is the user's own or root's, so a link another user owns (root saving
// with a user's HOME among them) never leads the backups into a folder of its choosing.
TEST(SaveLinks, TheBackupFolderIsReachedOnlyThroughTrustedLinks)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to own links as other users";
    using namespace other_users;
    struct Row {
        const char* name;
        uid_t linkOwner;
        bool byRoot;  // otherwise by User1
        bool followed;
    };
    const Row rows[] = {
        {"the user's link, for root", U1, true, false},
        {"another user's link", U2, false, false},
        {"own link", U1, false, true},
        {"root's link", 0, false, true},
    };
    for (const Row& row : rows) {
        QTemporaryDir dir;
        ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        const uid_t saver = row.byRoot ? 0 : U1;
        const QString home = dir.filePath(QStringLiteral("home"));
        const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
        for (const QString& folder : {home, elsewhere}) {
            ASSERT_TRUE(QDir().mkdir(folder));
            ASSERT_EQ(chown(QFile::encodeName(folder).constData(), saver, saver), 0);
        }
        PlantLink(elsewhere, home + QStringLiteral("/.local"), row.linkOwner);
        const QByteArray path = QFile::encodeName(home + QStringLiteral("/.local/state/quelmora/backups"));
        const auto open = [&] { return OpenPrivateFolder(path, true).IsOpen() ? 0 : 1; };
        const int result = row.byRoot ? open() : RunAs(User1(), open);
        EXPECT_EQ(result, row.followed ? 0 : 1) << row.name;
        EXPECT_EQ(QDir(elsewhere + QStringLiteral("/state/quelmora/backups")).exists(), row.followed) << row.name;
        EXPECT_TRUE(QFileInfo(home + QStringLiteral("/.local")).isSymLink()) << row.name;
    }
}
