// Saving into places that refuse the write, for a user without special rights: the message box
// appears, the previous file stays byte for byte, no temporary file is left behind, and the
// model and the Save button stay as they were.
//
// Root may write anywhere, so each case runs its save in a child process that first gives up
// root's rights; the child reports what it saw in its exit status.
#include "ModelFixture.h"
#include "ScriptedPrompts.h"
#include "TestFiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t Nobody = 65534;

// Runs check in a child without root's rights; its result (0 = all as expected) is the exit status.
int RunUnprivileged(const std::function<int()>& check)
{
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && (setgid(Nobody) != 0 || setuid(Nobody) != 0))
            _exit(100);
        _exit(check());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

const QByteArray OldListing = "'QMR1\r\nDATA 0\r\nDATA 0\r\nthe previous listing\r\n";

// The save the child makes, with the checks it can only make itself: the bits of the exit
// status name what went wrong.
int SaveAndCheck(TForm1& form, const QString& target)
{
    ScriptedPrompts prompts;
    form.FHasFileName = true;
    form.SaveDialog1.FileName = target;
    form.ToolButton5->setEnabled(true);
    form.FileSaveClick(form.ToolButton5);
    int failures = 0;
    if (prompts.messages.size() != 1 || prompts.messages[0].text != QStringLiteral("書き込み失敗") ||
        prompts.messages[0].caption != QStringLiteral("SAVE ERROR") ||
        prompts.messages[0].flags != (MB_OK | MB_ICONEXCLAMATION))
        failures |= 1;
    if (!form.ToolButton5->isEnabled())
        failures |= 2;
    if (form.FVertexX[1] != 0.000001f)  // the model is untouched when nothing could be written
        failures |= 4;
    if (form.FLastSaveSucceeded)
        failures |= 8;
    return failures;
}

std::unique_ptr<TForm1> EditedModel()
{
    auto form = MakeForm();
    AddVertex(*form, 0, 0, 0);
    AddVertex(*form, 0.000001f, 0, 0);
    AddVertex(*form, 0, 1, 0);
    AddFace(*form, 0, 1, 2, 2);
    return form;
}

// The previous listing as a read-only file in a folder anyone may write to.
void MakeReadOnlyTarget(const QTemporaryDir& dir, const QString& target)
{
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    WriteFile(target, OldListing);
    ASSERT_EQ(chmod(QFile::encodeName(target).constData(), 0444), 0);
}

}  // namespace

TEST(SaveFaults, ReadOnlyTargetIsLeftAsItWas)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("model.b"));
    MakeReadOnlyTarget(dir, target);

    auto form = EditedModel();
    EXPECT_EQ(RunUnprivileged([&] { return SaveAndCheck(*form, target); }), 0);
    EXPECT_EQ(ReadAll(target), OldListing);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("model.b")});
}

TEST(SaveFaults, ReadOnlyFolderKeepsItsFileAndGainsNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("model.d"));
    WriteFile(target, OldListing);
    ASSERT_EQ(chmod(QFile::encodeName(target).constData(), 0666), 0);  // the file itself is writable
    ASSERT_EQ(chmod(QFile::encodeName(dir.path()).constData(), 0555), 0);

    auto form = EditedModel();
    form->SaveDialog1.FilterIndex = 2;
    EXPECT_EQ(RunUnprivileged([&] { return SaveAndCheck(*form, target); }), 0);
    chmod(QFile::encodeName(dir.path()).constData(), 0700);
    EXPECT_EQ(ReadAll(target), OldListing);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("model.d")});
}

// A failed save during the save prompt keeps the edits: New does not go ahead.
TEST(SaveFaults, FailedSaveFromThePromptKeepsTheEdits)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("model.b"));
    MakeReadOnlyTarget(dir, target);

    auto form = EditedModel();
    form->SaveUndo();  // edits pending
    form->FHasFileName = true;
    form->SaveDialog1.FileName = target;
    const int result = RunUnprivileged([&] {
        ScriptedPrompts prompts;
        prompts.AnswerMessage(IDYES);  // save the pending edits
        form->FileNewClick(nullptr);
        const bool keptEdits = form->FVertexCount == 3 && form->FFaceCount == 1;
        const bool promptedThenFailed = prompts.messages.size() == 2 &&
                                        prompts.messages[1].caption == QStringLiteral("SAVE ERROR");
        return (keptEdits ? 0 : 1) | (promptedThenFailed ? 0 : 2);
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadAll(target), OldListing);
}
