// The listing check: what it says about crafted listings, that the load it explains is the
// editor's own LoadFile, and `qmr check` as a real process.
#include "ListingLiterals.h"
#include "ModelFixture.h"
#include "QmrRunner.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"

#include "listing/ListingCheck.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Turns the report into a std::string, which GoogleTest prints as readable text in a failure
// message and which lets a whole report be compared with one literal.
std::string Joined(const QStringList& lines) { return lines.join(QLatin1Char('\n')).toStdString(); }

// Holds two windows so that one listing can be loaded twice by separate routes: form takes it
// through LoadFile, checked through ExplainListing. A test calls Check for the report, then
// ExpectAgreesWithTheEditor to compare the two windows. Both windows last for the whole test, so
// in a test that calls Check in a loop each load starts from what the previous listing left
// behind.
class ListingCheck : public ::testing::Test, protected TempFolder {
protected:
    // Opens the bytes as a file in one window, as Open does, and explains them in another.
    ListingCheckReport Check(const QByteArray& bytes)
    {
        // Each call uses the same file name, so after Check the open dialogs of both windows name
        // in.b with the latest bytes.
        const QString path = Write(QStringLiteral("in.b"), bytes);
        form->OpenDialog1.FileName = QFile::encodeName(path);
        form->LoadFile(nullptr);
        checked->OpenDialog1.FileName = QFile::encodeName(path);
        // The bytes are handed over directly here, while form had to read them back from the file.
        // Agreement between the windows therefore also covers the reading of the file.
        return ExplainListing(*checked, bytes);
    }

    // The check loads as Open does, and its account of the result is that load's.
    void ExpectAgreesWithTheEditor(const ListingCheckReport& report)
    {
        // The counts are asserted first because the loops below run to form's counts, and equal
        // counts keep the indices meaningful for both windows. A failed ASSERT leaves only this
        // helper, not the calling test, so callers that loop test HasFailure() themselves.
        ASSERT_EQ(checked->FVertexCount, form->FVertexCount);
        ASSERT_EQ(checked->FFaceCount, form->FFaceCount);
        // All four corner slots are compared, for triangles too, so a difference in the slot a
        // triangle does not need also counts as disagreement.
        for (std::int32_t f = 0; f < form->FFaceCount; ++f)
            for (int k = 0; k < 4; ++k)
                ASSERT_EQ(checked->FFaces[f][k], form->FFaces[f][k]);
        // Coordinates are compared exactly, without a tolerance: both windows read the same text
        // and must arrive at the same values.
        for (std::int32_t i = 0; i < form->FVertexCount; ++i)
            ASSERT_TRUE(checked->FVertexX[i] == form->FVertexX[i] && checked->FVertexY[i] == form->FVertexY[i] &&
                        checked->FVertexZ[i] == form->FVertexZ[i]);
        // The expected line is built from the editor's counts, not the checked window's, so the
        // report's wording is held to what LoadFile did. The nouns follow the count: 1 gives "1
        // vertex", while 0 and 3 give "vertices".
        const QString reads = QStringLiteral("reads as %1 %2, %3 %4")
                                  .arg(form->FVertexCount)
                                  .arg(form->FVertexCount == 1 ? "vertex" : "vertices")
                                  .arg(form->FFaceCount)
                                  .arg(form->FFaceCount == 1 ? "face" : "faces");
        // QStringList::contains matches whole entries, so the line must stand alone in the report
        // exactly as built.
        EXPECT_TRUE(report.lines.contains(reads)) << Joined(report.lines);
    }

    // Declared before the windows, so it is constructed before them and destroyed after them.
    ScriptedPrompts prompts;
    std::unique_ptr<TForm1> form = MakeForm();
    std::unique_ptr<TForm1> checked = MakeForm();
};

}  // namespace

TEST_F(ListingCheck, TheEditorsOwnFilesReadCleanlyAndSaveBackUnchanged)
{
    // Plain and line-numbered listings are both covered, because the save line names the form in
    // which the file would be written back.
    const struct {
        const char* file;
        const char* save;
    } rows[] = {
        {"cube.b", "save: writes the file back unchanged (plain listing)"},
        {"cube.d", "save: writes the file back unchanged (line-numbered listing)"},
        {"house.b", "save: writes the file back unchanged (plain listing)"},
        {"pyramid.d", "save: writes the file back unchanged (line-numbered listing)"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        // The source directory macro is joined to the path at compile time, so the examples are
        // found whatever directory the test is started from.
        QFile example(QStringLiteral(QUELMORA_SOURCE_DIR "/examples/") + row.file);
        ASSERT_TRUE(example.open(QIODevice::ReadOnly));
        const ListingCheckReport report = Check(example.readAll());
        EXPECT_EQ(report.findings, 0) << Joined(report.lines);
        EXPECT_TRUE(report.lines.contains(QString::fromUtf8(row.save))) << Joined(report.lines);
        // The verdict must be the last entry, not merely be present somewhere in the report.
        EXPECT_EQ(report.lines.last(), QStringLiteral("clean"));
        ExpectAgreesWithTheEditor(report);
    }

    // The one report compared in full, which also fixes the order of its lines and shows that
    // nothing else is said. The other tests look for single lines and would not notice an extra
    // one that is not counted as a finding.
    const ListingCheckReport triangle = Check(Triangle);
    EXPECT_EQ(Joined(triangle.lines), "line 1: 'QMR marker: Save writes straight back to this file\n"
                                      "line 2: vertex count 3\n"
                                      "line 6: face count 1\n"
                                      "reads as 3 vertices, 1 face\n"
                                      "save: writes the file back unchanged (plain listing)\n"
                                      "clean");
    // Two zero counts are a complete listing: no vertices and no faces are listed, so there is
    // nothing to miss and no finding.
    const ListingCheckReport empty = Check("'QMR1\r\nDATA 0\r\nDATA 0\r\n");
    EXPECT_EQ(empty.findings, 0) << Joined(empty.lines);
    EXPECT_TRUE(empty.lines.contains(QStringLiteral("save: writes the file back unchanged (plain listing)")));
}

TEST_F(ListingCheck, AHandWrittenListingReadsCleanlyButSaveWritesItsOwnForm)
{
    const ListingCheckReport report =
        Check("10 PRINT A,B\r\n20 END\r\nDATA 3\r\nDATA 0, 0, 0\r\nDATA 1,0,0\r\nDATA 0,1,0\r\nDATA 1\r\nDATA ,(0,1,2)\r\n");
    EXPECT_EQ(report.findings, 0) << Joined(report.lines);
    for (const char* line : {"no 'QMR marker at the start: Save asks for a file name first",
                             "text before the first DATA keyword (lines 1 to 2) is not read",
                             "line 3: vertex count 3", "line 7: face count 1",
                             "save: changes the file; the plain listing differs from line 1 on"})
        EXPECT_TRUE(report.lines.contains(QString::fromUtf8(line))) << line << "\n" << Joined(report.lines);
    ExpectAgreesWithTheEditor(report);
}

TEST_F(ListingCheck, FindingsOnCraftedListings)
{
    const struct {
        const char* name;
        // Held as a QByteArray because a listing may contain a NUL. The row with one passes the
        // length 5 explicitly, since a plain C string would end before the "junk" that follows the
        // NUL.
        QByteArray text;
        // The total of all findings, including those a row does not list below. In the row that
        // ends inside a corner list, the total of 4 leaves no room for a separate finding on each
        // of faces 1 to 4, which lie wholly past the end of the text.
        int findings;
        // Lines that must appear, in no particular order. Some only inform and do not add to the
        // total, such as "reads as 3 vertices, 2 faces", so this list can be longer than the
        // number of findings.
        std::vector<const char*> lines;
    } rows[] = {
        {"vertex count larger than the vertices listed",
         "'QMR1\r\nDATA 4\r\nDATA 0,0,0\r\nDATA 1,0,0\r\nDATA 0,1,0\r\nDATA 1\r\nDATA ,(0,1,2)\r\n",
         7,
         {"line 2: the vertex count is 4, but 3 vertex lines (lines 3 to 5) follow",
          "line 6: vertex 3 is read from a count line",
          "line 7: \"\" is not a number and reads as 0 (vertex 3 y)",
          "line 7: the face count is read from a face line",
          "line 7: \"2)\" stands where face 0's empty datum (the \",\" before \"(\") belongs and is skipped",
          "line 7: no further value can be read after this line; face 0 corner 0 and every value after it read as 0",
          "no face uses any of the 4 vertices: all are removed", "reads as 0 vertices, 0 faces"}},
        {"vertex count smaller than the vertices listed",
         "'QMR1\r\nDATA 2\r\nDATA 0,0,0\r\nDATA 1,0,0\r\nDATA 0,1,0\r\nDATA 1\r\nDATA ,(0,1,2)\r\n",
         4,
         {"line 2: the vertex count is 2, but 3 vertex lines (lines 3 to 5) follow",
          "line 5: face count 0", "line 5: the face count is read from a vertex line",
          "no face uses any of the 2 vertices: all are removed",
          "line 5: text past the last value read: 7 more values from \"1\" on are not read"}},
        {"face count smaller than the faces listed",
         Triangle + "DATA ,(2,1,0)\r\n",
         2,
         {"line 6: the face count is 1, but 2 face lines (lines 7 to 8) follow",
          "line 8: text past the last value read: 4 more values from \"\" on are not read",
          "reads as 3 vertices, 1 face"}},
        {"values, faces and vertices the load changes",
         "DATA 5\r\nDATA 0,0,0\r\nDATA 1,x,0\r\nDATA 0,1,0\r\nDATA 2000,1,1\r\nDATA 9,9,9\r\nDATA 4\r\n"
         "DATA ,(0,1,2)\r\nDATA ,(0,0,1,2)\r\nDATA ,(1,1,2,2)\r\nDATA ,(0,1,7)\r\nEND\r\n",
         8,
         {"line 3: \"x\" is not a number and reads as 0 (vertex 1 y)",
          "line 5: 2000 is beyond ±1024 and reads as 1024 (vertex 3 x)",
          "line 9: face 1 (0,0,1,2) repeats a corner and becomes the triangle (0,1,2)",
          "line 10: face 2 (1,1,2,2) has only 2 distinct corners and is removed",
          "line 11: face 3 (0,1,7) is dropped: corner 7 is out of range (5 vertices)",
          "line 5: vertex 3 is used by no face and is removed",
          "line 6: vertex 4 is used by no face and is removed",
          "line 12: text past the last value read: \"END\" is not read", "reads as 3 vertices, 2 faces"}},
        {"negative count", "DATA -3\r\nDATA 0\r\n", 1,
         {"line 1: vertex count 0", "line 1: vertex count -3 is negative and reads as 0", "line 2: face count 0"}},
        {"fractional counts and corners",
         "DATA 3.9\r\nDATA 0,0,0\r\nDATA 1,0,0\r\nDATA 0,1,0\r\nDATA 1\r\nDATA ,(0,1.5,2)\r\n", 2,
         {"line 1: vertex count 3.9 is not a whole number and reads as 3",
          "line 6: corner \"1.5\" of face 0 is not a whole number and reads as 1", "reads as 3 vertices, 1 face"}},
        {"count beyond the capacity", "DATA 1500\r\n", 4,
         {"line 1: vertex count 1000", "line 1: vertex count 1500 is more than 1000: 1000 are read",
          "line 1: the vertex count is 1000, but no vertex lines follow",
          "line 1: no further value can be read after this line; vertex 0 x and every value after it read as 0",
          "no face uses any of the 1000 vertices: all are removed"}},
        {"corner list without the leading comma",
         "'QMR1\r\nDATA 3\r\nDATA 0,0,0\r\nDATA 1,0,0\r\nDATA 0,1,0\r\nDATA 1\r\nDATA (0,1,2)\r\n", 3,
         {"line 7: \"(0\" stands where face 0's empty datum (the \",\" before \"(\") belongs and is skipped",
          "line 7: face 0 closes its corner list after 2 corners; the values after it are read as the rest of this face",
          "line 7: no further value can be read after this line; face 0 corner 2 and every value after it read as 0",
          "reads as 3 vertices, 1 face"}},
        {"five corners",
         "DATA 5\r\nDATA 0,0,0\r\nDATA 1,0,0\r\nDATA 1,1,0\r\nDATA 0,1,0\r\nDATA 0,0,1\r\nDATA 2\r\n"
         "DATA ,(0,1,2,3,4)\r\nDATA ,(2,3,4)\r\n",
         3,
         {"line 8: face 0 has no \")\" after its fourth corner: the values after it are read as the next face",
          "line 8: \"4)\" stands where face 1's empty datum (the \",\" before \"(\") belongs and is skipped",
          "line 9: \"\" is not a number and reads as 0 (face 1 corner 0)", "reads as 5 vertices, 2 faces"}},
        {"NUL byte", Triangle + QByteArray("\0junk", 5), 1,
         {"line 8: a NUL byte ends the text; the 5 bytes from it on are not read",
          "save: changes the file; the plain listing differs from line 8 on"}},
        {"no keyword", "Data 5\r\n", 2,
         {"no \"DATA\" or \"data\" keyword: only values after commas are read",
          "the text holds no values; vertex count and every value after it read as 0"}},
        {"empty file", "", 1, {"the text holds no values; vertex count and every value after it read as 0"}},
        {"a comment line longer than the scanner's reach",
         "'QMR1\r\nDATA 3\r\nDATA 0,0,0\r\nREM " + QByteArray(300, '-') + "\r\nDATA 1,0,0\r\nDATA 0,1,0\r\nDATA 1\r\nDATA ,(0,1,2)\r\n",
         3,
         {"line 3: no further value can be read after this line; vertex 1 x and every value after it read as 0",
          "no face uses any of the 3 vertices: all are removed",
          "line 4: text past the last value read: \"REM ------------------------------------...\" is not read"}},
        {"a text that ends inside a corner list, with faces still to come",
         "'QMR1\r\nDATA 3\r\nDATA 0,0,0\r\nDATA 1,0,0\r\nDATA 0,1,0\r\nDATA 5\r\nDATA ,(2", 4,
         {"line 7: no further value can be read after this line; face 0 corner 1 and every value after it read as 0",
          "line 7: face 0 (2,0,0,0) has only 2 distinct corners and is removed",
          "no face uses any of the 3 vertices: all are removed"}},
        {"placeholders in the file's text stay as they are", Triangle + "REM ,%1\r\n", 1,
         {"line 8: text past the last value read: 1 more value from \"%1\" on is not read"}},
        {"control bytes are shown escaped", Triangle + "REM ,\x1b]0;owned\x07\r\n", 1,
         {"line 8: text past the last value read: 1 more value from \"\\x1b]0;owned\\x07\" on is not read"}},
        {"a value that is not a number, with an escape sequence", "DATA \x1b[2J\r\n", 2,
         {"line 1: \"\\x1b[2J\" is not a number and reads as 0 (vertex count)"}},
        {"a long value is cut", "DATA " + QByteArray(50, '7') + "x\r\n", 2,
         {"line 1: \"7777777777777777777777777777777777777777...\" is not a number and reads as 0 (vertex count)"}},
        {"Shift-JIS text left unread", Triangle + "REM \x97\xa7\x95\xfb\x91\xcc,\x83\x65\x83\x58\x83\x67\r\n", 1,
         {"line 8: text past the last value read: 1 more value from \"テスト\" on is not read"}},
        {"a long Shift-JIS line left unread is shown by its start", Triangle + "REM " + QByteArray("\x83\x65").repeated(5000) + " \r\n", 1,
         {"line 8: text past the last value read: \"REM テテテテテテテテテテテテテテテテテテテテテテテテテテテテテテテテテテテテ...\" is not read"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Without the leading comma, "(0" is used up as the empty datum and only corners 1 and 2
        // are read. The missing ones read as 0, which still makes three distinct corners, so that
        // row ends with one face and all three vertices.
        const ListingCheckReport report = Check(row.text);
        EXPECT_EQ(report.findings, row.findings) << Joined(report.lines);
        // The "%1" row guards against text from the file being taken for a QString::arg
        // placeholder when further arguments are filled in. In the Shift-JIS rows the second byte
        // of a character can be an ASCII letter, such as 0x65, so a wrong decoding would show in
        // the expected text.
        for (const char* line : row.lines)
            EXPECT_TRUE(report.lines.contains(QString::fromUtf8(line))) << line << "\n---\n" << Joined(report.lines);
        // The closing line repeats the total, with the singular for exactly one.
        EXPECT_EQ(report.lines.last(), row.findings == 1 ? QStringLiteral("1 finding")
                                                         : QStringLiteral("%1 findings").arg(row.findings));
        ExpectAgreesWithTheEditor(report);
    }
}

TEST_F(ListingCheck, ManyFindingsOfOneKindAreSummedUp)
{
    QByteArray text = "DATA 30\r\n";
    for (int i = 0; i < 30; ++i)
        text += "DATA 1,1,1\r\n";
    text += "DATA 1\r\nDATA ,(0,1,2)\r\n";
    const ListingCheckReport report = Check(text);
    // The total counts every removed vertex, including the 17 that have no line of their own.
    EXPECT_EQ(report.findings, 27) << Joined(report.lines);
    EXPECT_TRUE(report.lines.contains(QStringLiteral("line 5: vertex 3 is used by no face and is removed")));
    EXPECT_FALSE(report.lines.contains(QStringLiteral("line 15: vertex 13 is used by no face and is removed")));
    EXPECT_TRUE(report.lines.contains(QStringLiteral("... and 17 more vertices removed as unused"))) << Joined(report.lines);
}

// Listings that are nearly right, in the ways hand-written ones go wrong: counts off by one,
// corner lists of 1 to 5 corners, missing commas, stray words, values out of range. Whatever
// the text, the check's account of the result must be what LoadFile made of it.
TEST_F(ListingCheck, ItsAccountAgreesWithTheEditorOnNearlyRightListings)
{
    // A fixed seed, so that a failing round comes back when the test is run again.
    std::mt19937 random(11);
    // The remainder lies in 0 to 99, so chance(5) holds for five of the hundred values.
    auto chance = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    // Both ends are included: pick(-2, 2) takes a remainder of 5, 0 to 4, and adds -2. high must
    // not be below low; at low - 1 the divisor would be 0.
    auto pick = [&](int low, int high) { return low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1)); };
    for (int round = 0; round < 300; ++round) {
        QByteArray text = chance(70) ? "'QMR1\r\n" : "";
        const int n = pick(0, 8);
        const int m = pick(0, 6);
        // The number of lines written below stays n, so one time in five the stated count may
        // disagree with it. With n = 0 the count can even be negative, down to -2.
        text += "DATA " + QByteArray::number(n + (chance(20) ? pick(-2, 2) : 0)) + "\r\n";
        for (int i = 0; i < n; ++i) {
            // The comma in this REM line matters: text after a comma is read as a value, so the
            // line shifts all that follows by one.
            text += chance(5) ? "REM a,b\r\n" : "";
            // "x" is not a number, 3000 is beyond the ±1024 limit, and ",7" adds a fourth value
            // that pushes the following ones along by one.
            text += "DATA " + QByteArray::number(pick(-3, 3)) + "," + (chance(5) ? "x" : "1.5") + "," +
                    (chance(5) ? "3000" : "0") + (chance(5) ? ",7" : "") + "\r\n";
        }
        text += (chance(50) ? "DATA " : "data ") + QByteArray::number(m + (chance(20) ? pick(-2, 2) : 0)) + "\r\n";
        for (int j = 0; j < m; ++j) {
            // Mostly the three or four corners a face can have, otherwise 1 to 5, so that lists
            // end too early or run on into the next face.
            const int corners = chance(80) ? pick(3, 4) : pick(1, 5);
            QByteArray list;
            // Valid corners are 0 to n - 1, so -1, n and n + 1 are out of range. The 0.5 makes the
            // expression a double, which QByteArray::number writes without a decimal point when it
            // is whole: 2 stays "2", while 2 - 0.5 becomes "1.5".
            for (int k = 0; k < corners; ++k)
                list += (k ? "," : "") + QByteArray::number(pick(-1, n + 1) - (chance(5) ? 0.5 : 0));
            // Leaving out the comma loses the empty datum before the bracket, and leaving out the
            // bracket loses the end of the list. Both move the values of later faces.
            text += QByteArray("DATA ") + (chance(90) ? "," : "") + "(" + list + (chance(95) ? ")" : "") + "\r\n";
        }
        if (chance(20))
            text += "END\r\n";
        // Puts the whole listing into any failure message, since the text exists nowhere else.
        SCOPED_TRACE(text.toStdString());
        ExpectAgreesWithTheEditor(Check(text));
        // The ASSERTs in the helper return only from the helper. Without this check the remaining
        // rounds would go on and bury the first failing listing.
        if (HasFailure())
            break;
    }
}

TEST_F(ListingCheck, ItsAccountAgreesWithTheEditorOnJunk)
{
    // Made of the characters listings consist of, so that chance can form keywords, numbers,
    // corner lists and line ends and the junk gets past the search for DATA. The last two bytes
    // are outside ASCII.
    static const char Alphabet[] = "DATAdata0123456789,.()-+eE \r\n\t'QMRx\x83\x81";
    std::mt19937 random(5);
    for (int round = 0; round < 300; ++round) {
        QByteArray text;
        const int length = static_cast<int>(random() % 400);
        // The - 1 leaves out the literal's terminating NUL, so a NUL gets in only through the
        // insertion below.
        for (int i = 0; i < length; ++i)
            text += Alphabet[random() % (sizeof Alphabet - 1)];
        // Every tenth text gets one NUL. The + 1 allows a position at the very end and keeps the
        // divisor from being 0 when the text is empty.
        if (round % 10 == 0)
            text.insert(static_cast<qsizetype>(random() % (text.size() + 1)), '\0');
        SCOPED_TRACE(text.toStdString());
        ExpectAgreesWithTheEditor(Check(text));
        if (HasFailure())
            break;
    }
}

// The explanation and the load it explains come from the bytes handed over, whatever the file
// named by the open dialog holds by then.
TEST_F(ListingCheck, ExplainsAndLoadsTheBytesItIsGiven)
{
    // Leaves form holding an empty model and its dialog naming a file with zero counts. Had the
    // next call read that file again, the counts would be 0 and 0 instead of Triangle's 3 and 1.
    Check("'QMR1\r\nDATA 0\r\nDATA 0\r\n");
    const ListingCheckReport report = ExplainListing(*form, Triangle);
    EXPECT_EQ(form->FVertexCount, 3);
    EXPECT_EQ(form->FFaceCount, 1);
    EXPECT_TRUE(report.lines.contains(QStringLiteral("reads as 3 vertices, 1 face"))) << Joined(report.lines);
    EXPECT_EQ(report.lines.last(), QStringLiteral("clean"));
}

// ---------------------------------------------------------------- qmr check

TEST_F(ListingCheck, QmrCheckExitStatusAndOutput)
{
    // Runs the command as a process, so the exit status and the two output streams are tested as a
    // caller sees them.
    const QmrRun clean = Qmr({QStringLiteral("check"), QStringLiteral(QUELMORA_SOURCE_DIR "/examples/cube.d")});
    EXPECT_EQ(clean.status, 0) << clean.out.constData();
    EXPECT_TRUE(clean.out.contains("save: writes the file back unchanged (line-numbered listing)\n")) << clean.out.constData();
    EXPECT_TRUE(clean.out.endsWith("\nclean\n"));
    EXPECT_TRUE(clean.err.isEmpty()) << clean.err.constData();

    const QString crafted = dir.filePath(QStringLiteral("crafted.b"));
    QFile file(crafted);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("DATA 3\r\nDATA 0,0,0\r\nDATA 1,nine,0\r\nDATA 0,1,0\r\nDATA 1\r\nDATA ,(0,1,2)\r\n");
    // QFile buffers what is written. Closing it puts the whole text on disk before the other
    // process opens the file.
    file.close();
    const QmrRun findings = Qmr({QStringLiteral("check"), crafted});
    EXPECT_EQ(findings.status, 1);
    EXPECT_TRUE(findings.out.contains("line 3: \"nine\" is not a number and reads as 0 (vertex 1 y)\n")) << findings.out.constData();
    EXPECT_TRUE(findings.out.endsWith("\n1 finding\n"));
    EXPECT_TRUE(QFile::exists(crafted));

    // A file that cannot be loaded gives status 1, as findings do. The two differ in their output:
    // here the message goes to the error stream and standard output stays empty.
    const QmrRun missing = Qmr({QStringLiteral("check"), dir.filePath(QStringLiteral("none.b"))});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, QStringLiteral("LOAD ERROR: 読み込み失敗\n").toUtf8());
    EXPECT_TRUE(missing.out.isEmpty());

    // No input, two inputs, and an option in front of the input: each is a usage error with status
    // 2, distinct from the 1 for findings or a failed load.
    for (const QStringList& usage : {QStringList{QStringLiteral("check")},
                                     QStringList{QStringLiteral("check"), crafted, crafted},
                                     QStringList{QStringLiteral("check"), QStringLiteral("--numbered"), crafted}}) {
        const QmrRun run = Qmr(usage);
        EXPECT_EQ(run.status, 2) << usage.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains("usage: qmr convert"));
    }
    // Help that was asked for goes to standard output, whereas the usage errors above print theirs
    // on the error stream.
    EXPECT_TRUE(Qmr({QStringLiteral("--help")}).out.contains("       qmr check IN\n"));
}
