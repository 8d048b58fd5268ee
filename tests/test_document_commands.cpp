// Document commands on the real window: New, Open, Append, Save As, Exit, the save prompt,
// dropped files and the start-up file, answered through scripted prompts.
#include "ModelFixture.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"

#include "app/TClientArea.h"
#include "app/TForm1.h"
#include "interaction/FaceCreation.h"
#include "listing/ListingFile.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUrl>
#include <QWindow>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// SavePrompts() finds the save question by comparing this exact text, so a change of wording in
// the program makes its counts drop to 0 here instead of being followed.
const QString SavePrompt = QStringLiteral("編集中のﾃﾞｰﾀを保存しますか?");

// A triangle, as the editor writes it.
const QByteArray TaggedTriangle =
    "'QMR1\r\nDATA 3\r\nDATA 0,0,0\r\nDATA 10,0,0\r\nDATA 0,10,0\r\nDATA 1\r\nDATA ,(0,1,2)\r\n";
// A quadrilateral from another program: the numbers without the editor's tag.
const QByteArray UntaggedQuad =
    "DATA 4\r\nDATA 0,0,0\r\nDATA 20,0,0\r\nDATA 20,20,0\r\nDATA 0,20,0\r\nDATA 1\r\n"
    "DATA ,(0,1,2,3)\r\n";

// Builds a real window for each test in an untitled document and answers its dialogs from a
// script. TempFolder supplies the folder in which tests write their listings, so a test works on
// real files and reads them back through Contents().
class DocumentTest : public ::testing::Test, protected TempFolder {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its folder. TearDown still follows, and resetting a form that was never made does
        // nothing.
        ASSERT_TRUE(dir.isValid());
        // The state of a face being built (CornerCount, NewVertexCount) lives outside the form, so
        // a new form alone would not remove what an earlier test left half built.
        ResetFaceCreation();
        form = MakeForm();
        // An empty name starts an untitled document. Without this call the caption would still be
        // the bare title, as CaptionIsTheTitleUntilStartUpRuns checks.
        form->StartDocument({});
    }

    void TearDown() override
    {
        // The form goes first, while the prompts it may call still exist.
        form.reset();
        ResetFaceCreation();
    }

    static QByteArray Contents(const QString& path)
    {
        // A file that cannot be opened gives the same empty array as an empty file, so a missing
        // file fails the content checks below without a message of its own.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // An edit as every command makes one: snapshot first, then the change.
    void Edit()
    {
        // SaveUndo is the step that makes the document count as edited.
        // AppendAsksFirstThenKeepsTheDocument relies on this too: there the change is a bare array
        // write, which could not raise the save prompt by itself.
        form->SaveUndo();
        AddVertex(*form, 1.0f, 2.0f, 3.0f);
    }

    // Reads the pending state from the button that shows it. It stays true after a save, so it
    // means "edited since the document began", not "differs from the file".
    bool EditsPending() const { return form->ToolButton18->isEnabled(); }
    QString Caption() const { return form->windowTitle(); }

    // Counts the save question alone, so error messages shown in the same test do not add to the
    // number.
    int SavePrompts() const
    {
        int n = 0;
        for (const auto& m : prompts.messages)
            n += m.text == SavePrompt;
        return n;
    }

    // Sends real Qt drag events through the window, URLs included, where other tests call
    // WMDropFiles directly with file names already in bytes.
    void Drop(const QList<QUrl>& urls)
    {
        // Qt offers a drag only to a widget that accepts drops. The fixture starts the form
        // without FormCreate, so the flag has to be set here.
        form->setAcceptDrops(true);  // as FormCreate registers it
        QMimeData data;
        data.setUrls(urls);
        const QPointF at(100, 100);
        // The enter event has to come before the drop: Qt delivers a drop to the widget that
        // accepted the drag.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &drop);
        QCoreApplication::processEvents();  // the drop is handled once the drag has ended
    }

    // Declared before the form, so it is destroyed after it. Tests queue answers here before the
    // command that needs them, then read which messages and dialogs were shown.
    ScriptedPrompts prompts;
    std::unique_ptr<TForm1> form;
};

// ------------------------------------------------------------------ start-up and New

TEST_F(DocumentTest, StartsUntitledWithEmptyModel)
{
    EXPECT_EQ(Caption(), QStringLiteral("新規 - Quelmora"));
    EXPECT_FALSE(form->FHasFileName);
    EXPECT_FALSE(form->ToolButton18->isEnabled());
    EXPECT_FALSE(form->EditUndo->isEnabled());
    // An untitled document already has a name to propose in Save As; FHasFileName, not an empty
    // name, tells that no file belongs to it.
    EXPECT_EQ(form->SaveDialog1.FileName, QStringLiteral("quelsrc"));
    EXPECT_EQ(form->FVertexCount, 0);
    EXPECT_EQ(form->FFaceCount, 0);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(DocumentTest, CaptionIsTheTitleUntilStartUpRuns)
{
    // A second form that never gets StartDocument, unlike the one from SetUp.
    TForm1 fresh;
    EXPECT_EQ(fresh.windowTitle(), QStringLiteral("Quelmora"));
}

TEST_F(DocumentTest, FormCreateAcceptsDrops)
{
    // The untitled caption expected below holds only when no start-up file can be taken from the
    // program's arguments.
    if (QCoreApplication::arguments().size() > 1)
        GTEST_SKIP() << "the test program was given arguments of its own";
    TForm1 fresh;
    fresh.FormCreate(&fresh);
    EXPECT_TRUE(fresh.acceptDrops());
    EXPECT_EQ(fresh.windowTitle(), QStringLiteral("新規 - Quelmora"));
}

TEST_F(DocumentTest, NewWithoutEditsAsksNothing)
{
    form->FileNew->trigger();
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(Caption(), QStringLiteral("新規 - Quelmora"));
}

TEST_F(DocumentTest, SavePromptIsAQuestionWithTheTitleAsCaption)
{
    Edit();
    prompts.AnswerMessage(IDNO);
    form->FileNew->trigger();
    // Stops the test if the message is missing; the lines below would otherwise index past the end
    // of the list.
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, SavePrompt);
    EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("Quelmora"));
    EXPECT_EQ(prompts.messages[0].flags, MB_YESNOCANCEL | MB_ICONQUESTION);
}

TEST_F(DocumentTest, NewAfterEditsFollowsTheAnswer)
{
    struct Row {
        int answer;
        bool emptied;
    };
    // No lets New go on and empties the model; Cancel stops it, leaving the one vertex and the
    // pending state. Yes depends on the save that follows and has tests of its own.
    for (const Row row : {Row{IDNO, true}, Row{IDCANCEL, false}}) {
        SCOPED_TRACE(row.answer);
        // Each row starts from an empty untitled document, so Edit leaves exactly one vertex
        // whatever the row before did.
        form->StartDocument({});
        Edit();
        prompts.AnswerMessage(row.answer);
        form->FileNew->trigger();
        EXPECT_EQ(form->FVertexCount, row.emptied ? 0 : 1);
        EXPECT_EQ(EditsPending(), !row.emptied);
    }
}

TEST_F(DocumentTest, YesSavesToTheNamedFileThenGoesOn)
{
    const QString path = Write(QStringLiteral("tri.b"), TaggedTriangle);
    // The form takes names as bytes in the file system's encoding, so a QString path is encoded
    // first.
    form->StartDocument(QFile::encodeName(path));
    Edit();
    prompts.AnswerMessage(IDYES);
    form->FileNew->trigger();
    EXPECT_TRUE(prompts.saveDialogs.empty());
    // The count line shows that the edit reached the file: 3 vertices from the triangle plus 1
    // from Edit give "DATA 4". The model is already emptied by now, so the save must have come
    // before the New.
    EXPECT_TRUE(Contents(path).contains("DATA 4\r\n")) << Contents(path).constData();
    EXPECT_EQ(form->FVertexCount, 0);
    EXPECT_EQ(Caption(), QStringLiteral("新規 - Quelmora"));
}

TEST_F(DocumentTest, YesOnUntitledAsksForANameAndStopsWhenCancelled)
{
    Edit();
    prompts.AnswerMessage(IDYES);
    prompts.CancelSave();
    form->FileNew->trigger();
    ASSERT_EQ(prompts.saveDialogs.size(), 1u);
    // The dialog opened because the document had no name; cancelling it counts as not saved, so
    // New stops and the vertex stays.
    EXPECT_EQ(prompts.saveDialogs[0].fileName, QStringLiteral("quelsrc"));
    EXPECT_EQ(form->FVertexCount, 1);
    EXPECT_TRUE(EditsPending());
    EXPECT_EQ(Caption(), QStringLiteral("新規 - Quelmora"));
}

// A save that fails to write must not let the edits be thrown away.
TEST_F(DocumentTest, YesStopsTheCommandWhenTheSaveFails)
{
    const QString path = Write(QStringLiteral("tri.b"), TaggedTriangle);
    form->StartDocument(QFile::encodeName(path));
    Edit();
    // Redirects the save into a folder that does not exist, so the write fails while the document
    // remains tri.b.
    form->SaveDialog1.FileName = QFile::encodeName(Path(QStringLiteral("missing-folder/tri.b")));
    prompts.AnswerMessage(IDYES);
    prompts.AnswerMessage(IDOK);  // the save error
    form->FileNew->trigger();
    // The save question comes first and the write error second, which is why index 1 below is the
    // error.
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].caption, QStringLiteral("SAVE ERROR"));
    // All 4 vertices remain, the triangle's 3 and the added one: New did not go on after the
    // failed write.
    EXPECT_EQ(form->FVertexCount, 4);
    EXPECT_TRUE(EditsPending());
    EXPECT_EQ(Caption(), QStringLiteral("tri.b - Quelmora"));
}

// ------------------------------------------------------------------ Open, drop, start-up file

enum class Source { OpenCommand, Drop, CommandLine };
// The tag decides whether a loaded file becomes the target of Save. A tagged listing does; an
// untagged one is loaded but the document stays without a file name. Unreadable stands for a path
// that cannot be loaded at all.
enum class Kind { Tagged, Untagged, Unreadable };

// One case of the table: how the file arrives and what it holds. The expected results are worked
// out from these two values in the test body.
struct OpenRow {
    Source source;
    Kind kind;
};

// Runs the table on the same fixture, with a fresh form and folder for each row.
class OpenRowTest : public DocumentTest, public ::testing::WithParamInterface<OpenRow> {};

TEST_P(OpenRowTest, SetsTheDocumentStateOfItsRow)
{
    const OpenRow row = GetParam();
    QString path;
    switch (row.kind) {
    case Kind::Tagged: path = Write(QStringLiteral("tri.b"), TaggedTriangle); break;
    case Kind::Untagged: path = Write(QStringLiteral("quad.bas"), UntaggedQuad); break;
    // A folder under a listing's name exists but cannot be read as a file, which triggers the load
    // error on the routes that report it.
    case Kind::Unreadable: path = Path(QStringLiteral("a-folder.b")); QDir().mkpath(path); break;
    }
    form->SaveDialog1.FileName = "earlier";  // shows whether the row sets it
    if (row.kind == Kind::Unreadable && row.source != Source::Drop)
        prompts.AnswerMessage(IDOK);  // the load error
    switch (row.source) {
    case Source::OpenCommand:
        prompts.AnswerOpen(path);
        form->FileOpen->trigger();
        break;
    // Goes straight to the handler with the encoded name, past Qt's drag events and the URL
    // decoding.
    case Source::Drop: form->WMDropFiles({QFile::encodeName(path)}); break;
    // Start-up needs a form that has not yet started a document, so the one from SetUp is
    // replaced.
    case Source::CommandLine: form = MakeForm(); form->StartDocument(QFile::encodeName(path)); break;
    }

    if (row.kind == Kind::Unreadable) {
        // A folder dropped is not a file and is ignored silently; the others report it.
        const bool reported = row.source != Source::Drop;
        ASSERT_EQ(prompts.messages.size(), reported ? 1u : 0u);
        if (reported) {
            EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("LOAD ERROR"));
        }
        // A failed load leaves the caption alone. The new form of the command-line row therefore
        // still shows the bare title, while the form from SetUp keeps its untitled caption.
        const bool constructed = row.source == Source::CommandLine;
        EXPECT_EQ(Caption(), constructed ? QStringLiteral("Quelmora") : QStringLiteral("新規 - Quelmora"));
        EXPECT_EQ(form->FVertexCount, 0);
        EXPECT_FALSE(form->FHasFileName);
        return;
    }
    EXPECT_TRUE(prompts.messages.empty());
    const bool tagged = row.kind == Kind::Tagged;
    EXPECT_EQ(form->FHasFileName, tagged);
    // An untagged file must not become the save target, or Save would write over another program's
    // listing; the proposed name goes back to the default instead. The caption below names the
    // opened file either way.
    EXPECT_EQ(form->SaveDialog1.FileName, tagged ? path : QStringLiteral("quelsrc"));
    EXPECT_EQ(Caption(), QFileInfo(path).fileName() + QStringLiteral(" - Quelmora"));
    EXPECT_FALSE(EditsPending());
    // The triangle has 3 vertices and the quad 4, so the count also tells which listing was
    // loaded.
    EXPECT_EQ(form->FVertexCount, tagged ? 3 : 4);
    EXPECT_EQ(form->FFaceCount, 1);
}

// Three sources times three kinds: all nine combinations are listed, and a new Source or Kind
// needs its rows added here by hand.
INSTANTIATE_TEST_SUITE_P(
    Rows, OpenRowTest,
    ::testing::Values(OpenRow{Source::OpenCommand, Kind::Tagged}, OpenRow{Source::OpenCommand, Kind::Untagged},
                      OpenRow{Source::OpenCommand, Kind::Unreadable}, OpenRow{Source::Drop, Kind::Tagged},
                      OpenRow{Source::Drop, Kind::Untagged}, OpenRow{Source::Drop, Kind::Unreadable},
                      OpenRow{Source::CommandLine, Kind::Tagged}, OpenRow{Source::CommandLine, Kind::Untagged},
                      OpenRow{Source::CommandLine, Kind::Unreadable}));

TEST_F(DocumentTest, OpenDialogOffersListingsAndMustFindTheFile)
{
    prompts.CancelOpen();
    form->ToolButton10->trigger();
    ASSERT_EQ(prompts.openDialogs.size(), 1u);
    // Cancelling the dialog still records what it was opened with, so its settings can be checked
    // without loading anything.
    const auto& shown = prompts.openDialogs[0];
    EXPECT_EQ(shown.filter, QStringLiteral("ｸﾞﾚﾑｿｰｽﾘｽﾄ (*.b *.bas *.d)|*.b;*.bas;*.d|すべて のﾌｧｲﾙ (*.*)|*.*"));
    EXPECT_EQ(shown.defaultExt, QStringLiteral("b"));
    EXPECT_EQ(shown.options, unsigned(ofHideReadOnly | ofFileMustExist));
    EXPECT_EQ(Caption(), QStringLiteral("新規 - Quelmora"));
}

TEST_F(DocumentTest, OpenAsksBeforeTheDialogAndCancelStopsIt)
{
    Edit();
    prompts.AnswerMessage(IDCANCEL);
    form->ToolButton10->trigger();
    EXPECT_EQ(SavePrompts(), 1);
    // No dialog was recorded, so the question comes before the file is chosen and Cancel ends the
    // command there.
    EXPECT_TRUE(prompts.openDialogs.empty());
    EXPECT_EQ(form->FVertexCount, 1);
}

TEST_F(DocumentTest, AppendAsksFirstThenKeepsTheDocument)
{
    const QString mine = Write(QStringLiteral("mine.b"), TaggedTriangle);
    form->StartDocument(QFile::encodeName(mine));
    form->SaveUndo();
    // A direct change to a coordinate marks the model as edited without altering its vertex count;
    // the value 5 is looked for again after the append.
    form->FVertexX[0] = 5.0f;
    const QString other = Write(QStringLiteral("quad.bas"), UntaggedQuad);
    prompts.AnswerMessage(IDNO);
    prompts.AnswerOpen(other);
    form->ToolButton17->trigger();
    // Append asks although it discards nothing, and answering No here keeps the edited model.
    EXPECT_EQ(SavePrompts(), 1);
    // The quad joins the edited triangle; its corners follow the three vertices there.
    EXPECT_EQ(form->FVertexX[0], 5.0f);
    EXPECT_EQ(form->FVertexCount, 3 + 4);
    ASSERT_EQ(form->FFaceCount, 2);
    // The quad's own corner numbers start at 0. With 3 vertices already in the model they are
    // shifted by 3, so its first corner becomes 0 + 3 = 3.
    EXPECT_EQ(form->FFaces[1][0], 3);
    EXPECT_EQ(Caption(), QStringLiteral("mine.b - Quelmora"));
    // The appended file changes neither the name nor the caption, so a later Save still goes to
    // mine.b.
    EXPECT_EQ(form->SaveDialog1.FileName, mine);
    EXPECT_TRUE(form->FHasFileName);
    EXPECT_TRUE(EditsPending());
}

TEST_F(DocumentTest, OpenReplacesEvenFromTheMenuItem)
{
    Edit();
    prompts.AnswerMessage(IDNO);
    prompts.AnswerOpen(Write(QStringLiteral("tri.b"), TaggedTriangle));
    form->FileOpen->trigger();
    // Replacing gives 3 vertices; an append would have given 1 + 3 = 4.
    EXPECT_EQ(form->FVertexCount, 3);
    EXPECT_FALSE(EditsPending());
}

// ------------------------------------------------------------------ Save As and the flavour

TEST_F(DocumentTest, SaveAsDialogProposesTheSaveNameWithItsFilters)
{
    prompts.CancelSave();
    form->FileSaveAs->trigger();
    ASSERT_EQ(prompts.saveDialogs.size(), 1u);
    const auto& shown = prompts.saveDialogs[0];
    EXPECT_EQ(shown.fileName, QStringLiteral("quelsrc"));
    EXPECT_EQ(shown.filter,
              QStringLiteral("ｸﾞﾚﾑｿｰｽﾘｽﾄ (*.b *.bas)|*.b;*.bas|Talvex出力 (*.d)|*.d|すべて のﾌｧｲﾙ (*.*)|*.*"));
    EXPECT_EQ(shown.defaultExt, QStringLiteral("b"));
    EXPECT_EQ(shown.options, unsigned(ofOverwritePrompt | ofHideReadOnly));
    // Filter types are numbered from 1, so this is the plain listing, the first entry of the
    // filter above.
    EXPECT_EQ(shown.filterIndex, 1);
    EXPECT_FALSE(form->FHasFileName);
    EXPECT_EQ(Caption(), QStringLiteral("新規 - Quelmora"));
}

TEST_F(DocumentTest, SaveAsNamesTheDocumentAndWrites)
{
    Edit();
    const QString path = Path(QStringLiteral("out.bas"));
    prompts.AnswerSave(path);
    form->FileSaveAs->trigger();
    EXPECT_TRUE(form->FHasFileName);
    EXPECT_EQ(form->SaveDialog1.FileName, path);
    EXPECT_EQ(Caption(), QStringLiteral("out.bas - Quelmora"));
    // The written file carries the tag, so opening it again makes it the save target.
    EXPECT_TRUE(Contents(path).startsWith("'QMR"));
    // A successful write disables this button. It follows the last write, while EditsPending()
    // below does not.
    EXPECT_FALSE(form->ToolButton5->isEnabled());
    EXPECT_TRUE(EditsPending());  // saving does not end the pending state
}

// The Save button shows whether the last write is current; a click on the view re-arms it.
TEST_F(DocumentTest, SaveButtonIsDisabledBySavingAndEnabledByAClickOnTheView)
{
    form->show();
    prompts.AnswerSave(Path(QStringLiteral("saved.b")));
    form->FileSaveAs->trigger();
    ASSERT_FALSE(form->ToolButton5->isEnabled());
    // The point is in the client area's coordinates: adding the paint box's top edge puts it 100
    // pixels down inside the view, not on what lies above it.
    const QPointF inView(300, form->PaintBox1->y() + 100);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The last button argument is the set still held after the event: the left button on the
        // press, none on the release.
        QMouseEvent event(type, inView, form->ClientArea()->mapToGlobal(inView), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(form->ClientArea(), &event);
    }
    EXPECT_TRUE(form->ToolButton5->isEnabled());
    EXPECT_TRUE(form->FileSave->isEnabled());  // the menu item is never disabled
}

// A confirmed Save As takes the new name, type and caption even when its write fails, so the
// next Save retries the new name and never overwrites the file that was opened.
TEST_F(DocumentTest, SaveAsThatCannotWriteStillTakesTheNewName)
{
    const QString original = Write(QStringLiteral("tri.b"), TaggedTriangle);
    form->StartDocument(QFile::encodeName(original));
    Edit();
    const QString target = Path(QStringLiteral("missing/copy.d"));  // the folder does not exist
    // The second argument is the filter type picked in the dialog, read back below as FilterIndex
    // 2.
    prompts.AnswerSave(target, 2);
    prompts.AnswerMessage(IDOK);  // the save error
    form->FileSaveAs->trigger();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("書き込み失敗"));
    EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("SAVE ERROR"));
    EXPECT_EQ(prompts.messages[0].flags, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(Caption(), QStringLiteral("copy.d - Quelmora"));
    EXPECT_EQ(form->SaveDialog1.FileName, target);
    EXPECT_EQ(form->SaveDialog1.FilterIndex, 2);
    EXPECT_TRUE(form->FHasFileName);
    EXPECT_TRUE(form->ToolButton5->isEnabled());

    prompts.AnswerMessage(IDOK);  // the save error again
    form->FileSave->trigger();  // retries the new name, without a dialog
    // Still the single dialog from Save As, while the message count rises to 2: the retry went to
    // the kept name and failed again.
    EXPECT_EQ(prompts.saveDialogs.size(), 1u);
    EXPECT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(Contents(original), TaggedTriangle);

    // Once the folder exists the same name can be written. The numbered "10000 REM" line shows
    // that the type chosen in the failed Save As was kept too.
    QDir().mkpath(Path(QStringLiteral("missing")));
    form->FileSave->trigger();
    EXPECT_TRUE(Contents(target).contains("10000 REM"));
    EXPECT_EQ(Contents(original), TaggedTriangle);
    EXPECT_FALSE(form->ToolButton5->isEnabled());
}

// Untitled, a confirmed name that fails is kept as well: the next Save asks no more.
TEST_F(DocumentTest, UntitledSaveAsThatCannotWriteKeepsTheChosenName)
{
    Edit();
    const QString target = Path(QStringLiteral("missing/first.b"));
    prompts.AnswerSave(target);
    prompts.AnswerMessage(IDOK);  // the save error
    form->FileSave->trigger();
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(Caption(), QStringLiteral("first.b - Quelmora"));
    EXPECT_TRUE(form->FHasFileName);
    prompts.AnswerMessage(IDOK);  // the save error again
    form->FileSave->trigger();
    // The first Save opened the one dialog. The second already has a name, so it only adds an
    // error message.
    EXPECT_EQ(prompts.saveDialogs.size(), 1u);
    EXPECT_EQ(prompts.messages.size(), 2u);
}

TEST_F(DocumentTest, UntitledSaveRunsSaveAs)
{
    Edit();
    const QString path = Path(QStringLiteral("first.b"));
    prompts.AnswerSave(path);
    form->ToolButton5->trigger();
    EXPECT_EQ(prompts.saveDialogs.size(), 1u);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(Caption(), QStringLiteral("first.b - Quelmora"));
}

// The type chosen in Save As selects the flavour of every later Save, across New and drops.
TEST_F(DocumentTest, ChosenFlavourIsKeptForTheRun)
{
    Edit();
    const QString numbered = Path(QStringLiteral("model.d"));
    prompts.AnswerSave(numbered, 2);
    form->FileSaveAs->trigger();
    // The "10000 REM" line appears only in the numbered flavour, so it tells the two kinds of
    // output apart.
    EXPECT_TRUE(Contents(numbered).contains("10000 REM"));

    prompts.AnswerMessage(IDNO);
    form->FileNew->trigger();
    prompts.CancelSave();
    form->FileSaveAs->trigger();  // shows the type still selected
    ASSERT_EQ(prompts.saveDialogs.size(), 2u);
    // New resets the proposed name to the default but leaves the chosen type at 2.
    EXPECT_EQ(prompts.saveDialogs[1].filterIndex, 2);
    EXPECT_EQ(prompts.saveDialogs[1].fileName, QStringLiteral("quelsrc"));

    const QString dropped = Write(QStringLiteral("tri.b"), TaggedTriangle);
    form->WMDropFiles({QFile::encodeName(dropped)});
    form->FileSave->trigger();
    // The dropped file was a plain listing, yet it is saved numbered: the flavour comes from the
    // last choice in Save As, not from the file that was read.
    EXPECT_TRUE(Contents(dropped).contains("10000 REM")) << Contents(dropped).constData();
}

TEST_F(DocumentTest, StartUpFileIsSavedBackWithoutADialogInThePlainFlavour)
{
    // The same triangle as TaggedTriangle, written with line numbers and REM separators, so that
    // saving it plain must give back exactly those bytes.
    const QString numbered = Write(QStringLiteral("given.d"),
                                   "'QMR1\r\n10000 REM  ----------\r\n10001 DATA 3\r\n10002 DATA 0,0,0\r\n"
                                   "10003 DATA 10,0,0\r\n10004 DATA 0,10,0\r\n20000 REM ----------\r\n"
                                   "20001 DATA 1\r\n20002 DATA ,(0,1,2)\r\n");
    // A new form has had no type chosen in Save As, which this test depends on.
    form = MakeForm();
    form->StartDocument(QFile::encodeName(numbered));
    EXPECT_EQ(Caption(), QStringLiteral("given.d - Quelmora"));
    form->FileSave->trigger();
    EXPECT_TRUE(prompts.saveDialogs.empty());
    EXPECT_EQ(Contents(numbered), TaggedTriangle);  // no type chosen yet: the plain listing
}

// ------------------------------------------------------------------ Exit and close

TEST_F(DocumentTest, ExitAsksEvenAfterASaveAndNoLeavesTheFile)
{
    const QString path = Write(QStringLiteral("tri.b"), TaggedTriangle);
    form->StartDocument(QFile::encodeName(path));
    form->show();
    Edit();
    form->FileSave->trigger();
    const QByteArray saved = Contents(path);
    // Changes the model after the save without SaveUndo. The prompt still comes because the
    // pending state outlasts a save, and the extra vertex would show up in the file if No were to
    // write it.
    AddVertex(*form, 5.0f, 5.0f, 5.0f);
    prompts.AnswerMessage(IDNO);
    form->FileExit->trigger();
    EXPECT_EQ(SavePrompts(), 1);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(Contents(path), saved);
}

TEST_F(DocumentTest, CancelledSaveAsOnExitKeepsTheWindowAndTheEdits)
{
    form->show();
    Edit();
    // Yes on an untitled document opens Save As; cancelling that must stop the exit just as Cancel
    // on the prompt does.
    prompts.AnswerMessage(IDYES);
    prompts.CancelSave();
    form->FileExit->trigger();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->FVertexCount, 1);
    EXPECT_TRUE(EditsPending());
    EXPECT_EQ(prompts.saveDialogs.size(), 1u);
}

TEST_F(DocumentTest, CloseButtonRunsTheCloseQuery)
{
    form->show();
    Edit();
    prompts.AnswerMessage(IDCANCEL);
    // Closing the widget takes the same query as Exit: Cancel leaves the window visible, and No
    // lets it hide.
    form->close();
    EXPECT_TRUE(form->isVisible());
    prompts.AnswerMessage(IDNO);
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(SavePrompts(), 2);
}

TEST_F(DocumentTest, UneditedWindowClosesWithoutAPrompt)
{
    form->show();
    // Starts as false, so a true result can only come from FormCloseQuery setting it.
    bool canClose = false;
    form->FormCloseQuery(form.get(), canClose);
    EXPECT_TRUE(canClose);
    EXPECT_TRUE(prompts.messages.empty());
}

// ------------------------------------------------------------------ drops

TEST_F(DocumentTest, DropOpensOnlyTheFirstFile)
{
    const QString first = Write(QStringLiteral("first.b"), TaggedTriangle);
    const QString second = Write(QStringLiteral("second.bas"), UntaggedQuad);
    const QString third = Write(QStringLiteral("third.b"), TaggedTriangle);
    Drop({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second), QUrl::fromLocalFile(third)});
    EXPECT_EQ(Caption(), QStringLiteral("first.b - Quelmora"));
    // The first URL decides. The quad behind it would have given 4 vertices instead of 3.
    EXPECT_EQ(form->OpenDialog1.FileName, first);
    EXPECT_EQ(form->FVertexCount, 3);
}

TEST_F(DocumentTest, DropOfAFolderOrARemoteItemDoesNothing)
{
    Edit();
    const QString folder = Path(QStringLiteral("sub"));
    QDir().mkpath(folder);
    // The folder comes first, and the valid listing after it is not opened in its place: the
    // handler does not search the list for something it can load.
    Drop({QUrl::fromLocalFile(folder), QUrl::fromLocalFile(Write(QStringLiteral("tri.b"), TaggedTriangle))});
    Drop({QUrl(QStringLiteral("https://example.org/tri.b"))});
    Drop({QUrl::fromLocalFile(Path(QStringLiteral("gone.b")))});
    // An edit is pending, yet no question was asked: what was dropped is checked before the save
    // prompt.
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(Caption(), QStringLiteral("新規 - Quelmora"));
    EXPECT_EQ(form->FVertexCount, 1);
}

TEST_F(DocumentTest, DropAsksAboutEditsAndCancelKeepsThem)
{
    const QString path = Write(QStringLiteral("tri.b"), TaggedTriangle);
    Edit();
    prompts.AnswerMessage(IDCANCEL);
    Drop({QUrl::fromLocalFile(path)});
    EXPECT_EQ(SavePrompts(), 1);
    EXPECT_EQ(form->FVertexCount, 1);
    // The cancelled drop left the edit pending, so the same drop asks again and No now lets it
    // replace the model.
    prompts.AnswerMessage(IDNO);
    Drop({QUrl::fromLocalFile(path)});
    EXPECT_EQ(form->FVertexCount, 3);
}

// A face being built refers to the old model; the drop abandons it before loading.
TEST_F(DocumentTest, DropWhileBuildingAFaceAbandonsTheFace)
{
    form->show();
    form->Redraw();
    form->ToolButton2->setChecked(true);
    // With the tool checked, one press in the view begins a face; the asserts below make sure the
    // drop really meets one in progress.
    FaceCreationPress(*form, TMouseButton::mbLeft, form->FOriginX, form->FOriginY);
    ASSERT_TRUE(form->FBuildingFace);
    // The File menu is disabled while a face is being built, so its commands cannot replace the
    // model then. A drop does not go through the menu and has to end the face itself.
    ASSERT_FALSE(form->FileMenu->menuAction()->isEnabled());

    prompts.AnswerMessage(IDNO);
    form->WMDropFiles({QFile::encodeName(Write(QStringLiteral("tri.b"), TaggedTriangle))});
    EXPECT_FALSE(form->FBuildingFace);
    // These counters lie outside the form, so loading a new model does not by itself reset them.
    EXPECT_EQ(CornerCount, 0);
    EXPECT_EQ(NewVertexCount, 0);
    EXPECT_TRUE(form->FileMenu->menuAction()->isEnabled());
    EXPECT_FALSE(form->ToolBar1->isHidden());
    EXPECT_EQ(form->FVertexCount, 3);
    EXPECT_TRUE(ModelIsConsistent(*form));
}

}  // namespace

// ------------------------------------------------------------------ names as bytes

namespace {

// Tests file names as raw bytes, which need not be valid in the encoding Qt uses for file names.
class FileNameTest : public DocumentTest {
protected:
    // A file under a name given as raw bytes, inside the test folder.
    TFileName WriteBytesNamed(const QByteArray& name, const QByteArray& bytes) const
    {
        // The path is joined as bytes throughout. Passing through QString could replace bytes that
        // do not decode, and the file would get another name.
        const TFileName path = QFile::encodeName(dir.path()) + '/' + name;
        FILE* file = fopen(path.constData(), "wb");
        // An ASSERT macro returns without a value and cannot be used in a function that returns
        // one, hence the EXPECT and the separate check.
        EXPECT_NE(file, nullptr);
        if (file) {
            fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), file);
            fclose(file);
        }
        return path;
    }
    // The caption as the window system receives it, after Qt's own treatment of "[*]".
    QString ShownCaption() const
    {
        // Asking for the window id creates the native window, so windowHandle() is not null even
        // though the form was never shown.
        form->winId();
        return form->windowHandle()->title();
    }
};

const QByteArray ShiftJisName = "\x83\x82\x83\x66\x83\x8b.b";  // "モデル.b"

}  // namespace

// A Shift_JIS name from an old archive opens from the command line and by a drop, is captioned
// decoded, and Save writes back to exactly those bytes.
TEST_F(FileNameTest, NamesThatAreNoUtf8OpenAndSaveByTheirBytes)
{
    const TFileName path = WriteBytesNamed(ShiftJisName, TaggedTriangle);
    form->StartDocument(path);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(Caption(), QStringLiteral("モデル.b - Quelmora"));
    EXPECT_EQ(form->SaveDialog1.FileName, path);
    Edit();
    form->FileSave->trigger();
    EXPECT_TRUE(prompts.messages.empty());
    QByteArray saved;
    // Reads by byte name; Contents() takes a QString, which might not lead back to these bytes.
    ASSERT_TRUE(ReadListingFile(path, saved));
    EXPECT_EQ(saved, form->BuildListing(false));

    // The same file dropped: the URL carries the bytes percent-encoded.
    form->StartDocument({});
    QUrl url;
    url.setScheme(QStringLiteral("file"));
    // The slashes stay unescaped as path separators. TolerantMode reads the percent signs as
    // encoding; setPath's default mode would take them as literal characters.
    url.setPath(QString::fromLatin1(path.toPercentEncoding("/")), QUrl::TolerantMode);
    Drop({url});
    EXPECT_EQ(form->OpenDialog1.FileName, path);
    EXPECT_EQ(form->FVertexCount, 3);  // the vertex no face used is gone
    EXPECT_EQ(Caption(), QStringLiteral("モデル.b - Quelmora"));
    unlink(path.constData());  // QTemporaryDir cannot name it
}

TEST_F(FileNameTest, CaptionsShowNamesAsTheyAre)
{
    const TFileName path = WriteBytesNamed("a[*]b.b", TaggedTriangle);
    form->StartDocument(path);
    // Qt treats "[*]" in a window title as the place of the modified mark and removes it, so a
    // name that contains it has to be escaped to appear unchanged.
    EXPECT_EQ(ShownCaption(), QStringLiteral("a[*]b.b - Quelmora"));

    prompts.AnswerSave(QFile::decodeName(QFile::encodeName(dir.path()) + "/[*][*]x.d"));
    form->FileSaveAs->trigger();
    // Qt shows a doubled "[*][*]" as a single one, so a name that already holds the pair needs
    // each of them escaped.
    EXPECT_EQ(ShownCaption(), QStringLiteral("[*][*]x.d - Quelmora"));

    // Controls and bidi overrides in a name cannot steer or reorder the caption.
    form->StartDocument(WriteBytesNamed("a\x1b[2J\n\xe2\x80\xae" "b.b", TaggedTriangle));
    EXPECT_EQ(ShownCaption(), QStringLiteral("a\\x1b[2J\\x0a\\u{202e}b.b - Quelmora"));
}

// A relative name is taken against the folder the program started in, so Save As proposes that
// folder and Save writes there even after the current folder changed.
TEST_F(FileNameTest, CommandLineNamesAreMadeAbsolute)
{
    WriteBytesNamed("tri.b", TaggedTriangle);
    // The current folder belongs to the whole process, so it is remembered and put back for the
    // tests that follow.
    const QString started = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    form->StartDocument("tri.b");
    // Put back before the Save, so a name still kept relative would now lead to a different folder
    // and the checks below would fail.
    QDir::setCurrent(started);
    const TFileName absolute = QFile::encodeName(dir.path()) + "/tri.b";
    EXPECT_EQ(form->OpenDialog1.FileName, absolute);
    EXPECT_EQ(form->SaveDialog1.FileName, absolute);
    Edit();
    form->FileSave->trigger();
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(Contents(QFile::decodeName(absolute)), form->BuildListing(false));
}

// The 255-character buffer was the original platform's; longer dropped paths open too.
TEST_F(FileNameTest, LongDroppedPathsOpen)
{
    QByteArray folder = QFile::encodeName(dir.path());
    for (int i = 0; i < 3; ++i) {
        // Splits the length over three folders, since a single name is usually limited to 255
        // bytes. Each adds 1 + 120 bytes, 363 in all, and "/tri.b" adds 6, which passes 300 even
        // before the test folder's own path.
        folder += '/' + QByteArray(120, char('a' + i));
        ASSERT_EQ(mkdir(folder.constData(), 0777), 0);
    }
    const TFileName path = folder + "/tri.b";
    ASSERT_GT(path.size(), 300);
    // WriteBytesNamed puts the test folder in front again, so that prefix and the slash after it,
    // the + 1, are cut off here.
    WriteBytesNamed(path.mid(QFile::encodeName(dir.path()).size() + 1), TaggedTriangle);
    Drop({QUrl::fromLocalFile(QFile::decodeName(path))});
    EXPECT_EQ(form->OpenDialog1.FileName, path);
    EXPECT_EQ(form->FVertexCount, 3);
}

// A face being built survives a drop whose save prompt is cancelled.
TEST_F(DocumentTest, DropCancelledAtThePromptKeepsTheFaceInProgress)
{
    form->show();
    form->Redraw();
    // Makes the document count as edited before the face is begun, so the drop has something to
    // ask about.
    Edit();
    form->ToolButton2->setChecked(true);
    FaceCreationPress(*form, TMouseButton::mbLeft, form->FOriginX, form->FOriginY);
    ASSERT_TRUE(form->FBuildingFace);
    // Taken after the press, so the check below compares with the face as it stood just before the
    // drop.
    const int corners = CornerCount;

    prompts.AnswerMessage(IDCANCEL);
    form->WMDropFiles({QFile::encodeName(Write(QStringLiteral("tri.b"), TaggedTriangle))});
    EXPECT_EQ(SavePrompts(), 1);
    EXPECT_TRUE(form->FBuildingFace);
    EXPECT_EQ(CornerCount, corners);
    EXPECT_FALSE(form->FileMenu->menuAction()->isEnabled());
    // Still the one vertex from Edit: the cancelled drop loaded nothing. Together with the corner
    // count this shows that the face is given up only after the prompt lets the drop go on.
    EXPECT_EQ(form->FVertexCount, 1);
}
