// The qmr companion as a real process: commands, exit status, message boxes on stderr, and
// that its results are the editor's own.
#include "ImageComparison.h"
#include "ListingLiterals.h"
#include "ModelFixture.h"
#include "QmrRunner.h"
#include "TestFiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds on the source folder fixed at compile time, so the examples are found from any working
// directory. The name may lack its extension, which the caller then adds.
QString Example(const char* name) { return QStringLiteral(QUELMORA_SOURCE_DIR "/examples/") + name; }

// The PNG header itself: bit depth 8, colour type 2 (RGB, no alpha).
void ExpectEightBitRgbPng(const QString& path)
{
    const QByteArray png = ReadAll(path);
    // The bytes read below go up to index 25. A failed assertion leaves only this helper; the
    // calling test goes on.
    ASSERT_GT(png.size(), 26);
    EXPECT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n"));
    // The 8-byte signature and a 4-byte chunk length come before the chunk type at 12. The
    // header's data starts at 16 with width and height, 4 bytes each, which puts the bit depth at
    // 24 and the colour type at 25.
    EXPECT_EQ(png.mid(12, 4), "IHDR");
    EXPECT_EQ(png[24], 8);
    EXPECT_EQ(png[25], 2);
}

// gtest makes a new fixture object for each test, and with it a new TempFolder. Tests can
// therefore reuse names such as tri.b, and can check the exact contents of the folder.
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

    // The input is a good file, so a refusal below comes from the arguments. A load failure would
    // exit with 1, not 2.
    const QString in = Write(QStringLiteral("tri.b"), Triangle);
    // In order: no command, an unknown one, a missing OUT, one operand too many, a misspelt
    // option, an option without its value, and values out of range or malformed. "12x" shows that
    // trailing characters are not ignored. 177 is one past 176, the largest half edge the options
    // dialog accepts.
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
    // Usage is checked before OUT is touched, so the refused convert and render commands leave no
    // file behind.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("x.b"))));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("x.png"))));
}

// A word typed on the command line is quoted back in the usage error, never raw.
TEST_F(QmrTool, UsageErrorsQuoteWordsWithoutTheirControls)
{
    // U+009B is a single character here but reaches qmr as the two UTF-8 bytes C2 9B, and each is
    // quoted as its own escape.
    const QmrRun run = Qmr({QStringLiteral("info"), QStringLiteral("--\x1b]0;PWNED\x07\u009b2J")});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.startsWith("qmr: unknown option --\\x1b]0;PWNED\\x07\\xc2\\x9b2J\n")) << run.err.constData();
}

TEST_F(QmrTool, ConvertWritesEitherFlavourAndInfoCounts)
{
    // A hand-written listing without the marker, with a degenerate face.
    const QString in = Write(QStringLiteral("hand.txt"),
                             "REM hand\nDATA 4\nDATA 0,0,0\nDATA 1,0,0\nDATA 0,1,0\nDATA 5,5,5\n"
                             "DATA 2\nDATA ,(0,1,2)\nDATA ,(3,3,3)\n");
    // The face (3,3,3) is dropped, and so is vertex 3, which no other face uses. What remains is
    // the plain triangle, byte for byte.
    ASSERT_EQ(Qmr({QStringLiteral("convert"), in, Path(QStringLiteral("tri.b"))}).status, 0);
    EXPECT_EQ(ReadAll(Path(QStringLiteral("tri.b"))), Triangle);
    const QmrRun numbered = Qmr({QStringLiteral("convert"), in, Path(QStringLiteral("tri.d")), QStringLiteral("--numbered")});
    EXPECT_EQ(numbered.status, 0);
    // Dropping the degenerate face is not reported: stderr stays empty.
    EXPECT_TRUE(numbered.err.isEmpty()) << numbered.err.constData();
    // Line numbers start at 10000 for the vertices and again at 20000 for the faces. Each block
    // has its REM line, then its count, then one line per entry, so the first vertex is at 10002
    // and the first face at 20002.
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
    // Status 1 stands for a file that could not be read or written, as against 2 for wrong usage.
    // The message box comes out on stderr as caption, colon and text.
    const QmrRun missing = Qmr({QStringLiteral("convert"), Path(QStringLiteral("none.b")), Path(QStringLiteral("out.b"))});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(QString::fromUtf8(missing.err), QStringLiteral("LOAD ERROR: 読み込み失敗\n"));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("out.b"))));
    // A folder given as input fails like a missing file.
    EXPECT_EQ(Qmr({QStringLiteral("info"), dir.path()}).status, 1);
    EXPECT_EQ(Qmr({QStringLiteral("scan"), Path(QStringLiteral("none.b"))}).status, 1);
    EXPECT_EQ(Qmr({QStringLiteral("render"), Path(QStringLiteral("none.b")), Path(QStringLiteral("a.png"))}).status, 1);

    // Here the input is good and OUT is an existing folder, so the failure belongs to saving and
    // the caption changes to SAVE ERROR.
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
    // The base also lists 1000 vertices, so the pyramid's 5 would make 1005 and pass the limit on
    // that count as well.
    for (int i = 0; i < 1000; ++i)
        big += "DATA " + QByteArray::number(i % 100) + "," + QByteArray::number(i / 100) + ",0\r\n";
    big += "DATA 999\r\n";
    for (int j = 0; j < 999; ++j)
        big += "DATA ,(" + QByteArray::number(j) + "," + QByteArray::number(j + 1) + ",999)\r\n";
    const QString base = Write(QStringLiteral("big.b"), big);
    const QmrRun refused = Qmr({QStringLiteral("append"), base, Example("pyramid.b"), Path(QStringLiteral("over.b"))});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(QString::fromUtf8(refused.err), QStringLiteral("APPEND ERROR: 頂点数または面数が1000を超えるため追加できません\n"));
    // The refusal comes before anything is saved, so OUT does not appear.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("over.b"))));
}

TEST_F(QmrTool, ScanPrintsTheScannerStream)
{
    const QString in = Write(QStringLiteral("tri.b"), Triangle);
    const QmrRun run = Qmr({QStringLiteral("scan"), in, QStringLiteral("--count"), QStringLiteral("17")});
    EXPECT_EQ(run.status, 0);
    // The 17 values are the count 3, nine coordinates, the face count 1, and then the face line.
    // Its empty field before the comma reads as "0 error", and the value that closes the
    // parentheses is marked "group". The last two zeros are read past the end of the text.
    EXPECT_EQ(run.out, "3\n0\n0\n0\n1\n0\n0\n0\n1\n0\n1\n0 error\n0\n1\n2 group\n0\n0\n");
    // The length is passed because the text holds a NUL, at which a plain C string would stop.
    const QString odd = Write(QStringLiteral("odd.b"), QByteArray("DATA 0.1,1e999,(7),-0,x\0,5", 27));
    // 0.1 shows the nine digits of its float value, 1e999 comes out as 1024, and -0 keeps its
    // sign. The word x is an error with value 0, and the text ends after it, so the sixth value is
    // a plain 0.
    EXPECT_EQ(Qmr({QStringLiteral("scan"), odd, QStringLiteral("--count"), QStringLiteral("6")}).out,
              "0.100000001\n1024\n7 group\n-0\n0 error\n0\n");
    // Without --count, 64 values are printed, however short the text is.
    EXPECT_EQ(Qmr({QStringLiteral("scan"), in}).out.count('\n'), 64);
    // As for loading, the text ends at a NUL byte: "5" is a whole value.
    const QString nul = Write(QStringLiteral("nul.b"), QByteArray("DATA 5\0,7", 10));
    // The 7 behind the NUL is not seen: the second value is the 0 given past the end.
    EXPECT_EQ(Qmr({QStringLiteral("scan"), nul, QStringLiteral("--count"), QStringLiteral("2")}).out, "5\n0\n");
}

TEST_F(QmrTool, ExamplesAreTheWritersOwnOutput)
{
    const struct {
        const char* name;
        const char* counts;
    } examples[] = {{"cube", "vertices 8\nfaces 6\n"}, {"pyramid", "vertices 5\nfaces 5\n"}, {"house", "vertices 10\nfaces 9\n"}};
    // Each example exists in a plain and a numbered flavour. Converting either one must give the
    // other byte for byte, so a change to the writer's format also means writing the example files
    // anew.
    for (const auto& example : examples) {
        const QString plain = Example(example.name) + QStringLiteral(".b");
        const QString numbered = Example(example.name) + QStringLiteral(".d");
        EXPECT_EQ(Qmr({QStringLiteral("info"), plain}).out, example.counts) << example.name;
        EXPECT_EQ(Qmr({QStringLiteral("info"), numbered}).out, example.counts) << example.name;
        // again.b and again.d are reused in each round, so this also depends on convert replacing
        // a file that is already there.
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
    // FileName holds bytes in the file system's encoding, hence encodeName.
    form->OpenDialog1.FileName = QFile::encodeName(Example("house.b"));
    form->LoadFile(nullptr);
    form->PaintBox1->resize(320, 240);
    // This click stands for --view side. The fields are set after it, so the pitch, projection and
    // zoom given on the command line are the ones in force at Redraw.
    form->ToolButton7Click(form->ToolButton7);
    form->FPitch = 0.4f;
    form->FParallel = false;
    form->FScale = 1.5f;
    // Like --frame, this is half the edge, so 100 means a frame 200 wide.
    form->FFrameHalf = 100;
    form->SelectAll1Click(form->SelectAll1);
    form->Redraw();
    // Both pictures are brought to one format first, since QImage treats images of different
    // formats as unequal even when their colours agree.
    const QImage expected = form->PaintBox1->Screen().convertToFormat(QImage::Format_RGB888);
    EXPECT_TRUE(image_comparison::SamePixels(image.convertToFormat(QImage::Format_RGB888), expected,
                                             QStringLiteral("qmr-render")));

    // Selection and view options show in the picture.
    const QString plain = Path(QStringLiteral("plain.png"));
    // The same command without --select-all, so any difference from the expected picture comes
    // from the selection.
    ASSERT_EQ(Qmr({QStringLiteral("render"), Example("house.b"), plain, QStringLiteral("--width"), QStringLiteral("320"),
                   QStringLiteral("--height"), QStringLiteral("240"), QStringLiteral("--view"), QStringLiteral("side"),
                   QStringLiteral("--pitch"), QStringLiteral("0.4"), QStringLiteral("--perspective"),
                   QStringLiteral("--zoom"), QStringLiteral("1.5"), QStringLiteral("--frame"), QStringLiteral("100")})
                  .status,
              0);
    EXPECT_TRUE(QImage(plain).convertToFormat(QImage::Format_RGB888) != expected)
        << "the picture without the selection is the same";
}

TEST_F(QmrTool, RenderOfAnEmptyFileIsAnEmptyModelAtTheDefaultSize)
{
    const QString in = Write(QStringLiteral("empty.b"), QByteArray());
    const QString png = Path(QStringLiteral("empty.png"));
    // An empty file is not a load error: it gives a model without vertices or faces, and render
    // still writes a picture.
    ASSERT_EQ(Qmr({QStringLiteral("render"), in, png}).status, 0);
    ExpectEightBitRgbPng(png);
    EXPECT_EQ(QImage(png).size(), QSize(602, 346));
}

// ------------------------------------------------------------------ pipes, names and special files

namespace {

// qmr run by the shell, for pipes, limits and names that are bytes: $QMR is the executable.
QmrRun Shell(const QString& script, const QString& folder)
{
    // The environment is a copy with QMR added, so the tests' own process is unchanged. The script
    // runs inside the given folder and can use bare file names. For a pipeline, the shell returns
    // the status of the last command.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QMR"), QStringLiteral(QMR_EXECUTABLE));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    return Finished(process);
}

QStringList Entries(const QTemporaryDir& dir)
{
    // Hidden and System bring in dot files and special files such as FIFOs, so a leftover
    // temporary file would show up. Sorting by name makes the list comparable with a fixed one.
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

}  // namespace

// "-" is standard input or output wherever a file is named; /dev/stdout as OUT too.
TEST_F(QmrTool, DashIsStandardInputAndOutput)
{
    Write(QStringLiteral("tri.b"), Triangle);
    // The triangle goes through an OBJ file and a pipe and must arrive with its counts intact. The
    // status checked is that of info, the last command in the pipe.
    const QmrRun piped = Shell(QStringLiteral("$QMR convert tri.b tri.obj && $QMR convert tri.obj - | $QMR info -"), dir.path());
    EXPECT_EQ(piped.status, 0) << piped.err.constData();
    EXPECT_EQ(piped.out, "vertices 3\nfaces 1\n");

    struct Row {
        const char* script;
        QByteArray out;
    };
    // The append row reads standard input as the base and tri.b as the added model: 3 + 3 vertices
    // and 1 + 1 faces. The check row takes just the last line, which holds the verdict.
    const Row rows[] = {
        {"$QMR convert tri.b -", Triangle},
        {"$QMR convert tri.b /dev/stdout", Triangle},
        {"$QMR convert - - < tri.b", Triangle},
        {"$QMR append - tri.b - < tri.b | $QMR info -", "vertices 6\nfaces 2\n"},
        {"$QMR scan - --count 2 < tri.b", "3\n0\n"},
        // check looks at its input twice, which standard input allows only if it is read once
        {"$QMR check - < tri.b | tail -n 1", "clean\n"},
    };
    for (const Row& row : rows) {
        const QmrRun run = Shell(QString::fromLatin1(row.script), dir.path());
        EXPECT_EQ(run.status, 0) << row.script << run.err.constData();
        EXPECT_EQ(run.out, row.out) << row.script;
    }
    const QmrRun png = Shell(QStringLiteral("$QMR render tri.b - --width 20 --height 10"), dir.path());
    EXPECT_EQ(png.status, 0);
    EXPECT_EQ(QImage::fromData(png.out, "PNG").size(), QSize(20, 10));
    // Only the two files named in the scripts exist, so "-" was not taken as the name of a file to
    // create.
    EXPECT_EQ(Entries(dir), (QStringList{QStringLiteral("tri.b"), QStringLiteral("tri.obj")}));
}

// Names reach the system call byte for byte; "--" lets a name look like an option.
TEST_F(QmrTool, NamesAreBytesAndDoubleDashEndsTheOptions)
{
    Write(QStringLiteral("tri.b"), Triangle);
    // The shell's printf makes the byte FF, which is not valid in UTF-8 and would not survive a
    // trip through QString. test -f then confirms that the file carries exactly that name.
    const QmrRun bytes = Shell(QStringLiteral("$QMR convert tri.b \"$(printf 'out\\377.b')\" && "
                                              "$QMR info \"$(printf 'out\\377.b')\" && "
                                              "test -f \"$(printf 'out\\377.b')\""),
                               dir.path());
    EXPECT_EQ(bytes.status, 0) << bytes.err.constData();
    EXPECT_EQ(bytes.out, "vertices 3\nfaces 1\n");
    unlink((QFile::encodeName(dir.path()) + "/out\xff.b").constData());  // QTemporaryDir cannot name it

    Write(QStringLiteral("--x.b"), Triangle);
    const QmrRun dashed = Qmr({QStringLiteral("info"), QStringLiteral("--"), Path(QStringLiteral("--x.b"))});
    EXPECT_EQ(dashed.status, 0) << dashed.err.constData();
    // Path() gives an absolute name that starts with a slash, so this relative run is the one
    // where both operands really begin with a dash.
    const QmrRun relative = Shell(QStringLiteral("$QMR convert -- --x.b -y.b && $QMR info -- -y.b"), dir.path());
    EXPECT_EQ(relative.status, 0) << relative.err.constData();
    EXPECT_EQ(relative.out, "vertices 3\nfaces 1\n");
    // The file exists, yet without "--" its name is read as an option, and that is a usage error.
    const QmrRun option = Shell(QStringLiteral("$QMR info --x.b"), dir.path());
    EXPECT_EQ(option.status, 2);
    EXPECT_TRUE(option.err.startsWith("qmr: unknown option --x.b\nusage: qmr")) << option.err.constData();
    // --help is answered even after a command whose operands are absent.
    EXPECT_EQ(Qmr({QStringLiteral("render"), QStringLiteral("--help")}).status, 0);
}

// A FIFO never makes qmr wait, as input or as output, and stays a FIFO.
TEST_F(QmrTool, SpecialFilesAreRefusedAtOnce)
{
    const QString in = Write(QStringLiteral("tri.b"), Triangle);
    const QString fifo = Path(QStringLiteral("pipe.b"));
    // Opening a FIFO normally blocks until the other end is opened. Nothing here opens it, so a
    // plain open for reading or writing would hang the test.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
    for (const QStringList& arguments : {QStringList{QStringLiteral("info"), fifo}, QStringList{QStringLiteral("check"), fifo},
                                         QStringList{QStringLiteral("scan"), fifo}}) {
        const QmrRun run = Qmr(arguments);
        EXPECT_EQ(run.status, 1) << arguments.join(' ').toStdString();
        EXPECT_EQ(QString::fromUtf8(run.err), QStringLiteral("LOAD ERROR: 読み込み失敗\n"));
    }
    // /dev/null is refused as OUT too, although /dev/stdout is accepted as another way to name
    // standard output.
    for (const QStringList& arguments : {QStringList{QStringLiteral("convert"), in, fifo},
                                         QStringList{QStringLiteral("render"), in, fifo},
                                         QStringList{QStringLiteral("convert"), in, QStringLiteral("/dev/null")}}) {
        const QmrRun run = Qmr(arguments);
        EXPECT_EQ(run.status, 1) << arguments.join(' ').toStdString();
        EXPECT_EQ(QString::fromUtf8(run.err), QStringLiteral("SAVE ERROR: 書き込み失敗\n"));
    }
    struct stat status {};
    // lstat looks at the entry itself. Saving by renaming a new file over the name would have left
    // a regular file here.
    ASSERT_EQ(lstat(QFile::encodeName(fifo).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(Entries(dir), (QStringList{QStringLiteral("pipe.b"), QStringLiteral("tri.b")}));
}

// Under a file-size limit render and convert report the save error and the old file stays.
TEST_F(QmrTool, WritesAreAtomicUnderAFileSizeLimit)
{
    Write(QStringLiteral("tri.b"), Triangle);
    // Makes the old picture only 8 by 8 pixels, small enough for the limit used below.
    ASSERT_EQ(Qmr({QStringLiteral("render"), Example("house.b"), Path(QStringLiteral("old.png")), QStringLiteral("--width"),
                   QStringLiteral("8"), QStringLiteral("--height"), QStringLiteral("8")}).status, 0);
    const QByteArray oldPng = ReadAll(Path(QStringLiteral("old.png")));
    ASSERT_LT(oldPng.size(), 512);
    // Single quotes keep the source path one word for the shell, even if it contains spaces.
    const QString house = QLatin1Char('\'') + Example("house.b") + QLatin1Char('\'');
    // The limit applies to this shell and what it starts, not to the test process. Writing past it
    // raises SIGXFSZ, which by default kills a process, so the message on stderr shows that qmr
    // survives and handles the failed write.
    const QmrRun render = Shell(QStringLiteral("ulimit -f 1; $QMR render %1 old.png").arg(house), dir.path());
    EXPECT_EQ(render.status, 1);
    EXPECT_EQ(QString::fromUtf8(render.err), QStringLiteral("SAVE ERROR: 書き込み失敗\n"));
    EXPECT_EQ(ReadAll(Path(QStringLiteral("old.png"))), oldPng);

    QByteArray big = "DATA 100\r\n";  // a listing past the limit's 512 bytes
    // Each vertex line has at least 18 bytes, so the 100 of them come to well over 512.
    for (int i = 0; i < 100; ++i)
        big += "DATA " + QByteArray::number(i) + ",1.5,-2.25\r\n";
    big += "DATA 98\r\n";
    for (int j = 0; j < 98; ++j)
        big += "DATA ,(" + QByteArray::number(j) + "," + QByteArray::number(j + 1) + "," + QByteArray::number(j + 2) + ")\r\n";
    Write(QStringLiteral("big.b"), big);
    // OUT is the existing tri.b, so a write in place would have cut it short before failing.
    const QmrRun convert = Shell(QStringLiteral("ulimit -f 1; $QMR convert big.b tri.b"), dir.path());
    EXPECT_EQ(convert.status, 1);
    EXPECT_EQ(ReadAll(Path(QStringLiteral("tri.b"))), Triangle);
    // Neither failed save leaves a partial or temporary file in the folder.
    EXPECT_EQ(Entries(dir), (QStringList{QStringLiteral("big.b"), QStringLiteral("old.png"), QStringLiteral("tri.b")}));
}

// Without a session's runtime folder qmr makes its own in the temporary folder, and takes one
// that is already there only when it is this user's alone: never through a link, never one
// whose mode it would have to change.
TEST_F(QmrTool, OwnRuntimeFolderIsPrivateOrRefused)
{
    // The name ends in the effective user id and must match the one qmr builds itself, or the
    // prepared folders below would go unnoticed.
    const QString runtime = Path(QStringLiteral("qmr-runtime-") + QString::number(geteuid()));
    const QString victim = Path(QStringLiteral("victim"));
    ASSERT_TRUE(QDir().mkdir(victim));
    // Sets the mode explicitly, so it does not depend on the umask of the test run.
    ASSERT_EQ(chmod(QFile::encodeName(victim).constData(), 0755), 0);
    const QString listing = Write(QStringLiteral("tri.b"), Triangle);
    // Removing XDG_RUNTIME_DIR makes qmr fall back on its own folder, and TMPDIR moves that folder
    // into this test's directory, away from the real temporary folder.
    const auto info = [&] {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        environment.insert(QStringLiteral("TMPDIR"), dir.path());
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(QMR_EXECUTABLE), {QStringLiteral("info"), listing});
        return Finished(process);
    };

    // First case: the name is a link to a folder that belongs to the same user. It is refused all
    // the same.
    ASSERT_TRUE(QFile::link(victim, runtime));
    QmrRun run = info();
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("is not a folder of this user's alone")) << run.err.constData();
    struct stat status {};
    // stat follows names to the target, and its mode is still 0755, so qmr did not tighten the
    // folder behind the link.
    ASSERT_EQ(stat(QFile::encodeName(victim).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0755u);

    // Removes the link, not the folder it points to.
    ASSERT_TRUE(QFile::remove(runtime));
    ASSERT_TRUE(QDir().mkdir(runtime));
    // Second case: a real folder of this user, but one that others may read and enter. qmr refuses
    // it and does not change the mode.
    ASSERT_EQ(chmod(QFile::encodeName(runtime).constData(), 0755), 0);
    EXPECT_EQ(info().status, 1);

    // Third case: nothing is there, so qmr has to create the folder.
    ASSERT_TRUE(QDir(runtime).removeRecursively());
    run = info();
    EXPECT_EQ(run.status, 0) << run.err.constData();
    ASSERT_EQ(lstat(QFile::encodeName(runtime).constData(), &status), 0);
    // Compares type and permissions together. With lstat a link could not pass as a folder, and
    // 0700 gives access to the owner alone.
    EXPECT_EQ(status.st_mode, S_IFDIR | 0700u);
}
