// The readers in examples/readers/ run in real BASIC interpreters on listings, through
// scripts/read-in-basic.sh as a user runs them. Every reader must print one and the same text,
// and it must be what the editor itself reads from the file: the counts, each vertex's x, y and
// z as the listing writes them, each face's corners.
#include "ModelFixture.h"
#include "QmrRunner.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"
#include "listing/CoordinateText.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <tuple>

namespace {

const QString Examples = QStringLiteral(QUELMORA_SOURCE_DIR "/examples/");

struct Reader {
    const char* name;  // the NAME of scripts/read-in-basic.sh, also the interpreter's command
    int randomSize;    // vertices and faces of the random models it reads
};

// PC-BASIC spends about a tenth of a millisecond on every statement, so a full-size listing
// takes it most of a minute; its arrays are dimensioned for a full model before it reads anything,
// so a smaller listing shows as well that a full model fits.
const Reader Readers[] = {
    {"bwbasic", MaxVertices}, {"brandy", MaxVertices}, {"pcbasic", 600}, {"yabasic", MaxVertices}};

enum class Listing { Examples, Empty, RandomPlain, RandomNumbered, NumberForms };
const char* const ListingNames[] = {"Examples", "Empty", "RandomPlain", "RandomNumbered", "NumberForms"};

void PrintTo(const Reader& reader, std::ostream* os) { *os << reader.name; }
void PrintTo(Listing listing, std::ostream* os) { *os << ListingNames[static_cast<int>(listing)]; }

// The text every reader prints, without what the interpreter prints around it: from the line
// "vertices N" on, with line ends as LF (GW-BASIC writes CR LF) and no empty lines.
QList<QByteArray> ReadersLines(const QByteArray& out)
{
    QList<QByteArray> lines;
    bool started = false;
    for (QByteArray line : out.split('\n')) {
        line = line.trimmed();
        started = started || line.startsWith("vertices ");
        if (started && !line.isEmpty())
            lines.append(line);
    }
    return lines;
}

// The same text made from what the editor reads, through qmr's info and its OBJ export, whose
// coordinates are the shortest texts of the exact floats, written back as the listing writes them.
QList<QByteArray> EditorsLines(const QString& listing, const QString& obj)
{
    const QmrRun convert = Qmr({QStringLiteral("convert"), listing, obj});
    EXPECT_EQ(convert.status, 0) << convert.err.constData();
    const QmrRun info = Qmr({QStringLiteral("info"), listing});
    EXPECT_EQ(info.status, 0) << info.err.constData();
    const QList<QByteArray> counts = info.out.trimmed().split('\n');

    QList<QByteArray> vertices, faces;
    for (const QByteArray& line : ReadAll(obj).split('\n')) {
        if (line.startsWith("v ")) {
            QByteArray text = "vertex " + QByteArray::number(vertices.size()) + ":";
            for (const QByteArray& word : line.mid(2).trimmed().split(' ')) {
                float value = 0.0f;
                std::from_chars(word.constData(), word.constData() + word.size(), value);
                text += " " + QByteArray::fromStdString(CoordinateText(value));
            }
            vertices.append(text);
        } else if (line.startsWith("f ")) {
            QByteArray text = "face " + QByteArray::number(faces.size()) + ":";
            for (const QByteArray& corner : line.mid(2).trimmed().split(' '))
                text += " " + QByteArray::number(corner.toInt() - 1);
            faces.append(text);
        }
    }
    return QList<QByteArray>{counts.value(0)} + vertices + QList<QByteArray>{counts.value(1)} + faces;
}

// Says where two texts part, rather than printing two thousand lines.
::testing::AssertionResult SameLines(const QList<QByteArray>& actual, const QList<QByteArray>& expected)
{
    for (qsizetype i = 0; i < std::max(actual.size(), expected.size()); ++i) {
        if (actual.value(i) != expected.value(i))
            return ::testing::AssertionFailure() << "line " << i + 1 << " of " << expected.size() << ": read \""
                                                 << actual.value(i).constData() << "\", expected \""
                                                 << expected.value(i).constData() << "\"";
    }
    return ::testing::AssertionSuccess();
}

// An empty model saved by the editor: a BASIC whose FOR runs its body at least once would read
// past the end here.
void SaveEmptyModel(const QString& path, bool numbered)
{
    ScriptedPrompts prompts;
    auto form = MakeForm();
    form->SaveDialog1.FileName = QFile::encodeName(path);
    form->SaveDialog1.FilterIndex = numbered ? 2 : 1;
    form->FHasFileName = true;
    form->FileSaveClick(nullptr);
    EXPECT_TRUE(prompts.messages.empty());
}

// A model of `size` vertices and faces, saved by the editor: random coordinates from 1e-6
// (saved as 0) to 1024 and a random mix of triangles and quads that uses every vertex.
void SaveRandomModel(const QString& path, int size, unsigned seed, bool numbered)
{
    ScriptedPrompts prompts;
    auto form = MakeForm();
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    auto coordinate = [&] { return std::ldexp(unit(random), static_cast<int>(random() % 30) - 19); };
    for (int i = 0; i < size; ++i)
        AddVertex(*form, coordinate(), coordinate(), coordinate());
    for (int first = 0; first + 2 < size; ++first) {
        if (first + 3 < size && random() % 2)
            AddFace(*form, first, first + 1, first + 3, first + 2);
        else
            AddFace(*form, first + 2, first, first + 1, first + 1);
    }
    AddFace(*form, 0, size / 2, size - 1, size - 1);
    AddFace(*form, size - 2, 1, size * 3 / 5, 2);
    form->SaveDialog1.FileName = QFile::encodeName(path);
    form->SaveDialog1.FilterIndex = numbered ? 2 : 1;
    form->FHasFileName = true;
    form->FileSaveClick(nullptr);
    EXPECT_TRUE(prompts.messages.empty());
}

// Every number form the writer has, as a hand-written listing, and the lines a reader prints
// for it: each coordinate exactly as written (beyond 1024 too, which the editor would clamp).
QList<QByteArray> WriteNumberForms(const QString& path)
{
    const QList<QByteArray> texts = {"1.00001E-5", "5E-5",       "0.0001",   "0.00012345",  "0.1",       "-2.5",
                                     "0.6666667",  "3.141593",   "123.456",  "1024.063",    "-1024.063", "1000000",
                                     "1E7",        "1.234568E7", "1E8",      "1.000001E-5", "-0.001",    "999.9999",
                                     "9999999",    "0.9999999",  "12.5",     "-0.000125",   "0",         "1020"};
    const qsizetype count = texts.size() / 3;
    QByteArray listing = "'QMR1\r\nDATA " + QByteArray::number(count) + "\r\n";
    QList<QByteArray> lines = {"vertices " + QByteArray::number(count)};
    for (qsizetype i = 0; i < count; ++i) {
        const QByteArray x = texts[3 * i], y = texts[3 * i + 1], z = texts[3 * i + 2];
        listing += "DATA " + x + "," + y + "," + z + "\r\n";
        lines.append("vertex " + QByteArray::number(i) + ": " + x + " " + y + " " + z);
    }
    listing += "DATA 2\r\nDATA ,(0,1,2,3)\r\nDATA ,(7,6,5)\r\n";
    lines += {"faces 2", "face 0: 0 1 2 3", "face 1: 7 6 5"};
    WriteFile(path, listing);
    return lines;
}

// PC-BASIC makes its settings folders on its first run without minding a second run that
// does the same at once; the first run here is made one at a time across test processes.
void FirstRunAlone(const QString& program)
{
    QLockFile lock(QDir::temp().filePath(QStringLiteral("quelmora-first-%1-run.lock").arg(program)));
    ASSERT_TRUE(lock.lock());
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, {QStringLiteral("-v")});
    process.waitForFinished(60000);
}

class BasicReaders : public ::testing::TestWithParam<std::tuple<Reader, Listing>> {
protected:
    void SetUp() override
    {
        const QString program = QString::fromLatin1(reader().name);
        if (QStandardPaths::findExecutable(program).isEmpty())
            GTEST_SKIP() << program.toStdString() << " is not installed (scripts/install-deps.sh installs it)";
        if (program == QLatin1String("pcbasic"))
            FirstRunAlone(program);
    }

    const Reader& reader() const { return std::get<0>(GetParam()); }

    // What the reader printed for the listing, run by the script as its comment says.
    QByteArray Run(const QString& listing)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUELMORA_BASIC_SECONDS"), QStringLiteral("150"));
        process.setProcessEnvironment(environment);
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(QStringLiteral(QUELMORA_SOURCE_DIR "/scripts/read-in-basic.sh"),
                      {QString::fromLatin1(reader().name), listing});
        EXPECT_TRUE(process.waitForFinished(200000)) << reader().name << " did not finish on " << listing.toStdString();
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
        return process.readAllStandardOutput();
    }

    void ExpectEditorsReading(const QString& listing)
    {
        EXPECT_TRUE(SameLines(ReadersLines(Run(listing)), EditorsLines(listing, dir.Path(QStringLiteral("model.obj")))))
            << reader().name << " on " << listing.toStdString();
    }

    TempFolder dir;
};

TEST_P(BasicReaders, PrintsWhatTheEditorReads)
{
    switch (std::get<1>(GetParam())) {
    case Listing::Examples:
        for (const char* name : {"cube.b", "cube.d", "pyramid.b", "pyramid.d", "house.b", "house.d"})
            ExpectEditorsReading(Examples + QLatin1String(name));
        break;
    case Listing::Empty:
        for (bool numbered : {false, true}) {
            const QString path = dir.Path(numbered ? QStringLiteral("empty.d") : QStringLiteral("empty.b"));
            SaveEmptyModel(path, numbered);
            ExpectEditorsReading(path);
        }
        break;
    case Listing::RandomPlain:
    case Listing::RandomNumbered: {
        const bool numbered = std::get<1>(GetParam()) == Listing::RandomNumbered;
        const QString path = dir.Path(numbered ? QStringLiteral("random.d") : QStringLiteral("random.b"));
        SaveRandomModel(path, reader().randomSize, numbered ? 2 : 1, numbered);
        const QByteArray size = QByteArray::number(reader().randomSize);
        ASSERT_EQ(Qmr({QStringLiteral("info"), path}).out, "vertices " + size + "\nfaces " + size + "\n");
        ExpectEditorsReading(path);
        break;
    }
    case Listing::NumberForms: {
        const QString path = dir.Path(QStringLiteral("numbers.b"));
        const QList<QByteArray> expected = WriteNumberForms(path);
        EXPECT_TRUE(SameLines(ReadersLines(Run(path)), expected)) << reader().name;
        break;
    }
    }
}

std::string CaseName(const ::testing::TestParamInfo<BasicReaders::ParamType>& info)
{
    return std::string(std::get<0>(info.param).name) + "_" + ListingNames[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(ReaderByListing, BasicReaders,
                         ::testing::Combine(::testing::ValuesIn(Readers),
                                            ::testing::Values(Listing::Examples, Listing::Empty, Listing::RandomPlain,
                                                              Listing::RandomNumbered, Listing::NumberForms)),
                         CaseName);

// bwBASIC's reader also reads the DATA lines that follow it in its own file, LISTING empty.
TEST(BwbasicReader, ReadsAListingAppendedToIt)
{
    const QString bwbasic = QStandardPaths::findExecutable(QStringLiteral("bwbasic"));
    if (bwbasic.isEmpty())
        GTEST_SKIP() << "bwbasic is not installed (scripts/install-deps.sh installs it)";
    TempFolder dir;
    for (const char* name : {"house.b", "house.d"}) {
        const QString listing = Examples + QLatin1String(name);
        const QString both = dir.Write(QStringLiteral("both.bas"),
                                       ReadAll(Examples + QStringLiteral("readers/bwbasic.bas")) + ReadAll(listing));
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LISTING"), QString());
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(dir.dir.path());
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(bwbasic, {both});
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_TRUE(SameLines(ReadersLines(process.readAllStandardOutput()),
                              EditorsLines(listing, dir.Path(QStringLiteral("model.obj")))))
            << name;
    }
}

// The script prints the reader's text alone: byte for byte the same whichever BASIC ran it, LF
// line ends, no banner. A listing the reader cannot read leaves standard output empty, and the
// reader's message goes to standard error with a failing status, in every BASIC.
TEST(ReadInBasic, PrintsTheReadersTextAloneTheSameInEveryBasic)
{
    TempFolder dir;
    const QString house = Examples + QStringLiteral("house.d");
    const QByteArray expected = EditorsLines(house, dir.Path(QStringLiteral("model.obj"))).join('\n') + '\n';
    const QString tooMany = dir.Write(QStringLiteral("too-many.b"), "'QMR1\r\nDATA 2000\r\nDATA 1,2,3\r\n");
    for (const Reader& reader : Readers) {
        const QString program = QString::fromLatin1(reader.name);
        if (QStandardPaths::findExecutable(program).isEmpty())
            GTEST_SKIP() << program.toStdString() << " is not installed (scripts/install-deps.sh tests installs it)";
        if (program == QLatin1String("pcbasic"))
            FirstRunAlone(program);
        for (const QString& listing : {house, tooMany}) {
            QProcess process;
            process.setStandardInputFile(QProcess::nullDevice());
            process.start(QStringLiteral(QUELMORA_SOURCE_DIR "/scripts/read-in-basic.sh"), {program, listing});
            ASSERT_TRUE(process.waitForFinished(120000)) << reader.name;
            const QByteArray out = process.readAllStandardOutput(), err = process.readAllStandardError();
            if (listing == house) {
                EXPECT_EQ(process.exitCode(), 0) << reader.name << ": " << err.constData();
                EXPECT_EQ(out, expected) << reader.name;
                EXPECT_EQ(err, "") << reader.name;
            } else {
                EXPECT_NE(process.exitCode(), 0) << reader.name;
                EXPECT_EQ(out, "") << reader.name;
                EXPECT_TRUE(err.contains("bad vertex count 2000")) << reader.name << ": " << err.constData();
            }
        }
    }
}

}  // namespace
