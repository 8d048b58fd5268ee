// The file list of Qt's file dialog with its sizes and dates in the program's own locale.
// QFileSystemModel formats them in the system's locale (LANG), which is English on a fresh
// system ("257 bytes", "31 Dec"), while every other word of the dialog is Japanese.
#pragma once

#include <QIdentityProxyModel>

class TJapaneseFileModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override;
};
