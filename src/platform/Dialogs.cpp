// Default prompts on real Qt dialogs, and the seam that lets tests answer them instead.
#include "platform/Dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

PromptSeam defaultSeam;
PromptSeam* currentSeam = &defaultSeam;
QString applicationTitle = QStringLiteral("Quelmora");

// "label|*.b;*.bas|label|*.*" as Qt name filters "label (*.b *.bas)".
QStringList ToNameFilters(const QString& filter)
{
    const QStringList parts = filter.split('|');
    QStringList result;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        // A label that already ends with its patterns is shown as it is, not with them twice.
        const QString suffix = QStringLiteral("(%1)").arg(patterns);
        result << (parts[i].endsWith(suffix) ? parts[i] : QStringLiteral("%1 %2").arg(parts[i], suffix));
    }
    return result;
}

bool RunFileDialog(TFileDialog& dialog, QWidget* owner, bool saving)
{
    QFileDialog box(owner, dialog.Title);
    box.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    box.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    box.setOption(QFileDialog::DontConfirmOverwrite, !(dialog.Options & ofOverwritePrompt));
    const QStringList filters = ToNameFilters(dialog.Filter);
    box.setNameFilters(filters);
    if (dialog.FilterIndex >= 1 && dialog.FilterIndex <= filters.size())
        box.selectNameFilter(filters[dialog.FilterIndex - 1]);
    box.setDefaultSuffix(dialog.DefaultExt);
    if (!dialog.FileName.isEmpty()) {
        const QFileInfo info(dialog.FileName);
        if (info.isAbsolute())
            box.setDirectory(info.absolutePath());
        box.selectFile(info.fileName());
    }
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return false;
    dialog.FileName = box.selectedFiles().constFirst();
    const int chosen = filters.indexOf(box.selectedNameFilter());
    if (chosen >= 0)
        dialog.FilterIndex = chosen + 1;
    return true;
}

}  // namespace

bool TOpenDialog::Execute(QWidget* owner) { return Prompts().RunOpenDialog(*this, owner); }
bool TSaveDialog::Execute(QWidget* owner) { return Prompts().RunSaveDialog(*this, owner); }

bool PromptSeam::RunOpenDialog(TOpenDialog& dialog, QWidget* owner)
{
    return RunFileDialog(dialog, owner, false);
}

bool PromptSeam::RunSaveDialog(TSaveDialog& dialog, QWidget* owner)
{
    return RunFileDialog(dialog, owner, true);
}

int PromptSeam::MessageBox(QWidget* owner, const QString& text, const QString& caption, int flags)
{
    QMessageBox box(owner);
    box.setWindowTitle(caption);
    box.setText(text);
    switch (flags & 0xF0) {
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    if ((flags & 0x0F) == MB_YESNOCANCEL) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Ok: return IDOK;
    default: return IDCANCEL;
    }
}

void PromptSeam::InformationDialog(QWidget* owner, const QString& text, const QString& caption,
                                   const QString& button)
{
    QMessageBox box(owner);
    box.setWindowTitle(caption);
    box.setText(text);
    box.setIcon(QMessageBox::NoIcon);
    box.addButton(button, QMessageBox::AcceptRole);
    box.exec();
}

int PromptSeam::ShowModal(QDialog& dialog) { return dialog.exec(); }

void PromptSeam::OpenUrl(const QUrl& url) { QDesktopServices::openUrl(url); }

void PromptSeam::Beep() { QApplication::beep(); }

PromptSeam& Prompts() { return *currentSeam; }

void SetPromptSeam(PromptSeam* seam) { currentSeam = seam ? seam : &defaultSeam; }

namespace Application {

QString Title() { return applicationTitle; }

void SetTitle(const QString& title) { applicationTitle = title; }

QString ExeName() { return QCoreApplication::applicationFilePath(); }

int MessageBox(const QString& text, const QString& caption, int flags)
{
    return Prompts().MessageBox(QApplication::activeWindow(), text, caption, flags);
}

}  // namespace Application
