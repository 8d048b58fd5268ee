// Saves through the real qmr under strace, in each of the ways a save can go, on a plain file
// system and on a FUSE mount (bindfs) that has no unnamed files, so the named new files are
// tried too. A system call of the save can be made to fail, to wait or to kill the process.
#pragma once

#include "TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ostream>
#include <tuple>

namespace interrupted_save {

constexpr uid_t Nobody = 65534;

inline QByteArray Example(const char* name)
{
    return ReadAll(QStringLiteral(QUELMORA_SOURCE_DIR "/examples/") + name);
}

// The old file is longer than the new one, so an in-place write cut off before the file is cut
// to length would leave a blend.
inline const QByteArray OldBytes = Example("house.b");
inline const QByteArray NewBytes = Example("pyramid.b");

inline bool HasTool(const char* name)
{
    return QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"),
                             QStringLiteral("command -v %1 >/dev/null").arg(QLatin1String(name))}) == 0;
}

inline void Chmod(const QString& path, mode_t mode) { ASSERT_EQ(chmod(QFile::encodeName(path).constData(), mode), 0); }

// The ways a save goes, each a folder "work" holding "model.b" as that way needs it.
struct Way {
    const char* name;
    const char* id;  // for the test's name
    bool asNobody;   // the save is made by another user than the files' owner
    bool inPlace;
    void (*make)(const QString& work);
};

inline void PrintTo(const Way& way, std::ostream* out) { *out << way.name; }

inline const Way Ways[] = {
    {"a new file renamed into place", "Replacing", false, false,
     [](const QString& work) { WriteFile(work + "/model.b", OldBytes); }},
    {"through a link", "ThroughALink", false, false, [](const QString& work) {
         WriteFile(work + "/real.b", OldBytes);
         ASSERT_TRUE(QFile::link(QStringLiteral("real.b"), work + "/model.b"));
     }},
    {"in place, hard-linked", "InPlaceHardLinked", false, true, [](const QString& work) {
         WriteFile(work + "/model.b", OldBytes);
         ASSERT_EQ(link(QFile::encodeName(work + "/model.b").constData(),
                        QFile::encodeName(work + "/other.b").constData()), 0);
     }},
    {"in place, in a folder the user may not write", "InPlaceUnwritableFolder", true, true, [](const QString& work) {
         WriteFile(work + "/model.b", OldBytes);
         Chmod(work + "/model.b", 0666);
         Chmod(work, 0555);
     }},
    {"in place, the folder owner's file in a sticky folder", "InPlaceStickyFolder", true, true,
     [](const QString& work) {
         WriteFile(work + "/model.b", OldBytes);
         Chmod(work + "/model.b", 0666);
         Chmod(work, 01777);
     }},
};

struct Place {
    const Way* way;
    bool fuse;  // on a FUSE mount without unnamed files
};

inline void PrintTo(const Place& place, std::ostream* out)
{
    *out << place.way->name << (place.fuse ? ", on FUSE" : "");
}

inline std::vector<Place> Places()
{
    std::vector<Place> places;
    for (const bool fuse : {false, true})
        for (const Way& way : Ways)
            places.push_back({&way, fuse});
    return places;
}

inline std::string PlaceName(const ::testing::TestParamInfo<Place>& info)
{
    return std::string(info.param.way->id) + (info.param.fuse ? "OnFuse" : "");
}

// One system call changed as strace's -e inject says: "fsync:error=EIO:when=3".
using Injections = QStringList;

class InterruptedSave : public ::testing::TestWithParam<Place> {
protected:
    void SetUp() override
    {
        if (!HasTool("strace"))
            GTEST_SKIP() << "strace is not installed";
        if (Way().asNobody && (geteuid() != 0 || !HasTool("setpriv")))
            GTEST_SKIP() << "needs root and setpriv, to save as another user";
        if (GetParam().fuse)
            MountFuse();
        if (IsSkipped())
            return;
        Chmod(Top(), 0755);
    }

    void TearDown() override
    {
        if (mounted)
            umount2(QFile::encodeName(Top()).constData(), MNT_DETACH);
    }

    const interrupted_save::Way& Way() const { return *GetParam().way; }

    // Where the save's folders are: the temporary folder, or the FUSE mount of it.
    QString Top() const { return mounted ? mountPoint.path() : backing.path(); }
    QString Work() const { return Top() + QStringLiteral("/work"); }
    QString Model() const { return Work() + QStringLiteral("/model.b"); }

    // Sets up the way afresh, with its own private folders for the saving user.
    void Prepare()
    {
        for (const char* folder : {"work", "state", "runtime"}) {
            QDir(Top() + '/' + QLatin1String(folder)).removeRecursively();
            ASSERT_TRUE(QDir(Top()).mkdir(QLatin1String(folder)));
        }
        WriteFile(Top() + QStringLiteral("/new.b"), NewBytes);
        ASSERT_TRUE(QDir(Top()).mkpath(QStringLiteral("state/quelmora/backups")));
        for (const char* folder : {"state", "state/quelmora", "state/quelmora/backups", "runtime"}) {
            const QByteArray path = QFile::encodeName(Top() + '/' + QLatin1String(folder));
            if (Way().asNobody) {
                ASSERT_EQ(chown(path.constData(), Nobody, Nobody), 0);
            }
            Chmod(QString::fromLocal8Bit(path), 0700);
        }
        Way().make(Work());
    }

    // The save's folder and the folder of its backups, as strace's -P takes them.
    QStringList SaveFolders() const { return {Work(), Top() + QStringLiteral("/state/quelmora/backups")}; }

    // Starts `qmr convert new.b work/model.b` (or another command) as the way's user, under
    // strace with the injections when there are any, limited to the paths when given.
    void Start(QProcess& process, const Injections& injections, const QStringList& paths = {},
               QStringList command = {}) const
    {
        QStringList arguments;
        if (!injections.isEmpty()) {
            arguments << QStringLiteral("strace") << QStringLiteral("-f") << QStringLiteral("-qq") << QStringLiteral("-o")
                      << QStringLiteral("/dev/null");
            QStringList calls;
            for (const QString& injection : injections) {
                calls << injection.section(':', 0, 0);
                arguments << QStringLiteral("-e") << QStringLiteral("inject=") + injection;
            }
            arguments << QStringLiteral("-e") << QStringLiteral("trace=") + calls.join(',');
            for (const QString& path : paths)
                arguments << QStringLiteral("-P") << path;
        }
        if (Way().asNobody)
            arguments << QStringLiteral("setpriv") << QStringLiteral("--reuid=65534") << QStringLiteral("--regid=65534")
                      << QStringLiteral("--clear-groups");
        if (command.isEmpty())
            command = {QStringLiteral("convert"), Top() + QStringLiteral("/new.b"), Model()};
        arguments << QStringLiteral(QMR_EXECUTABLE) << command;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_STATE_HOME"), Top() + QStringLiteral("/state"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Top() + QStringLiteral("/runtime"));
        if (!injections.isEmpty())
            WithoutLeakCheck(environment);
        process.setProcessEnvironment(environment);
        const QString program = arguments.takeFirst();
        process.start(program, arguments);
    }

    // Runs the save; its exit status (137 when killed), what it said on stderr into err.
    int Save(const Injections& injections, QByteArray* err = nullptr, const QStringList& paths = {},
             QByteArray* out = nullptr, const QStringList& command = {}) const
    {
        QProcess process;
        Start(process, injections, paths, command);
        if (!process.waitForFinished(60000))
            return -1;
        if (err)
            *err = process.readAllStandardError();
        if (out)
            *out = process.readAllStandardOutput();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : 128 + 9;
    }

    // Every file in the save's folder and in the saving user's state folder, with its bytes,
    // but the file saved and its other names.
    QMap<QString, QByteArray> LeftOver() const
    {
        QMap<QString, QByteArray> files;
        for (const char* folder : {"work", "state"}) {
            QDirIterator it(Top() + '/' + QLatin1String(folder), QDir::Files | QDir::Hidden | QDir::System,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                const QString name = it.fileName();
                if (name != QStringLiteral("model.b") && name != QStringLiteral("real.b") && name != QStringLiteral("other.b"))
                    files.insert(path, ReadAll(path));
            }
        }
        return files;
    }

private:
    void MountFuse()
    {
        if (!HasTool("bindfs"))
            GTEST_SKIP() << "bindfs is not installed: saves on a file system without unnamed files are not tried";
        if (geteuid() != 0 || access("/dev/fuse", R_OK | W_OK) != 0)
            GTEST_SKIP() << "FUSE is not usable here (/dev/fuse): saves on a file system without unnamed files are not tried";
        const int status = QProcess::execute(QStringLiteral("bindfs"), {backing.path(), mountPoint.path()});
        if (status != 0)
            GTEST_SKIP() << "bindfs could not mount (FUSE not usable here): saves on a file system without unnamed "
                            "files are not tried";
        mounted = true;
    }

    QTemporaryDir backing;
    QTemporaryDir mountPoint;
    bool mounted = false;
};

}  // namespace interrupted_save
