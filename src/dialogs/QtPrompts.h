// The prompts on real Qt dialogs and message boxes, as the editor shows them to a person.
#pragma once

#include "dialogs/Dialogs.h"

class QtPrompts : public PromptSeam {
public:
    bool RunOpenDialog(TOpenDialog& dialog, QWidget* owner) override;
    bool RunSaveDialog(TSaveDialog& dialog, QWidget* owner) override;
    int MessageBox(QWidget* owner, const QString& text, const QString& caption, int flags) override;
    void InformationDialog(QWidget* owner, const QString& text, const QString& caption,
                           const QString& button) override;
    int ShowModal(QDialog& dialog) override;
    void OpenUrl(const QUrl& url) override;
    void Beep() override;
};
