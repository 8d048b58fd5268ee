// The real editor executable, started as a user starts it: the translation of the standard
// dialogs, the command line with Qt's options and "--", names as bytes, special files, and no
// settings file. A probe loaded into the process reports what it shows (tests/probe).
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray Triangle =
    "'QMR1\r\nDATA 3\r\nDATA 0,0,0\r\nDATA 1,0,0\r\nDATA 0,1,0\r\nDATA 1\r\nDATA ,(0,1,2)\r\n";

class EditorExecutable : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid() && work.isValid());
    }

    // A file under a name given as raw bytes (QFile would pass it through QString).
    void Write(const QByteArray& name, const QByteArray& bytes) const
    {
        FILE* file = fopen((QFile::encodeName(work.path()) + '/' + name).constData(), "wb");
        ASSERT_NE(file, nullptr);
        fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), file);
        fclose(file);
    }

    // Runs the editor in the work folder with a scratch home, the variables of extra replacing
    // those set here; the report lines, or a note of what went wrong.
    QStringList Run(const QString& program, const QStringList& arguments, bool giveOpen = false,
                    const QProcessEnvironment& extra = {}) const
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(QUELMORA_PROBE));
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0:detect_leaks=0"));
        environment.insert(QStringLiteral("QUELMORA_PROBE_REPORT"), ReportPath());
        if (giveOpen)
            environment.insert(QStringLiteral("QUELMORA_PROBE_OPEN"), QStringLiteral("1"));
        environment.insert(extra);
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(work.path());
        process.start(program, arguments);
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished();
            return {QStringLiteral("did not finish")};
        }
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return {QStringLiteral("exit %1").arg(process.exitCode()), QString::fromLocal8Bit(process.readAllStandardError())};
        QFile report(ReportPath());
        if (!report.open(QIODevice::ReadOnly))
            return {QStringLiteral("no report")};
        return QString::fromUtf8(report.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    QStringList Run(const QStringList& arguments, bool giveOpen = false) const
    {
        return Run(QStringLiteral(QUELMORA_EXECUTABLE), arguments, giveOpen);
    }

    QString ReportPath() const { return home.filePath(QStringLiteral("report.txt")); }

    QTemporaryDir home, work;
};

}  // namespace

TEST_F(EditorExecutable, StandardDialogsSpeakJapanese)
{
    const QStringList report = Run({}, true);
    EXPECT_TRUE(report.contains(QStringLiteral("translated アドレス:"))) << report.join('\n').toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("dialog アドレス:"))) << report.join('\n').toStdString();
}

// Qt's options are Qt's before "--"; after it every word is a file name.
TEST_F(EditorExecutable, CommandLineTakesQtOptionsBeforeTheDoubleDash)
{
    Write("-reverse", Triangle);
    Write("tri.b", Triangle);
    Write("-", Triangle);
    struct Row {
        QStringList arguments;
        QString caption;
        QString direction;
    };
    const Row rows[] = {
        {{}, QStringLiteral("新規 - Quelmora"), QStringLiteral("ltr")},
        {{QStringLiteral("tri.b")}, QStringLiteral("tri.b - Quelmora"), QStringLiteral("ltr")},
        {{QStringLiteral("--"), QStringLiteral("-reverse")}, QStringLiteral("-reverse - Quelmora"), QStringLiteral("ltr")},
        {{QStringLiteral("-reverse")}, QStringLiteral("新規 - Quelmora"), QStringLiteral("rtl")},
        {{QStringLiteral("-reverse"), QStringLiteral("--"), QStringLiteral("tri.b")}, QStringLiteral("tri.b - Quelmora"),
         QStringLiteral("rtl")},
        {{QStringLiteral("--")}, QStringLiteral("新規 - Quelmora"), QStringLiteral("ltr")},
        {{QStringLiteral("tri.b"), QStringLiteral("-reverse")}, QStringLiteral("tri.b - Quelmora"), QStringLiteral("rtl")},
        {{QStringLiteral("-")}, QStringLiteral("- - Quelmora"), QStringLiteral("ltr")},  // a file, not standard input
    };
    for (const Row& row : rows) {
        const QStringList report = Run(row.arguments);
        const std::string context = row.arguments.join(' ').toStdString() + "\n" + report.join('\n').toStdString();
        EXPECT_TRUE(report.contains(QStringLiteral("caption ") + row.caption)) << context;
        EXPECT_TRUE(report.contains(QStringLiteral("direction ") + row.direction)) << context;
        EXPECT_FALSE(report.join('\n').contains(QStringLiteral("LOAD ERROR"))) << context;
    }
}

// The argument's bytes reach the system call: a Shift_JIS name opens and is captioned decoded.
TEST_F(EditorExecutable, NamesThatAreNoUtf8Open)
{
    Write("\x83\x82\x83\x66\x83\x8b.b", Triangle);
    const QStringList report =
        Run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$(printf '\\203\\202\\203\\146\\203\\213.b')\""),
                                        QStringLiteral(QUELMORA_EXECUTABLE)});
    EXPECT_TRUE(report.contains(QStringLiteral("caption モデル.b - Quelmora"))) << report.join('\n').toStdString();
    unlink((QFile::encodeName(work.path()) + "/\x83\x82\x83\x66\x83\x8b.b").constData());  // QDir cannot name it
}

// A FIFO named on the command line gives the load error at once instead of waiting for a writer.
TEST_F(EditorExecutable, AFifoOnTheCommandLineIsRefusedAtOnce)
{
    ASSERT_EQ(mkfifo(QFile::encodeName(work.filePath(QStringLiteral("pipe.b"))).constData(), 0666), 0);
    const QStringList report = Run({QStringLiteral("pipe.b")});
    EXPECT_TRUE(report.contains(QStringLiteral("message LOAD ERROR: 読み込み失敗"))) << report.join('\n').toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("caption Quelmora"))) << report.join('\n').toStdString();
}

// On a GNOME-family desktop Qt would take GTK's platform theme (installed with Qt on Debian):
// GTK's dialogs, and GTK writing into the home folder. Under X with such a desktop named, the
// dialog is Qt's own, in Japanese, GTK is never loaded, and the home folder stays empty.
TEST_F(EditorExecutable, OnAGnomeDesktopTheDialogsStayQtsOwn)
{
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfbRun.isEmpty() || !QFile::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                                            QStringLiteral("/platformthemes/libqgtk3.so")))
        GTEST_SKIP() << "needs xvfb-run and qt6-gtk-platformtheme";
    QProcessEnvironment desktop;
    desktop.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    desktop.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
    desktop.insert(QStringLiteral("XDG_SESSION_DESKTOP"), QStringLiteral("gnome"));
    desktop.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    // The probe goes into the editor alone, not into the X server xvfb-run starts.
    desktop.insert(QStringLiteral("LD_PRELOAD"), QString());
    const QStringList report =
        Run(xvfbRun,
            {QStringLiteral("-a"), QStringLiteral("env"), QStringLiteral("LD_PRELOAD=" QUELMORA_PROBE),
             QStringLiteral(QUELMORA_EXECUTABLE)},
            true, desktop);
    EXPECT_TRUE(report.contains(QStringLiteral("dialog アドレス:"))) << report.join('\n').toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("gtk absent"))) << report.join('\n').toStdString();
    QStringList written = QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    written.removeAll(QStringLiteral("report.txt"));
    written.removeAll(QStringLiteral(".Xauthority"));  // xvfb-run's, for the server
    EXPECT_TRUE(written.isEmpty()) << written.join(' ').toStdString();
}

// The file dialog ran, and nothing was written to the home folder: no QtProject.conf.
TEST_F(EditorExecutable, WritesNoSettings)
{
    const QStringList report = Run({}, true);
    ASSERT_TRUE(report.join('\n').contains(QStringLiteral("dialog "))) << report.join('\n').toStdString();
    QStringList written = QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    written.removeAll(QStringLiteral("report.txt"));
    EXPECT_TRUE(written.isEmpty()) << written.join(' ').toStdString();
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral(".config/QtProject.conf"))));
}
