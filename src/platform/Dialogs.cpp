// The prompt seam, and the Qt file dialogs behind QtPrompts with the TFileDialog translation
// they share.
#include "platform/Dialogs.h"

#include "platform/QtPrompts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>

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
