// Saves cut off half way, through the real qmr under strace: a system call of the save fails, or
// the process is killed as it makes one. Whatever the way the save takes (a new file renamed into
// place, or the file itself overwritten behind a backup), a failure it reports leaves the old
// bytes and nothing else; a kill leaves the old bytes or the new ones, or the old ones in a
// backup, and whatever else it left is gone after the next save.
#include "InterruptedSave.h"

#include <QFileInfo>

#include <span>

using namespace interrupted_save;

namespace {

bool IsNewFile(const QString& path) { return QFileInfo(path).fileName().contains(QStringLiteral(".quelmora-new-")); }
bool IsBackup(const QString& path) { return QFileInfo(path).fileName().startsWith(QStringLiteral(".model.b.quelmora-backup-")); }

}  // namespace

using SaveInterrupted = InterruptedSave;

// A failure the save reports leaves the old bytes in every name of the file, and nothing else.
TEST_P(SaveInterrupted, AReportedFailureLeavesTheOldBytesAndNothingElse)
{
    // The first write of an in-place save is its backup's, its first flushes the backup's and
    // its folder's (a backup that fails beside the file is tried in the private folder), the
    // third the file's; a new file has one write and one flush, and its second fchmod gives it
    // the old file's mode.
    const char* const inPlace[] = {"pwrite64:error=EIO:when=2", "pwrite64:error=ENOSPC:when=2",
                                   "pwrite64:error=EDQUOT:when=2", "ftruncate:error=EIO:when=1",
                                   "fsync:error=EIO:when=1+", "fsync:error=EIO:when=3"};
    const char* const replacing[] = {"pwrite64:error=EIO:when=1", "pwrite64:error=ENOSPC:when=1",
                                     "fsync:error=EIO:when=1", "linkat:error=EIO", "renameat:error=EIO",
                                     "fchmod:error=EIO:when=1", "fchmod:error=EPERM:when=2"};
    for (const char* fault : Way().inPlace ? std::span<const char* const>(inPlace) : std::span<const char* const>(replacing)) {
        if (GetParam().fuse && QByteArray(fault).startsWith("linkat"))
            continue;  // no unnamed file there to link
        Prepare();
        QByteArray err;
        const int status = Save({QLatin1String(fault)}, &err);
        // A new file that cannot take the old one's attributes is no failure: the save goes in place.
        if (QByteArray(fault).endsWith("when=2") && QByteArray(fault).startsWith("fchmod")) {
            EXPECT_EQ(status, 0) << fault;
            EXPECT_EQ(ReadAll(Model()), NewBytes) << fault;
        } else {
            EXPECT_EQ(status, 1) << fault;
            EXPECT_TRUE(err.contains("SAVE ERROR")) << fault;
            EXPECT_EQ(ReadAll(Model()), OldBytes) << fault;
        }
        EXPECT_TRUE(LeftOver().isEmpty()) << fault << ": " << LeftOver().keys().join(' ').toStdString();
    }
}

// The flush of the folder makes a new name or a backup last through a power cut; a save whose
// flush failed is a failed save, whatever the file holds.
TEST_P(SaveInterrupted, AFailedFlushOfTheFolderFailsTheSave)
{
    for (const bool fresh : {false, true}) {
        Prepare();
        const QString target = fresh ? Work() + QStringLiteral("/fresh.b") : Model();
        QByteArray err;
        const int status = Save({QStringLiteral("fsync:error=EIO")}, &err, SaveFolders(),
                                nullptr, {QStringLiteral("convert"), Top() + QStringLiteral("/new.b"), target});
        EXPECT_EQ(status, 1) << (fresh ? "a new file" : "the file");
        EXPECT_TRUE(err.contains("SAVE ERROR")) << (fresh ? "a new file" : "the file");
        const QByteArray now = ReadAll(target);
        EXPECT_TRUE(now == NewBytes || now == (fresh ? QByteArray("<missing>") : OldBytes));
    }
}

// When even putting the old bytes back fails, they stay in the backup, and the message says
// where it is and what the file now holds.
TEST_P(SaveInterrupted, OldBytesThatCannotBePutBackStayInTheBackup)
{
    if (!Way().inPlace)
        GTEST_SKIP() << "a new file renamed into place needs no backup";
    struct Row {
        Injections injections;
        const char* holds;
        QByteArray bytes;
    };
    const Row rows[] = {
        {{QStringLiteral("pwrite64:error=EIO:when=2+")},
         "ファイルには元の内容が入っていますが、ディスクへの書き出しは確かめられませんでした。", OldBytes},
        {{QStringLiteral("fsync:error=EIO:when=3"), QStringLiteral("pwrite64:error=EIO:when=3+")},
         "ファイルには新しい内容が入っています。", NewBytes},
    };
    for (const Row& row : rows) {
        Prepare();
        QByteArray err;
        EXPECT_EQ(Save(row.injections, &err), 1);
        EXPECT_EQ(ReadAll(Model()), row.bytes);
        const QMap<QString, QByteArray> left = LeftOver();
        ASSERT_EQ(left.size(), 1);
        EXPECT_TRUE(IsBackup(left.firstKey())) << left.firstKey().toStdString();
        EXPECT_EQ(left.first(), OldBytes);
        const QString expected = QStringLiteral("SAVE ERROR: 書き込み失敗\n元の内容を戻せませんでした。") +
                                 QString::fromUtf8(row.holds) + QStringLiteral("\n元の内容のバックアップ: ") +
                                 left.firstKey() + '\n';
        EXPECT_EQ(QString::fromUtf8(err), expected);
    }
}

// Killed at any call of the save: old bytes or new ones, or the old ones in a backup; the next
// save of the file leaves the new bytes and no new file of the killed one.
TEST_P(SaveInterrupted, AKillAtAnyCallLeavesTheOldOrTheNewBytesAndTheNextSaveTidiesUp)
{
    const char* calls[] = {"pwrite64", "fsync", "ftruncate", "linkat", "renameat", "unlinkat", "fchown", "fchmod"};
    for (const char* call : calls) {
        for (int when = 1; when <= 3; ++when) {
            Prepare();
            const std::string what = std::string("killed at ") + call + " " + std::to_string(when);
            const int status = Save({QStringLiteral("%1:signal=KILL:when=%2").arg(QLatin1String(call)).arg(when)});
            const QByteArray now = ReadAll(Model());
            QMap<QString, QByteArray> left = LeftOver();
            if (status == 0) {
                EXPECT_EQ(now, NewBytes) << what;
                EXPECT_TRUE(left.isEmpty()) << what;
                continue;
            }
            for (const QString& path : left.keys())
                if (IsNewFile(path))
                    left.remove(path);
            const bool backedUp = !left.isEmpty() && left.first() == OldBytes;
            EXPECT_TRUE(now == OldBytes || now == NewBytes || backedUp) << what;
            EXPECT_TRUE(left.isEmpty() || (left.size() == 1 && backedUp && IsBackup(left.firstKey())))
                << what << ": " << left.keys().join(' ').toStdString();

            EXPECT_EQ(Save({}), 0) << what;
            EXPECT_EQ(ReadAll(Model()), NewBytes) << what;
            for (const QString& path : LeftOver().keys())
                EXPECT_FALSE(IsNewFile(path)) << what << ": " << path.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, SaveInterrupted, ::testing::ValuesIn(Places()), PlaceName);
