// Scripted answers for the editor's prompts, and a record of every prompt shown.
//
// While an instance lives it is the prompt seam: message boxes take their answers from a queue,
// file dialogs take a scripted file name and filter index, modal dialogs run a hook. Anything
// not scripted gets the answer of a person who closes the prompt: Cancel for a Yes/No/Cancel
// box, OK for an OK box, a cancelled file dialog, a rejected modal dialog.
#pragma once

#include "platform/Dialogs.h"

#include <QDialog>
#include <QFile>
#include <QString>
#include <QUrl>

#include <deque>
#include <functional>
#include <vector>

class ScriptedPrompts : public PromptSeam {
public:
    struct FileAnswer {
        QString fileName;     // the chosen path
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

    ScriptedPrompts() { SetPromptSeam(this); }
    ~ScriptedPrompts() override { SetPromptSeam(nullptr); }
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

    // ---- script
    std::deque<int> messageAnswers;         // IDYES, IDNO, IDCANCEL, IDOK, in order of asking
    std::deque<FileAnswer> openAnswers;     // an empty queue cancels the dialog
    std::deque<FileAnswer> saveAnswers;
    // Runs in place of the modal loop; the dialog's result afterwards is returned, so clicking
    // its OK or Cancel button in the hook decides the answer.
    std::function<void(QDialog&)> onShowModal;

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

    bool RunOpenDialog(TOpenDialog& dialog, QWidget*) override
    {
        return Run(dialog, openDialogs, openAnswers);
    }

    bool RunSaveDialog(TSaveDialog& dialog, QWidget*) override
    {
        return Run(dialog, saveDialogs, saveAnswers);
    }

    int MessageBox(QWidget*, const QString& text, const QString& caption, int flags) override
    {
        messages.push_back({text, caption, flags, QString()});
        if (!messageAnswers.empty()) {
            const int answer = messageAnswers.front();
            messageAnswers.pop_front();
            return answer;
        }
        return (flags & 0x0F) == MB_YESNOCANCEL ? IDCANCEL : IDOK;
    }

    void InformationDialog(QWidget*, const QString& text, const QString& caption,
                           const QString& button) override
    {
        messages.push_back({text, caption, -1, button});
    }

    int ShowModal(QDialog& dialog) override
    {
        ++modalDialogs;
        dialog.setResult(QDialog::Rejected);
        if (onShowModal)
            onShowModal(dialog);
        return dialog.result();
    }

    void OpenUrl(const QUrl& url) override { openedUrls.push_back(url); }

    void Beep() override { ++beeps; }

private:
    static bool Run(TFileDialog& dialog, std::vector<ShownFileDialog>& shown,
                    std::deque<FileAnswer>& answers)
    {
        shown.push_back({QFile::decodeName(dialog.FileName), dialog.Filter, dialog.FilterIndex, dialog.DefaultExt,
                         dialog.Options});
        if (answers.empty())
            return false;
        const FileAnswer answer = answers.front();
        answers.pop_front();
        dialog.FileName = QFile::encodeName(answer.fileName);
        if (answer.filterIndex > 0)
            dialog.FilterIndex = answer.filterIndex;
        return true;
    }
};
