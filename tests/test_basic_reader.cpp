// The BASIC program in examples/ run in a real BASIC interpreter (bwBASIC) on saved listings:
// everything it READs must be what the editor itself reads from the same file.
#include "ModelFixture.h"
#include "QmrRunner.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <charconv>
#include <random>
#include <vector>

namespace {

const QString ReaderProgram = QStringLiteral(QUELMORA_SOURCE_DIR "/examples/readlisting.bas");

// A model as text: counts, coordinate texts and 0-based corner lists, in file order.
struct ModelText {
    QByteArray counts;           // "vertices N\nfaces M\n", as qmr info prints them
    QList<QByteArray> vertices;  // "x y z"
    QList<QByteArray> faces;     // "a b c" or "a b c d"
};

// The lines after "vertices": "vertex I: X Y Z" and "face J: A B C [D]", as the program prints.
ModelText ParseReaderOutput(const QByteArray& out)
{
    ModelText model;
    const qsizetype start = out.indexOf("vertices ");
    for (const QByteArray& line : out.mid(start < 0 ? out.size() : start).split('\n')) {
        const qsizetype colon = line.indexOf(": ");
        if (line.startsWith("vertices ") || line.startsWith("faces "))
            model.counts += line.trimmed() + '\n';
        else if (line.startsWith("vertex ") && colon > 0)
            model.vertices.append(line.mid(colon + 2).trimmed());
        else if (line.startsWith("face ") && colon > 0)
            model.faces.append(line.mid(colon + 2).trimmed());
    }
    return model;
}

// The same from qmr's OBJ export, whose coordinates are the shortest texts of the exact floats.
ModelText ParseObj(const QByteArray& obj)
{
    ModelText model;
    for (const QByteArray& line : obj.split('\n')) {
        if (line.startsWith("v ")) {
            model.vertices.append(line.mid(2).trimmed());
        } else if (line.startsWith("f ")) {
            QList<QByteArray> corners;
            for (const QByteArray& corner : line.mid(2).trimmed().split(' '))
                corners.append(QByteArray::number(corner.toInt() - 1));
            model.faces.append(corners.join(' '));
        }
    }
    return model;
}

// The float32 values of a line of coordinate texts: the program prints the listing's seven
// digits, which read back to the very float the editor holds.
std::vector<float> Floats(const QByteArray& line)
{
    std::vector<float> values;
    for (const QByteArray& word : line.split(' ')) {
        float value = 0.0f;
        std::from_chars(word.constData(), word.constData() + word.size(), value);
        values.push_back(value);
    }
    return values;
}

class BasicReader : public ::testing::Test {
protected:
    void SetUp() override
    {
        bwbasic = QStandardPaths::findExecutable(QStringLiteral("bwbasic"));
        if (bwbasic.isEmpty())
            GTEST_SKIP() << "bwbasic is not installed (scripts/install-deps.sh installs it)";
    }

    // The program with the listing MERGEd at run time, as the help page shows.
    QByteArray RunMerging(const QString& listing)
    {
        return RunBasic(ReaderProgram, listing);
    }
    // The program with the listing appended to it in one file, LISTING empty.
    QByteArray RunConcatenated(const QString& listing)
    {
        const QString combined = dir.filePath(QStringLiteral("combined.bas"));
        WriteFile(combined, ReadAll(ReaderProgram) + ReadAll(listing));
        return RunBasic(combined, QString());
    }

    // What the editor reads from the listing, through qmr's info and OBJ export.
    ModelText EditorsReading(const QString& listing)
    {
        const QString obj = dir.filePath(QStringLiteral("model.obj"));
        const QmrRun convert = Qmr({QStringLiteral("convert"), listing, obj});
        EXPECT_EQ(convert.status, 0) << convert.err.constData();
        ModelText model = ParseObj(ReadAll(obj));
        const QmrRun info = Qmr({QStringLiteral("info"), listing});
        EXPECT_EQ(info.status, 0) << info.err.constData();
        model.counts = info.out;
        return model;
    }

    void ExpectSameReading(const QString& listing)
    {
        const ModelText editor = EditorsReading(listing);
        for (const QByteArray& out : {RunMerging(listing), RunConcatenated(listing)}) {
            const ModelText basic = ParseReaderOutput(out);
            ASSERT_EQ(basic.counts.toStdString(), editor.counts.toStdString()) << listing.toStdString() << "\n" << out.constData();
            ASSERT_EQ(basic.vertices.size(), editor.vertices.size()) << listing.toStdString();
            ASSERT_EQ(basic.faces.size(), editor.faces.size()) << listing.toStdString();
            for (qsizetype i = 0; i < basic.vertices.size(); ++i)
                ASSERT_EQ(Floats(basic.vertices[i]), Floats(editor.vertices[i]))
                    << listing.toStdString() << " vertex " << i << ": " << basic.vertices[i].constData();
            for (qsizetype j = 0; j < basic.faces.size(); ++j)
                ASSERT_EQ(basic.faces[j].toStdString(), editor.faces[j].toStdString()) << listing.toStdString() << " face " << j;
        }
    }

    QString bwbasic;
    QTemporaryDir dir;

private:
    QByteArray RunBasic(const QString& program, const QString& listing)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LISTING"), listing);
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(dir.path());
        process.setStandardInputFile(QProcess::nullDevice());  // the interpreter's prompt gets end of file
        process.start(bwbasic, {program});
        EXPECT_TRUE(process.waitForFinished(60000));
        const QByteArray out = process.readAllStandardOutput();
        EXPECT_FALSE(out.contains("ERROR")) << out.constData();
        return out;
    }
};

// A full model, 1000 vertices and 1000 faces, of random coordinates from 1e-6 (saved as 0) to
// 1024 and a random mix of triangles and quads that uses every vertex, saved by the editor.
QString SaveRandomFullModel(const QString& path, unsigned seed, bool numbered)
{
    ScriptedPrompts prompts;
    auto form = MakeForm();
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    auto coordinate = [&] { return std::ldexp(unit(random), static_cast<int>(random() % 30) - 19); };
    for (int i = 0; i < MaxVertices; ++i)
        AddVertex(*form, coordinate(), coordinate(), coordinate());
    for (int first = 0; first + 2 < MaxVertices; ++first) {
        if (first + 3 < MaxVertices && random() % 2)
            AddFace(*form, first, first + 1, first + 3, first + 2);
        else
            AddFace(*form, first + 2, first, first + 1, first + 1);
    }
    AddFace(*form, 0, 500, 999, 999);
    AddFace(*form, 998, 1, 600, 2);
    form->SaveDialog1.FileName = QFile::encodeName(path);
    form->SaveDialog1.FilterIndex = numbered ? 2 : 1;
    form->FHasFileName = true;
    form->FileSaveClick(nullptr);
    EXPECT_TRUE(prompts.messages.empty());
    return path;
}

}  // namespace

TEST_F(BasicReader, ReadsTheExamplesAsTheEditorDoes)
{
    for (const char* name : {"cube.b", "cube.d", "pyramid.b", "pyramid.d", "house.b", "house.d"})
        ExpectSameReading(QStringLiteral(QUELMORA_SOURCE_DIR "/examples/") + name);
}

TEST_F(BasicReader, ReadsRandomFullModelsInBothFlavours)
{
    for (bool numbered : {false, true}) {
        const QString path = dir.filePath(numbered ? QStringLiteral("full.d") : QStringLiteral("full.b"));
        SaveRandomFullModel(path, numbered ? 2 : 1, numbered);
        ASSERT_EQ(EditorsReading(path).counts, "vertices 1000\nfaces 1000\n");
        ExpectSameReading(path);
    }
}

TEST_F(BasicReader, PrintsEveryNumberFormOfTheListing)
{
    // One vertex per row of the writer's table of coordinate texts, read back as written.
    const QList<QByteArray> texts = {"1.00001E-5", "5E-5",      "0.0001",   "0.00012345", "0.1",     "-2.5",
                                     "0.6666667",  "3.141593",  "123.456",  "1024.063",   "-1024.063", "1000000",
                                     "1E7",        "1.234568E7", "1E8",     "1.000001E-5", "-0.001",  "999.9999",
                                     "9999999",    "0.9999999", "12.5",     "-0.000125",  "0",       "1020"};
    QByteArray listing = "'QMR1\r\nDATA " + QByteArray::number(texts.size() / 3) + "\r\n";
    for (qsizetype i = 0; i < texts.size(); i += 3)
        listing += "DATA " + texts[i] + "," + texts[i + 1] + "," + texts[i + 2] + "\r\n";
    listing += "DATA 2\r\nDATA ,(0,1,2,3)\r\nDATA ,(7,6,5)\r\n";
    const QString path = dir.filePath(QStringLiteral("numbers.b"));
    WriteFile(path, listing);

    const ModelText basic = ParseReaderOutput(RunMerging(path));
    ASSERT_EQ(basic.vertices.size(), texts.size() / 3);
    for (qsizetype i = 0; i < basic.vertices.size(); ++i)
        EXPECT_EQ(basic.vertices[i].toStdString(), (texts[3 * i] + " " + texts[3 * i + 1] + " " + texts[3 * i + 2]).toStdString());
    EXPECT_EQ(basic.faces, QList<QByteArray>({"0 1 2 3", "7 6 5"}));
}
