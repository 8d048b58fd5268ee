// Loading and appending DATA listings from real files: staging, the own-file marker, caption and
// save name, clean-up, dropped faces, refused appends, failures, round trips and junk input.
#include "ListingLiterals.h"
#include "ModelFixture.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"

#include "listing/CoordinateText.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>

namespace {

// Fixture for LoadFile: a test writes bytes to a real file, loads it into a window without showing
// the open dialog, then compares the model, the document state and the recorded message boxes. A
// second window is made where a test needs a source or a base model of its own.
class Loader : public ::testing::Test, protected TempFolder {
protected:
    // Load and append errors have only OK; the tests check which boxes were shown.
    Loader() { prompts.defaultAnswer = IDOK; }

    // LoadFile takes the name from OpenDialog1, so setting it stands in for the user's choice. The
    // sender picks the mode: ToolButton17 appends, anything else, null included, replaces the
    // model.
    void Load(TForm1& target, const QString& path, QObject* sender = nullptr)
    {
        target.OpenDialog1.FileName = QFile::encodeName(path);
        target.LoadFile(sender);
    }
    // Loads a listing given as text into the fixture's window, replacing its model.
    void LoadText(const QByteArray& text) { Load(*form, Write(QStringLiteral("in.b"), text)); }

    // Copies the faces in use into a vector that can be compared and printed whole. A triangle
    // shows up as four corners with the last one repeated, such as {0, 1, 2, 2}.
    std::vector<std::array<std::int32_t, 4>> Faces() const
    {
        std::vector<std::array<std::int32_t, 4>> out;
        for (int f = 0; f < form->FFaceCount; ++f)
            out.push_back({form->FFaces[f][0], form->FFaces[f][1], form->FFaces[f][2], form->FFaces[f][3]});
        return out;
    }

    // The message boxes shown, as "CAPTION: TEXT".
    QStringList Boxes() const
    {
        QStringList boxes;
        for (const auto& message : prompts.messages)
            boxes << message.caption + QStringLiteral(": ") + message.text;
        return boxes;
    }
    // With no box shown this gives -1, so a comparison with real flags fails as a plain
    // expectation instead of calling back() on an empty vector.
    int LastFlags() const { return prompts.messages.empty() ? -1 : prompts.messages.back().flags; }

    // Declared before the window, so it is constructed first and destroyed last; the prompts are
    // in place for the window's whole life.
    ScriptedPrompts prompts;
    std::unique_ptr<TForm1> form = MakeForm();
};

using Faces4 = std::vector<std::array<std::int32_t, 4>>;

// Every count within capacity, every corner valid, every face in normal form, no unused vertex,
// every coordinate finite and within the scanner's clamp.
void ExpectSound(const TForm1& f)
{
    // Must pass before the loops below, which use the corners as indexes into `used` without a
    // check of their own. An ASSERT here leaves just this helper, so a caller that has to stop
    // must check for the fatal failure itself.
    ASSERT_TRUE(ModelIsConsistent(f));
    std::vector<bool> used(static_cast<size_t>(f.FVertexCount), false);
    for (int j = 0; j < f.FFaceCount; ++j) {
        const std::int32_t* c = f.FFaces[j];
        const bool quad = c[0] != c[1] && c[0] != c[2] && c[0] != c[3] && c[1] != c[2] &&
                          c[1] != c[3] && c[2] != c[3];
        // The repeated corner has to be the last pair: {0, 1, 2, 2} is a triangle, while {0, 1, 1,
        // 2} is neither form and fails.
        const bool triangle = c[2] == c[3] && c[0] != c[1] && c[0] != c[2] && c[1] != c[2];
        ASSERT_TRUE(quad || triangle) << c[0] << "," << c[1] << "," << c[2] << "," << c[3];
        for (int k = 0; k < 4; ++k)
            used[static_cast<size_t>(c[k])] = true;
    }
    for (int i = 0; i < f.FVertexCount; ++i) {
        ASSERT_TRUE(used[static_cast<size_t>(i)]) << i;
        for (const float v : {f.FVertexX[i], f.FVertexY[i], f.FVertexZ[i]})
            ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= 1024.0f) << v;
    }
}

}  // namespace

// ---------------------------------------------------------------- Replace

TEST_F(Loader, OwnListingReplacesTheModelAndBecomesTheSaveTarget)
{
    // Old state that the load has to clear: a vertex, its selection and both enabled undo
    // controls. Without it the checks at the end would also pass on a load that resets nothing.
    AddVertex(*form, 5, 5, 5);
    form->FVertexSelected[0] = 1;
    form->ToolButton18->setEnabled(true);
    form->EditUndo->setEnabled(true);
    const QString path = Write(QStringLiteral("tri.b"), Triangle);
    Load(*form, path);
    EXPECT_TRUE(Boxes().isEmpty());
    ASSERT_EQ(form->FVertexCount, 3);
    EXPECT_EQ(form->FVertexX[1], 1.0f);
    EXPECT_EQ(form->FVertexY[2], 1.0f);
    EXPECT_EQ(Faces(), (Faces4{{0, 1, 2, 2}}));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("tri.b - Quelmora"));
    EXPECT_EQ(form->SaveDialog1.FileName, path);
    EXPECT_TRUE(form->FHasFileName);
    EXPECT_FALSE(form->ToolButton18->isEnabled());
    EXPECT_FALSE(form->EditUndo->isEnabled());
    EXPECT_EQ(form->FVertexSelected[0], 0);
}

TEST_F(Loader, ForeignListingLoadsButSaveWillAskForAName)
{
    // mid(7) cuts the seven bytes of the marker line, five for 'QMR1 and two for the line end. The
    // model must come out the same in each row; just the link to the file name is lost.
    const struct {
        const char* name;
        QByteArray text;
    } rows[] = {
        {"no marker", Triangle.mid(7)},
        {"lowercase tag", "'qmr1\r\n" + Triangle.mid(7)},
        {"marker cut short", "'QM DATA 3,0,0,0,1,0,0,0,1,0,1,,(0,1,2)"},
        {"marker after a space", " 'QMR1\r\n" + Triangle.mid(7)},
    };
    for (const auto& row : rows) {
        // Set again for each row, so the cleared flag and the default name are the work of this
        // load and not left over from the row before.
        form->FHasFileName = true;
        form->SaveDialog1.FileName = "/somewhere/else.b";
        LoadText(row.text);
        EXPECT_EQ(form->FVertexCount, 3) << row.name;
        EXPECT_EQ(Faces(), (Faces4{{0, 1, 2, 2}})) << row.name;
        EXPECT_FALSE(form->FHasFileName) << row.name;
        EXPECT_EQ(form->SaveDialog1.FileName, QStringLiteral("quelsrc")) << row.name;
        EXPECT_EQ(form->windowTitle(), QStringLiteral("in.b - Quelmora")) << row.name;
    }
    // The digit after the tag is not looked at.
    LoadText("'QMR" + Triangle.mid(5));
    EXPECT_TRUE(form->FHasFileName);
}

TEST_F(Loader, EmptyOrNumberlessFilesLoadAsAnEmptyModelWithTheirName)
{
    // The last text announces three vertices but ends after one line, so no face count follows.
    // Without faces no vertex is in use, and the clean-up leaves nothing.
    for (const QByteArray& text :
         {QByteArray(), QByteArray("'QMR1\r\n"), QByteArray("hello world\r\n"), QByteArray("Data 3\r\n"),
          QByteArray(",,,,,,,,,,,,,,,,,,,,"), QByteArray("((((()))))"), QByteArray("DATA 3\r\nDATA 1,2,3\r\n")}) {
        // A complete triangle is put in first, so the zero counts below prove that the old model
        // was replaced and not merely that nothing was read.
        AddVertex(*form, 1, 2, 3);
        AddVertex(*form, 1, 2, 3);
        AddVertex(*form, 1, 2, 3);
        AddFace(*form, 0, 1, 2, 2);
        const QString path = Write(QStringLiteral("empty.bas"), text);
        Load(*form, path);
        EXPECT_TRUE(Boxes().isEmpty());
        EXPECT_EQ(form->FVertexCount, 0) << text.constData();
        EXPECT_EQ(form->FFaceCount, 0) << text.constData();
        EXPECT_EQ(form->windowTitle(), QStringLiteral("empty.bas - Quelmora"));
    }
}

TEST_F(Loader, CountsAreTruncatedAndClampedToTheCapacity)
{
    // The counts lose their fraction: 2.9 gives two vertices, not three.
    LoadText("DATA 2.9\r\nDATA 0,0,0\r\nDATA 1,0,0\r\nDATA 0,1,0\r\nDATA 1.99\r\nDATA ,(0,1,1)\r\nDATA ,(0,1,0)");
    // Two vertices only: the third line's values become the face count (0), so nothing stays.
    EXPECT_EQ(form->FVertexCount, 0);

    // 3.7 reads as three vertices, which take the next nine numbers; the value after them, -2.5,
    // is then the face count.
    LoadText("DATA 3.7,0,0,0,1,0,0,0,1,0,-2.5,,(0,1,2)");
    EXPECT_EQ(form->FVertexCount, 0);  // face count -2.5 reads as 0
    // A count of -3 reads as no vertices, so the 1 becomes the face count. That face names corners
    // 0, 1 and 2, none of which exists, and is dropped.
    LoadText("DATA -3,1,,(0,1,2)");
    EXPECT_EQ(form->FVertexCount, 0);

    // 1500 vertices announced: only 1000 are read and the next value is the face count.
    QByteArray big = "DATA 1500\r\n";
    for (int i = 0; i < 1000; ++i)
        big += "DATA " + QByteArray::number(i) + ",0,0\r\n";
    // The face uses vertices 0, 999 and 1. Removing the 997 unused ones keeps the order of the
    // rest, so 999 becomes 2 and the face reads {0, 2, 1, 1}.
    big += "DATA 1\r\nDATA ,(0,999,1)\r\n";
    LoadText(big);
    ASSERT_EQ(form->FVertexCount, 3);
    EXPECT_EQ(form->FVertexX[0], 0.0f);
    EXPECT_EQ(form->FVertexX[1], 1.0f);
    EXPECT_EQ(form->FVertexX[2], 999.0f);
    EXPECT_EQ(Faces(), (Faces4{{0, 2, 1, 1}}));
}

TEST_F(Loader, TrianglesQuadsAndDegenerateFacesComeOutInNormalForm)
{
    LoadText("DATA 6\r\nDATA 0,0,0\r\nDATA 1,0,0\r\nDATA 1,1,0\r\nDATA 0,1,0\r\nDATA 2,2,2\r\nDATA 3,3,3\r\n"
             "DATA 5\r\nDATA ,(1,2,3)\r\nDATA ,(0,1,2,3)\r\nDATA ,(1,1,2,2)\r\nDATA ,(0,1,0,3)\r\n"
             "DATA ,(2,2,2,2)\r\n");
    // Vertices 4 and 5 are used by no face and go.
    EXPECT_EQ(form->FVertexCount, 4);
    // Repeated corners collapse: (0,1,0,3) has three different ones and becomes the triangle {0,
    // 1, 3, 3}. (1,1,2,2) and (2,2,2,2) have fewer than three and vanish, so three of the five
    // faces stay.
    EXPECT_EQ(Faces(), (Faces4{{1, 2, 3, 3}, {0, 1, 2, 3}, {0, 1, 3, 3}}));
    ExpectSound(*form);
}

TEST_F(Loader, FacesWithCornersOutsideTheListingAreDropped)
{
    LoadText("DATA 4\r\nDATA 0,0,0\r\nDATA 1,0,0\r\nDATA 1,1,0\r\nDATA 0,1,0\r\n"
             "DATA 5\r\nDATA ,(0,1,4)\r\nDATA ,(-1,0,1)\r\nDATA ,(1,2,3)\r\nDATA ,(0,1,2,1024)\r\n"
             "DATA ,(3,2,1.9)\r\n");
    // 1.9 truncates to 1; only (1,2,3) and (3,2,1) remain; vertex 0 is then unused.
    EXPECT_EQ(form->FVertexCount, 3);
    // With vertex 0 gone, each remaining index drops by one: (1,2,3) becomes {0, 1, 2, 2} and
    // (3,2,1) becomes {2, 1, 0, 0}. A single bad corner costs the whole face, as the fourth one in
    // (0,1,2,1024) does.
    EXPECT_EQ(Faces(), (Faces4{{0, 1, 2, 2}, {2, 1, 0, 0}}));
    EXPECT_EQ(form->FVertexX[0], 1.0f);
}

TEST_F(Loader, FaceWithMoreOrFewerCornersShiftsTheStream)
{
    // The group end is looked at only after the third index: a pair takes the next line's
    // empty datum as its third corner (0, FError) and its "(5" as the fourth.
    LoadText("DATA 6\r\nDATA 0,0,0\r\nDATA 1,0,0\r\nDATA 1,1,0\r\nDATA 0,1,0\r\nDATA 2,2,2\r\nDATA 3,3,3\r\n"
             "DATA 2\r\nDATA ,(1,2)\r\nDATA ,(5,4,3)\r\n");
    // Vertices 3 and 4 are then unused: old 5 becomes 3.
    EXPECT_EQ(Faces(), (Faces4{{1, 2, 0, 3}}));
    EXPECT_EQ(form->FVertexCount, 4);
    ExpectSound(*form);
}

TEST_F(Loader, ANulByteEndsTheText)
{
    QByteArray text = Triangle;
    // The length 7 is needed because the literal starts with a NUL; without it QByteArray would
    // take the literal as empty and the test would insert nothing.
    text.insert(text.indexOf("DATA 1\r\n"), QByteArray("\0DATA 9", 7));
    LoadText(text);
    EXPECT_EQ(form->FVertexCount, 0);  // the face count lay behind the NUL
    EXPECT_EQ(form->windowTitle(), QStringLiteral("in.b - Quelmora"));
}

TEST_F(Loader, AFullModelLongerThan64KiBLoadsCompletely)
{
    // The values are chosen to have many digits, to lie within the clamp and to stay above the
    // zero threshold: the smallest y is about 0.000123. Each face takes four consecutive vertices
    // modulo 1000, so no vertex is unused and face 999 ends at corner 2.
    auto source = MakeForm();
    for (int i = 0; i < MaxVertices; ++i)
        AddVertex(*source, -1000.123f + static_cast<float>(i), 0.000123456f * static_cast<float>(i + 1), 12.5f);
    for (int j = 0; j < MaxFaces; ++j)
        AddFace(*source, j, (j + 1) % 1000, (j + 2) % 1000, (j + 3) % 1000);
    const QByteArray listing = source->BuildListing(true);
    // Guards the test itself: a listing of 65535 bytes or fewer would load without ever crossing
    // the limit in question.
    ASSERT_GT(listing.size(), 65535);
    LoadText(listing);
    EXPECT_EQ(form->FVertexCount, MaxVertices);
    EXPECT_EQ(form->FFaceCount, MaxFaces);
    EXPECT_EQ(form->FFaces[999][3], 2);
    EXPECT_EQ(form->BuildListing(true), listing);
}

// ---------------------------------------------------------------- Append

TEST_F(Loader, AppendShiftsTheNewFacesAndLeavesTheDocumentAlone)
{
    for (int i = 0; i < 5; ++i)
        AddVertex(*form, static_cast<float>(i), 0, 0);
    AddFace(*form, 0, 1, 2, 2);
    AddFace(*form, 2, 3, 4, 4);
    form->FVertexSelected[1] = 1;
    form->FFaceSelected[1] = 1;
    form->setWindowTitle(QStringLiteral("base.b - Quelmora"));
    form->SaveDialog1.FileName = "/models/base.b";
    form->FHasFileName = true;
    // Checked beforehand so that the same expectation after the append shows that appending did
    // not enable undo.
    ASSERT_FALSE(form->ToolButton18->isEnabled());

    Load(*form, Write(QStringLiteral("tri.b"), Triangle), form->ToolButton17);
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_EQ(form->FVertexCount, 8);
    // The base holds five vertices, so the file's corners 0, 1, 2 become 5, 6, 7; the older faces
    // keep their numbers.
    EXPECT_EQ(Faces(), (Faces4{{0, 1, 2, 2}, {2, 3, 4, 4}, {5, 6, 7, 7}}));
    EXPECT_EQ(form->FVertexX[6], 1.0f);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("base.b - Quelmora"));
    EXPECT_EQ(form->SaveDialog1.FileName, QStringLiteral("/models/base.b"));
    EXPECT_TRUE(form->FHasFileName);
    EXPECT_FALSE(form->ToolButton18->isEnabled());
    EXPECT_FALSE(form->EditUndo->isEnabled());
    EXPECT_EQ(form->FVertexSelected[1], 1);
    EXPECT_EQ(form->FFaceSelected[1], 1);
    ExpectSound(*form);
}

TEST_F(Loader, AppendOfTheSameFileTwiceAndWithOtherSenders)
{
    const QString path = Write(QStringLiteral("tri.b"), Triangle);
    Load(*form, path);
    Load(*form, path, form->ToolButton17);
    EXPECT_EQ(Faces(), (Faces4{{0, 1, 2, 2}, {3, 4, 5, 5}}));
    EXPECT_EQ(form->FVertexCount, 6);
    // Any other sender replaces, the open button included.
    Load(*form, path, form->ToolButton10);
    EXPECT_EQ(form->FVertexCount, 3);
    Load(*form, path, form.get());
    EXPECT_EQ(form->FVertexCount, 3);
}

TEST_F(Loader, AppendPastTheCapacityIsRefusedAndChangesNothing)
{
    const QString tri = Write(QStringLiteral("tri.b"), Triangle);
    struct Row {
        int vertices, faces;
        bool refused;
    };
    // The file adds three vertices and one face. 998 + 3 = 1001 is too many and 997 + 3 = 1000
    // just fits; likewise 1000 + 1 faces are refused and 999 + 1 accepted.
    for (const Row row : {Row{998, 1, true}, Row{997, 1, false}, Row{3, 1000, true}, Row{3, 999, false}}) {
        auto base = MakeForm();
        for (int i = 0; i < row.vertices; ++i)
            AddVertex(*base, static_cast<float>(i % 7), static_cast<float>(i / 7), 0);
        // The corners are always distinct, as the second is at most vertices - 2 and the third is
        // vertices - 1. With 997 vertices and one face, just 0, 1 and 996 are used.
        for (int j = 0; j < row.faces; ++j)
            AddFace(*base, j % (row.vertices - 2), j % (row.vertices - 2) + 1, row.vertices - 1, row.vertices - 1);
        base->FVertexSelected[2] = 1;
        base->ToolButton18->setEnabled(true);
        const QByteArray before = base->BuildListing(false);
        prompts.messages.clear();
        Load(*base, tri, base->ToolButton17);
        if (row.refused) {
            ASSERT_EQ(Boxes().size(), 1) << row.vertices << " " << row.faces;
            EXPECT_EQ(Boxes()[0],
                      QStringLiteral("APPEND ERROR: 頂点数または面数が1000を超えるため追加できません"));
            EXPECT_EQ(LastFlags(), MB_OK | MB_ICONEXCLAMATION);
            EXPECT_EQ(base->BuildListing(false), before);
            EXPECT_EQ(base->FVertexSelected[2], 1);
            EXPECT_TRUE(base->ToolButton18->isEnabled());
        } else {
            EXPECT_TRUE(Boxes().isEmpty());
            EXPECT_EQ(base->FFaceCount, row.faces + 1);
            // Also demands that a successful append cleans up the base: of the 997 vertices 994
            // belong to no face and have to be gone. The capacity is judged before that, or the
            // row with 998 would fit too.
            ExpectSound(*base);
        }
    }
}

// ---------------------------------------------------------------- Failures

TEST_F(Loader, UnreadableFilesShowLoadErrorAndChangeNothing)
{
    QFile huge(dir.filePath(QStringLiteral("huge.b")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    ASSERT_TRUE(huge.resize(64LL * 1024 * 1024 + 1));  // sparse: costs no disk
    huge.close();
    QDir(dir.path()).mkdir(QStringLiteral("folder.b"));

    // Different ways to fail: no such file, a folder, one byte over 64 MiB, a Linux file that
    // opens but cannot be read from its start, and an empty name.
    const QString paths[] = {dir.filePath(QStringLiteral("missing.b")), dir.filePath(QStringLiteral("folder.b")),
                             huge.fileName(), QStringLiteral("/proc/self/mem"), QString()};
    for (const QString& path : paths) {
        Load(*form, Write(QStringLiteral("tri.b"), Triangle));
        form->FVertexSelected[1] = 1;
        form->ToolButton18->setEnabled(true);
        const QByteArray before = form->BuildListing(false);
        prompts.messages.clear();
        // A file that cannot be read gives the same LOAD ERROR box in both modes; APPEND ERROR is
        // kept for the capacity.
        for (QObject* sender : {static_cast<QObject*>(nullptr), static_cast<QObject*>(form->ToolButton17)}) {
            Load(*form, path, sender);
            EXPECT_EQ(Boxes(), QStringList(QStringLiteral("LOAD ERROR: 読み込み失敗"))) << path.toStdString();
            EXPECT_EQ(LastFlags(), MB_OK | MB_ICONEXCLAMATION);
            prompts.messages.clear();
        }
        EXPECT_EQ(form->BuildListing(false), before);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("tri.b - Quelmora"));
        EXPECT_EQ(form->SaveDialog1.FileName, dir.filePath(QStringLiteral("tri.b")));
        EXPECT_TRUE(form->FHasFileName);
        EXPECT_TRUE(form->ToolButton18->isEnabled());
        EXPECT_EQ(form->FVertexSelected[1], 1);
    }
}

// ---------------------------------------------------------------- Round trip

TEST_F(Loader, RandomModelsSurviveSaveAndLoadInBothFlavours)
{
    std::mt19937 random(20261222);
    for (int round = 0; round < 40; ++round) {
        const bool numbered = round % 2 == 1;
        auto source = MakeForm();
        // The first four rounds draw 3 to 1000 vertices, two rounds for each flavour; later ones
        // draw 3 to 62, which keeps the test quick.
        const int n = 3 + static_cast<int>(random() % (round < 4 ? 998 : 60));
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        for (int i = 0; i < n; ++i) {
            // The exponent runs from -19 to 10, so the size stays within the clamp of 1024. The
            // smallest values fall below the zero threshold and reach the zero branch of the
            // comparison.
            auto coordinate = [&] {
                const float mantissa = unit(random);
                return std::ldexp(mantissa, static_cast<int>(random() % 30) - 19);  // 1e-6 .. 1024
            };
            AddVertex(*source, coordinate(), coordinate(), coordinate());
        }
        // Faces in normal form that use every vertex: a chain of triangles and quads.
        for (int first = 0; first + 2 < n; ++first) {
            // A quad needs a fourth vertex, so the last step is always a triangle. Either shape
            // covers first to first + 2, and together the steps reach each vertex up to n - 1.
            if (first + 3 < n && random() % 2)
                AddFace(*source, first, first + 1, first + 3, first + 2);
            else
                AddFace(*source, first + 2, first, first + 1, first + 1);
        }
        // The loader removes unused vertices and renumbers the rest, so one left over here would
        // break the count and index comparisons for a reason that has nothing to do with the round
        // trip.
        for (int i = 0; i < n; ++i) {
            bool used = false;
            for (int j = 0; j < source->FFaceCount && !used; ++j)
                used = std::find(source->FFaces[j], source->FFaces[j] + 4, i) != source->FFaces[j] + 4;
            ASSERT_TRUE(used) << i;
        }
        // Copied before the save, because saving also sets coordinates below the threshold to 0 in
        // the source window. Just x is kept, and just x is compared.
        const auto original = std::make_unique<TForm1>();
        std::copy(std::begin(source->FVertexX), std::end(source->FVertexX), original->FVertexX);

        const QString path = dir.filePath(QStringLiteral("round%1.%2").arg(round).arg(numbered ? "d" : "b"));
        source->SaveDialog1.FileName = QFile::encodeName(path);
        source->SaveDialog1.FilterIndex = numbered ? 2 : 1;
        source->FHasFileName = true;
        source->FileSaveClick(nullptr);
        ASSERT_TRUE(Boxes().isEmpty());

        Load(*form, path);
        ASSERT_EQ(form->FVertexCount, n);
        ASSERT_EQ(form->FFaceCount, source->FFaceCount);
        for (int j = 0; j < form->FFaceCount; ++j)
            for (int k = 0; k < 4; ++k)
                ASSERT_EQ(form->FFaces[j][k], source->FFaces[j][k]);
        for (int i = 0; i < n; ++i) {
            const float before = original->FVertexX[i];
            const float after = form->FVertexX[i];
            if (IsListingZero(before)) {
                ASSERT_EQ(after, 0.0f);
                ASSERT_EQ(source->FVertexX[i], 0.0f);
            } else {
                // Half a unit of the seventh digit, plus the float rounding of what was read.
                const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(before))) - 6);
                // For 123.4567 the logarithm rounds down to 2, so the seventh digit is worth
                // 0.0001. The bound is then 0.00005 plus about 0.0000074 for the float.
                const double bound = unit / 2 + std::fabs(after) * 6e-8;
                ASSERT_LE(std::fabs(static_cast<double>(after) - before), bound) << before << " " << after;
            }
        }
        // What was read back writes the same text again.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(form->BuildListing(numbered), file.readAll());
    }
}

// ---------------------------------------------------------------- Junk

TEST_F(Loader, AnyByteStringLoadsIntoASoundModelOrIsRefused)
{
    // Pieces that steer the scanner into its corners, mixed with raw bytes.
    const std::vector<QByteArray> pieces = {
        "DATA ", "data", "DATA 3", "DATA 1000", "DATA 1001", ",", ",(", ")", "(", "\r\n", "\n", "\r",
        "0", "1", "2", "7", "-1", "999", "1e999", "-1e999", "-0", ".", "+", "1.5", "2.9", "e", " ",
        QByteArray("\0", 1), "\x81", "\x83" "D", "REM ", "'QMR1\r\n", "DATA ,(0,1,2)\r\n",
        "DATA ,(0,1,2,3)\r\n", "DATA ,(0,0,1,1)\r\n", QByteArray(300, 'x')};
    // A fixed seed makes the engine give the same numbers on each run, so a failing round can be
    // repeated.
    std::mt19937 random(7);
    const QString path = dir.filePath(QStringLiteral("junk.b"));
    int roundsWithFaces = 0;
    int refusals = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray text;
        auto piece = [&] { return pieces[random() % pieces.size()]; };
        // Of five rounds, one is raw bytes, two are damaged listings and two are loose pieces
        // strung together.
        if (round % 5 == 0) {
            const int length = static_cast<int>(random() % 2000);
            for (int i = 0; i < length; ++i)
                text += static_cast<char>(random() & 0xFF);
        } else if (round % 5 <= 2) {
            // A listing of the right shape whose tokens are now and then replaced, dropped or
            // joined by junk, so the face and append paths are reached too.
            const int n = round % 50 == 1 ? 300 + static_cast<int>(random() % 701)
                                          : static_cast<int>(random() % 12);
            // The large rounds, 1, 51, 101 and so on, have 300 to 1000 vertices and as many faces;
            // the others have at most 11 of each.
            const int m = round % 50 == 1 ? n : static_cast<int>(random() % 12);
            // Out of 100 rolls, 4 replace the token, 2 drop it, 3 add junk behind it and 91 leave
            // it alone, so much of the listing keeps its shape.
            auto token = [&](const QByteArray& good) {
                const unsigned roll = random() % 100;
                if (roll < 4)
                    return piece();
                if (roll < 6)
                    return QByteArray();
                if (roll < 9)
                    return good + piece();
                return good;
            };
            // Gives -1 to limit - 2. With n + 2 that is -1 to n, one step outside the valid
            // corners on either side; with 2000 it goes past the clamp of 1024.
            auto number = [&](int limit) { return QByteArray::number(static_cast<int>(random() % limit) - 1); };
            text = token("'QMR1\r\n") + token("DATA ") + token(QByteArray::number(n)) + "\r\n";
            for (int i = 0; i < n; ++i)
                text += token("DATA ") + token(number(2000)) + token(",") + token(number(9)) + token(",") +
                        token("0.5") + "\r\n";
            text += token("DATA ") + token(QByteArray::number(m)) + "\r\n";
            for (int j = 0; j < m; ++j) {
                text += token("DATA ,(") + token(number(n + 2)) + "," + token(number(n + 2)) + "," +
                        token(number(n + 2));
                if (random() % 2)
                    text += "," + token(number(n + 2));
                text += token(")") + "\r\n";
            }
        } else {
            if (round % 3 == 0)
                text = "DATA " + QByteArray::number(static_cast<int>(random() % 12)) + "\r\n";
            const int count = static_cast<int>(random() % 120);
            for (int i = 0; i < count; ++i)
                text += piece();
        }
        {
            // The block closes the file, which flushes the bytes to disk before the load opens it.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(text);
        }
        // Rounds 3, 7, 11 and so on append to what the round before left in the window. That round
        // always replaces, so the model does not simply fill up over time.
        const bool append = round % 4 == 3;
        Load(*form, path, append ? form->ToolButton17 : nullptr);
        // The macro ends the test at the first unsound model, since the helper's own ASSERT would
        // let the loop go on. The text is printed in hex because it may hold NULs and unprintable
        // bytes.
        ASSERT_NO_FATAL_FAILURE(ExpectSound(*form)) << round << ": " << text.toHex().constData();
        // A refused append is the one box allowed. Junk that replaces the model must load without
        // any message, however little of it makes sense.
        for (const QString& box : Boxes())
            ASSERT_TRUE(append && box.startsWith(QStringLiteral("APPEND ERROR"))) << box.toStdString();
        refusals += static_cast<int>(Boxes().size());
        prompts.messages.clear();
        roundsWithFaces += form->FFaceCount > 0;
    }
    // The junk must reach the face and append paths, not only stop at the counts.
    EXPECT_GT(roundsWithFaces, 150);
    EXPECT_GT(refusals, 0);
}

TEST_F(Loader, ExamplesLoadWithEveryBackTowardsTheOrigin)
{
    for (const char* name : {"cube.b", "pyramid.d", "house.b", "house.d"}) {
        Load(*form, QStringLiteral(QUELMORA_SOURCE_DIR "/examples/") + name);
        ASSERT_TRUE(Boxes().isEmpty()) << name;
        ASSERT_GT(form->FFaceCount, 0) << name;
        ExpectSound(*form);
        EXPECT_TRUE(form->FHasFileName) << name;
        // Taken after the load, so the comparison shows that N1Click found no face to turn; a
        // turned face would change the order of its corners.
        const Faces4 before = Faces();
        form->N1Click(form->N1);  // turns every face whose back is not towards the origin
        EXPECT_EQ(Faces(), before) << name;
    }
}
