// The prompt seam, and the Qt file dialogs behind QtPrompts with the TFileDialog translation
// they share.
#include "platform/Dialogs.h"

#include "platform/QtPrompts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

namespace {

// Answers every prompt as a person closing it would, without showing anything: the seam while
// none is installed, so no prompt can open a dialog nobody installed.
class DeclinedPrompts : public PromptSeam {
public:
    bool RunOpenDialog(TOpenDialog&, QWidget*) override { return false; }
    bool RunSaveDialog(TSaveDialog&, QWidget*) override { return false; }
    int MessageBox(QWidget*, const QString&, const QString&, int flags) override
    {
        return (flags & 0x0F) == MB_YESNOCANCEL ? IDCANCEL : IDOK;
    }
    void InformationDialog(QWidget*, const QString&, const QString&, const QString&) override {}
    int ShowModal(QDialog&) override { return QDialog::Rejected; }
    void OpenUrl(const QUrl&) override {}
    void Beep() override {}
};

DeclinedPrompts declined;
PromptSeam* currentSeam = &declined;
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

bool QtPrompts::RunOpenDialog(TOpenDialog& dialog, QWidget* owner)
{
    return RunFileDialog(dialog, owner, false);
}

bool QtPrompts::RunSaveDialog(TSaveDialog& dialog, QWidget* owner)
{
    return RunFileDialog(dialog, owner, true);
}

PromptSeam& Prompts() { return *currentSeam; }

PromptSeam* SetPromptSeam(PromptSeam* seam)
{
    PromptSeam* replaced = currentSeam == &declined ? nullptr : currentSeam;
    currentSeam = seam ? seam : &declined;
    return replaced;
}

namespace Application {

QString Title() { return applicationTitle; }

void SetTitle(const QString& title) { applicationTitle = title; }

QString ExeName() { return QCoreApplication::applicationFilePath(); }

int MessageBox(const QString& text, const QString& caption, int flags)
{
    return Prompts().MessageBox(QApplication::activeWindow(), text, caption, flags);
}

}  // namespace Application
