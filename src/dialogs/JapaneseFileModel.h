// The file list of Qt's file dialog as the editor shows it: sizes and dates in the program's own
// locale, and the entries Qt cannot list at all.
//
// QFileSystemModel formats sizes and dates in the system's locale (LANG), which is English on a
// fresh system ("257 bytes", "31 Dec"), while every other word of the dialog is Japanese. And it
// knows names only as UTF-8, so a folder of Shift_JIS names from an old archive looks empty. The
// entries of the shown folder whose names are not UTF-8 follow Qt's own rows of that folder, by
// their shown names (FolderEntries.h); they have no row in Qt's model behind them, so they never
// have children and map to no source index. Sizes are written in KB of 1024 bytes with one
// decimal ("59.2 KB"), as Japanese file managers write them.
#pragma once

#include "dialogs/FolderEntries.h"

#include <QIdentityProxyModel>
#include <QPersistentModelIndex>

class QFileSystemModel;

class TJapaneseFileModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Lists the entries Qt cannot list of the folder Qt's model shows now, with its name filters;
    // call after the folder or the filters changed. Until it is called, only Qt's rows are listed.
    void ListUnlistedEntries();
    // The entry of an unlisted row; nullptr for Qt's own rows.
    const TFolderEntry* UnlistedEntry(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& index) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const QFileSystemModel* Files() const;
    bool IsUnlisted(const QModelIndex& index) const;
    bool IsUnlistedFolder(const QModelIndex& proxyParent) const;
    int SourceRows() const;
    QVariant UnlistedData(const TFolderEntry& entry, int column, int role) const;

    QPersistentModelIndex folder_;  // Qt's row of the folder the unlisted entries are in
    QList<TFolderEntry> unlisted_;
};
