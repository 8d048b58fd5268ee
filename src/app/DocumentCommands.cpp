// Application shell: the document commands (New, Open, Append, Save As, Exit), the save prompt
// that protects pending edits, and the start-up document.
#include "app/TForm1.h"

#include "app/CommandLine.h"
#include "dialogs/WindowCaption.h"

#include <QAction>

void TForm1::FormCreate(QObject*)
{
    StartDocument(ProgramArgument(1));
    DescribeDrawingArea();
    setAcceptDrops(true);
}

// A file named at start-up is opened without a prompt and without an explicit redraw: the
// first paint draws it. When it cannot be read the window stays as constructed. The name is
// made absolute at once, so that a later change of folder (the dialogs) cannot change the file
// it names, and Save As starts in its folder.
void TForm1::StartDocument(const TFileName& commandLineFile)
{
    if (!commandLineFile.isEmpty()) {
        OpenDialog1.FileName = AbsoluteFileName(commandLineFile);
        LoadFile(this);
    } else {
        NewModel();
    }
}

// Pending edits are recorded only by the enabled Undo command. Yes saves, and lets the
// command go on only if the file was really written: after a cancelled Save As or a write
// error the edits must not be thrown away.
bool TForm1::QuerySave()
{
    if (!ToolButton18->isEnabled())
        return true;
    const int answer = Prompts().MessageBox(this, QStringLiteral("編集中のﾃﾞｰﾀを保存しますか?"),
                                            Application::Title(), MB_YESNOCANCEL | MB_ICONQUESTION);
    switch (answer) {
    case IDYES:
        FLastSaveSucceeded = false;
        FileSaveClick(nullptr);
        return FHasFileName && FLastSaveSucceeded;
    case IDNO:
        return true;
    default:
        return false;
    }
}

void TForm1::FileNewClick(QObject*)
{
    if (QuerySave())
        NewModel();
}

// Open and Append share this: LoadFile appends when the sender is the append button.
void TForm1::FileOpenClick(QObject* Sender)
{
    if (!QuerySave())
        return;
    if (!OpenDialog1.Execute(this))
        return;
    LoadFile(Sender);
    Redraw();
}

// The chosen filter index stays in SaveDialog1 and selects the flavour of every later Save.
// A confirmed name is taken on even when the write fails, so a later Save retries that name and
// never overwrites the file the user meant to keep.
void TForm1::FileSaveAsClick(QObject* Sender)
{
    if (!SaveDialog1.Execute(this))
        return;
    setWindowTitle(DocumentCaption(SaveDialog1.FileName));
    FHasFileName = true;
    FileSaveClick(Sender);
}

// Closing runs the close query, which asks about pending edits.
void TForm1::FileExitClick(QObject*) { close(); }

void TForm1::FormCloseQuery(QObject*, bool& CanClose) { CanClose = QuerySave(); }
