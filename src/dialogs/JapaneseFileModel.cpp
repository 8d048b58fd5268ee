// Sizes and dates of the file dialog's list in the program's locale.
#include "dialogs/JapaneseFileModel.h"

#include <QFileSystemModel>
#include <QLocale>

namespace {
// QFileSystemModel's columns.
constexpr int SizeColumn = 1;
constexpr int DateColumn = 3;
}  // namespace

QVariant TJapaneseFileModel::data(const QModelIndex& index, int role) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || (index.column() != SizeColumn && index.column() != DateColumn))
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    const QLocale locale;  // the program's: Japanese
    if (index.column() == DateColumn)
        return locale.toString(files->lastModified(source), QLocale::ShortFormat);
    if (files->isDir(source))
        return QString();
    return locale.formattedDataSize(files->size(source));
}
