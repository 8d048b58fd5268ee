// Prompts for the fuzz targets: every one answered at once, none shown.
#pragma once

#include "dialogs/Dialogs.h"

#include <QDialog>
#include <QString>

// Every prompt answered at once and nothing shown; message boxes are counted by caption, so a
// target can tell a refused append from an accepted one.
class SilentPrompts final : public PromptSeam {
public:
    bool RunOpenDialog(TOpenDialog&, QWidget*) override { return false; }
    bool RunSaveDialog(TSaveDialog&, QWidget*) override { return false; }
    int MessageBox(QWidget*, const QString&, const QString& caption, int) override
    {
        lastCaption = caption;
        ++messages;
        return IDOK;
    }
    void InformationDialog(QWidget*, const QString&, const QString&, const QString&) override {}
    int ShowModal(QDialog&) override { return QDialog::Rejected; }
    void OpenUrl(const QUrl&) override {}
    void Beep() override {}

    int messages = 0;
    QString lastCaption;
};
