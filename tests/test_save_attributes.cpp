// What a file carries besides its bytes survives a save: owner, group, mode, extended attributes
// and the access ACL. A replacing save gives the new file all of them; where the saving user
// cannot, the file is written in place and keeps them as they are. No old mode bits ever land
// under another owner or group, and a folder's default ACL never stands in for the file's own.
//
// The files are set up by root; each save runs in a child as an ordinary user (or as root where
// the row says so), through the real writer.
#include "ModelFixture.h"
#include "OtherUsers.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"

#include "files/FileWriter.h"

#include <QDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <utility>
#include <vector>

using namespace other_users;

namespace {

const QByteArray OldListing = "'QMR1\r\nDATA 0\r\nDATA 0\r\nthe previous listing\r\n";
const QByteArray NewListing = "'QMR1\r\nDATA 0\r\nDATA 0\r\n";
const char* const AccessAcl = "system.posix_acl_access";
const char* const DefaultAcl = "system.posix_acl_default";

struct stat Status(const QByteArray& path)
{
    struct stat status {};
    lstat(path.constData(), &status);
    return status;
}

using Attributes = std::vector<std::pair<const char*, QByteArray>>;

struct Row {
    const char* name;
    uid_t owner;
    gid_t group;
    mode_t mode;
    QByteArray acl;  // empty: none
    Attributes attributes;
    uid_t folderOwner;
    gid_t folderGroup;
    mode_t folderMode;
    QByteArray folderDefaultAcl;  // empty: none
    bool byRoot;                  // saved by root, not by User1
    bool replaced;                // a new file takes the name (otherwise the file is written in place)
};

class SaveAttributes : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "needs root, to own files as other users";
        ASSERT_EQ(chmod(QFile::encodeName(top.path()).constData(), 0755), 0);
        const QByteArray probe = QFile::encodeName(top.filePath(QStringLiteral("probe")));
        WriteFile(QString::fromLocal8Bit(probe), "");
        if (!HasAttributesAndAcls(probe))
            GTEST_SKIP() << "the file system of " << top.path().toStdString() << " keeps no xattrs or ACLs";
        // Where the folder takes no backup, the saver's own state folder does.
        const QByteArray state = QFile::encodeName(top.filePath(QStringLiteral("state")));
        ASSERT_EQ(mkdir(state.constData(), 0700), 0);
        ASSERT_EQ(chown(state.constData(), U1, U1), 0);
        setenv("XDG_STATE_HOME", state.constData(), 1);
    }

    void TearDown() override { unsetenv("XDG_STATE_HOME"); }

    // The row's folder and file, made afresh; returns the file's path.
    QByteArray Prepare(const Row& row)
    {
        const QString folder = top.filePath(QStringLiteral("work"));
        QDir(folder).removeRecursively();
        EXPECT_TRUE(QDir().mkdir(folder));
        const QByteArray work = QFile::encodeName(folder);
        const QByteArray file = work + "/model.b";
        WriteFile(QString::fromLocal8Bit(file), OldListing);
        EXPECT_EQ(chown(file.constData(), row.owner, row.group), 0);
        if (!row.acl.isEmpty()) {
            EXPECT_TRUE(SetAttribute(file, AccessAcl, row.acl)) << row.name;
        }
        for (const auto& [name, value] : row.attributes)
            EXPECT_TRUE(SetAttribute(file, name, value)) << row.name << " " << name;
        EXPECT_EQ(chmod(file.constData(), row.mode), 0);  // last: chown clears the set-id bits
        EXPECT_EQ(chown(work.constData(), row.folderOwner, row.folderGroup), 0);
        EXPECT_EQ(chmod(work.constData(), row.folderMode), 0);
        if (!row.folderDefaultAcl.isEmpty()) {
            EXPECT_TRUE(SetAttribute(work, DefaultAcl, row.folderDefaultAcl)) << row.name;
        }
        return file;
    }

    QTemporaryDir top;
};

int Save(const QByteArray& path)
{
    return WriteFileSafely(path, [] { return NewListing; }) ? 0 : 1;
}

}  // namespace

TEST_F(SaveAttributes, TheSavedFileKeepsWhatTheOldOneCarried)
{
    const QByteArray shutOut = Acl({{UserObj, 6}, {NamedUser, 0, U2}, {GroupObj, 4}, {Mask, 4}, {Other, 4}});
    const QByteArray sharedWithU1 = Acl({{UserObj, 6}, {NamedUser, 6, U1}, {GroupObj, 0}, {Mask, 6}, {Other, 0}});
    const QByteArray folderDefault = Acl({{UserObj, 7}, {NamedUser, 7, U2}, {GroupObj, 5}, {Mask, 7}, {Other, 5}});
    const Attributes notes = {{"user.comment", "a note"}, {"user.xdg.origin.url", "https://example.org/m.b"}};
    const Row rows[] = {
        {"own file with an ACL that shuts a user out", U1, U1, 0644, shutOut, {}, U1, U1, 0755, {}, false, true},
        {"own file with xattrs", U1, U1, 0644, {}, notes, U1, U1, 0755, {}, false, true},
        {"own file without an ACL in a folder with a default ACL", U1, U1, 0600, {}, {}, U1, U1, 0755,
         folderDefault, false, true},
        {"own file with an ACL in a folder with a default ACL", U1, U1, 0644, shutOut, {}, U1, U1, 0755,
         folderDefault, false, true},
        {"own file of a group the saver is not in, in a set-group folder", U1, Secret, 0640, {}, {}, U1, Proj,
         02775, {}, false, false},
        {"another member's group-writable file", U3, Proj, 0664, {}, {}, U3, Proj, 0775, {}, false, false},
        {"another user's file shared by an ACL", U3, U3, 0660, sharedWithU1, {}, U3, Proj, 0775, {}, false, false},
        {"own file with an xattr the saver may not set", U1, U1, 0644, {}, {{"security.quelmora", "label"}}, U1,
         U1, 0755, {}, false, false},
        {"another user's file with set-id bits, an ACL and a trusted xattr, saved by root", U1, Proj, 06750,
         Acl({{UserObj, 7}, {NamedUser, 0, U2}, {GroupObj, 5}, {Mask, 5}, {Other, 0}}),
         {{"trusted.quelmora", "t"}, {"user.comment", "kept"}}, U1, U1, 0755, {}, true, true},
    };
    for (const Row& row : rows) {
        const QByteArray file = Prepare(row);
        const struct stat old = Status(file);
        const int result = row.byRoot ? Save(file) : RunAs(User1(), [&] { return Save(file); });
        ASSERT_EQ(result, 0) << row.name;

        const struct stat now = Status(file);
        EXPECT_EQ(ReadAll(QString::fromLocal8Bit(file)), NewListing) << row.name;
        EXPECT_EQ(now.st_ino != old.st_ino, row.replaced) << row.name;
        EXPECT_EQ(now.st_uid, old.st_uid) << row.name;
        EXPECT_EQ(now.st_gid, old.st_gid) << row.name;
        EXPECT_EQ(now.st_mode & 07777, old.st_mode & 07777) << row.name;
        EXPECT_EQ(Attribute(file, AccessAcl), row.acl.isEmpty() ? QByteArray("<none>") : row.acl) << row.name;
        for (const auto& [name, value] : row.attributes)
            EXPECT_EQ(Attribute(file, name), value) << row.name << " " << name;
        EXPECT_EQ(QDir(top.filePath(QStringLiteral("work"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("model.b")}) << row.name;
    }
}

// A new file in a folder with a default ACL takes it, as any program's would.
TEST_F(SaveAttributes, ANewFileTakesTheFoldersDefaultAcl)
{
    Row row{"", U1, U1, 0644, {}, {}, U1, U1, 0755,
            Acl({{UserObj, 7}, {NamedUser, 7, U2}, {GroupObj, 5}, {Mask, 7}, {Other, 5}}), false, true};
    const QByteArray work = Prepare(row).chopped(QByteArray("/model.b").size());
    const QByteArray fresh = work + "/fresh.b";
    ASSERT_EQ(RunAs(User1(), [&] { return Save(fresh); }), 0);
    EXPECT_NE(Attribute(fresh, AccessAcl), QByteArray("<none>"));
}

// The kernel's protected-regular rule, applied whatever the machine's setting: in a sticky
// folder others may write, a file of neither the saver nor the folder's owner is not written.
TEST_F(SaveAttributes, AThirdUsersFileInASharedStickyFolderIsRefused)
{
    struct Case {
        const char* name;
        uid_t owner;
        uid_t folderOwner;
        gid_t folderGroup;
        mode_t folderMode;
        bool refused;
    };
    const Case cases[] = {
        {"a third user's file in a folder all may write", U2, 0, 0, 01777, true},
        {"a third user's file in a folder its group may write", U2, 0, Proj, 01770, true},
        {"the folder owner's file", U2, U2, U2, 01777, false},
        {"own file", U1, 0, 0, 01777, false},
        {"a third user's file in a sticky folder only its owner writes", U2, 0, 0, 01755, false},
    };
    for (const Case& c : cases) {
        const QByteArray file = Prepare({c.name, c.owner, c.owner, 0666, {}, {}, c.folderOwner, c.folderGroup,
                                         c.folderMode, {}, false, false});
        auto form = MakeForm();
        AddVertex(*form, 0, 0, 0);
        const int result = RunAs(User1(), [&] {
            ScriptedPrompts prompts;
            prompts.AnswerMessage(IDOK);
            form->FHasFileName = true;
            form->SaveDialog1.FileName = file;
            form->FileSaveClick(nullptr);
            if (!c.refused)
                return prompts.messages.empty() && form->FLastSaveSucceeded ? 0 : 1;
            const QString expected = QStringLiteral("書き込み失敗\n共有フォルダーにある他のユーザーのファイルには書き込みません: ") +
                                     QString::fromLocal8Bit(file);
            return prompts.messages.size() == 1 && prompts.messages[0].text == expected &&
                           prompts.messages[0].caption == QStringLiteral("SAVE ERROR") && !form->FLastSaveSucceeded
                       ? 0
                       : 2;
        });
        EXPECT_EQ(result, 0) << c.name;
        EXPECT_EQ(ReadAll(QString::fromLocal8Bit(file)) == OldListing, c.refused) << c.name;
        EXPECT_EQ(Status(file).st_uid, c.owner) << c.name;
    }
}
