// The Qt file dialog behind the open and the save dialog.
#include "dialogs/FileDialogBox.h"

#include "dialogs/DialogFileNames.h"
#include "dialogs/Dialogs.h"
#include "dialogs/JapaneseFileModel.h"

#include <algorithm>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QTreeView>

#include <unistd.h>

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

QLineEdit* NameBox(const QFileDialog& box) { return box.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

QList<QAbstractItemView*> ListViews(const QFileDialog& box)
{
    return {box.findChild<QListView*>(QStringLiteral("listView")), box.findChild<QTreeView*>(QStringLiteral("treeView"))};
}

// The longest name the folder of path takes, in bytes.
long NameLimit(const QString& path)
{
    const long limit = pathconf(FileNameFromQt(QFileInfo(path).absolutePath()).constData(), _PC_NAME_MAX);
    return limit > 0 ? limit : 255;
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
    list_ = new TJapaneseFileModel(this);
    setProxyModel(list_);
    setAcceptMode(saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The pattern lists are hidden, so each label is shown exactly as written while Qt filters by
    // the list added after it.
    setOption(QFileDialog::HideNameFilterDetails);
    setNameFilters(filters_);
    FitColumnsToJapanese(*this);
    WatchTheList();
}

void TFileDialogBox::WatchTheList()
{
    // Only the open dialog lists names Qt cannot carry: Save As writes the names Qt gives it, so
    // a Shift_JIS name chosen there would become a new file beside the old one.
    // Queued: Qt's model takes the new folder or filters in its own slots, which may run after these.
    auto* files = qobject_cast<QFileSystemModel*>(list_->sourceModel());
    const auto relist = [this] { list_->ListUnlistedEntries(); };
    if (files && acceptMode() == AcceptOpen)
        connect(files, &QFileSystemModel::rootPathChanged, this, relist, Qt::QueuedConnection);
    auto* types = findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    if (types && acceptMode() == AcceptOpen)
        connect(types, &QComboBox::currentIndexChanged, this, relist, Qt::QueuedConnection);
    if (acceptMode() == AcceptOpen)
        QMetaObject::invokeMethod(this, relist, Qt::QueuedConnection);
    for (QAbstractItemView* view : ListViews(*this)) {
        if (!view)
            continue;
        view->installEventFilter(this);
        view->viewport()->installEventFilter(this);
        if (view->selectionModel())
            connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                    &TFileDialogBox::TakeUnlistedSelection);
    }
    if (auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
        button_ = buttons->button(acceptMode() == AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open);
    if (!button_)
        return;
    // Qt sets the button on each change of name, selection, folder or type; it is corrected
    // after each, also when Qt leaves it as it was.
    button_->installEventFilter(this);
    if (QLineEdit* edit = NameBox(*this))
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (!button_->isEnabled() && ClickWouldTake())
                button_->setEnabled(true);
        });
}

// Qt puts the names of files chosen in the list into the name box, but it takes an entry with no
// row of its own for a folder and leaves it out.
void TFileDialogBox::TakeUnlistedSelection()
{
    QLineEdit* edit = NameBox(*this);
    auto* view = findChild<QListView*>(QStringLiteral("listView"));
    if (!edit || edit->hasFocus() || !view)
        return;
    for (const QModelIndex& row : view->selectionModel()->selectedRows())
        if (const TFolderEntry* entry = list_->UnlistedEntry(row); entry && !entry->folder) {
            edit->setText(entry->shown);
            return;
        }
}

// Qt would take an entry without a row of its own for "My Computer" and go there. A file is
// opened as a name typed; Qt cannot show a folder Qt cannot name, so its name goes to the name
// box, where the rest of a path through it can be typed.
bool TFileDialogBox::ActivateUnlisted(const QModelIndex& index)
{
    const TFolderEntry* entry = list_->UnlistedEntry(index);
    QLineEdit* edit = NameBox(*this);
    if (!entry || !edit)
        return false;
    if (entry->folder) {
        edit->setText(entry->shown + '/');
        edit->setFocus();
    } else {
        edit->setText(entry->shown);
        accept();
    }
    return true;
}

bool TFileDialogBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == button_ && event->type() == QEvent::EnabledChange && !button_->isEnabled() && ClickWouldTake()) {
        button_->setEnabled(true);
        return false;
    }
    for (QAbstractItemView* view : ListViews(*this)) {
        if (!view)
            continue;
        if (watched == view->viewport() && event->type() == QEvent::MouseButtonDblClick) {
            const auto* click = static_cast<QMouseEvent*>(event);
            if (click->button() == Qt::LeftButton && ActivateUnlisted(view->indexAt(click->position().toPoint())))
                return true;
        }
        if (watched == view && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && ActivateUnlisted(view->currentIndex()))
                return true;
        }
    }
    return QFileDialog::eventFilter(watched, event);
}

// What a click on the button would take though Qt's test refuses it: in the open dialog a typed
// name that means a file; in the save dialog a name too long for its folder, so that the click
// can say why it is refused.
bool TFileDialogBox::ClickWouldTake() const
{
    const QString typed = TypedPath();
    if (typed.isEmpty())
        return false;
    if (acceptMode() == AcceptSave)
        return FileNameFromQt(QFileInfo(typed).fileName()).size() > NameLimit(typed);
    return !ResolveTypedOpenName(typed, ChosenSuffix()).isEmpty();
}

// The name box's text as a path; empty when it holds several names or none.
QString TFileDialogBox::TypedPath() const
{
    const QLineEdit* edit = NameBox(*this);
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
    if (RefuseReplacementCharacters() || RefuseTooLongName())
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

// Qt refuses a name too long for the file system without a word (and counts its length in
// characters, where the system counts bytes); the name the file would get is measured, with the
// extension the chosen type adds, and the refusal said as a failed save says it.
bool TFileDialogBox::RefuseTooLongName()
{
    const QString typed = TypedPath();
    if (acceptMode() != AcceptSave || typed.isEmpty() || QFileInfo(typed).isDir())
        return false;
    QString name = QFileInfo(typed).fileName();
    if (QFileInfo(name).suffix().isEmpty() && !ChosenSuffix().isEmpty())
        name += '.' + ChosenSuffix();
    if (FileNameFromQt(name).size() <= NameLimit(typed))
        return false;
    Prompts().MessageBox(this, QStringLiteral("ファイル名が長すぎるため書き込めません"), QStringLiteral("SAVE ERROR"),
                         MB_OK | MB_ICONEXCLAMATION);
    return true;
}
