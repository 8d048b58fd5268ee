// The qmr companion as a real process: commands, exit status, message boxes on stderr, and
// that its results are the editor's own.
#include "ListingLiterals.h"
#include "ModelFixture.h"
#include "QmrRunner.h"
#include "TestFiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString Example(const char* name) { return QStringLiteral(QUELMORA_SOURCE_DIR "/examples/") + name; }

// The PNG header itself: bit depth 8, colour type 2 (RGB, no alpha).
void ExpectEightBitRgbPng(const QString& path)
{
    const QByteArray png = ReadAll(path);
    ASSERT_GT(png.size(), 26);
    EXPECT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n"));
    EXPECT_EQ(png.mid(12, 4), "IHDR");
    EXPECT_EQ(png[24], 8);
    EXPECT_EQ(png[25], 2);
}

class QmrTool : public ::testing::Test, protected TempFolder {
protected:
};

}  // namespace

TEST_F(QmrTool, HelpAndUsageErrors)
{
    const QmrRun help = Qmr({QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.startsWith("usage: qmr convert IN OUT [--numbered]")) << help.out.constData();
    for (const char* command : {"convert", "append", "info", "scan", "render"})
        EXPECT_TRUE(help.out.contains(QByteArray("qmr ") + command)) << command;

    const QString in = Write(QStringLiteral("tri.b"), Triangle);
    const QStringList usageErrors[] = {
        {},
        {QStringLiteral("frobnicate")},
        {QStringLiteral("convert"), in},
        {QStringLiteral("info"), in, in},
        {QStringLiteral("convert"), in, Path(QStringLiteral("x.b")), QStringLiteral("--numberd")},
        {QStringLiteral("scan"), in, QStringLiteral("--count")},
        {QStringLiteral("scan"), in, QStringLiteral("--count"), QStringLiteral("-1")},
        {QStringLiteral("scan"), in, QStringLiteral("--count"), QStringLiteral("12x")},
        {QStringLiteral("render"), in, Path(QStringLiteral("x.png")), QStringLiteral("--view"), QStringLiteral("back")},
        {QStringLiteral("render"), in, Path(QStringLiteral("x.png")), QStringLiteral("--width"), QStringLiteral("0")},
        {QStringLiteral("render"), in, Path(QStringLiteral("x.png")), QStringLiteral("--zoom"), QStringLiteral("nan")},
        {QStringLiteral("render"), in, Path(QStringLiteral("x.png")), QStringLiteral("--frame"), QStringLiteral("177")},
    };
    for (const QStringList& arguments : usageErrors) {
        const QmrRun run = Qmr(arguments);
        EXPECT_EQ(run.status, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains("usage: qmr")) << run.err.constData();
    }
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("x.b"))));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("x.png"))));
}

TEST_F(QmrTool, ConvertWritesEitherFlavourAndInfoCounts)
{
    // A hand-written listing without the marker, with a degenerate face.
    const QString in = Write(QStringLiteral("hand.txt"),
                             "REM hand\nDATA 4\nDATA 0,0,0\nDATA 1,0,0\nDATA 0,1,0\nDATA 5,5,5\n"
                             "DATA 2\nDATA ,(0,1,2)\nDATA ,(3,3,3)\n");
    ASSERT_EQ(Qmr({QStringLiteral("convert"), in, Path(QStringLiteral("tri.b"))}).status, 0);
    EXPECT_EQ(ReadAll(Path(QStringLiteral("tri.b"))), Triangle);
    const QmrRun numbered = Qmr({QStringLiteral("convert"), in, Path(QStringLiteral("tri.d")), QStringLiteral("--numbered")});
    EXPECT_EQ(numbered.status, 0);
    EXPECT_TRUE(numbered.err.isEmpty()) << numbered.err.constData();
    EXPECT_EQ(ReadAll(Path(QStringLiteral("tri.d"))),
              "'QMR1\r\n10000 REM  ----------\r\n10001 DATA 3\r\n10002 DATA 0,0,0\r\n10003 DATA 1,0,0\r\n"
              "10004 DATA 0,1,0\r\n20000 REM ----------\r\n20001 DATA 1\r\n20002 DATA ,(0,1,2)\r\n");

    const QmrRun info = Qmr({QStringLiteral("info"), Path(QStringLiteral("tri.d"))});
    EXPECT_EQ(info.status, 0);
    EXPECT_EQ(info.out, "vertices 3\nfaces 1\n");
}

TEST_F(QmrTool, LoadAndSaveFailuresExitWithStatusOneAndTheMessage)
{
    const QString in = Write(QStringLiteral("tri.b"), Triangle);
    const QmrRun missing = Qmr({QStringLiteral("convert"), Path(QStringLiteral("none.b")), Path(QStringLiteral("out.b"))});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(QString::fromUtf8(missing.err), QStringLiteral("LOAD ERROR: 読み込み失敗\n"));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("out.b"))));
    EXPECT_EQ(Qmr({QStringLiteral("info"), dir.path()}).status, 1);
    EXPECT_EQ(Qmr({QStringLiteral("scan"), Path(QStringLiteral("none.b"))}).status, 1);
    EXPECT_EQ(Qmr({QStringLiteral("render"), Path(QStringLiteral("none.b")), Path(QStringLiteral("a.png"))}).status, 1);

    const QmrRun folder = Qmr({QStringLiteral("convert"), in, dir.path()});
    EXPECT_EQ(folder.status, 1);
    EXPECT_EQ(QString::fromUtf8(folder.err), QStringLiteral("SAVE ERROR: 書き込み失敗\n"));
    const QmrRun noFolder = Qmr({QStringLiteral("convert"), in, Path(QStringLiteral("no/such/out.b"))});
    EXPECT_EQ(noFolder.status, 1);
    EXPECT_EQ(Qmr({QStringLiteral("render"), in, Path(QStringLiteral("no/such/a.png"))}).status, 1);
}

TEST_F(QmrTool, AppendShiftsTheAddedModelAndRefusesPastTheCapacity)
{
    const QmrRun run = Qmr({QStringLiteral("append"), Example("cube.b"), Example("pyramid.d"), Path(QStringLiteral("both.d")),
                         QStringLiteral("--numbered")});
    ASSERT_EQ(run.status, 0) << run.err.constData();
    const QByteArray both = ReadAll(Path(QStringLiteral("both.d")));
    EXPECT_TRUE(both.contains("\r\n10014 DATA 0,-60,0\r\n20000 REM")) << both.constData();
    // The pyramid's base quad and its last side, shifted past the cube's 8 vertices.
    EXPECT_TRUE(both.contains("\r\n20008 DATA ,(8,9,10,11)\r\n")) << both.constData();
    EXPECT_TRUE(both.endsWith("\r\n20012 DATA ,(12,8,11)\r\n")) << both.constData();
    EXPECT_EQ(Qmr({QStringLiteral("info"), Path(QStringLiteral("both.d"))}).out, "vertices 13\nfaces 11\n");

    // 999 faces in the base: appending a pyramid (5 faces) would pass 1000.
    QByteArray big = "DATA 1000\r\n";
    for (int i = 0; i < 1000; ++i)
        big += "DATA " + QByteArray::number(i % 100) + "," + QByteArray::number(i / 100) + ",0\r\n";
    big += "DATA 999\r\n";
    for (int j = 0; j < 999; ++j)
        big += "DATA ,(" + QByteArray::number(j) + "," + QByteArray::number(j + 1) + ",999)\r\n";
    const QString base = Write(QStringLiteral("big.b"), big);
    const QmrRun refused = Qmr({QStringLiteral("append"), base, Example("pyramid.b"), Path(QStringLiteral("over.b"))});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(QString::fromUtf8(refused.err), QStringLiteral("APPEND ERROR: 頂点数または面数が1000を超えるため追加できません\n"));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("over.b"))));
}

TEST_F(QmrTool, ScanPrintsTheScannerStream)
{
    const QString in = Write(QStringLiteral("tri.b"), Triangle);
    const QmrRun run = Qmr({QStringLiteral("scan"), in, QStringLiteral("--count"), QStringLiteral("17")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "3\n0\n0\n0\n1\n0\n0\n0\n1\n0\n1\n0 error\n0\n1\n2 group\n0\n0\n");
    const QString odd = Write(QStringLiteral("odd.b"), QByteArray("DATA 0.1,1e999,(7),-0,x\0,5", 27));
    EXPECT_EQ(Qmr({QStringLiteral("scan"), odd, QStringLiteral("--count"), QStringLiteral("6")}).out,
              "0.100000001\n1024\n7 group\n-0\n0 error\n0\n");
    EXPECT_EQ(Qmr({QStringLiteral("scan"), in}).out.count('\n'), 64);
    // As for loading, the text ends at a NUL byte: "5" is a whole value.
    const QString nul = Write(QStringLiteral("nul.b"), QByteArray("DATA 5\0,7", 10));
    EXPECT_EQ(Qmr({QStringLiteral("scan"), nul, QStringLiteral("--count"), QStringLiteral("2")}).out, "5\n0\n");
}

TEST_F(QmrTool, ExamplesAreTheWritersOwnOutput)
{
    const struct {
        const char* name;
        const char* counts;
    } examples[] = {{"cube", "vertices 8\nfaces 6\n"}, {"pyramid", "vertices 5\nfaces 5\n"}, {"house", "vertices 10\nfaces 9\n"}};
    for (const auto& example : examples) {
        const QString plain = Example(example.name) + QStringLiteral(".b");
        const QString numbered = Example(example.name) + QStringLiteral(".d");
        EXPECT_EQ(Qmr({QStringLiteral("info"), plain}).out, example.counts) << example.name;
        EXPECT_EQ(Qmr({QStringLiteral("info"), numbered}).out, example.counts) << example.name;
        ASSERT_EQ(Qmr({QStringLiteral("convert"), numbered, Path(QStringLiteral("again.b"))}).status, 0);
        EXPECT_EQ(ReadAll(Path(QStringLiteral("again.b"))), ReadAll(plain)) << example.name;
        ASSERT_EQ(Qmr({QStringLiteral("convert"), plain, Path(QStringLiteral("again.d")), QStringLiteral("--numbered")}).status, 0);
        EXPECT_EQ(ReadAll(Path(QStringLiteral("again.d"))), ReadAll(numbered)) << example.name;
    }
}

TEST_F(QmrTool, RenderDrawsWhatTheEditorsWindowDraws)
{
    const QString png = Path(QStringLiteral("house.png"));
    const QmrRun run = Qmr({QStringLiteral("render"), Example("house.b"), png, QStringLiteral("--width"), QStringLiteral("320"),
                         QStringLiteral("--height"), QStringLiteral("240"), QStringLiteral("--view"), QStringLiteral("side"),
                         QStringLiteral("--pitch"), QStringLiteral("0.4"), QStringLiteral("--perspective"),
                         QStringLiteral("--zoom"), QStringLiteral("1.5"), QStringLiteral("--frame"), QStringLiteral("100"),
                         QStringLiteral("--select-all")});
    ASSERT_EQ(run.status, 0) << run.err.constData();
    ExpectEightBitRgbPng(png);
    QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(320, 240));

    // The same steps in this process.
    auto form = MakeForm();
    form->OpenDialog1.FileName = Example("house.b");
    form->LoadFile(nullptr);
    form->PaintBox1->resize(320, 240);
    form->ToolButton7Click(form->ToolButton7);
    form->FPitch = 0.4f;
    form->FParallel = false;
    form->FScale = 1.5f;
    form->FFrameHalf = 100;
    form->SelectAll1Click(form->SelectAll1);
    form->Redraw();
    const QImage expected = form->PaintBox1->Screen().convertToFormat(QImage::Format_RGB888);
    EXPECT_EQ(image.convertToFormat(QImage::Format_RGB888), expected);

    // Selection and view options show in the picture.
    const QString plain = Path(QStringLiteral("plain.png"));
    ASSERT_EQ(Qmr({QStringLiteral("render"), Example("house.b"), plain, QStringLiteral("--width"), QStringLiteral("320"),
                   QStringLiteral("--height"), QStringLiteral("240"), QStringLiteral("--view"), QStringLiteral("side"),
                   QStringLiteral("--pitch"), QStringLiteral("0.4"), QStringLiteral("--perspective"),
                   QStringLiteral("--zoom"), QStringLiteral("1.5"), QStringLiteral("--frame"), QStringLiteral("100")})
                  .status,
              0);
    EXPECT_NE(QImage(plain).convertToFormat(QImage::Format_RGB888), expected);
}

TEST_F(QmrTool, RenderOfAnEmptyFileIsAnEmptyModelAtTheDefaultSize)
{
    const QString in = Write(QStringLiteral("empty.b"), QByteArray());
    const QString png = Path(QStringLiteral("empty.png"));
    ASSERT_EQ(Qmr({QStringLiteral("render"), in, png}).status, 0);
    ExpectEightBitRgbPng(png);
    EXPECT_EQ(QImage(png).size(), QSize(602, 346));
}
