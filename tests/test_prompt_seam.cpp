// The prompt seam: with none installed nothing is shown and every prompt is declined; the
// scripted answerer fails a test on any prompt it was not given an answer for; the real message
// boxes are wide enough for their captions.
#include "ScriptedPrompts.h"

#include "dialogs/Dialogs.h"
#include "dialogs/QtPrompts.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTimer>

TEST(PromptSeam, WithNoneInstalledEveryPromptIsDeclinedAndNothingIsShown)
{
    // Keeps the seam that was installed, so it can be put back below.
    PromptSeam* const test = SetPromptSeam(nullptr);
    TOpenDialog open;
    TSaveDialog save;
    QDialog dialog;
    const bool opened = open.Execute(nullptr);
    const bool saved = save.Execute(nullptr);
    // Declining depends on the buttons: a question with a cancel button gives IDCANCEL, while a
    // notice with OK alone can only give IDOK.
    const int question = Prompts().MessageBox(nullptr, QStringLiteral("?"), QStringLiteral("Q"), MB_YESNOCANCEL);
    const int notice = Prompts().MessageBox(nullptr, QStringLiteral("!"), QStringLiteral("N"), MB_OK);
    const int modal = Prompts().ShowModal(dialog);
    const bool shown = QApplication::activeModalWidget() != nullptr;
    // The answers were stored first, so the seam is back in place before anything is checked.
    SetPromptSeam(test);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(saved);
    EXPECT_EQ(question, IDCANCEL);
    EXPECT_EQ(notice, IDOK);
    EXPECT_EQ(modal, QDialog::Rejected);
    EXPECT_FALSE(shown);
}

TEST(ScriptedPrompts, APromptNobodyScriptedFailsTheTest)
{
    // This macro wants exactly one failure, with the given text. The prompt must supply it, so the
    // EXPECT_EQ inside has to pass: the prompt reports the failure and still returns IDCANCEL.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompts prompts;
            EXPECT_EQ(Prompts().MessageBox(nullptr, QStringLiteral("保存しますか?"), QStringLiteral("Quelmora"),
                                           MB_YESNOCANCEL),
                      IDCANCEL);
        },
        "a message box nobody scripted: Quelmora: ");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedPrompts prompts;
            TSaveDialog save;
            EXPECT_FALSE(save.Execute(nullptr));
        },
        "a save dialog nobody scripted");
}

TEST(ScriptedPrompts, TheDefaultAnswerCoversWhatIsNotScripted)
{
    ScriptedPrompts prompts;
    prompts.defaultAnswer = IDNO;
    prompts.AnswerMessage(IDYES);
    // A queued answer is used before the default, and the MB_OK box below gives IDOK although the
    // default is IDNO.
    EXPECT_EQ(Prompts().MessageBox(nullptr, QString(), QString(), MB_YESNOCANCEL), IDYES);
    EXPECT_EQ(Prompts().MessageBox(nullptr, QString(), QString(), MB_YESNOCANCEL), IDNO);
    EXPECT_EQ(Prompts().MessageBox(nullptr, QString(), QString(), MB_OK), IDOK);
    TOpenDialog open;
    // The default also spares an unscripted file dialog the failure, but the dialog is still
    // declined.
    EXPECT_FALSE(open.Execute(nullptr));
    EXPECT_EQ(prompts.messages.size(), 3u);
    EXPECT_EQ(prompts.openDialogs.size(), 1u);
}

// An answerer that goes restores the one beneath it.
TEST(ScriptedPrompts, NestedScriptsRestoreTheOuterOne)
{
    ScriptedPrompts outer;
    {
        ScriptedPrompts inner;
        // The constructor installs a script and the destructor restores the previous one, so
        // scripts must end in the reverse order of their creation.
        EXPECT_EQ(&Prompts(), &inner);
    }
    EXPECT_EQ(&Prompts(), &outer);
}

// A short text made the box narrower than its caption with the window manager's buttons beside
// it ("SAVE ERROR" came out as "S… R"): the box keeps room for the whole caption.
TEST(QtPrompts, MessageBoxesLeaveRoomForTheirCaption)
{
    QtPrompts real;
    PromptSeam* scripted = SetPromptSeam(&real);
    for (const char* caption : {"SAVE ERROR", "LOAD ERROR", "APPEND ERROR"}) {
        int width = 0, captionWidth = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            width = box->width();
            captionWidth = QFontMetrics(box->font()).horizontalAdvance(box->windowTitle());
            box->done(QMessageBox::Ok);
        });
        Application::MessageBox(QStringLiteral("書き込み失敗"), QString::fromLatin1(caption), MB_OK | MB_ICONEXCLAMATION);
        EXPECT_GE(width, captionWidth + 100) << caption;  // title-bar buttons take about 100 px
    }
    SetPromptSeam(scripted);
}
