// Saves cut off half way, through the real qmr under strace: a system call of the save fails, or
// the process is killed as it makes one. Whatever the way the save takes (a new file renamed into
// place, or the file itself overwritten behind a backup), a failure it reports leaves the old
// bytes and nothing else; a kill leaves the old bytes or the new ones, or the old ones in a
// backup, and no temporary file.
#include "TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>

#include <span>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uid_t Nobody = 65534;

QByteArray Example(const char* name) { return ReadAll(QStringLiteral(QUELMORA_SOURCE_DIR "/examples/") + name); }

// The old file is longer than the new one, so an in-place write cut off before the file is cut
// to length would leave a blend.
const QByteArray OldBytes = Example("house.b");
const QByteArray NewBytes = Example("pyramid.b");

bool HasTool(const char* name)
{
    return QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"),
                             QStringLiteral("command -v %1 >/dev/null").arg(QLatin1String(name))}) == 0;
}

// The ways a save goes, each a folder "work" holding "model.b" as that way needs it.
struct Way {
    const char* name;
    const char* id;  // for the test's name
    bool asNobody;  // the save is made by another user than the files' owner
    void (*make)(const QString& work);
};

void PrintTo(const Way& way, std::ostream* out) { *out << way.name; }

void Chmod(const QString& path, mode_t mode) { ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0); }

const Way Ways[] = {
    {"a new file renamed into place", "Replacing", false, [](const QString& work) { WriteFile(work + "/model.b", OldBytes); }},
    {"through a link", "ThroughALink", false, [](const QString& work) {
         WriteFile(work + "/real.b", OldBytes);
         ASSERT_TRUE(QFile::link(QStringLiteral("real.b"), work + "/model.b"));
     }},
    {"in place, hard-linked", "InPlaceHardLinked", false, [](const QString& work) {
         WriteFile(work + "/model.b", OldBytes);
         ASSERT_EQ(link(QFile::encodeName(work + "/model.b").constData(),
                        QFile::encodeName(work + "/other.b").constData()), 0);
     }},
    {"in place, in a folder the user may not write", "InPlaceUnwritableFolder", true, [](const QString& work) {
         WriteFile(work + "/model.b", OldBytes);
         Chmod(work + "/model.b", 0666);
         Chmod(work, 0555);
     }},
    {"in place, another user's file in a sticky folder", "InPlaceStickyFolder", true, [](const QString& work) {
         WriteFile(work + "/model.b", OldBytes);
         Chmod(work + "/model.b", 0666);
         Chmod(work, 01777);
     }},
};

class SaveInterrupted : public ::testing::TestWithParam<Way> {
protected:
    void SetUp() override
    {
        if (!HasTool("strace"))
            GTEST_SKIP() << "strace is not installed";
        if (GetParam().asNobody && (geteuid() != 0 || !HasTool("setpriv")))
            GTEST_SKIP() << "needs root and setpriv, to save as another user";
        Chmod(top.path(), 0755);
    }

    // Sets up the way afresh, with its own private folders for the saving user.
    void Prepare(const Way& way)
    {
        for (const char* folder : {"work", "state", "runtime"}) {
            QDir(top.filePath(QLatin1String(folder))).removeRecursively();
            ASSERT_TRUE(QDir(top.path()).mkdir(QLatin1String(folder)));
        }
        WriteFile(top.filePath(QStringLiteral("new.b")), NewBytes);
        for (const char* folder : {"state", "runtime"}) {
            const QByteArray path = QFile::encodeName(top.filePath(QLatin1String(folder)));
            if (way.asNobody) {
                ASSERT_EQ(chown(path.constData(), Nobody, Nobody), 0);
            }
            Chmod(QString::fromLocal8Bit(path), 0700);
        }
        way.make(Work());
    }

    QString Work() const { return top.filePath(QStringLiteral("work")); }

    // Runs the save with one system call, call, changed as inject says (strace's syntax).
    int Save(const Way& way, const QString& call, const QString& inject, QByteArray* err = nullptr)
    {
        QStringList arguments{QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                              QStringLiteral("-e"), QStringLiteral("trace=") + call,
                              QStringLiteral("-e"), QStringLiteral("inject=%1:%2").arg(call, inject)};
        if (way.asNobody)
            arguments << QStringLiteral("setpriv") << QStringLiteral("--reuid=65534") << QStringLiteral("--regid=65534")
                      << QStringLiteral("--clear-groups");
        arguments << QStringLiteral(QMR_EXECUTABLE) << QStringLiteral("convert") << top.filePath(QStringLiteral("new.b"))
                  << Work() + QStringLiteral("/model.b");
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_STATE_HOME"), top.filePath(QStringLiteral("state")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), top.filePath(QStringLiteral("runtime")));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral("strace"), arguments);
        if (!process.waitForFinished(60000))
            return -1;
        if (err)
            *err = process.readAllStandardError();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : 128 + 9;
    }

    // Every file in the save's folder and in the saving user's state folder, with its bytes,
    // but the file saved and its other names.
    QMap<QString, QByteArray> LeftOver() const
    {
        QMap<QString, QByteArray> files;
        for (const char* folder : {"work", "state"}) {
            QDirIterator it(top.filePath(QLatin1String(folder)), QDir::Files | QDir::Hidden | QDir::System,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                const QString name = it.fileName();
                if (name != QStringLiteral("model.b") && name != QStringLiteral("real.b") && name != QStringLiteral("other.b"))
                    files.insert(name, ReadAll(path));
            }
        }
        return files;
    }

    QTemporaryDir top;
};

}  // namespace

// A failure the save reports leaves the old bytes in every name of the file, and nothing else.
TEST_P(SaveInterrupted, AReportedFailureLeavesTheOldBytesAndNothingElse)
{
    struct Fault {
        const char* call;
        const char* inject;
    };
    // The first write of an in-place save is its backup's, its first flushes the backup's and
    // its folder's; a new file has one write and one flush.
    const Fault inPlace[] = {{"pwrite64", "error=EIO:when=2"}, {"pwrite64", "error=ENOSPC:when=2"},
                             {"pwrite64", "error=EDQUOT:when=2"}, {"ftruncate", "error=EIO:when=1"},
                             {"fsync", "error=EIO:when=3"}};
    const Fault replacing[] = {{"pwrite64", "error=EIO:when=1"}, {"pwrite64", "error=ENOSPC:when=1"},
                               {"fsync", "error=EIO:when=1"}, {"linkat", "error=EIO"}, {"renameat", "error=EIO"}};
    const Way& way = GetParam();
    const bool writesInPlace = QByteArray(way.name).startsWith("in place");
    for (const Fault& fault : writesInPlace ? std::span<const Fault>(inPlace) : std::span<const Fault>(replacing)) {
        Prepare(way);
        const std::string what = std::string(fault.call) + " " + fault.inject;
        QByteArray err;
        EXPECT_EQ(Save(way, QLatin1String(fault.call), QLatin1String(fault.inject), &err), 1) << what;
        EXPECT_TRUE(err.contains("SAVE ERROR")) << what;
        EXPECT_EQ(ReadAll(Work() + "/model.b"), OldBytes) << what;
        EXPECT_TRUE(LeftOver().isEmpty()) << what << ": " << LeftOver().keys().join(' ').toStdString();
    }
}

// When even putting the old bytes back fails, they stay in the backup.
TEST_P(SaveInterrupted, OldBytesThatCannotBePutBackStayInTheBackup)
{
    const Way& way = GetParam();
    if (!QByteArray(way.name).startsWith("in place"))
        GTEST_SKIP() << "a new file renamed into place needs no backup";
    Prepare(way);
    EXPECT_EQ(Save(way, QStringLiteral("pwrite64"), QStringLiteral("error=EIO:when=2+")), 1);
    const QMap<QString, QByteArray> left = LeftOver();
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(left.firstKey().startsWith(QStringLiteral(".model.b.quelmora-backup-")));
    EXPECT_EQ(left.first(), OldBytes);
}

// Killed at any call of the save: old bytes or new ones, or the old ones in a backup.
TEST_P(SaveInterrupted, AKillAtAnyCallLeavesTheOldOrTheNewBytes)
{
    const char* calls[] = {"pwrite64", "fsync", "ftruncate", "linkat", "renameat", "unlinkat", "fchown", "fchmod"};
    const Way& way = GetParam();
    for (const char* call : calls) {
        for (int when = 1; when <= 3; ++when) {
            Prepare(way);
            const std::string what = std::string("killed at ") + call + " " + std::to_string(when);
            const int status = Save(way, QLatin1String(call), QStringLiteral("signal=KILL:when=%1").arg(when));
            const QByteArray now = ReadAll(Work() + "/model.b");
            QMap<QString, QByteArray> left = LeftOver();
            if (status == 0) {
                EXPECT_EQ(now, NewBytes) << what;
                EXPECT_TRUE(left.isEmpty()) << what;
                continue;
            }
            // The one moment a new file has a name: linked under its temporary name, it is
            // being renamed over the old one.
            for (const QString& name : left.keys())
                if (QByteArray(call) == "renameat" && name.contains(QStringLiteral(".quelmora-new-")) &&
                    left.value(name) == NewBytes)
                    left.remove(name);
            const bool backedUp = !left.isEmpty() && left.first() == OldBytes;
            EXPECT_TRUE(now == OldBytes || now == NewBytes || backedUp) << what;
            EXPECT_TRUE(left.isEmpty() || (left.size() == 1 && backedUp && left.firstKey().contains("quelmora-backup")))
                << what << ": " << left.keys().join(' ').toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, SaveInterrupted, ::testing::ValuesIn(Ways),
                         [](const ::testing::TestParamInfo<Way>& info) { return std::string(info.param.id); });
