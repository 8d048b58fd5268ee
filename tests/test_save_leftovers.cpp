// What a save cut off leaves is told, never silently removed: a backup of the old bytes is named
// when the file is opened in the editor and by `qmr check`, and a backup the save cannot remove
// is reported. Two saves of one file at once end as one listing or the other, never a blend.
// Through the real qmr and the real window, in each of the ways a save goes.
#include "InterruptedSave.h"
#include "ModelFixture.h"
#include "ScriptedPrompts.h"

#include "files/FileAccess.h"
#include "files/FileWriter.h"

#include <QFileInfo>

#include <sys/wait.h>

using namespace interrupted_save;

namespace {

std::vector<Place> PlainPlaces()
{
    std::vector<Place> places;
    for (const Place& place : Places())
        if (!place.fuse)
            places.push_back(place);
    return places;
}

// The one backup left in the save's folders, or "" when there is not exactly one.
QString OnlyBackup(const QMap<QString, QByteArray>& left)
{
    return left.size() == 1 && left.firstKey().contains(QStringLiteral(".quelmora-backup-")) ? left.firstKey() : QString();
}

// Opens file in the real window, as the way's user, and returns the messages shown.
std::vector<ScriptedPrompts::ShownMessage> OpenInTheEditor(const QString& file, bool asNobody, const QString& state)
{
    int channel[2];
    if (pipe(channel) != 0)
        return {};
    auto form = MakeForm();
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        if (asNobody && (setgid(Nobody) != 0 || setuid(Nobody) != 0))
            _exit(100);
        setenv("XDG_STATE_HOME", QFile::encodeName(state).constData(), 1);
        ScriptedPrompts prompts;
        prompts.AnswerMessage(IDOK);
        form->OpenDialog1.FileName = QFile::encodeName(file);
        form->LoadFile(nullptr);
        QByteArray report;
        for (const auto& message : prompts.messages)
            report += message.caption.toUtf8() + '\t' + message.text.toUtf8() + '\0';
        (void)!write(channel[1], report.constData(), report.size());
        _exit(0);
    }
    close(channel[1]);
    QByteArray report;
    char buffer[4096];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, got);
    close(channel[0]);
    waitpid(child, nullptr, 0);
    std::vector<ScriptedPrompts::ShownMessage> messages;
    for (const QByteArray& entry : report.split('\0'))
        if (!entry.isEmpty())
            messages.push_back({QString::fromUtf8(entry.mid(entry.indexOf('\t') + 1)),
                                QString::fromUtf8(entry.left(entry.indexOf('\t'))), 0, {}});
    return messages;
}

}  // namespace

using SaveLeftovers = InterruptedSave;

// A save killed while it overwrites the file leaves the old bytes in a backup: opening the file
// says where, once, `qmr check` lists it, and the next save leaves it alone.
TEST_P(SaveLeftovers, ABackupLeftByAKillIsToldAndKept)
{
    if (!Way().inPlace)
        GTEST_SKIP() << "a new file renamed into place needs no backup";
    Prepare();
    ASSERT_EQ(Save({QStringLiteral("ftruncate:signal=KILL")}), 137);
    const QString backup = OnlyBackup(LeftOver());
    ASSERT_FALSE(backup.isEmpty()) << LeftOver().keys().join(' ').toStdString();

    QByteArray out;
    Save({}, nullptr, {}, &out, {QStringLiteral("check"), Model()});
    EXPECT_TRUE(out.contains("backup left by a save cut off: " + QFile::encodeName(backup) + '\n')) << out.constData();

    const auto messages = OpenInTheEditor(Model(), Way().asNobody, Top() + QStringLiteral("/state"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, QStringLiteral("BACKUP LEFT"));
    EXPECT_EQ(messages[0].text,
              QStringLiteral("このファイルの保存が途中で終わり、元の内容のバックアップが残っています:\n") + backup);

    EXPECT_EQ(Save({}), 0);
    EXPECT_EQ(ReadAll(Model()), NewBytes);
    EXPECT_EQ(ReadAll(backup), OldBytes);
}

// A finished save whose backup cannot be removed says where it stays; the file is saved.
TEST_P(SaveLeftovers, ABackupThatCannotBeRemovedIsReported)
{
    if (!Way().inPlace)
        GTEST_SKIP() << "a new file renamed into place needs no backup";
    Prepare();
    QByteArray err;
    EXPECT_EQ(Save({QStringLiteral("unlinkat:error=EACCES")}, &err), 0);
    EXPECT_EQ(ReadAll(Model()), NewBytes);
    const QString backup = OnlyBackup(LeftOver());
    ASSERT_FALSE(backup.isEmpty());
    EXPECT_EQ(ReadAll(backup), OldBytes);
    EXPECT_EQ(QString::fromUtf8(err),
              QStringLiteral("BACKUP LEFT: 保存しましたが、元の内容のバックアップを削除できませんでした: ") + backup + '\n');
}

// One save held for a while in the middle (in place at the cut to length, replacing at the flush
// of its new file) while a second save of the same file starts: the second waits for the first,
// and the file ends as one whole listing.
TEST_P(SaveLeftovers, TwoSavesOfOneFileEndAsOneListing)
{
    Prepare();
    const QByteArray third = Example("cube.b");
    WriteFile(Top() + QStringLiteral("/third.b"), third);
    const QString held = Way().inPlace ? QStringLiteral("ftruncate:delay_enter=2000000")
                                       : QStringLiteral("fsync:delay_enter=2000000:when=1");
    QProcess first;
    Start(first, {held});
    ASSERT_TRUE(first.waitForStarted());
    usleep(700'000);  // the first save is at its held call
    QProcess second;
    Start(second, {}, {}, {QStringLiteral("convert"), Top() + QStringLiteral("/third.b"), Model()});
    ASSERT_TRUE(first.waitForFinished(60000) && second.waitForFinished(60000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().constData();
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().constData();
    const QByteArray now = ReadAll(Model());
    EXPECT_TRUE(now == NewBytes || now == third) << now.constData();
    EXPECT_TRUE(LeftOver().isEmpty()) << LeftOver().keys().join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Ways, SaveLeftovers, ::testing::ValuesIn(PlainPlaces()), PlaceName);

// A backup's name fits the 255 bytes of a name whatever the file's own: a hard-linked file of a
// name that long is saved in place, and its backup, left by a kill, is still found as its own.
TEST(SaveBackupNames, TheLongestNamesAreSavedInPlace)
{
    QTemporaryDir dir;
    QByteArray name;
    for (int i = 0; i < 84; ++i)
        name += "モ";  // three bytes each in UTF-8: the cut must not split one
    name += ".b";
    const QByteArray file = QFile::encodeName(dir.path()) + '/' + name;
    WriteFile(QString::fromUtf8(file), OldBytes);
    ASSERT_EQ(link(file.constData(), (QFile::encodeName(dir.path()) + "/other.b").constData()), 0);
    EXPECT_TRUE(WriteFileSafely(file, [] { return NewBytes; }));
    EXPECT_EQ(ReadAll(QString::fromUtf8(file)), NewBytes);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    if (!HasTool("strace"))
        GTEST_SKIP() << "strace is not installed";
    QProcess qmr;
    WriteFile(dir.filePath(QStringLiteral("new.b")), NewBytes);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    WithoutLeakCheck(environment);
    qmr.setProcessEnvironment(environment);
    qmr.start(QStringLiteral("strace"), {QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                                        QStringLiteral("-e"), QStringLiteral("inject=ftruncate:signal=KILL"),
                                        QStringLiteral(QMR_EXECUTABLE), QStringLiteral("convert"),
                                        dir.filePath(QStringLiteral("new.b")), QString::fromUtf8(file)});
    ASSERT_TRUE(qmr.waitForFinished(60000));
    const QList<TFileName> backups = Files().LeftBackups(file);
    ASSERT_EQ(backups.size(), 1);
    EXPECT_LE(BaseName(backups[0]).size(), 255);
    EXPECT_TRUE(IsUtf8(backups[0]));
    EXPECT_EQ(ReadAll(QString::fromUtf8(backups[0])), NewBytes);  // the bytes before this save
}
