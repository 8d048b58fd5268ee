// The real Qt file dialogs driven as a person would: a dialog run answered from a timer once it
// is shown, the widgets found by Qt's own object names, and files whose names are not UTF-8
// written and removed by their bytes.
#pragma once

#include "app/TForm1.h"
#include "dialogs/QtPrompts.h"

#include "TestFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <algorithm>
#include <functional>
#include <ostream>
#include <memory>

namespace FileDialogHarness {

// 立方体 (cube) and 字 (letter) in Shift_JIS: names from old archives, not UTF-8.
const QByteArray CubeInShiftJis("\x97\xa7\x95\xfb\x91\xcc");
const QByteArray LetterInShiftJis("\x8e\x9a");

// Files and folders named by bytes: QFile and QDir would write a name that is not UTF-8 as
// U+FFFD, and QTemporaryDir could not remove it.
inline void WriteNamed(const QByteArray& path, const QByteArray& bytes)
{
    FILE* file = std::fopen(path.constData(), "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(std::fwrite(bytes.constData(), 1, bytes.size(), file), size_t(bytes.size()));
    std::fclose(file);
}

inline QByteArray ReadNamed(const QByteArray& path)
{
    QByteArray bytes;
    if (FILE* file = std::fopen(path.constData(), "rb")) {
        char buffer[256];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            bytes.append(buffer, qsizetype(n));
        std::fclose(file);
    }
    return bytes;
}

// Removes what folder and its folders hold whose names are not UTF-8.
inline void RemoveNamesQtCannotCarry(const QByteArray& folder)
{
    DIR* entries = opendir(folder.constData());
    if (!entries)
        return;
    while (const dirent* entry = readdir(entries)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        const QByteArray path = folder + '/' + name;
        if (entry->d_type == DT_DIR)
            RemoveNamesQtCannotCarry(path);
        if (QFile::encodeName(QFile::decodeName(name)) == name)
            continue;
        if (unlink(path.constData()) != 0)
            rmdir(path.constData());
    }
    closedir(entries);
}

struct DialogRun {
    bool accepted = false;
    QStringList messages;  // every message box shown, answered with OK
    QStringList captions;  // their captions
};

// Runs execute while act drives the file dialog once it is shown; act must accept or reject it.
// A file dialog still open after a message box that act's choice raised is cancelled.
inline DialogRun RunDialog(const std::function<bool()>& execute, const std::function<void(QFileDialog&)>& act)
{
    DialogRun run;
    QTimer poll;
    poll.setInterval(10);
    bool acted = false;
    int messagesWhenActed = 0;
    int pollsSinceActed = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* message = qobject_cast<QMessageBox*>(modal)) {
            run.messages << message->text();
            run.captions << message->windowTitle();
            message->done(QMessageBox::Ok);
        } else if (auto* box = qobject_cast<QFileDialog*>(modal)) {
            if (!acted) {
                acted = true;
                messagesWhenActed = run.messages.size();
                act(*box);
            } else if (run.messages.size() > messagesWhenActed) {
                box->reject();
            } else if (++pollsSinceActed == 300) {
                ADD_FAILURE() << "the dialog ignored the choice";
                box->reject();
            }
        }
    });
    poll.start();
    run.accepted = execute();
    return run;
}

inline QComboBox* Types(QFileDialog& box) { return box.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")); }
inline QLineEdit* NameBox(QFileDialog& box) { return box.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

inline QStringList TypeLabels(QFileDialog& box)
{
    QStringList labels;
    for (int i = 0; i < Types(box)->count(); ++i)
        labels << Types(box)->itemText(i);
    return labels;
}

inline void ChooseType(QFileDialog& box, int index)
{
    Types(box)->setCurrentIndex(index);
    emit Types(box)->activated(index);  // as a user's choice does
}

// The rows the detail view shows for folder once it has been read (at least minimum of them):
// every column's text.
inline QList<QStringList> ListedRows(QFileDialog& box, const QString& folder, int minimum = 1)
{
    auto* view = box.findChild<QTreeView*>(QStringLiteral("treeView"));
    QList<QStringList> rows;
    for (int attempt = 0; attempt < 200 && rows.size() < minimum; ++attempt) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        rows.clear();
        const QModelIndex root = view->rootIndex();
        if (QDir(view->model()->data(root, QFileSystemModel::FilePathRole).toString()) != QDir(folder))
            continue;
        for (int row = 0; row < view->model()->rowCount(root); ++row) {
            if (view->isRowHidden(row, root))
                continue;
            QStringList columns;
            for (int column = 0; column < view->model()->columnCount(root); ++column)
                columns << view->model()->index(row, column, root).data().toString();
            rows << columns;
        }
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

inline QStringList ListedNames(QFileDialog& box, const QString& folder)
{
    QStringList names;
    for (const QStringList& row : ListedRows(box, folder))
        names << row.constFirst();
    return names;
}

inline void Accept(QFileDialog& box, const QString& typed)
{
    NameBox(box)->setText(typed);
    QMetaObject::invokeMethod(&box, "accept", Qt::QueuedConnection);
}

class FileDialogTest : public ::testing::Test, protected TempFolder {
protected:
    void SetUp() override
    {
        for (const char* name : {"a.b", "c.d", "e.bas", "notes.txt", "noext", "both", "both.b"})
            Write(QString::fromLatin1(name), {});
    }
    void TearDown() override
    {
        SetPromptSeam(scripted);
        RemoveNamesQtCannotCarry(QFile::encodeName(dir.path()));
    }
    TFileName InFolder(const QByteArray& name) const { return QFile::encodeName(dir.path()) + '/' + name; }

    QtPrompts realDialogs;  // these tests are about the dialogs a person sees
    PromptSeam* scripted = SetPromptSeam(&realDialogs);
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>();
};

}  // namespace FileDialogHarness
