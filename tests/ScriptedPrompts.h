// Scripted answers for the editor's prompts, and a record of every prompt shown.
//
// While an instance lives it is the prompt seam: message boxes take their answers from a queue,
// file dialogs a scripted file name and filter index (or a scripted cancel), modal dialogs run a
// hook. A prompt nobody scripted fails the test, unless a default answer is set; it is then
// answered with that default.
#pragma once

#include "dialogs/Dialogs.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QString>
#include <QUrl>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

class ScriptedPrompts : public PromptSeam {
public:
    struct FileAnswer {
        QString fileName;     // the chosen path; empty cancels the dialog
        int filterIndex = 0;  // 1-based type chosen; 0 keeps the dialog's index
    };
    struct ShownMessage {
        QString text;
        QString caption;
        int flags = 0;     // MB_* buttons and icon; -1 for an information dialog
        QString button;    // the one button of an information dialog
    };
    struct ShownFileDialog {  // the dialog as it was when shown
        QString fileName;
        QString filter;
        int filterIndex = 0;
        QString defaultExt;
        unsigned options = 0;
    };

    ScriptedPrompts() : replaced_(SetPromptSeam(this)) {}
    ~ScriptedPrompts() override { SetPromptSeam(replaced_); }
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

    // ---- script
    std::deque<int> messageAnswers;         // IDYES, IDNO, IDCANCEL, IDOK, in order of asking
    std::deque<FileAnswer> openAnswers;
    std::deque<FileAnswer> saveAnswers;
    // Runs in place of the modal loop; the dialog's result afterwards is returned, so clicking
    // its OK or Cancel button in the hook decides the answer.
    std::function<void(QDialog&)> onShowModal;
    // The answer to any prompt the script does not cover: IDYES, IDNO or IDCANCEL for a
    // Yes/No/Cancel box (an OK box and an information dialog take OK); a file dialog is
    // cancelled and a modal dialog rejected. Unset, such a prompt fails the test and is
    // answered as a person closing it would.
    std::optional<int> defaultAnswer;

    // ---- record
    std::vector<ShownMessage> messages;     // message boxes and information dialogs
    std::vector<ShownFileDialog> openDialogs;
    std::vector<ShownFileDialog> saveDialogs;
    std::vector<QUrl> openedUrls;
    int modalDialogs = 0;
    int beeps = 0;

    void AnswerMessage(int answer) { messageAnswers.push_back(answer); }
    void AnswerOpen(const QString& fileName) { openAnswers.push_back({fileName, 0}); }
    void AnswerSave(const QString& fileName, int filterIndex = 0)
    {
        saveAnswers.push_back({fileName, filterIndex});
    }
    void CancelOpen() { openAnswers.push_back({}); }
    void CancelSave() { saveAnswers.push_back({}); }

    bool RunOpenDialog(TOpenDialog& dialog, QWidget*) override
    {
        return Run(dialog, openDialogs, openAnswers, "open dialog");
    }

    bool RunSaveDialog(TSaveDialog& dialog, QWidget*) override
    {
        return Run(dialog, saveDialogs, saveAnswers, "save dialog");
    }

    int MessageBox(QWidget*, const QString& text, const QString& caption, int flags) override
    {
        messages.push_back({text, caption, flags, QString()});
        const bool yesNoCancel = (flags & 0x0F) == MB_YESNOCANCEL;
        if (!messageAnswers.empty()) {
            const int answer = messageAnswers.front();
            messageAnswers.pop_front();
            return answer;
        }
        if (!Unscripted("message box", caption + QStringLiteral(": ") + text))
            return yesNoCancel ? IDCANCEL : IDOK;
        return yesNoCancel ? *defaultAnswer : IDOK;
    }

    void InformationDialog(QWidget*, const QString& text, const QString& caption,
                           const QString& button) override
    {
        messages.push_back({text, caption, -1, button});
        if (!messageAnswers.empty()) {
            EXPECT_EQ(messageAnswers.front(), IDOK) << "an information dialog has only its one button";
            messageAnswers.pop_front();
            return;
        }
        Unscripted("information dialog", caption + QStringLiteral(": ") + text);
    }

    int ShowModal(QDialog& dialog) override
    {
        ++modalDialogs;
        dialog.setResult(QDialog::Rejected);
        if (onShowModal)
            onShowModal(dialog);
        else
            Unscripted("modal dialog", dialog.windowTitle());
        return dialog.result();
    }

    void OpenUrl(const QUrl& url) override { openedUrls.push_back(url); }

    void Beep() override { ++beeps; }

private:
    // False, and the test fails, when no default answer is set.
    bool Unscripted(const char* kind, const QString& what) const
    {
        if (defaultAnswer)
            return true;
        ADD_FAILURE() << "a " << kind << " nobody scripted: " << what.toStdString();
        return false;
    }

    bool Run(TFileDialog& dialog, std::vector<ShownFileDialog>& shown, std::deque<FileAnswer>& answers,
             const char* kind) const
    {
        shown.push_back({QFile::decodeName(dialog.FileName), dialog.Filter, dialog.FilterIndex, dialog.DefaultExt,
                         dialog.Options});
        if (answers.empty()) {
            Unscripted(kind, dialog.FileName);
            return false;
        }
        const FileAnswer answer = answers.front();
        answers.pop_front();
        if (answer.fileName.isEmpty())
            return false;
        dialog.FileName = QFile::encodeName(answer.fileName);
        if (answer.filterIndex > 0)
            dialog.FilterIndex = answer.filterIndex;
        return true;
    }

    PromptSeam* replaced_;
};
