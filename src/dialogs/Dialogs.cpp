// The prompt seam, and the Qt file dialogs behind QtPrompts with the TFileDialog translation
// they share.
#include "dialogs/Dialogs.h"

#include "dialogs/DialogFileNames.h"
#include "dialogs/FileDialogBox.h"
#include "dialogs/QtPrompts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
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

// "label|*.b;*.bas|label|*.*" as Qt name filters. The dialog hides a filter's own pattern list,
// so each label is shown exactly as written while Qt filters by the list added after it; there
// "*.*" becomes "*", because Qt reads "*.*" literally and would hide every file without a dot
// from "all files".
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

// The extension each type gives a name typed without one: that of its first pattern, or the
// default extension for a type of all files.
QStringList TypeSuffixes(const QString& filter, const QString& defaultExt)
{
    const QStringList parts = filter.split('|');
    QStringList result;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString first = parts[i + 1].section(';', 0, 0);
        const QString suffix = first.startsWith(QStringLiteral("*.")) ? first.mid(2) : QString();
        result << (suffix.isEmpty() || suffix.contains('*') ? defaultExt : suffix);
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

// What Save As cannot show of the document's path is said before it opens, with what the dialog
// offers in its place, so the user never saves to a place or a name not seen; once for each
// path, as the second time it says nothing new. Open needs no word: it lists such names itself
// and opens a folder it cannot show at the nearest one it can.
void TellWhatSaveAsCannotShow(QWidget* owner, const TFileName& path, const TDialogProposal& proposal)
{
    static TFileName toldOf;
    if ((!proposal.folderReplaced && !proposal.nameReplaced) || path == toldOf)
        return;
    toldOf = path;
    const QString folder = proposal.folder.isEmpty() ? QStringLiteral("現在のフォルダ") : proposal.folder;
    QString text = QStringLiteral("「%1」の名前はUTF-8ではないため、ファイルダイアログで表示できません。\n")
                       .arg(ShownPath(path));
    if (proposal.folderReplaced)
        text += QStringLiteral("ダイアログは「%1」を表示します。").arg(folder);
    if (proposal.nameReplaced && !proposal.fileName.isEmpty())
        text += QStringLiteral("名前には、UTF-8の新しい名前「%1」を提案します。").arg(proposal.fileName);
    text += QStringLiteral("\n元のファイルに保存するには、このダイアログを取り消して「上書き保存」を使ってください。");
    Prompts().MessageBox(owner, text, Application::Title(), MB_OK | MB_ICONEXCLAMATION);
}

bool RunFileDialog(TFileDialog& dialog, QWidget* owner, bool saving)
{
    KeepQtSettingsAway();
    const QStringList filters = ToNameFilters(dialog.Filter);
    TFileDialogBox box(owner, dialog.Title, saving, filters, TypeSuffixes(dialog.Filter, dialog.DefaultExt));
    box.setOption(QFileDialog::DontConfirmOverwrite, !(dialog.Options & ofOverwritePrompt));
    if (dialog.FilterIndex >= 1 && dialog.FilterIndex <= filters.size())
        box.selectNameFilter(filters[dialog.FilterIndex - 1]);
    const TDialogProposal proposal = ProposeInDialog(dialog.FileName, saving);
    if (saving)
        TellWhatSaveAsCannotShow(owner, dialog.FileName, proposal);
    if (!proposal.folder.isEmpty())
        box.setDirectory(proposal.folder);
    if (!proposal.fileName.isEmpty())
        box.selectFile(proposal.fileName);
    if (box.exec() != QDialog::Accepted || box.Chosen().isEmpty())
        return false;
    dialog.FileName = box.Chosen();
    if (const int chosen = box.ChosenType(); chosen >= 0)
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
