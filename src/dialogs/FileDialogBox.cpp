// The Qt file dialog behind the open and the save dialog.
#include "dialogs/FileDialogBox.h"

#include "dialogs/DialogFileNames.h"
#include "dialogs/Dialogs.h"
#include "dialogs/JapaneseFileModel.h"

#include <algorithm>

#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>

namespace {

// Qt sizes the detail view's columns for English; Japanese sizes and dates are wider, and the
// dialog grows with them, so they are shown whole.
void FitColumnsToJapanese(QFileDialog& box)
{
    auto* view = box.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view)
        return;
    const QFontMetrics metrics(view->font());
    const int padding = 2 * metrics.height();
    const QLocale locale;
    const QString samples[] = {locale.formattedDataSize(1023), QStringLiteral("平文テキストドキュメント"),
                               locale.toString(QDateTime(QDate(2000, 12, 31), QTime(23, 59)), QLocale::ShortFormat)};
    int added = 0;
    for (int column = 1; column <= 3; ++column) {
        const int wanted = metrics.horizontalAdvance(samples[column - 1]) + padding;
        added += std::max(0, wanted - view->header()->sectionSize(column));
        view->header()->resizeSection(column, std::max(wanted, view->header()->sectionSize(column)));
    }
    box.resize(box.sizeHint().width() + added, box.sizeHint().height());
}

}  // namespace

TFileDialogBox::TFileDialogBox(QWidget* owner, const QString& title, bool saving,
                               const QStringList& filters, const QStringList& suffixes)
    : QFileDialog(owner, title), filters_(filters), suffixes_(suffixes)
{
    // Qt's own dialog whatever the platform theme offers: the desktop's dialogs are not
    // Japanese, keep a history of their own and cannot carry a name that is not UTF-8.
    setOption(QFileDialog::DontUseNativeDialog);
    setLocale(QLocale());
    setProxyModel(new TJapaneseFileModel(this));
    setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The pattern lists are hidden, so each label is shown exactly as written while Qt filters by
    // the list added after it.
    setOption(QFileDialog::HideNameFilterDetails);
    setNameFilters(filters_);
    FitColumnsToJapanese(*this);
}

// The name box's text as a path; empty when it holds several names or none.
QString TFileDialogBox::TypedPath() const
{
    const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    const QString typed = edit ? edit->text().trimmed() : QString();
    if (typed.isEmpty() || typed.startsWith('"'))
        return {};
    return typed.startsWith('/') ? typed : directory().absolutePath() + '/' + typed;
}

// With the pattern lists hidden, Qt may report the type by its label alone.
int TFileDialogBox::ChosenType() const
{
    const QString selected = selectedNameFilter();
    for (int i = 0; i < filters_.size(); ++i)
        if (filters_[i] == selected || filters_[i].startsWith(selected + QStringLiteral(" (")))
            return i;
    return -1;
}

QString TFileDialogBox::ChosenSuffix() const
{
    const int type = ChosenType();
    return suffixes_.value(type >= 0 ? type : 0);
}

void TFileDialogBox::accept()
{
    if (RefuseReplacementCharacters())
        return;
    chosen_.clear();
    if (acceptMode() == QFileDialog::AcceptSave) {
        // Qt adds the default suffix only to a name without an extension, so the chosen type
        // decides it here; in the open dialog Qt would add it to names picked from the list too.
        setDefaultSuffix(ChosenSuffix());
    } else if (AcceptResolvedName()) {
        return;
    }
    QFileDialog::accept();
    if (result() == QDialog::Accepted && !selectedFiles().isEmpty())
        chosen_ = FileNameFromQt(selectedFiles().constFirst());
}

// In the open dialog, a typed name that names nothing may still mean a file the dialog cannot
// list or the user did not type in full; that file is taken at once.
bool TFileDialogBox::AcceptResolvedName()
{
    const QString typed = TypedPath();
    if (typed.isEmpty() || QFileInfo::exists(typed))
        return false;
    const TFileName resolved = ResolveTypedOpenName(typed, ChosenSuffix());
    if (resolved.isEmpty())
        return false;
    chosen_ = resolved;
    QDialog::accept();
    return true;
}

// U+FFFD stands in a name only where Qt could not decode the bytes: such a name would be a file
// the user never saw, so it is refused and the dialog stays open.
bool TFileDialogBox::RefuseReplacementCharacters()
{
    const QString typed = TypedPath();
    if (!typed.contains(QChar::ReplacementCharacter) &&
        !directory().absolutePath().contains(QChar::ReplacementCharacter))
        return false;
    Prompts().MessageBox(this,
                         QStringLiteral("この名前には、このダイアログで表示できない文字が含まれています。\n"
                                        "別の名前を入力してください。"),
                         Application::Title(), MB_OK | MB_ICONEXCLAMATION);
    return true;
}
