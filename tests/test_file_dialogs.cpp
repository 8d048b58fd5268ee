// The real Qt file dialogs behind TOpenDialog and TSaveDialog (non-native, offscreen): the
// filters as the user sees them, what "all files" lists, the default extension, and the chosen
// name and type read back.
#include "app/TForm1.h"
#include "platform/QtPrompts.h"

#include <QFileSystemModel>
#include <QListView>
#include <QMessageBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Runs execute while act drives the dialog once it is shown; act must accept or reject it.
bool RunDialog(const std::function<bool()>& execute, const std::function<void(QFileDialog&)>& act)
{
    // Execute does not return until the dialog closes, so the test drives it from a timer that
    // fires inside the dialog's own event loop. The timer must be running before execute is
    // called.
    QTimer poll;
    poll.setInterval(10);
    bool acted = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // The flag is set before act runs because act may itself process events, as ListedNames
        // does. The timer then fires again in the middle of act, and without the flag it would
        // start a second pass on the same box.
        if (auto* box = qobject_cast<QFileDialog*>(modal); box && !acted) {
            acted = true;
            act(*box);
        } else if (auto* message = qobject_cast<QMessageBox*>(modal)) {
            // A message box over the file dialog would hold up the run, so it is recorded as a
            // failure and dismissed.
            ADD_FAILURE() << "the dialog refused the choice: " << message->text().toStdString();
            message->reject();
        }
    });
    poll.start();
    return execute();
}

// Finds the combo box by the object name Qt's own dialog gives it. If there is no such child the
// list comes back empty, and the comparison in the test fails instead of crashing.
QStringList TypeLabels(QFileDialog& box)
{
    QStringList labels;
    auto* types = box.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    for (int i = 0; types && i < types->count(); ++i)
        labels << types->itemText(i);
    return labels;
}

// The index counts from 0, while FilterIndex counts from 1: choosing 1 here is read back as 2.
void ChooseType(QFileDialog& box, int index)
{
    auto* types = box.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    types->setCurrentIndex(index);
    // Setting the index from code does not emit activated, and that is the signal on which the
    // dialog switches its filter.
    emit types->activated(index);  // as a user's choice does
}

// The names the file list shows once the folder has been read.
QStringList ListedNames(QFileDialog& box, const QString& folder)
{
    auto* list = box.findChild<QListView*>(QStringLiteral("listView"));
    QStringList names;
    // QFileSystemModel reads folders in the background, so rows turn up only while events are
    // processed. The loop ends at the first pass that finds names; a folder with nothing to show
    // uses up all 200 passes and gives an empty list.
    for (int attempt = 0; attempt < 200 && names.isEmpty(); ++attempt) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        const QModelIndex root = list->rootIndex();
        // Until the view's root is the wanted folder, its rows could belong to another one.
        // Comparing QDir objects instead of strings ignores differences in how the path is
        // written.
        if (QDir(list->model()->data(root, QFileSystemModel::FilePathRole).toString()) != QDir(folder))
            continue;
        for (int row = 0; row < list->model()->rowCount(root); ++row)
            if (!list->isRowHidden(row))
                names << list->model()->index(row, 0, root).data().toString();
    }
    // Sorted, so the expected lists do not depend on the order of the view.
    names.sort();
    return names;
}

void Accept(QFileDialog& box, const QString& typed)
{
    box.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(typed);
    // Queued, so the dialog closes only after act has returned to the event loop. Calling by name
    // also gets round accept being protected in QFileDialog.
    QMetaObject::invokeMethod(&box, "accept", Qt::QueuedConnection);
}

class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Three names match the listing patterns; notes.txt and noext appear only under "all
        // files".
        for (const char* name : {"a.b", "c.d", "e.bas", "notes.txt", "noext"}) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    void TearDown() override { SetPromptSeam(scripted); }
    TFileName InFolder(const char* name) const { return QFile::encodeName(dir.path()) + '/' + name; }

    QtPrompts realDialogs;  // these tests are about the dialogs a person sees
    // Members are initialised in order: realDialogs must exist before its address is passed on,
    // and the seam is switched before the form is built. The previous seam is kept here for
    // TearDown to put back.
    PromptSeam* scripted = SetPromptSeam(&realDialogs);
    QTemporaryDir dir;
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>();
};

}  // namespace

TEST_F(FileDialogTest, OpenShowsTheLabelsAsWrittenAndAllFilesListsEveryFile)
{
    form->OpenDialog1.FileName = InFolder("a.b");
    QStringList labels, listings, everything;
    const bool accepted = RunDialog([&] { return form->OpenDialog1.Execute(form.get()); }, [&](QFileDialog& box) {
        labels = TypeLabels(box);
        listings = ListedNames(box, dir.path());
        ChooseType(box, 1);
        everything = ListedNames(box, dir.path());
        Accept(box, QStringLiteral("noext"));
    });
    EXPECT_EQ(labels, (QStringList{QStringLiteral("ｸﾞﾚﾑｿｰｽﾘｽﾄ (*.b *.bas *.d)"), QStringLiteral("すべて のﾌｧｲﾙ (*.*)")}));
    EXPECT_EQ(listings, (QStringList{QStringLiteral("a.b"), QStringLiteral("c.d"), QStringLiteral("e.bas")}));
    EXPECT_EQ(everything, (QStringList{QStringLiteral("a.b"), QStringLiteral("c.d"), QStringLiteral("e.bas"),
                                       QStringLiteral("noext"), QStringLiteral("notes.txt")}));
    ASSERT_TRUE(accepted);
    EXPECT_EQ(form->OpenDialog1.FileName, InFolder("noext"));
    EXPECT_EQ(form->OpenDialog1.FilterIndex, 2);
    // Qt's dialog keeps no history anywhere: its settings lead nowhere.
    EXPECT_TRUE(QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName().startsWith(QStringLiteral("/dev/null/")));
}

TEST_F(FileDialogTest, SaveAddsTheDefaultExtensionAndReportsTheChosenType)
{
    form->SaveDialog1.FileName = InFolder("quelsrc");
    QStringList labels;
    QString proposed;
    const bool accepted = RunDialog([&] { return form->SaveDialog1.Execute(form.get()); }, [&](QFileDialog& box) {
        labels = TypeLabels(box);
        proposed = box.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        // Index 1 is the *.d type, yet the typed "model" is expected as model.b: the default
        // extension does not follow the chosen type.
        ChooseType(box, 1);
        Accept(box, QStringLiteral("model"));
    });
    EXPECT_EQ(labels, (QStringList{QStringLiteral("ｸﾞﾚﾑｿｰｽﾘｽﾄ (*.b *.bas)"), QStringLiteral("Talvex出力 (*.d)"),
                                   QStringLiteral("すべて のﾌｧｲﾙ (*.*)")}));
    EXPECT_EQ(proposed, QStringLiteral("quelsrc"));
    ASSERT_TRUE(accepted);
    EXPECT_EQ(form->SaveDialog1.FileName, InFolder("model.b"));
    EXPECT_EQ(form->SaveDialog1.FilterIndex, 2);

    // The type chosen last is the one the dialog comes back with; cancelling changes nothing.
    QString shownType;
    const bool again = RunDialog([&] { return form->SaveDialog1.Execute(form.get()); }, [&](QFileDialog& box) {
        shownType = box.selectedNameFilter();
        box.reject();
    });
    EXPECT_FALSE(again);
    EXPECT_TRUE(shownType.startsWith(QStringLiteral("Talvex出力 (*.d)"))) << shownType.toStdString();
    EXPECT_EQ(form->SaveDialog1.FileName, InFolder("model.b"));
    EXPECT_EQ(form->SaveDialog1.FilterIndex, 2);
}
