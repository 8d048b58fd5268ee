// Sizes and dates of the file dialog's list in the program's locale, and the entries Qt cannot
// list after Qt's own rows of the shown folder.
#include "dialogs/JapaneseFileModel.h"

#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QLocale>
#include <QRegularExpression>

namespace {

// QFileSystemModel's columns.
constexpr int NameColumn = 0;
constexpr int SizeColumn = 1;
constexpr int TypeColumn = 2;
constexpr int DateColumn = 3;

// Marks the internal pointer of an unlisted row; Qt's rows carry its nodes there.
char unlistedTag;

// QLocale() is the default locale, so the text follows whatever QLocale::setDefault set last. The
// traditional format divides by 1024: 1536 bytes come out as 1.5 KB, while a size below 1024 stays
// in whole bytes.
QString SizeText(qint64 bytes) { return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat); }

QString DateText(const QDateTime& modified) { return QLocale().toString(modified, QLocale::ShortFormat); }

// An empty filter list lets every name through; otherwise one match is enough. The wildcard's
// expression is anchored at both ends, so *.txt takes A.TXT but not a.txt.bak.
bool PassesFilters(const QString& name, const QStringList& filters)
{
    if (filters.isEmpty())
        return true;
    for (const QString& filter : filters) {
        const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(filter),
                                         QRegularExpression::CaseInsensitiveOption);
        if (pattern.match(name).hasMatch())
            return true;
    }
    return false;
}

}  // namespace

const QFileSystemModel* TJapaneseFileModel::Files() const
{
    return qobject_cast<const QFileSystemModel*>(sourceModel());
}

// Rebuilds the extra rows: the old ones go while folder_ still names their parent, then folder_
// moves and the new ones come in. A return after that point leaves unlisted_ empty, so only Qt's
// rows show.
void TJapaneseFileModel::ListUnlistedEntries()
{
    const QFileSystemModel* files = Files();
    if (!files)
        return;
    // A persistent index turns invalid when its row is removed. Announcing a removal then would
    // name the root as parent, so the list is only emptied.
    if (!unlisted_.isEmpty() && !folder_.isValid()) {
        unlisted_.clear();  // their folder's row went, and they with it
    } else if (!unlisted_.isEmpty()) {
        const int first = SourceRows();
        beginRemoveRows(mapFromSource(folder_), first, first + int(unlisted_.size()) - 1);
        unlisted_.clear();
        endRemoveRows();
    }
    folder_ = files->index(files->rootPath());
    if (!folder_.isValid())
        return;
    QList<TFolderEntry> entries;
    for (const TFolderEntry& entry : EntriesQtCannotList(FileNameFromQt(files->rootPath())))
        if (entry.folder || PassesFilters(entry.reading, files->nameFilters()))
            entries << entry;
    // With no entries the last row would come before the first, a range beginInsertRows does not
    // accept.
    if (entries.isEmpty())
        return;
    const int first = SourceRows();
    beginInsertRows(mapFromSource(folder_), first, first + int(entries.size()) - 1);
    // Set between the begin and end calls because rowCount adds its size from here on.
    unlisted_ = entries;
    endInsertRows();
}

int TJapaneseFileModel::SourceRows() const { return sourceModel()->rowCount(folder_); }

bool TJapaneseFileModel::IsUnlisted(const QModelIndex& index) const
{
    return index.isValid() && index.model() == this && index.internalPointer() == &unlistedTag;
}

bool TJapaneseFileModel::IsUnlistedFolder(const QModelIndex& proxyParent) const
{
    // The validity test keeps the root apart: an invalid proxyParent maps to an invalid source
    // index, which would equal a folder_ that is invalid too.
    return !unlisted_.isEmpty() && !IsUnlisted(proxyParent) && folder_.isValid() &&
           QIdentityProxyModel::mapToSource(proxyParent) == QModelIndex(folder_);
}

// The pointer goes into unlisted_ and holds only until the next ListUnlistedEntries.
const TFolderEntry* TJapaneseFileModel::UnlistedEntry(const QModelIndex& index) const
{
    if (!IsUnlisted(index))
        return nullptr;
    // Qt's rows come first, so with 5 of them row 6 is entry 1. An index kept from before Qt's
    // rows grew may give a k below 0, hence the check.
    const int k = index.row() - SourceRows();
    return k >= 0 && k < unlisted_.size() ? &unlisted_[k] : nullptr;
}

QModelIndex TJapaneseFileModel::index(int row, int column, const QModelIndex& parent) const
{
    if (IsUnlisted(parent))
        return {};
    // With 5 Qt rows and 2 entries, rows 5 and 6 are made here and row 7 gives an invalid index.
    if (IsUnlistedFolder(parent) && row >= SourceRows()) {
        if (row - SourceRows() >= unlisted_.size() || column < 0 || column >= columnCount(parent))
            return {};
        return createIndex(row, column, &unlistedTag);
    }
    return QIdentityProxyModel::index(row, column, parent);
}

QModelIndex TJapaneseFileModel::parent(const QModelIndex& child) const
{
    if (IsUnlisted(child))
        return mapFromSource(folder_);
    return QIdentityProxyModel::parent(child);
}

int TJapaneseFileModel::rowCount(const QModelIndex& parent) const
{
    // An unlisted index maps to the invalid source index, which stands for the root; the base
    // class would answer with the root's rows.
    if (IsUnlisted(parent))
        return 0;
    const int rows = QIdentityProxyModel::rowCount(parent);
    return IsUnlistedFolder(parent) ? rows + int(unlisted_.size()) : rows;
}

bool TJapaneseFileModel::hasChildren(const QModelIndex& parent) const
{
    if (IsUnlisted(parent))
        return false;
    return IsUnlistedFolder(parent) || QIdentityProxyModel::hasChildren(parent);
}

bool TJapaneseFileModel::canFetchMore(const QModelIndex& parent) const
{
    return !IsUnlisted(parent) && QIdentityProxyModel::canFetchMore(parent);
}

QModelIndex TJapaneseFileModel::mapToSource(const QModelIndex& proxyIndex) const
{
    // The base class would hand the tag on as one of Qt's nodes, and Qt's model would read it as
    // such.
    if (IsUnlisted(proxyIndex))
        return {};
    return QIdentityProxyModel::mapToSource(proxyIndex);
}

QModelIndex TJapaneseFileModel::sibling(int row, int column, const QModelIndex& index) const
{
    // Goes through index and parent, since an unlisted row has no source index to ask for a
    // sibling.
    return this->index(row, column, parent(index));
}

Qt::ItemFlags TJapaneseFileModel::flags(const QModelIndex& index) const
{
    if (IsUnlisted(index))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    return QIdentityProxyModel::flags(index);
}

QVariant TJapaneseFileModel::data(const QModelIndex& index, int role) const
{
    if (const TFolderEntry* entry = UnlistedEntry(index))
        return UnlistedData(*entry, index.column(), role);
    const QFileSystemModel* files = Files();
    // Only the shown text of size and date is replaced; other roles and columns stay Qt's.
    if (role != Qt::DisplayRole || !files || (index.column() != SizeColumn && index.column() != DateColumn))
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    if (index.column() == DateColumn)
        return DateText(files->lastModified(source));
    if (files->isDir(source))
        return QString();
    return SizeText(files->size(source));
}

QVariant TJapaneseFileModel::UnlistedData(const TFolderEntry& entry, int column, int role) const
{
    const QFileSystemModel* files = Files();
    if (role == Qt::DecorationRole && column == NameColumn && files && files->iconProvider())
        return files->iconProvider()->icon(entry.folder ? QAbstractFileIconProvider::Folder
                                                        : QAbstractFileIconProvider::File);
    if (role == Qt::TextAlignmentRole && column == SizeColumn)
        return QVariant(Qt::AlignTrailing | Qt::AlignVCenter);
    // The edit and file name roles get the same text as display, column by column.
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != QFileSystemModel::FileNameRole)
        return {};
    switch (column) {
    case NameColumn: return entry.shown;
    case SizeColumn: return entry.folder ? QString() : SizeText(entry.size);
    case TypeColumn:
        if (entry.folder)  // the shown folder's own type: Qt's word for a folder
            return files ? files->type(QModelIndex(folder_)) : QString();
        return entry.type;
    case DateColumn: return DateText(entry.modified);
    default: return {};
    }
}
