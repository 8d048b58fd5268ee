// Reading files through the file seam's real implementation: only regular files are read, and
// nothing that is not one can make a load wait.
#include "ModelFixture.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"

#include "listing/ListingFile.h"
#include "files/FileName.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QByteArray Triangle =
    "'QMR1\r\nDATA 3\r\nDATA 0,0,0\r\nDATA 1,0,0\r\nDATA 0,1,0\r\nDATA 1\r\nDATA ,(0,1,2)\r\n";

class FileAccessTest : public ::testing::Test {
protected:
    TFileName Path(const char* name) const { return QFile::encodeName(dir.path()) + '/' + name; }
    QTemporaryDir dir;
};

}  // namespace

// A FIFO without a writer would block open() for ever; it is refused at once, as is every other
// kind of file that is not a regular one.
TEST_F(FileAccessTest, OnlyRegularFilesAreRead)
{
    const TFileName fifo = Path("pipe.b");
    ASSERT_EQ(mkfifo(fifo.constData(), 0666), 0);
    const TFileName folder = Path("folder.b");
    ASSERT_EQ(mkdir(folder.constData(), 0777), 0);
    const TFileName socketName = Path("socket.b");
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::copy(socketName.begin(), socketName.end(), address.sun_path);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
    const TFileName linkToFifo = Path("link.b");
    ASSERT_EQ(symlink("pipe.b", linkToFifo.constData()), 0);

    for (const TFileName& name : {fifo, folder, socketName, linkToFifo, TFileName("/dev/null"),
                                  TFileName("/dev/zero"), Path("missing.b"), TFileName()}) {
        QByteArray bytes = "left over";
        EXPECT_FALSE(ReadListingFile(name, bytes)) << name.constData();
        EXPECT_TRUE(bytes.isEmpty()) << name.constData();
    }
    WriteFile(dir.filePath(QStringLiteral("real.b")), Triangle);
    QByteArray bytes;
    EXPECT_TRUE(ReadListingFile(Path("real.b"), bytes));
    EXPECT_EQ(bytes, Triangle);
}

// Some devices act when they are opened: a name is first taken as a mere handle (O_PATH), and
// only a regular file is then opened for reading. Seen from outside, in qmr's system calls.
TEST_F(FileAccessTest, OnlyARegularFileIsEverReallyOpened)
{
    if (QProcess::execute(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("command -v strace >/dev/null")}) != 0)
        GTEST_SKIP() << "strace is not installed";
    ASSERT_EQ(mkfifo(Path("pipe.b").constData(), 0666), 0);
    ASSERT_EQ(symlink("pipe.b", Path("link.b").constData()), 0);
    WriteFile(dir.filePath(QStringLiteral("real.b")), Triangle);
    const struct {
        TFileName name;
        bool regular;
    } rows[] = {{Path("pipe.b"), false}, {Path("link.b"), false}, {"/dev/null", false}, {Path("real.b"), true}};
    for (const auto& row : rows) {
        const QString log = dir.filePath(QStringLiteral("calls"));
        QProcess qmr;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        WithoutLeakCheck(environment);
        qmr.setProcessEnvironment(environment);
        qmr.start(QStringLiteral("strace"), {QStringLiteral("-f"), QStringLiteral("-e"), QStringLiteral("trace=open,openat"),
                                            QStringLiteral("-o"), log, QStringLiteral(QMR_EXECUTABLE), QStringLiteral("info"),
                                            QFile::decodeName(row.name)});
        ASSERT_TRUE(qmr.waitForFinished(60000));
        EXPECT_EQ(qmr.exitCode(), row.regular ? 0 : 1) << row.name.constData();
        int opens = 0;
        for (const QByteArray& line : ReadAll(log).split('\n')) {
            if (!line.contains('"' + row.name + '"'))
                continue;
            ++opens;
            EXPECT_TRUE(line.contains("O_PATH")) << line.constData();
        }
        EXPECT_EQ(opens, 1) << row.name.constData();
    }
}

// Through the real window: the load error, and the document stays as it was.
TEST_F(FileAccessTest, OpeningAFifoGivesTheLoadErrorAtOnce)
{
    const TFileName fifo = Path("pipe.b");
    ASSERT_EQ(mkfifo(fifo.constData(), 0666), 0);
    ScriptedPrompts prompts;
    auto form = MakeForm();
    form->StartDocument({});
    AddVertex(*form, 1, 2, 3);
    form->OpenDialog1.FileName = fifo;
    prompts.AnswerMessage(IDOK);  // the load error
    form->LoadFile(nullptr);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("読み込み失敗"));
    EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("LOAD ERROR"));
    EXPECT_EQ(form->FVertexCount, 1);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("新規 - Quelmora"));
}

// Names are bytes: one that is no UTF-8 is read by exactly those bytes, and shown as Shift_JIS.
TEST_F(FileAccessTest, NamesThatAreNoUtf8AreReadByTheirBytes)
{
    const TFileName name = Path("\x83\x82\x83\x66\x83\x8b.b");  // "モデル.b" in Shift_JIS
    {
        FILE* file = fopen(name.constData(), "wb");
        ASSERT_NE(file, nullptr);
        fwrite(Triangle.constData(), 1, Triangle.size(), file);
        fclose(file);
    }
    QByteArray bytes;
    EXPECT_TRUE(ReadListingFile(name, bytes));
    EXPECT_EQ(bytes, Triangle);
    EXPECT_EQ(DisplayFileName(BaseName(name)), QStringLiteral("モデル.b"));
    EXPECT_EQ(DisplayFileName("ｸﾞﾚﾑ.b"), QStringLiteral("ｸﾞﾚﾑ.b"));  // valid UTF-8 stays UTF-8
    unlink(name.constData());  // QTemporaryDir cannot name it
}
