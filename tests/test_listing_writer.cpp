// DATA listing writer: both flavours byte for byte, the coordinate format, and the Save command
// with its failure paths on real files.
#include "ListingLiterals.h"
#include "ModelFixture.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"

#include "listing/CoordinateText.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace {

// Save errors have only OK, and Save As is cancelled; the tests check what was shown.
struct SavePrompts : ScriptedPrompts {
    SavePrompts() { defaultAnswer = IDCANCEL; }
};

void MakeWorkedExample(TForm1& form)
{
    AddVertex(form, 0, 0, 0);
    AddVertex(form, 1, 0, 0);
    AddVertex(form, 0, 1, 0);
    // The fourth corner repeats the third, which is how the model stores a triangle. The listing
    // then shows three corners.
    AddFace(form, 0, 1, 2, 2);
}

// A save-ready window writing to path with the given filter.
std::unique_ptr<TForm1> FormSavingTo(const QString& path, int filterIndex)
{
    auto form = MakeForm();
    // The dialog keeps the name as encoded bytes, so the path is converted the way `QFile` encodes
    // file names.
    form->SaveDialog1.FileName = QFile::encodeName(path);
    form->SaveDialog1.FilterIndex = filterIndex;
    // Without this flag the save command turns to Save As, even when the dialog already holds a
    // name.
    form->FHasFileName = true;
    return form;
}

// Hidden entries are included so that a temporary file left beside the target would show up in the
// tests that compare folder contents.
QStringList FolderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

}  // namespace

// ---------------------------------------------------------------- Coordinate text

struct CoordinateCase {
    // The rows give `float` values, so the expected text belongs to the nearest float and not to
    // the decimal in the source.
    float value;
    const char* text;
};

class CoordinateTextTest : public ::testing::TestWithParam<CoordinateCase> {};

TEST_P(CoordinateTextTest, FormatsSevenSignificantDigitsHalfAwayFromZero)
{
    EXPECT_EQ(CoordinateText(GetParam().value), GetParam().text) << GetParam().value;
}

// The float nearest 0.00001 lies slightly below it and is written as 0, while 0.0000100001 keeps
// its digits. Fixed notation covers 0.0001 to 9999999, and outside that the text has an exponent.
// The tie 12345665 becomes 1.234567E7, where rounding to even would give 1.234566E7. Which
// notation applies is decided after rounding: 99999.99609375 carries to "100000".
INSTANTIATE_TEST_SUITE_P(
    Table, CoordinateTextTest,
    ::testing::Values(
        CoordinateCase{0.0f, "0"}, CoordinateCase{-0.0f, "0"}, CoordinateCase{0.000005f, "0"},
        CoordinateCase{0.00001f, "0"}, CoordinateCase{-0.00001f, "0"},
        CoordinateCase{0.0000100001f, "1.00001E-5"}, CoordinateCase{0.00005f, "5E-5"},
        CoordinateCase{0.0001f, "0.0001"}, CoordinateCase{0.00012345f, "0.00012345"},
        CoordinateCase{0.1f, "0.1"}, CoordinateCase{-2.5f, "-2.5"},
        CoordinateCase{2.0f / 3.0f, "0.6666667"}, CoordinateCase{3.14159265f, "3.141593"},
        CoordinateCase{123.456f, "123.456"}, CoordinateCase{1024.0625f, "1024.063"},
        CoordinateCase{-1024.0625f, "-1024.063"}, CoordinateCase{1000000.0f, "1000000"},
        CoordinateCase{10000000.0f, "1E7"}, CoordinateCase{12345678.0f, "1.234568E7"},
        CoordinateCase{100000000.0f, "1E8"},
        // Exact ties of the float value round away from zero, not to even.
        CoordinateCase{0.5078125f, "0.5078125"}, CoordinateCase{1.00000025f, "1"},
        CoordinateCase{2.0000005f, "2"}, CoordinateCase{1234.5625f, "1234.563"},
        CoordinateCase{12345675.0f, "1.234568E7"},
        CoordinateCase{12345665.0f, "1.234567E7"},
        // Rounding that carries into the next decade changes the notation's exponent.
        CoordinateCase{9.9999999e-4f, "0.001"}, CoordinateCase{99999.99609375f, "100000"},
        CoordinateCase{-99999.99609375f, "-100000"},
        // Boundaries of fixed notation, and the extremes of float.
        CoordinateCase{0.001f, "0.001"}, CoordinateCase{0.00099f, "0.00099"},
        CoordinateCase{0.000099f, "9.9E-5"},
        CoordinateCase{9999999.0f, "9999999"}, CoordinateCase{1024.0f, "1024"},
        CoordinateCase{-1024.0f, "-1024"}, CoordinateCase{3.4028235e38f, "3.402823E38"},
        CoordinateCase{16777216.0f, "1.677722E7"}));

TEST(CoordinateText, HundredsOfRandomValuesRoundLikeTheExactExpansion)
{
    // Whatever the value, the text is within half a unit of its seventh digit of the exact
    // float (shown by %.60e on failure) and no longer than 13 characters.
    std::uint32_t seed = 12345;
    for (int n = 0; n < 2000; ++n) {
        // The unsigned arithmetic wraps by definition, so the same 2000 values come up on every
        // run and platform.
        seed = seed * 1664525u + 1013904223u;
        // The upper 24 bits give a factor from 0.5 to 1.5 and the power of two runs from -20 to
        // 39. The values are thus positive and reach from about 5E-7 to 8E11, covering the zeroed
        // range and both notations.
        const float value = std::ldexp(static_cast<float>(seed >> 8) / 16777216.0f + 0.5f,
                                       static_cast<int>(seed % 60) - 20);
        char exact[128];
        std::snprintf(exact, sizeof exact, "%.60e", static_cast<double>(value));
        const std::string text = CoordinateText(value);
        // Zeroed values leave the loop here, because the logarithm of a shown 0 further down would
        // be minus infinity.
        if (static_cast<double>(value) < ListingZeroBelow) {
            EXPECT_EQ(text, "0");
            continue;
        }
        const double shown = std::strtod(text.c_str(), nullptr);
        const double error = std::fabs(shown - static_cast<double>(value));
        // The unit of the seventh digit, taken from the shown number: for 123.456 the logarithm's
        // floor is 2, so the unit is 10^-4 and the permitted error 0.00005. The small factor in
        // the check absorbs rounding in the double arithmetic.
        const double lastDigit = std::pow(10.0, std::floor(std::log10(std::fabs(shown))) - 6);
        EXPECT_LE(error, lastDigit / 2 * (1 + 1e-9)) << exact << " -> " << text;
        EXPECT_LE(text.size(), 13u) << text;
    }
}

// ---------------------------------------------------------------- Listing text

TEST(ListingWriter, WorkedExampleInBothFlavours)
{
    auto form = MakeForm();
    MakeWorkedExample(*form);
    EXPECT_EQ(form->BuildListing(false), Triangle);
    EXPECT_EQ(Triangle.size(), 74);
    EXPECT_EQ(form->BuildListing(true), TriangleNumbered);
}

TEST(ListingWriter, EmptyModelInBothFlavours)
{
    auto form = MakeForm();
    // Both counts are written even when they are 0, so a reader finds a vertex count and a face
    // count in any listing.
    EXPECT_EQ(form->BuildListing(false), QByteArray("'QMR1\r\nDATA 0\r\nDATA 0\r\n"));
    EXPECT_EQ(form->BuildListing(true),
              QByteArray("'QMR1\r\n10000 REM  ----------\r\n10001 DATA 0\r\n"
                         "20000 REM ----------\r\n20001 DATA 0\r\n"));
}

TEST(ListingWriter, FourthCornerOnlyWhenItDiffersFromTheThird)
{
    auto form = MakeForm();
    for (int i = 0; i < 7; ++i)
        AddVertex(*form, static_cast<float>(i), 1, 2);
    AddFace(*form, 4, 5, 6, 6);
    // Only equality with the third corner shortens a face. A fourth corner equal to the first is
    // written out, as the second line below shows.
    AddFace(*form, 4, 5, 6, 4);
    AddFace(*form, 0, 1, 3, 2);
    const QByteArray listing = form->BuildListing(false);
    EXPECT_TRUE(listing.endsWith(
        "DATA 3\r\nDATA ,(4,5,6)\r\nDATA ,(4,5,6,4)\r\nDATA ,(0,1,3,2)\r\n"))
        << listing.constData();
}

TEST(ListingWriter, TinyCoordinatesAreZeroedInTextAndModel)
{
    auto form = MakeForm();
    AddVertex(*form, 0.000005f, -0.000001f, 2);
    AddVertex(*form, -0.0f, 0.00001f, -0.0000100001f);
    AddFace(*form, 0, 1, 1, 1);
    // Building the text also changes the model: coordinates written as 0 are stored back as 0. The
    // checks on the vertex arrays therefore have to come after this call.
    const QByteArray listing = form->BuildListing(false);
    EXPECT_TRUE(listing.contains("\r\nDATA 0,0,2\r\nDATA 0,0,-1.00001E-5\r\n")) << listing.constData();
    EXPECT_EQ(form->FVertexX[0], 0.0f);
    EXPECT_EQ(form->FVertexY[0], 0.0f);
    // Negative zero compares equal to zero, so the sign bit is checked separately. Both a tiny
    // negative value and a stored -0 must end up as positive zero.
    EXPECT_FALSE(std::signbit(form->FVertexY[0]));
    EXPECT_FALSE(std::signbit(form->FVertexX[1]));
    EXPECT_EQ(form->FVertexZ[0], 2.0f);
    EXPECT_EQ(form->FVertexY[1], 0.0f);
    EXPECT_EQ(form->FVertexZ[1], -0.0000100001f);
}

TEST(ListingWriter, FullModelLineNumbersRunOnPastBothBlocks)
{
    auto form = MakeForm();
    for (int i = 0; i < MaxVertices; ++i)
        AddVertex(*form, -1024.0625f, 0.00012345f, 12345678.0f);
    for (int j = 0; j < MaxFaces; ++j)
        AddFace(*form, 997, 998, 999, 996);
    const QByteArray listing = form->BuildListing(true);
    EXPECT_TRUE(listing.contains("\r\n11001 DATA -1024.063,0.00012345,1.234568E7\r\n20000 REM"));
    EXPECT_TRUE(listing.endsWith("\r\n21001 DATA ,(997,998,999,996)\r\n"));
    EXPECT_FALSE(listing.contains("11002"));
    // Longest lines the format allows: 54 bytes per vertex line, 31 per face line at most.
    for (const QByteArray& line : listing.split('\n'))
        EXPECT_LE(line.size(), 54);
    // The full listing is longer than a 16-bit length can express, so a narrower size anywhere
    // along the way would show.
    EXPECT_GT(listing.size(), 65535);
    // Equal counts mean that each LF has a CR in front of it.
    EXPECT_EQ(listing.count("\r\n"), listing.count('\n'));
}

// ---------------------------------------------------------------- Save command

TEST(FileSave, WritesTheFlavourOfTheFilterIndexAndDisablesTheSaveButton)
{
    QTemporaryDir dir;
    // Index 2 selects the numbered flavour, and the other two rows expect the plain one.
    const struct {
        int filterIndex;
        const QByteArray& expected;
    } rows[] = {{1, Triangle}, {2, TriangleNumbered}, {3, Triangle}};
    for (const auto& row : rows) {
        SavePrompts prompts;
        const QString path = dir.filePath(QStringLiteral("tri%1.b").arg(row.filterIndex));
        auto form = FormSavingTo(path, row.filterIndex);
        MakeWorkedExample(*form);
        form->ToolButton18->setEnabled(true);
        form->FileSaveClick(form->ToolButton5);
        EXPECT_EQ(ReadAll(path), row.expected) << row.filterIndex;
        // A successful save disables this button but not the `FileSave` action, so the two states
        // are checked separately.
        EXPECT_FALSE(form->ToolButton5->isEnabled());
        EXPECT_TRUE(form->FLastSaveSucceeded);
        EXPECT_TRUE(form->FileSave->isEnabled());
        EXPECT_TRUE(form->ToolButton18->isEnabled());  // saving leaves the edits-pending state
        EXPECT_TRUE(prompts.messages.empty());
    }
    // One file for each row and nothing else: no temporary file may remain after a successful
    // save.
    EXPECT_EQ(FolderEntries(dir.path()).size(), 3);
}

TEST(FileSave, ReplacesALongerFileCompletely)
{
    QTemporaryDir dir;
    SavePrompts prompts;
    const QString path = dir.filePath(QStringLiteral("model.b"));
    // The new listing has only 23 bytes, so any part of the old file that survived the save would
    // make the comparison fail.
    WriteFile(path, QByteArray(10000, 'x'));
    auto form = FormSavingTo(path, 1);
    form->FileSaveClick(nullptr);
    EXPECT_EQ(ReadAll(path), QByteArray("'QMR1\r\nDATA 0\r\nDATA 0\r\n"));
}

TEST(FileSave, WithoutAFileNameRunsSaveAsAndWritesNothing)
{
    QTemporaryDir dir;
    SavePrompts prompts;
    auto form = MakeForm();
    MakeWorkedExample(*form);
    // The dialog does hold a usable name here. The flag below must decide, otherwise a file would
    // appear in the folder.
    form->SaveDialog1.FileName = QFile::encodeName(dir.filePath(QStringLiteral("quelsrc")));
    form->FHasFileName = false;
    // Starts as true so that the later check proves the cancelled save cleared it.
    form->FLastSaveSucceeded = true;
    form->FileSaveClick(form->ToolButton5);
    EXPECT_TRUE(FolderEntries(dir.path()).isEmpty());
    EXPECT_FALSE(form->FLastSaveSucceeded);
    EXPECT_TRUE(form->ToolButton5->isEnabled());
    EXPECT_TRUE(prompts.messages.empty());
}

// Root ignores read-only files and folders, so the faults here are ones that hold for root too.
TEST(FileSave, FailuresShowSaveErrorAndKeepTheOldFileAndTheButton)
{
    QTemporaryDir dir;
    const QByteArray old = "'QMR1\r\nDATA 0\r\nDATA 0\r\nold contents\r\n";
    const QString target = dir.filePath(QStringLiteral("kept.b"));
    WriteFile(target, old);
    QDir(dir.path()).mkdir(QStringLiteral("folder.b"));

    // Three causes of failure: the target is a folder, its parent folder does not exist, and the
    // name is empty.
    const QString paths[] = {dir.filePath(QStringLiteral("folder.b")),
                             dir.filePath(QStringLiteral("missing/model.b")), QString()};
    for (const QString& path : paths) {
        SavePrompts prompts;
        auto form = FormSavingTo(path, 1);
        MakeWorkedExample(*form);
        // A marker for how far the save got. Building the listing would turn this value into 0, so
        // finding it unchanged shows that the save failed before the text was built.
        form->FVertexX[1] = 0.000001f;
        form->FileSaveClick(nullptr);
        ASSERT_EQ(prompts.messages.size(), 1u) << path.toStdString();
        EXPECT_EQ(prompts.messages[0].text, QStringLiteral("書き込み失敗"));
        EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("SAVE ERROR"));
        EXPECT_EQ(prompts.messages[0].flags, MB_OK | MB_ICONEXCLAMATION);
        EXPECT_TRUE(form->ToolButton5->isEnabled());
        EXPECT_FALSE(form->FLastSaveSucceeded);
        EXPECT_EQ(form->FVertexX[1], 0.000001f) << path.toStdString();  // nothing created: model unchanged
    }
    // None of the failing paths names this file, and it must come through all of them unchanged.
    EXPECT_EQ(ReadAll(target), old);
    EXPECT_EQ(FolderEntries(dir.path()),
              QStringList({QStringLiteral("folder.b"), QStringLiteral("kept.b")}));
}

TEST(FileSave, WriteCutShortByAFileSizeLimitKeepsTheOldFileByteForByte)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("big.d"));
    const QByteArray old = "'QMR1\r\nDATA 0\r\nDATA 0\r\nthe previous listing\r\n";
    WriteFile(target, old);

    SavePrompts prompts;
    auto form = FormSavingTo(target, 2);
    // A numbered vertex line takes at least 27 bytes here, so 300 of them come to some 8 KB, well
    // past the limit set below. Coordinates that are tiny, such as 0.000005 for vertex 5, make the
    // zeroing visible afterwards.
    for (int i = 0; i < 300; ++i)
        AddVertex(*form, 0.000001f * static_cast<float>(i), 123.456f, -1.5f);
    for (int j = 0; j < 300; ++j)
        AddFace(*form, j, (j + 1) % 300, (j + 2) % 300, (j + 2) % 300);

    // Writes past 4 KiB fail with EFBIG instead of raising SIGXFSZ; both are restored at once.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default this signal ends the process. Ignoring it makes the write return an error that
    // the save command can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    form->FileSaveClick(nullptr);
    // The limit applies to the whole process, including the test output, so it is lifted before
    // the first check. A fatal assertion ahead of this line would return with the limit still in
    // force.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("SAVE ERROR"));
    EXPECT_TRUE(form->ToolButton5->isEnabled());
    EXPECT_FALSE(form->FLastSaveSucceeded);
    EXPECT_EQ(ReadAll(target), old);
    // The interrupted write must not leave a partial file beside the target either.
    EXPECT_EQ(FolderEntries(dir.path()), QStringList({QStringLiteral("big.d")}));
    // The listing was built before the write failed: the zeroing stays.
    EXPECT_EQ(form->FVertexX[5], 0.0f);
}
