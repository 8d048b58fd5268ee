// The Qt file dialog the open and the save dialog are shown in: always Qt's own widgets, never
// the desktop's, in Japanese with a Japanese locale; the chosen file type decides the extension a
// typed name gets, and a typed name that names nothing may still mean a file (see
// ResolveTypedOpenName). Its list shows the names Qt cannot list (TJapaneseFileModel), and
// choosing one takes the file's own bytes. Its button is enabled for whatever a click would take:
// Qt's own test knows only the names in Qt's list. Every name it returns is one the user saw.
#pragma once

#include "dialogs/JapaneseFileModel.h"
#include "files/FileName.h"

#include <QFileDialog>
#include <QPushButton>
#include <QStringList>

class TFileDialogBox : public QFileDialog {
public:
    // filters: Qt name filters, one per type; suffixes: the extension each type gives a name
    // typed without one.
    TFileDialogBox(QWidget* owner, const QString& title, bool saving, const QStringList& filters,
                   const QStringList& suffixes);

    // The chosen file as the system's bytes; valid after the dialog was accepted.
    TFileName Chosen() const { return chosen_; }
    // The 0-based index of the type shown, or -1.
    int ChosenType() const;

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString TypedPath() const;
    QString ChosenSuffix() const;  // the extension the chosen type gives a name without one
    bool AcceptResolvedName();
    bool RefuseReplacementCharacters();
    bool RefuseTooLongName();
    bool ClickWouldTake() const;
    void WatchTheList();
    void TakeUnlistedSelection();
    bool ActivateUnlisted(const QModelIndex& index);

    TJapaneseFileModel* list_;
    QPushButton* button_ = nullptr;  // Open or Save
    QStringList filters_;
    QStringList suffixes_;
    TFileName chosen_;
};
