// The file manager's thumbnailer entry: its Exec line run as a file manager runs it, with %i,
// %o and %s put in, on the examples and on files that do not load.
#include "TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString Entry = QStringLiteral(QUELMORA_SOURCE_DIR "/data/quelmora.thumbnailer");

// The entry's keys, read as plain "Key=Value" lines of its one group.
QString EntryValue(const QString& key)
{
    const QList<QByteArray> lines = ReadAll(Entry).split('\n');
    EXPECT_EQ(lines.value(0), "[Thumbnailer Entry]");
    for (const QByteArray& line : lines)
        if (line.startsWith(key.toUtf8() + '='))
            return QString::fromUtf8(line.mid(key.size() + 1));
    return QString();
}

struct ThumbnailRun {
    int status = -1;
    QByteArray err;
};

// Splits Exec into words and fills in the codes word by word, as file managers do, so paths
// with spaces stay one argument. The command path leads to the qmr the build made.
ThumbnailRun RunThumbnailer(const QString& in, const QString& out, int size)
{
    QStringList words = EntryValue(QStringLiteral("Exec")).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString& word : words) {
        word.replace(QStringLiteral("%i"), in);
        word.replace(QStringLiteral("%o"), out);
        word.replace(QStringLiteral("%s"), QString::number(size));
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), QFileInfo(QStringLiteral(QMR_EXECUTABLE)).absolutePath() +
                                                   QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    // The platform the user's desktop names must not reach a thumbnailer, which has no display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(words.takeFirst(), words);
    ThumbnailRun run;
    if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit)
        run.status = process.exitCode();
    run.err = process.readAllStandardError();
    return run;
}

class Thumbnailer : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("thumb dir"))); }
    QString Out(const QString& name) const { return dir.filePath(QStringLiteral("thumb dir/") + name); }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(Thumbnailer, EntryNamesQmrAndTheListingType)
{
    EXPECT_EQ(EntryValue(QStringLiteral("TryExec")), QStringLiteral("qmr"));
    EXPECT_EQ(EntryValue(QStringLiteral("MimeType")), QStringLiteral("text/x-quelmora-listing;"));
    EXPECT_TRUE(ReadAll(QStringLiteral(QUELMORA_SOURCE_DIR "/data/quelmora-listing.xml"))
                    .contains("type=\"text/x-quelmora-listing\""));
    const QString exec = EntryValue(QStringLiteral("Exec"));
    for (const char* code : {"%i", "%o", "%s", "--fit"})
        EXPECT_TRUE(exec.contains(QLatin1String(code))) << code;
    EXPECT_TRUE(exec.endsWith(QStringLiteral(" -- %i %o")));  // a file named like an option stays a file
}

TEST_F(Thumbnailer, ExamplesGiveAPictureOfTheRequestedSize)
{
    const QStringList examples = QDir(QStringLiteral(QUELMORA_SOURCE_DIR "/examples"))
                                     .entryList({QStringLiteral("*.b"), QStringLiteral("*.d")}, QDir::Files);
    ASSERT_EQ(examples.size(), 6);
    for (const QString& name : examples) {
        for (int size : {32, 128, 256}) {
            SCOPED_TRACE(name.toStdString() + " at " + std::to_string(size));
            const QString out = Out(name + QStringLiteral(".png"));
            const ThumbnailRun run =
                RunThumbnailer(QStringLiteral(QUELMORA_SOURCE_DIR "/examples/") + name, out, size);
            ASSERT_EQ(run.status, 0) << run.err.constData();
            EXPECT_TRUE(ReadAll(out).startsWith("\x89PNG\r\n\x1a\n"));
            const QImage image(out);
            ASSERT_EQ(image.size(), QSize(size, size));
            // The model is drawn, not only the frame: faces are filled in shades of green.
            int faceColoured = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    faceColoured += qRed(image.pixel(x, y)) == 0 && qGreen(image.pixel(x, y)) == 255;
            EXPECT_GT(faceColoured, size * size / 8);
        }
    }
}

TEST_F(Thumbnailer, FileThatDoesNotLoadIsRefusedWithoutAPicture)
{
    const QString folder = dir.filePath(QStringLiteral("a folder.b"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString& in : {dir.filePath(QStringLiteral("missing.b")), folder}) {
        const QString out = Out(QStringLiteral("refused.png"));
        const ThumbnailRun run = RunThumbnailer(in, out, 128);
        EXPECT_NE(run.status, 0) << in.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("LOAD ERROR: 読み込み失敗").toUtf8()))
            << run.err.constData();
        EXPECT_FALSE(QFileInfo::exists(out)) << in.toStdString();
    }
}
