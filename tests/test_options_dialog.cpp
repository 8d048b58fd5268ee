// The options dialog: its layout, the validation of the frame size, and the Options command
// that applies the result to the main window.
#include "ImageComparison.h"
#include "ModelFixture.h"
#include "ScriptedPrompts.h"

#include "app/TForm1.h"
#include "app/TForm2.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QPointer>

#include <vector>

namespace {

// Sends both events synchronously, so any handler, including one that closes the dialog, has run
// before this returns. The events go straight to the widget, which needs no focus or active
// window.
void PressKey(QWidget* widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// The next widget that Tab moves to.
QWidget* NextTabStop(QWidget* from)
{
    // The focus chain is a ring that also holds widgets Tab skips, such as labels. The walk stops
    // when it comes round to the start, so a widget with no other tab stop gets itself back.
    QWidget* w = from->nextInFocusChain();
    while (w != from && !(w->focusPolicy() & Qt::TabFocus))
        w = w->nextInFocusChain();
    return w;
}

TEST(OptionsDialog, IsLaidOutAsDesigned)
{
    TForm2 dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Option"));
    EXPECT_EQ(dialog.size(), QSize(181, 144));
    // Equal minimum and maximum sizes mean the user cannot resize the dialog.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("320"));
    EXPECT_EQ(dialog.Edit1->maxLength(), 3);
    EXPECT_FALSE(dialog.Edit1->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_EQ(dialog.Edit1->geometry(), QRect(112, 8, 25, 20));
    EXPECT_EQ(dialog.Label1->text(), QStringLiteral("ﾌﾚｰﾑのｻｲｽﾞ"));
    EXPECT_EQ(dialog.Label1->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    EXPECT_EQ(dialog.Label6->text(), QStringLiteral("ﾄﾞｯﾄ"));
    EXPECT_EQ(dialog.Label2->text(), QStringLiteral("頂点数"));
    EXPECT_EQ(dialog.Label3->text(), QStringLiteral("ﾎﾟﾘｺﾞﾝ数"));
    EXPECT_EQ(dialog.BitBtn1->text(), QStringLiteral("OK"));
    EXPECT_EQ(dialog.BitBtn1->geometry(), QRect(8, 112, 75, 25));
    EXPECT_TRUE(dialog.BitBtn1->isDefault());
    EXPECT_FALSE(dialog.BitBtn1->icon().isNull());
    EXPECT_EQ(dialog.BitBtn2->text(), QStringLiteral("ｷｬﾝｾﾙ"));
    EXPECT_EQ(dialog.BitBtn2->geometry(), QRect(96, 112, 75, 25));
    // The three checks together close the ring: edit, OK, Cancel and back to the edit.
    EXPECT_EQ(NextTabStop(dialog.Edit1), dialog.BitBtn1);
    EXPECT_EQ(NextTabStop(dialog.BitBtn1), dialog.BitBtn2);
    EXPECT_EQ(NextTabStop(dialog.BitBtn2), dialog.Edit1);
}

TEST(OptionsDialog, SettersShowTheFullEdgeAndTheCounts)
{
    TForm2 dialog;
    // The setter takes half the edge and the edit shows the full one: 176 becomes 352.
    dialog.SetFrameSize(176);
    dialog.SetVertexCount(12);
    dialog.SetFaceCount(10);
    EXPECT_EQ(dialog.Edit1->text(), QStringLiteral("352"));
    EXPECT_EQ(dialog.Label4->text(), QStringLiteral("12"));
    EXPECT_EQ(dialog.Label5->text(), QStringLiteral("10"));
}

// One input with its expected outcome. frameSize is half the edge, while typed and shown are the
// full edge as text.
struct ValidationRow {
    const char* typed;
    bool accepted;
    int frameSize;       // FFrameSize after OK
    const char* shown;   // the edit after OK
};

class OkValidation : public ::testing::TestWithParam<ValidationRow> {};

TEST_P(OkValidation, AcceptsOrCorrects)
{
    const ValidationRow row = GetParam();
    TForm2 dialog;
    // Starts from Rejected, so that Accepted below can come only from the click on OK.
    dialog.setResult(QDialog::Rejected);
    dialog.Edit1->setText(QString::fromUtf8(row.typed));
    dialog.BitBtn1->click();
    EXPECT_EQ(dialog.result() == QDialog::Accepted, row.accepted);
    EXPECT_EQ(dialog.FFrameSize, row.frameSize);
    EXPECT_EQ(dialog.Edit1->text(), QString::fromUtf8(row.shown));
    if (!row.accepted) {
        EXPECT_EQ(dialog.Edit1->selectionStart(), 0);  // selected, so typing replaces it
        EXPECT_EQ(dialog.Edit1->selectedText(), QString::fromUtf8(row.shown));
    }
}

// The number is halved by integer division and the half must lie in 0 to 176. 353 gives 176 and
// passes with its text untouched; 354 gives 177 and is corrected to 176, shown as 352. -1 halves
// to 0 and passes, but -5 halves to -2 and is corrected to 0. Text that is no whole number ends at
// 160 and 320.
INSTANTIATE_TEST_SUITE_P(
    Table, OkValidation,
    ::testing::Values(ValidationRow{"320", true, 160, "320"}, ValidationRow{"352", true, 176, "352"},
                      ValidationRow{"353", true, 176, "353"}, ValidationRow{"354", false, 176, "352"},
                      ValidationRow{"999", false, 176, "352"}, ValidationRow{"0", true, 0, "0"},
                      ValidationRow{"1", true, 0, "1"}, ValidationRow{"-1", true, 0, "-1"},
                      ValidationRow{"-5", false, 0, "0"}, ValidationRow{"-99", false, 0, "0"},
                      ValidationRow{"abc", false, 160, "320"}, ValidationRow{"", false, 160, "320"},
                      ValidationRow{"1.5", false, 160, "320"}));

// The Options command, with the dialog driven by a script in place of a person.
class OptionsCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = MakeForm();
        form->StartDocument({});
    }

    // Runs Options; each step types into the edit (or nullptr: leaves it) and presses OK.
    // Returns what the edit showed when the dialog opened.
    QString RunWithOk(const std::vector<const char*>& typedPerPress)
    {
        // The handler captures locals by reference, so it is valid only during this call. A test
        // that triggers Options itself afterwards must install its own handler first.
        QString opened;
        prompts.onShowModal = [&](QDialog& d) {
            auto& dialog = static_cast<TForm2&>(d);
            opened = dialog.Edit1->text();
            for (const char* typed : typedPerPress) {
                // After a refused OK the edit holds the corrected text, so nullptr accepts the
                // correction as it stands.
                if (typed)
                    dialog.Edit1->setText(QString::fromUtf8(typed));
                dialog.BitBtn1->click();
            }
        };
        form->Option1->trigger();
        return opened;
    }

    // Declared before the form, so the script is in place when SetUp makes the form and is
    // destroyed after it.
    ScriptedPrompts prompts;
    std::unique_ptr<TForm1> form;
};

TEST_F(OptionsCommand, DefaultFrameIsKept)
{
    EXPECT_EQ(RunWithOk({nullptr}), QStringLiteral("320"));
    EXPECT_EQ(form->FFrameHalf, 160);
    EXPECT_EQ(prompts.modalDialogs, 1);
}

TEST_F(OptionsCommand, CorrectedValueIsTakenAtTheSecondOk)
{
    // The first OK refuses 999 and puts 352 in the edit; the second accepts that, and half of it,
    // 176, reaches the form.
    RunWithOk({"999", nullptr});
    EXPECT_EQ(form->FFrameHalf, 176);
    EXPECT_EQ(RunWithOk({nullptr}), QStringLiteral("352"));  // the next dialog starts from it
}

TEST_F(OptionsCommand, AcceptedValueRedrawsTheFrame)
{
    form->show();
    form->Redraw();
    // copy() makes a deep copy, so a later redraw cannot change the picture kept for comparison.
    const QImage before = form->PaintBox1->Screen().copy();
    RunWithOk({"100"});
    EXPECT_EQ(form->FFrameHalf, 50);
    EXPECT_TRUE(form->PaintBox1->Screen() != before) << "the frame is as it was";
}

TEST_F(OptionsCommand, CancelLeavesTheFrameAndTheView)
{
    form->show();
    form->Redraw();
    const QImage before = form->PaintBox1->Screen().copy();
    prompts.onShowModal = [](QDialog& d) {
        auto& dialog = static_cast<TForm2&>(d);
        dialog.Edit1->setText(QStringLiteral("100"));
        // The edit already holds a valid 100 here, so the frame stays at 160 only if Cancel
        // discards it.
        dialog.BitBtn2->click();
    };
    form->Option1->trigger();
    EXPECT_EQ(form->FFrameHalf, 160);
    EXPECT_TRUE(image_comparison::SamePixels(form->PaintBox1->Screen(), before, QStringLiteral("options-cancelled")));
}

TEST_F(OptionsCommand, EscapeAndAnUnansweredDialogChangeNothing)
{
    prompts.onShowModal = [](QDialog& d) {
        auto& dialog = static_cast<TForm2&>(d);
        dialog.Edit1->setText(QStringLiteral("100"));
        // The line edit does not use Escape, so the key travels up to the dialog, which rejects.
        PressKey(dialog.Edit1, Qt::Key_Escape);
    };
    form->Option1->trigger();
    prompts.onShowModal = [](QDialog&) {};  // closed without an answer
    form->Option1->trigger();
    EXPECT_EQ(form->FFrameHalf, 160);
    EXPECT_EQ(prompts.modalDialogs, 2);
}

TEST_F(OptionsCommand, EnterPressesOk)
{
    prompts.onShowModal = [](QDialog& d) {
        auto& dialog = static_cast<TForm2&>(d);
        // QDialog passes Enter on to its default button only while that button is visible, so the
        // dialog has to be shown first.
        dialog.show();
        dialog.Edit1->setText(QStringLiteral("200"));
        PressKey(dialog.Edit1, Qt::Key_Return);
    };
    form->Option1->trigger();
    EXPECT_EQ(form->FFrameHalf, 100);
}

TEST_F(OptionsCommand, ShowsTheCountsAndReleasesTheDialog)
{
    for (int i = 0; i < 12; ++i)
        AddVertex(*form, float(i), 0.0f, 0.0f);
    // The highest index used is 9 + 2 = 11, the last of the 12 vertices. The fourth index repeats
    // the third.
    for (int f = 0; f < 10; ++f)
        AddFace(*form, f, f + 1, f + 2, f + 2);
    // A QPointer becomes null when its object is destroyed, which lets the test watch the dialog's
    // lifetime without owning it.
    QPointer<TForm2> shown;
    prompts.onShowModal = [&](QDialog& d) {
        shown = static_cast<TForm2*>(&d);
        EXPECT_EQ(shown->Label4->text(), QStringLiteral("12"));
        EXPECT_EQ(shown->Label5->text(), QStringLiteral("10"));
        EXPECT_EQ(shown->parent(), form.get());
    };
    form->Option1->trigger();
    ASSERT_FALSE(shown.isNull());  // released once control is back in the event loop
    // Deferred deletions wait for an event loop, which this test does not run, so they are
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull());
}

}  // namespace
