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
#include <QSettings>

namespace {

PromptSeam defaultSeam;
PromptSeam* currentSeam = &defaultSeam;
QString applicationTitle = QStringLiteral("Quelmora");

// "label|*.b;*.bas|label|*.*" as Qt name filters. The dialog is told to hide a filter's own
// pattern list, so each label is shown exactly as written while Qt filters by the list added
// after it; there "*.*" becomes "*", because Qt reads "*.*" literally and would hide every file
// without a dot from "all files".
QStringList ToNameFilters(const QString& filter)
{
    const QStringList parts = filter.split('|');
    QStringList result;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
        for (QString& pattern : patterns)
            if (pattern == QStringLiteral("*.*"))
                pattern = QStringLiteral("*");
        result << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(' '));
    }
    return result;
}

// Qt's file dialog keeps its history and sizes in a QtProject settings file; the editor keeps no
// settings, so Qt is pointed at a folder that can never be made, for reading and for writing.
void KeepQtSettingsAway()
{
    const QString nowhere = QStringLiteral("/dev/null");
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, nowhere);
}

// The index of the filter the dialog reports; with the pattern lists hidden, Qt may report the
// label alone.
int ChosenFilter(const QStringList& filters, const QString& selected)
{
    for (int i = 0; i < filters.size(); ++i)
        if (filters[i] == selected || filters[i].startsWith(selected + QStringLiteral(" (")))
            return i;
    return -1;
}

void ProposeFileName(QFileDialog& box, const TFileName& name)
{
    if (name.isEmpty())
        return;
    const QFileInfo info(FileNameToQt(name));
    if (info.isAbsolute())
        box.setDirectory(info.absolutePath());
    box.selectFile(info.fileName());
}

bool RunFileDialog(TFileDialog& dialog, QWidget* owner, bool saving)
{
    KeepQtSettingsAway();
    QFileDialog box(owner, dialog.Title);
    box.setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    box.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    box.setOption(QFileDialog::DontConfirmOverwrite, !(dialog.Options & ofOverwritePrompt));
    box.setOption(QFileDialog::HideNameFilterDetails);
    const QStringList filters = ToNameFilters(dialog.Filter);
    box.setNameFilters(filters);
    if (dialog.FilterIndex >= 1 && dialog.FilterIndex <= filters.size())
        box.selectNameFilter(filters[dialog.FilterIndex - 1]);
    // Qt adds the default extension to every name without a dot, also to one picked from the
    // list; in the open dialog a file without a dot could then never be opened.
    if (saving)
        box.setDefaultSuffix(dialog.DefaultExt);
    ProposeFileName(box, dialog.FileName);
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return false;
    dialog.FileName = FileNameFromQt(box.selectedFiles().constFirst());
    const int chosen = ChosenFilter(filters, box.selectedNameFilter());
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
