// Wavefront OBJ exchange: face and vertex forms, refusals that name their line and leave the
// model alone, the exported text, round trips with listings, and `qmr convert` on .obj names.
#include "ModelFixture.h"
#include "QmrRunner.h"
#include "TestFiles.h"

#include "listing/ObjFile.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <limits>
#include <cmath>
#include <random>
#include <vector>

namespace {

using Face = std::array<std::int32_t, 4>;

// Copies the corner rows into std::array values so that whole face lists compare with ==. Rows
// from FFaceCount on are not read, as they are no part of the model. A triangle is held as a quad
// that repeats its last corner, such as {0, 1, 2, 2}.
std::vector<Face> Faces(const TForm1& form)
{
    std::vector<Face> out;
    for (int f = 0; f < form.FFaceCount; ++f)
        out.push_back({form.FFaces[f][0], form.FFaces[f][1], form.FFaces[f][2], form.FFaces[f][3]});
    return out;
}

// Exact equality of counts, coordinates and corners.
void ExpectSameModel(const TForm1& a, const TForm1& b)
{
    // A failed ASSERT returns from this helper only, so the loop below can't index past the
    // shorter model, but the calling test still goes on.
    ASSERT_EQ(a.FVertexCount, b.FVertexCount);
    for (int i = 0; i < a.FVertexCount; ++i) {
        // Float == has no tolerance, yet it takes -0.0f and 0.0f as equal; the test that cares
        // about the sign of zero compares bits instead.
        EXPECT_EQ(a.FVertexX[i], b.FVertexX[i]) << "vertex " << i;
        EXPECT_EQ(a.FVertexY[i], b.FVertexY[i]) << "vertex " << i;
        EXPECT_EQ(a.FVertexZ[i], b.FVertexZ[i]) << "vertex " << i;
    }
    EXPECT_EQ(Faces(a), Faces(b));
}

class ObjExchange : public ::testing::Test, protected TempFolder {
protected:
    // The source name is fixed here, which is why the expected messages begin with "model.obj:". A
    // refusal leaves its reason in error, and error isn't cleared beforehand, so a test that
    // compares it over several imports clears it where a stale text could mislead.
    bool Import(const QByteArray& text) { return ImportObjText(*form, text, QStringLiteral("model.obj"), error); }


    // GoogleTest builds a new fixture for each test, so no model leaks from one test to the next.
    // Within a test, repeated imports go into this same form unless the test replaces it.
    std::unique_ptr<TForm1> form = MakeForm();
    QString error;
};

const QByteArray FourVertices = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";

}  // namespace

TEST_F(ObjExchange, FaceLinesInEveryIndexForm)
{
    const struct {
        const char* faceLine;
        // Expected corners count from 0 and are those left after the clean-up. For "f -1/1 -2/1
        // -3/1" the four vertices give 3, 2, 1; vertex 0 is then used by no face and is purged, so
        // the rest move down to 2, 1, 0, and the triangle repeats its last corner.
        std::vector<Face> faces;
    } rows[] = {
        {"f 1 2 3", {{0, 1, 2, 2}}},
        {"f 1/1 2/2 3/3", {{0, 1, 2, 2}}},
        {"f 1//1 2//2 3//3", {{0, 1, 2, 2}}},
        {"f 1/1/1 2/2/2 3/3/3 4/4/4", {{0, 1, 2, 3}}},
        {"f 1 2 3 4", {{0, 1, 2, 3}}},
        {"f -4 -3 -2 -1", {{0, 1, 2, 3}}},
        {"f -1/1 -2/1 -3/1", {{2, 1, 0, 0}}},  // the first vertex is unused and purged
        {"f +1 2 3", {{0, 1, 2, 2}}},
        {"f\t1\t2   3\t4  ", {{0, 1, 2, 3}}},
        {"f 1 2 3 4 # a quad", {{0, 1, 2, 3}}},
        {"f 1 2 \\\n3 4", {{0, 1, 2, 3}}},
        {"f 4 3 2 1\r", {{3, 2, 1, 0}}},
        // The editor's clean-up runs afterwards: repeated corners collapse or remove the face.
        {"f 1 1 2 3", {{0, 1, 2, 2}}},
        {"f 1 2 1 2", {}},
    };
    // All rows go into the same form, so each import also has to replace the model the row before
    // it left.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.faceLine);
        ASSERT_TRUE(Import(FourVertices + row.faceLine + "\n")) << error.toStdString();
        EXPECT_EQ(Faces(*form), row.faces);
        EXPECT_TRUE(ModelIsConsistent(*form));
    }
}

TEST_F(ObjExchange, PolygonsBecomeFansAndRelativeIndicesCountFromTheVerticesSoFar)
{
    // The pentagon fans out from its first corner: (1 2 3), (1 3 4), (1 4 5). The second face
    // comes after eight vertices, so -3 is 8 - 3 = 5 counted from 0, and the three corners become
    // 5, 6, 7.
    ASSERT_TRUE(Import("v 0 0 0\nv 2 0 0\nv 3 2 0\nv 1 3 0\nv -1 2 0\n"
                       "f 1 2 3 4 5\n"
                       "v 5 5 5\nv 6 5 5\nv 6 6 5\n"
                       "f -3 -2 -1\n"))
        << error.toStdString();
    EXPECT_EQ(Faces(*form), (std::vector<Face>{{0, 1, 2, 2}, {0, 2, 3, 3}, {0, 3, 4, 4}, {5, 6, 7, 7}}));
    EXPECT_EQ(form->FVertexCount, 8);
}

TEST_F(ObjExchange, VerticesCommentsAndOtherStatements)
{
    ASSERT_TRUE(Import("# made elsewhere\r\n"
                       "mtllib m.mtl\r\n"
                       "o thing\r\n"
                       "\r\n"
                       "v 1.5 -2 3e2 1.0\r\n"     // w is ignored
                       "v +0.25 .5 -1E-1\r\n"
                       "v 7 8 \\\r\n"             // continued on the next line
                       "   9\r\n"
                       "v 100 100 100 # never used, so purged\r\n"
                       "vt 0.5 0.5\r\nvn 0 0 1\r\ng side\r\nusemtl red\r\ns off\r\nl 1 2\r\n"
                       "f 1 2 3\r\n"))
        << error.toStdString();
    // Four v statements were read, but no face uses the fourth, so three vertices remain. The
    // count also shows that the vt and vn lines added none.
    ASSERT_EQ(form->FVertexCount, 3);
    EXPECT_EQ(form->FVertexX[0], 1.5f);
    EXPECT_EQ(form->FVertexY[0], -2.0f);
    EXPECT_EQ(form->FVertexZ[0], 300.0f);
    EXPECT_EQ(form->FVertexX[1], 0.25f);
    EXPECT_EQ(form->FVertexY[1], 0.5f);
    EXPECT_EQ(form->FVertexZ[1], -0.1f);
    EXPECT_EQ(form->FVertexX[2], 7.0f);
    // The 9 stands on the line after the backslash, so this value shows that the two lines were
    // joined into one statement across a CR LF.
    EXPECT_EQ(form->FVertexZ[2], 9.0f);
    EXPECT_EQ(Faces(*form), (std::vector<Face>{{0, 1, 2, 2}}));
}

TEST_F(ObjExchange, ImportStartsANewDocument)
{
    // Gives the form an old vertex and a snapshot, so that the checks below can tell a new
    // document from an import merged into the old one.
    AddVertex(*form, 1, 2, 3);
    form->SaveUndo();
    ASSERT_TRUE(Import(FourVertices + "f 1 2 3\n"));
    EXPECT_FALSE(form->FHasFileName);
    EXPECT_EQ(form->FUndoVertexCount, 0);
    // Three, not four or five: the old vertex is gone, and the fourth imported one is used by no
    // face.
    EXPECT_EQ(form->FVertexCount, 3);
}

TEST_F(ObjExchange, RefusalsNameTheirLineAndLeaveTheModelAlone)
{
    const struct {
        QByteArray text;
        // The whole message is compared. Its index is the one written in the file, counted from 1
        // or negative, and the vertex count is the number read before that line, not the total of
        // the file.
        const char* message;
    } rows[] = {
        {"v 0 0 0\nv 1 0 0\nf 1 2 9\n", "model.obj:3: face index 9 is out of range (2 vertices)"},
        {"v 0 0 0\nf 1 0 1\n", "model.obj:2: face index 0 is out of range (1 vertex)"},
        {"v 0 0 0\nv 1 0 0\nf -3 1 2\n", "model.obj:3: face index -3 is out of range (2 vertices)"},
        // A later vertex does not make an earlier face valid.
        {"v 0 0 0\nv 1 0 0\nf 1 2 3\nv 0 1 0\n", "model.obj:3: face index 3 is out of range (2 vertices)"},
        {FourVertices + "f 1 2 99999999999999999999\n",
         "model.obj:5: face index 99999999999999999999 is out of range (4 vertices)"},
        {FourVertices + "f 1 2\n", "model.obj:5: a face needs at least three corners"},
        {FourVertices + "f 1/1/1/1 2 3\n", "model.obj:5: face corner \"1/1/1/1\" is malformed"},
        {FourVertices + "f 1/ 2 3\n", "model.obj:5: face corner \"1/\" is malformed"},
        {FourVertices + "f 1/x 2 3\n", "model.obj:5: face corner \"1/x\" is malformed"},
        {FourVertices + "f a b c\n", "model.obj:5: face corner \"a\" is malformed"},
        {"v 1 2\n", "model.obj:1: a vertex needs three coordinates"},
        {"# one\n\nv 1 2 abc\n", "model.obj:3: \"abc\" is not a number"},
        {"v 1 2 1,5\n", "model.obj:1: \"1,5\" is not a number"},
        {"v 1 2 1e\n", "model.obj:1: \"1e\" is not a number"},
        {"v 1 . 2\n", "model.obj:1: \".\" is not a number"},
        {"v 1 2 inf\n", "model.obj:1: \"inf\" is not a finite number"},
        {"v -NaN 0 0\n", "model.obj:1: \"-NaN\" is not a finite number"},
        {"v 1 2 1e39\n", "model.obj:1: coordinate 1e39 is out of float range"},
        {"v 1 2 1024.001\n", "model.obj:1: coordinate 1024.001 is outside -1024 to 1024, more than a listing holds"},
        {"v -5000 2 3\n", "model.obj:1: coordinate -5000 is outside -1024 to 1024, more than a listing holds"},
        // A continued statement is named by its first line.
        {"v 0 0 0\nv 1 \\\n 2 x\n", "model.obj:2: \"x\" is not a number"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        // A new form with a known triangle for each row. Several rows have good vertex lines
        // before the bad one, so an importer that wrote into the form as it read would be caught
        // by the checks below.
        form = MakeForm();
        AddVertex(*form, 4, 5, 6);
        AddVertex(*form, 7, 8, 9);
        AddVertex(*form, 1, 1, 1);
        AddFace(*form, 0, 1, 2, 2);
        // Cleared so that the text compared below can only come from this import.
        error.clear();
        EXPECT_FALSE(Import(row.text));
        EXPECT_EQ(error.toStdString(), row.message);
        EXPECT_EQ(form->FVertexCount, 3);
        EXPECT_EQ(form->FVertexX[0], 4.0f);
        EXPECT_EQ(Faces(*form), (std::vector<Face>{{0, 1, 2, 2}}));
    }
}

TEST_F(ObjExchange, CapacityHoldsExactlyAThousandOfEach)
{
    // Vertex i lies at (i % 100, i / 100), so the thousand positions all differ, and z is 1024,
    // the largest coordinate accepted.
    QByteArray full;
    for (int i = 0; i < MaxVertices; ++i)
        full += "v " + QByteArray::number(i % 100) + " " + QByteArray::number(i / 100) + " 1024\n";
    // Face f takes three neighbouring vertices and wraps at the end: f = 0 gives 1 2 3, and f =
    // 999 gives 1000 1 2. So each vertex is used and no corner repeats, which keeps the clean-up
    // from removing anything and lowering the counts checked below.
    for (int f = 0; f < MaxFaces; ++f)
        full += "f " + QByteArray::number(f + 1) + " " + QByteArray::number((f + 1) % 1000 + 1) + " " +
                QByteArray::number((f + 2) % 1000 + 1) + "\n";
    ASSERT_TRUE(Import(full)) << error.toStdString();
    EXPECT_EQ(form->FVertexCount, MaxVertices);
    EXPECT_EQ(form->FFaceCount, MaxFaces);

    EXPECT_FALSE(Import(full + "v 0 0 0\n"));
    EXPECT_EQ(error.toStdString(), "model.obj:2001: more than 1000 vertices");
    EXPECT_FALSE(Import(full + "f 1 2 3\n"));
    EXPECT_EQ(error.toStdString(), "model.obj:2001: more than 1000 faces");

    // Faces are counted after the fan: 998 triangles and a pentagon's three make 1001.
    QByteArray fan = FourVertices + "v 0 0 1\n";
    for (int f = 0; f < MaxFaces - 2; ++f)
        fan += "f 1 2 3\n";
    fan += "f 1 2 3 4 5\n";
    EXPECT_FALSE(Import(fan));
    EXPECT_EQ(error.toStdString(), "model.obj:1004: more than 1000 faces");
    EXPECT_EQ(form->FFaceCount, MaxFaces);  // the full model imported before is still there
}

// A face line may hold far more corners than a model can take; every one of them is still
// checked, so what is refused, and why, does not depend on how many there are.
TEST_F(ObjExchange, AFaceOfMoreCornersThanFacesCanHoldIsCheckedToItsLastCorner)
{
    // "f 1", then middle corners alternating 2 and 3, then last: a fan of middle triangles.
    const auto face = [](int middle, const QByteArray& last) {
        QByteArray line = "f 1";
        // Neighbouring corners must differ, or the triangles between them would collapse in the
        // clean-up. With middle = 1000 the line has 1002 corners and so 1002 - 2 = 1000 triangles;
        // one more middle corner goes over the limit.
        for (int k = 0; k < middle; ++k)
            line += k % 2 ? " 3" : " 2";
        return line + last + "\n";
    };
    // The rows with a million middle corners differ only in the last one. A bad last corner is
    // reported in place of the face limit, so the limit may be applied only after the whole line
    // has been checked.
    const struct {
        QByteArray text;
        const char* message;  // empty: imported
    } rows[] = {
        {FourVertices + face(1000, " 4"), ""},  // exactly 1000 triangles
        {FourVertices + face(1001, " 4"), "model.obj:5: more than 1000 faces"},
        {FourVertices + "f 1 2 3\n" + face(1000, " 4"), "model.obj:6: more than 1000 faces"},
        {FourVertices + face(1'000'000, " 4"), "model.obj:5: more than 1000 faces"},
        {FourVertices + face(1'000'000, " 1/x"), "model.obj:5: face corner \"1/x\" is malformed"},
        {FourVertices + face(1'000'000, " 5"), "model.obj:5: face index 5 is out of range (4 vertices)"},
        {"v" + QByteArray(" 0").repeated(500'000) + "\n", "model.obj:1: a vertex has more than 6 values"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        error.clear();
        // An empty message stands for a row that must import; the error text then has to stay
        // empty too.
        EXPECT_EQ(Import(row.text), *row.message == '\0');
        EXPECT_EQ(error.toStdString(), row.message);
    }
    // Imported again so that the checks below rest on this text and not on what the rows left
    // behind.
    ASSERT_TRUE(Import(FourVertices + face(1000, " 4")));
    EXPECT_EQ(form->FFaceCount, MaxFaces);
    // The first triangle is made of corners 1, 2 and 3. The last middle corner has k = 999, which
    // is odd and so a 3, followed by the final 4: hence 0, 2, 3 below.
    EXPECT_EQ(Faces(*form).front(), (Face{0, 1, 2, 2}));
    EXPECT_EQ(Faces(*form).back(), (Face{0, 2, 3, 3}));  // the last triangle closes on the last corner
}

TEST_F(ObjExchange, JunkIsImportedConsistentlyOrRefusedByLine)
{
    // Letters that start a statement, and line feeds, appear more than once to make valid
    // statements likelier among the junk.
    static const char Alphabet[] = "vvvfff 0123456789-/.#\\\n\n\r\te+xg";
    // The seed is fixed and the standard defines the output of mt19937, so a failing round comes
    // back on each run.
    std::mt19937 random(3);
    int imported = 0;
    for (int round = 0; round < 500; ++round) {
        QByteArray text;
        const int length = static_cast<int>(random() % 300);
        // sizeof counts the terminating null of the literal; the - 1 keeps it out of the texts.
        for (int i = 0; i < length; ++i)
            text += Alphabet[random() % (sizeof Alphabet - 1)];
        SCOPED_TRACE(text.toStdString());
        // One vertex without a face is the mark: after a refusal it must still be there, and a
        // successful import must have replaced it.
        form = MakeForm();
        AddVertex(*form, 4, 5, 6);
        if (Import(text)) {
            ++imported;
            EXPECT_TRUE(ModelIsConsistent(*form));
            for (int i = 0; i < form->FVertexCount; ++i)
                EXPECT_LE(std::fabs(form->FVertexX[i]), 1024.0f);
        } else {
            EXPECT_TRUE(error.startsWith(QStringLiteral("model.obj:"))) << error.toStdString();
            EXPECT_EQ(form->FVertexCount, 1);
            EXPECT_EQ(form->FVertexX[0], 4.0f);
        }
        // Ends after the first bad round, so the log isn't flooded with further random texts.
        if (HasFailure())
            break;
    }
    // Without this the test would pass even if each text were refused and the checks on imported
    // models never ran.
    EXPECT_GT(imported, 0);
}

TEST_F(ObjExchange, ExportWritesTheShortestTextOfEachFloat)
{
    // The vertices are added directly, not imported, so 1024.0625 can lie outside the range an
    // import accepts; the export writes it as it is, without clamping.
    AddVertex(*form, 0, 0, 0);
    AddVertex(*form, 0.1f, -2.5f, 1024.0625f);
    AddVertex(*form, 0.000005f, 1023.99994f, 2.0f / 3.0f);
    AddVertex(*form, 1, 1, 0);
    AddFace(*form, 0, 1, 2, 2);
    AddFace(*form, 0, 1, 3, 2);
    // "Shortest" means the fewest digits that read back as the same float. Face indices are
    // written from 1, and the repeated corner of a triangle is dropped: {0, 1, 2, 2} becomes "f 1
    // 2 3", while {0, 1, 3, 2} keeps four corners.
    EXPECT_EQ(BuildObj(*form), "# Quelmora model\n"
                               "# 4 vertices, 2 faces\n"
                               "v 0 0 0\n"
                               "v 0.1 -2.5 1024.0625\n"
                               "v 5e-06 1023.99994 0.6666667\n"
                               "v 1 1 0\n"
                               "f 1 2 3\n"
                               "f 1 2 4 3\n");
    EXPECT_EQ(form->FVertexX[2], 0.000005f);  // exporting does not change the model

    const QString path = dir.filePath(QStringLiteral("out.obj"));
    // The target exists already, so the export has to replace its content, not just create a file.
    Write(QStringLiteral("out.obj"), "old text");
    ASSERT_TRUE(ExportObjFile(*form, QFile::encodeName(path), error)) << error.toStdString();
    EXPECT_EQ(ReadAll(path), BuildObj(*form));

    // A target that cannot be written leaves what was there.
    EXPECT_FALSE(ExportObjFile(*form, QFile::encodeName(dir.path()), error));
    EXPECT_EQ(error.toStdString(), dir.path().toStdString() + ": cannot be written");
    const QString missingFolder = dir.filePath(QStringLiteral("no/such/out.obj"));
    // The missing folder is not created on the way; the export simply fails.
    EXPECT_FALSE(ExportObjFile(*form, QFile::encodeName(missingFolder), error));
    EXPECT_FALSE(QFile::exists(missingFolder));

    // A name with %1 and %2 in it: if the message were built with chained QString::arg calls,
    // later arguments would land in the name instead of their own places.
    EXPECT_FALSE(ImportObjText(*form, "v 1 2\n", QStringLiteral("odd%1%2.obj"), error));
    EXPECT_EQ(error.toStdString(), "odd%1%2.obj:1: a vertex needs three coordinates");
    EXPECT_FALSE(ImportObjFile(*form, QFile::encodeName(dir.filePath(QStringLiteral("missing.obj"))), error));
    EXPECT_EQ(error.toStdString(), dir.filePath(QStringLiteral("missing.obj")).toStdString() + ": cannot be read");
}

TEST_F(ObjExchange, RoundTripsWithListings)
{
    std::mt19937 random(7);
    // The standard leaves the algorithm of the distributions open, so the models may differ
    // between libraries. The checks therefore compare results with each other and hold no fixed
    // numbers.
    std::uniform_real_distribution<float> coordinate(-1024.0f, 1024.0f);
    std::uniform_int_distribution<int> digits(0, 2);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // A model in the editor's normal form, every vertex used, coordinates of every magnitude.
        TForm1 source;
        // Sizes run from 3 to 136 vertices, odd and even, which changes how the strip of faces
        // below ends.
        const int n = 3 + round * 7;
        for (int i = 0; i < n; ++i) {
            // About one vertex in three gets x and z scaled down to at most 1.024 in size, so
            // small values with many decimals are covered too.
            const float scale = digits(random) == 0 ? 0.001f : 1.0f;
            AddVertex(source, coordinate(random) * scale, coordinate(random), coordinate(random) * scale);
        }
        // Faces alternate between triangles (i divisible by 4) and quads, and the fourth corner
        // wraps at the end: with n = 17, i = 14 gives (14 + 3) % 17 = 0.
        for (int i = 0; i + 2 < n; i += 2)
            AddFace(source, i, i + 1, i + 2, i % 4 == 0 ? i + 2 : (i + 3) % n);
        // Makes sure the last vertex is used. With n = 24 the loop ends on the triangle 20, 21,
        // 22, and without this face vertex 23 would be purged and the count below would be 23.
        AddFace(source, n - 3, n - 2, n - 1, n - 1);

        // listing -> OBJ -> listing: the same model.
        const QString listing = Write(QStringLiteral("model.b"), source.BuildListing(false));
        // The loaded model, not source, is the reference from here on, because a listing writes
        // rounded numbers and so may already differ from source.
        TForm1 loaded;
        loaded.OpenDialog1.FileName = QFile::encodeName(listing);
        loaded.LoadFile(nullptr);
        ASSERT_EQ(loaded.FVertexCount, n);
        TForm1 imported;
        ASSERT_TRUE(ImportObjText(imported, BuildObj(loaded), QStringLiteral("model.obj"), error)) << error.toStdString();
        ExpectSameModel(loaded, imported);
        EXPECT_EQ(imported.BuildListing(false), loaded.BuildListing(false));

        // OBJ -> listing -> OBJ: the same text once the model has been through an export.
        const QByteArray first = BuildObj(imported);
        TForm1 reloaded;
        // This leg uses the other listing flavour, so between them the two legs cover both.
        reloaded.OpenDialog1.FileName = QFile::encodeName(Write(QStringLiteral("again.b"), imported.BuildListing(true)));
        reloaded.LoadFile(nullptr);
        EXPECT_EQ(BuildObj(reloaded), first);
    }
}

TEST_F(ObjExchange, EveryLineEndAndALeadingByteOrderMark)
{
    // The third vertex is split by a backslash, so the continuation is tried with each kind of
    // line end; y = 1 for vertex 2 shows that the halves were joined.
    const QByteArray lines[] = {"v 0 0 0", "v 1 0 0", "v 1 \\", "1 0", "v 0 1 0", "f 1 2 3 4"};
    for (const QByteArray& lineEnd : {QByteArray("\n"), QByteArray("\r\n"), QByteArray("\r")}) {
        for (const QByteArray& start : {QByteArray(), QByteArray("\xEF\xBB\xBF")}) {
            SCOPED_TRACE(lineEnd.toHex().toStdString() + " " + start.toHex().toStdString());
            QByteArray text = start;
            for (const QByteArray& line : lines)
                text += line + lineEnd;
            ASSERT_TRUE(Import(text)) << error.toStdString();
            EXPECT_EQ(form->FVertexCount, 4);
            EXPECT_EQ(form->FVertexX[0], 0.0f);  // the mark did not swallow the first vertex
            EXPECT_EQ(form->FVertexY[2], 1.0f);
            EXPECT_EQ(Faces(*form), (std::vector<Face>{{0, 1, 2, 3}}));
        }
    }
    // Line ends mixed in one file; a CR right before LF is one end, not two.
    ASSERT_TRUE(Import("v 0 0 0\rv 1 0 0\r\nv 0 1 0\n\r\nf 1 2 3\n\rf 3 2 1")) << error.toStdString();
    EXPECT_EQ(form->FFaceCount, 2);
    EXPECT_FALSE(Import("v 0 0 0\r\n\n\r\rf 1 2 3"));
    EXPECT_EQ(error.toStdString(), "model.obj:5: face index 2 is out of range (1 vertex)");
}

TEST_F(ObjExchange, TextThatIsNotObjIsRefusedByLineWithItsWordsMadeSafe)
{
    const QByteArray longWord(50 * 1024, '7');
    // Exactly 254 characters: 3 for "-1.", 250 zeros and the final 1. That is the longest number
    // accepted; the row that appends a 0 makes it 255 and is refused.
    const QByteArray longest = "-1." + QByteArray(250, '0') + "1";
    const struct {
        QByteArray text;
        std::string message;
    } rows[] = {
        // Line ends the reader does not know leave statements too long, never an empty model.
        {"v 0 0 0\x0bv 1 0 0\x0bv 0 1 0\x0b", "model.obj:1: a vertex has more than 6 values"},
        {QByteArray("\xFF\xFEv\0 \0", 6), "model.obj:1: \"\\xff\\xfev\\x00\" is not an OBJ statement"},
        {"\x89PNG\r\n\x1a\n", "model.obj:1: \"\\x89PNG\" is not an OBJ statement"},
        {"v 0 0 0\n\x1b]0;title\x07 1 2\n", "model.obj:2: \"\\x1b]0;title\\x07\" is not an OBJ statement"},
        {"v 1 2 \x1b[2J\n", "model.obj:1: \"\\x1b[2J\" is not a number"},
        {"v 1 2 " + QByteArray(200, 'y') + "\n", "model.obj:1: \"" + std::string(40, 'y') + "...\" is not a number"},
        {"v 1 2 " + longWord + "\n", "model.obj:1: \"" + std::string(40, '7') + "...\" is longer than 254 characters"},
        {"v 1 2 " + longest + "0\n", "model.obj:1: \"-1." + std::string(37, '0') + "...\" is longer than 254 characters"},
        {"v 1 2 " + longest + "\nv 1 2 1e39\n", "model.obj:2: coordinate 1e39 is out of float range"},
        {"v 0 0 0\nf 1 1 \xe2\x80\xae" "1\n", "model.obj:2: face corner \"\\xe2\\x80\\xae1\" is malformed"},  // an override, escaped
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.message);
        EXPECT_FALSE(Import(row.text));
        EXPECT_EQ(error.toStdString(), row.message);
    }
}

// Found by fuzzing: a value just above 0.00001 was exported as "1E-5", which reads back below
// the listing's zero threshold, so the second export wrote 0.
const char FuzzedNearZeroObj[] =
    "IzAKdiAgMC4wMDAwMTAwMDAwMDEwMDA0IC00NiAwMTAwIDAwMTD//18KdiAuMDA1IDAuMDAwMDEwMDA2IC00NiAwMSMw"
    "CjA0IC00NiAwMTAwIDAwMTD//18KdiAuMDA1IDAuMDAwMDEwMDA2IC00NiAwMSMwCnYgIDAuMDAwMDEwMDA0IC00NiAw"
    "MTAwMS4wMDUKdiAuMDAgMC4wMDAwMTAwMDYwIDkgMgpmIDEgMiAzIDQKBCwK";

TEST_F(ObjExchange, ExportImportExportGivesTheSameBytesAtOnce)
{
    QByteArray fuzzed = QByteArray::fromBase64(FuzzedNearZeroObj);
    // Its last line is fuzzer noise, which is not OBJ; the model before it is the case.
    EXPECT_FALSE(Import(fuzzed));
    EXPECT_EQ(error.toStdString(), "model.obj:9: \"\\x04,\" is not an OBJ statement");
    // Removes the noise that the message above quotes, so that the same text now imports.
    fuzzed.chop(3);
    ASSERT_TRUE(Import(fuzzed)) << error.toStdString();
    EXPECT_EQ(form->FVertexX[0], 0.0000100000010004f);
    const QByteArray first = BuildObj(*form);
    // Eight digits are needed here. With seven the value would become 1e-05, a different float
    // that no longer reads back as the one imported.
    EXPECT_TRUE(first.contains("v 1.0000001e-05 -46 100\n")) << first.constData();
    TForm1 again;
    ASSERT_TRUE(ImportObjText(again, first, QStringLiteral("again.obj"), error)) << error.toStdString();
    ExpectSameModel(*form, again);
    EXPECT_EQ(BuildObj(again), first);

    // Floats at the limits the listing cares about keep every bit.
    form = MakeForm();
    // Both ends of the range, the float next below 1024, the zero threshold with its neighbours,
    // the smallest denormal, negative zero, and two fractions that binary can't hold exactly.
    const float values[] = {1024.0f, -1024.0f, std::nextafter(1024.0f, 0.0f), 0.00001f,
                            std::nextafter(0.00001f, 1.0f), -std::nextafter(0.00001f, 0.0f),
                            std::numeric_limits<float>::denorm_min(), -0.0f, 1.0f / 3.0f, 0.1f};
    for (const float v : values)
        AddVertex(*form, v, -v, v / 7.0f);
    AddFace(*form, 0, 1, 2, 2);
    // Together with the face above this uses each vertex, so none is purged and index i means the
    // same vertex in both models.
    for (int i = 3; i < form->FVertexCount; ++i)
        AddFace(*form, 0, 1, i, i);
    const QByteArray exported = BuildObj(*form);
    ASSERT_TRUE(ImportObjText(again, exported, QStringLiteral("again.obj"), error)) << error.toStdString();
    for (int i = 0; i < form->FVertexCount; ++i) {
        // Compares bits because == would accept 0.0f for -0.0f and so miss a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(again.FVertexX[i]), std::bit_cast<std::uint32_t>(form->FVertexX[i]));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(again.FVertexZ[i]), std::bit_cast<std::uint32_t>(form->FVertexZ[i]));
    }
    EXPECT_EQ(BuildObj(again), exported);
}

// ---------------------------------------------------------------- qmr convert

TEST_F(ObjExchange, QmrConvertReadsAndWritesObjByTheName)
{
    const QString obj = Write(QStringLiteral("in.obj"), "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\n"
                                                         "f 1/1/1 2/2/2 3/3/3 4/4/4\nf 1//1 2//1 5//1\n");
    const QString listing = dir.filePath(QStringLiteral("out.d"));
    // The .obj name is read as OBJ, while the .d name gets a listing; --numbered then chooses the
    // flavour that BuildListing(true) gives, as checked below.
    QmrRun run = Qmr({QStringLiteral("convert"), obj, listing, QStringLiteral("--numbered")});
    ASSERT_EQ(run.status, 0) << run.err.constData();
    form->OpenDialog1.FileName = QFile::encodeName(listing);
    form->LoadFile(nullptr);
    EXPECT_EQ(form->FVertexCount, 5);
    EXPECT_EQ(Faces(*form), (std::vector<Face>{{0, 1, 2, 3}, {0, 1, 4, 4}}));
    EXPECT_EQ(form->BuildListing(true), ReadAll(listing));

    // Any case of the extension; the text is the export of the listing the editor loads.
    const QString back = dir.filePath(QStringLiteral("back.OBJ"));
    run = Qmr({QStringLiteral("convert"), listing, back});
    ASSERT_EQ(run.status, 0) << run.err.constData();
    EXPECT_EQ(ReadAll(back), BuildObj(*form));
    const QString again = dir.filePath(QStringLiteral("again.Obj"));
    // Both names are OBJ here, in other spellings of the extension, and a pass through the program
    // must not change a byte.
    run = Qmr({QStringLiteral("convert"), back, again});
    ASSERT_EQ(run.status, 0) << run.err.constData();
    EXPECT_EQ(ReadAll(again), ReadAll(back));

    // --numbered has no meaning for an OBJ file.
    run = Qmr({QStringLiteral("convert"), listing, dir.filePath(QStringLiteral("x.obj")), QStringLiteral("--numbered")});
    // Status 2 marks a command line that makes no sense, unlike the 1 given when a file can't be
    // read or is refused; the target isn't created either.
    EXPECT_EQ(run.status, 2);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.obj"))));

    const QmrRun help = Qmr({QStringLiteral("--help")});
    EXPECT_TRUE(help.out.contains(".obj")) << help.out.constData();
    EXPECT_TRUE(help.out.contains("-1024 to 1024"));
}

TEST_F(ObjExchange, QmrConvertRefusesABadObjAndWritesNothing)
{
    const QString bad = Write(QStringLiteral("model.obj"), "v 0 0 0\nv 1 0 0\nv 0 1 0\n# quad\nf 1 2 3 9\n");
    const QString kept = Write(QStringLiteral("kept.b"), "old listing");
    const QString fresh = dir.filePath(QStringLiteral("fresh.b"));
    // Two targets, because a refusal must neither touch a file that exists nor create one that
    // doesn't.
    for (const QString& target : {kept, fresh}) {
        const QmrRun run = Qmr({QStringLiteral("convert"), bad, target});
        EXPECT_EQ(run.status, 1);
        // The program names the file by the path it was given, and the comparison with the whole
        // error output leaves no room for a second message.
        EXPECT_EQ(run.err, bad.toUtf8() + ":5: face index 9 is out of range (3 vertices)\n");
    }
    EXPECT_EQ(ReadAll(kept), "old listing");
    EXPECT_FALSE(QFile::exists(fresh));

    const QmrRun missing = Qmr({QStringLiteral("convert"), dir.filePath(QStringLiteral("none.obj")), fresh});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains("none.obj: cannot be read")) << missing.err.constData();

    // A listing that cannot be read still fails as Open does, also towards an OBJ file.
    const QmrRun load = Qmr({QStringLiteral("convert"), dir.filePath(QStringLiteral("none.b")),
                             dir.filePath(QStringLiteral("out.obj"))});
    EXPECT_EQ(load.status, 1);
    // The text is compared as UTF-8 bytes, whatever the locale of the machine running the test.
    EXPECT_EQ(load.err, QStringLiteral("LOAD ERROR: 読み込み失敗\n").toUtf8());
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out.obj"))));
}
