// File dialogs, message boxes and the other prompts the editor raises, behind one seam so that
// every prompt path can be answered by a script instead of a person.
#pragma once

#include "files/FileName.h"

#include <QString>
#include <QUrl>

class QDialog;
class QWidget;

// Message box buttons, icons and answers, with the values the editor's prompts are written in.
enum : int {
    MB_OK = 0x00,
    MB_YESNOCANCEL = 0x03,
    MB_ICONQUESTION = 0x20,
    MB_ICONEXCLAMATION = 0x30,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

enum TDialogOption : unsigned {
    ofOverwritePrompt = 0x1,
    ofHideReadOnly = 0x2,
    ofFileMustExist = 0x4,
};

// Shared by the open and the save dialog.
struct TFileDialog {
    TFileName FileName;   // chosen or proposed path, as the system's bytes
    QString Filter;       // "label|pattern;pattern|label|pattern"
    int FilterIndex = 1;  // 1-based, kept between runs
    QString DefaultExt;   // without the dot
    unsigned Options = 0;
    QString Title;
};

struct TOpenDialog : TFileDialog {
    bool Execute(QWidget* owner);
};

struct TSaveDialog : TFileDialog {
    bool Execute(QWidget* owner);
};

// What the platform does for each prompt: an interface with no answers of its own, so a
// replacement must answer every prompt. The editor installs QtPrompts, the real dialogs;
// qmr, the tests and the fuzz targets install their own.
class PromptSeam {
public:
    virtual ~PromptSeam() = default;
    virtual bool RunOpenDialog(TOpenDialog& dialog, QWidget* owner) = 0;
    virtual bool RunSaveDialog(TSaveDialog& dialog, QWidget* owner) = 0;
    // Returns IDOK, IDYES, IDNO or IDCANCEL.
    virtual int MessageBox(QWidget* owner, const QString& text, const QString& caption, int flags) = 0;
    // A message box with one button of the given caption and no icon.
    virtual void InformationDialog(QWidget* owner, const QString& text, const QString& caption,
                                   const QString& button) = 0;
    // Shows a dialog modally and returns its QDialog result code.
    virtual int ShowModal(QDialog& dialog) = 0;
    virtual void OpenUrl(const QUrl& url) = 0;
    virtual void Beep() = 0;
};

// The installed seam. While none is, every prompt is declined at once and nothing is shown.
PromptSeam& Prompts();
// Installs a seam (not owned), or none when given nullptr; returns the one it replaces.
PromptSeam* SetPromptSeam(PromptSeam* seam);

// The application object's small share: title, executable path, message box.
namespace Application {
QString Title();
void SetTitle(const QString& title);
QString ExeName();
int MessageBox(const QString& text, const QString& caption, int flags);
}  // namespace Application
