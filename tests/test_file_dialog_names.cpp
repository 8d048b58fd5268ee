// The file dialogs and names from old archives, through the real window: what the open dialog
// takes when its button is clicked, paths through Shift_JIS folders, Shift_JIS names listed and
// chosen from the list, which warnings come before which dialog, a Save As name too long for the
// file system, and how sizes read.
#include "FileDialogHarness.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

using namespace FileDialogHarness;

namespace {

// 旧作 (old work), 家 (house) and 立方体 (cube) in Shift_JIS.
const QByteArray OldWorkInShiftJis("\x8b\x8c\x8d\xec");
const QByteArray HouseInShiftJis("\x89\xc6");

// A triangle whose first vertex lies at x = marker: the loaded model tells which file was opened.
QByteArray MarkedListing(int marker)
{
    return "'QMR1\r\nDATA 3\r\nDATA " + QByteArray::number(marker) +
           ",0,0\r\nDATA 0,50,0\r\nDATA 50,0,0\r\nDATA 1\r\nDATA ,(0,1,2)\r\n";
}

QPushButton* AcceptButton(QFileDialog& box)
{
    auto* buttons = box.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    return buttons->button(box.acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open);
}

// As a user types a name and reaches for the button: whether it is enabled; the click follows.
bool TypeAndClick(QFileDialog& box, const QString& typed)
{
    // Qt clears the list's selection for a typed name only while the name box has the focus, as
    // it has for a user typing there; the dialog's window must be active first.
    box.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
    NameBox(box)->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return NameBox(box)->hasFocus(); }, 5000));
    NameBox(box)->setText(typed);
    QApplication::processEvents();
    const bool enabled = AcceptButton(box)->isEnabled();
    if (enabled)
        QMetaObject::invokeMethod(AcceptButton(box), "click", Qt::QueuedConnection);
    else
        QMetaObject::invokeMethod(&box, "reject", Qt::QueuedConnection);
    return enabled;
}

QAbstractItemView* ShownList(QFileDialog& box)
{
    return box.viewMode() == QFileDialog::Detail ? static_cast<QAbstractItemView*>(box.findChild<QTreeView*>(QStringLiteral("treeView")))
                                                 : box.findChild<QListView*>(QStringLiteral("listView"));
}

// The row of the shown list whose name reads name.
QModelIndex Row(QFileDialog& box, const QString& name)
{
    QAbstractItemView* view = ShownList(box);
    const QModelIndex root = view->rootIndex();
    for (int row = 0; row < view->model()->rowCount(root); ++row)
        if (view->model()->index(row, 0, root).data().toString() == name)
            return view->model()->index(row, 0, root);
    return {};
}

class FileDialogNames : public FileDialogTest {
protected:
    void SetUp() override
    {
        FileDialogTest::SetUp();
        WriteNamed(InFolder(CubeInShiftJis + ".b"), MarkedListing(1));
        ASSERT_EQ(mkdir(InFolder(OldWorkInShiftJis).constData(), 0700), 0);
        WriteNamed(InFolder(OldWorkInShiftJis + '/' + HouseInShiftJis + ".b"), MarkedListing(2));
        form->OpenDialog1.FileName = InFolder("a.b");
    }
    // Open through the window's own command while act drives the dialog.
    DialogRun Open(const std::function<void(QFileDialog&)>& act)
    {
        return RunDialog([&] {
            form->FileOpen->trigger();
            return form->FVertexCount > 0;
        }, act);
    }
    float OpenedMarker() const { return form->FVertexCount > 0 ? form->FVertexX[0] : -1.0f; }
};

struct TypedForm {
    const char* typed;   // relative to the dialog's folder, "<dir>" standing for it
    TFileName expected;  // relative to the folder; empty: nothing to open, the button stays grey
    int marker;
};

}  // namespace

// Every form Enter would take enables the button, and a click on it opens that file.
TEST_F(FileDialogNames, TheButtonTakesWhatEnterTakes)
{
    const TypedForm forms[] = {
        {"a", "a.b", 0},                                                           // the .b fallback
        {"立方体.b", CubeInShiftJis + ".b", 1},                                    // a decoded name
        {"立方体", CubeInShiftJis + ".b", 1},                                      // decoded, and the fallback
        {"旧作/家.b", OldWorkInShiftJis + '/' + HouseInShiftJis + ".b", 2},        // through a Shift_JIS folder
        {"旧作/家", OldWorkInShiftJis + '/' + HouseInShiftJis + ".b", 2},
        {"<dir>/旧作/../旧作/家.b", OldWorkInShiftJis + "/../" + OldWorkInShiftJis + '/' + HouseInShiftJis + ".b", 2},
        {"旧作", {}, 0},  // a folder is no file to open
        {"家.b", {}, 0},
        {"missing", {}, 0},
    };
    for (const TypedForm& form_ : forms) {
        SCOPED_TRACE(form_.typed);
        QString typed = QString::fromUtf8(form_.typed);
        typed.replace(QStringLiteral("<dir>"), dir.path());
        form->OpenDialog1.FileName = InFolder("a.b");
        form->OpenDialog1.FilterIndex = 1;
        bool enabled = false;
        const DialogRun run = Open([&](QFileDialog& box) { enabled = TypeAndClick(box, typed); });
        EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('\n').toStdString();
        EXPECT_EQ(enabled, !form_.expected.isEmpty());
        if (form_.expected.isEmpty())
            continue;
        EXPECT_EQ(form->OpenDialog1.FileName, InFolder(form_.expected));
        if (form_.marker > 0) {
            EXPECT_EQ(OpenedMarker(), float(form_.marker));
        }
    }
}

// The list shows the names Qt cannot carry, decoded, in the order of the list's filter; where a
// decoded name is also a real one, its bytes follow it. Choosing one in the list opens its bytes.
TEST_F(FileDialogNames, ListsShiftJisNamesAndOpensTheOneChosen)
{
    WriteNamed(InFolder(HouseInShiftJis + ".b"), MarkedListing(3));
    Write(QStringLiteral("家.b"), MarkedListing(4));
    WriteNamed(InFolder(HouseInShiftJis + ".txt"), {});
    const QString marked = QStringLiteral("家.b [\\x89\\xc6.b]");
    QStringList listed, everything;
    QString nameBoxAfterChoice;
    bool enabled = false;
    Open([&](QFileDialog& box) {
        listed = ListedNames(box, dir.path());
        const QModelIndex cube = Row(box, QStringLiteral("立方体.b"));
        ShownList(box)->setFocus();
        ShownList(box)->selectionModel()->setCurrentIndex(cube, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        nameBoxAfterChoice = NameBox(box)->text();
        enabled = AcceptButton(box)->isEnabled();
        QMetaObject::invokeMethod(AcceptButton(box), "click", Qt::QueuedConnection);
    });
    EXPECT_TRUE(listed.contains(QStringLiteral("立方体.b")));
    EXPECT_TRUE(listed.contains(QStringLiteral("旧作")));
    EXPECT_TRUE(listed.contains(QStringLiteral("家.b")));
    EXPECT_TRUE(listed.contains(marked)) << listed.join(' ').toStdString();
    EXPECT_FALSE(listed.contains(QStringLiteral("家.txt")));  // not a listing
    EXPECT_EQ(nameBoxAfterChoice, QStringLiteral("立方体.b"));
    EXPECT_TRUE(enabled);
    EXPECT_EQ(form->OpenDialog1.FileName, InFolder(CubeInShiftJis + ".b"));
    EXPECT_EQ(OpenedMarker(), 1.0f);

    // A double click on the marked name opens the Shift_JIS file, not the UTF-8 one.
    Open([&](QFileDialog& box) {
        ListedNames(box, dir.path());
        QAbstractItemView* view = ShownList(box);
        const QPoint centre = view->visualRect(Row(box, marked)).center();
        QMouseEvent click(QEvent::MouseButtonDblClick, centre, view->viewport()->mapToGlobal(centre), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &click);
    });
    EXPECT_EQ(form->OpenDialog1.FileName, InFolder(HouseInShiftJis + ".b"));
    EXPECT_EQ(OpenedMarker(), 3.0f);

    // Opened again, the dialog proposes the file by the name it lists it under.
    QString proposed;
    Open([&](QFileDialog& box) {
        proposed = NameBox(box)->text();
        box.reject();
    });
    EXPECT_EQ(proposed, marked);
}

// Save As writes the names Qt gives it, so it offers no Shift_JIS name to choose.
TEST_F(FileDialogNames, SaveAsListsOnlyNamesItCanWrite)
{
    form->SaveDialog1.FileName = InFolder("a.b");
    QStringList listed;
    RunDialog([&] { return form->SaveDialog1.Execute(form.get()); }, [&](QFileDialog& box) {
        listed = ListedNames(box, dir.path());
        box.reject();
    });
    EXPECT_EQ(listed, (QStringList{QStringLiteral("a.b"), QStringLiteral("both.b"), QStringLiteral("e.bas")}));
}

// A double click on a Shift_JIS folder, which Qt cannot show, puts its name in the name box for
// the rest of the path; the dialog stays where it is.
TEST_F(FileDialogNames, AShiftJisFolderChosenStartsThePath)
{
    QString nameBox, shownFolder;
    Open([&](QFileDialog& box) {
        ListedNames(box, dir.path());
        QAbstractItemView* view = ShownList(box);
        const QPoint centre = view->visualRect(Row(box, QStringLiteral("旧作"))).center();
        QMouseEvent click(QEvent::MouseButtonDblClick, centre, view->viewport()->mapToGlobal(centre), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &click);
        nameBox = NameBox(box)->text();
        shownFolder = box.directory().absolutePath();
        EXPECT_TRUE(TypeAndClick(box, nameBox + QStringLiteral("家")));
    });
    EXPECT_EQ(nameBox, QStringLiteral("旧作/"));
    EXPECT_EQ(QDir(shownFolder), QDir(dir.path()));
    EXPECT_EQ(OpenedMarker(), 2.0f);
}

// After a file from a Shift_JIS folder, Open and Append show their dialog at once (at the nearest
// folder they can show); Save As says once what it cannot show.
TEST_F(FileDialogNames, OnlySaveAsWarnsAndOnlyOnce)
{
    const TFileName house = InFolder(OldWorkInShiftJis + '/' + HouseInShiftJis + ".b");
    form->OpenDialog1.FileName = house;
    QStringList messages;
    QString shownFolder;
    for (QAction* command : {form->FileOpen, form->ToolButton17, form->FileOpen}) {
        const DialogRun run = RunDialog([&] { command->trigger(); return true; }, [&](QFileDialog& box) {
            shownFolder = box.directory().absolutePath();
            box.reject();
        });
        messages += run.messages;
        EXPECT_EQ(QDir(shownFolder), QDir(dir.path()));
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();

    form->SaveDialog1.FileName = house;
    for (int time = 0; time < 2; ++time) {
        const DialogRun run = RunDialog([&] { form->FileSaveAs->trigger(); return true; },
                                        [&](QFileDialog& box) { box.reject(); });
        EXPECT_EQ(run.messages.size(), time == 0 ? 1 : 0) << "Save As number " << time + 1;
    }
}

// A name the file system cannot take (more than 255 bytes, also when Qt counts fewer characters)
// is refused with the save error's caption, and the dialog stays for another name.
TEST_F(FileDialogNames, SaveAsSaysANameIsTooLong)
{
    for (const QString& name : {QString(300, 'a'), QString(90, QChar(0x3042))}) {  // 90 × あ: 270 bytes
        form->SaveDialog1.FileName = InFolder("quelsrc");
        bool enabled = false;
        const DialogRun run = RunDialog([&] { return form->SaveDialog1.Execute(form.get()); },
                                        [&](QFileDialog& box) { enabled = TypeAndClick(box, name); });
        EXPECT_TRUE(enabled);
        EXPECT_FALSE(run.accepted);
        ASSERT_EQ(run.messages.size(), 1);
        EXPECT_EQ(run.messages[0], QStringLiteral("ファイル名が長すぎるため書き込めません"));
        EXPECT_EQ(run.captions[0], QStringLiteral("SAVE ERROR"));
    }
}

// Sizes in KB of 1024 bytes with one decimal, as Japanese file managers write them; the list's
// Shift_JIS names have theirs too.
TEST_F(FileDialogNames, SizesReadInKilobytes)
{
    Write(QStringLiteral("a.b"), QByteArray(60611, ' '));
    WriteNamed(InFolder(CubeInShiftJis + ".b"), QByteArray(2048, ' '));
    QList<QStringList> rows;
    RunDialog([&] { return form->OpenDialog1.Execute(form.get()); }, [&](QFileDialog& box) {
        rows = ListedRows(box, dir.path(), 6);
        box.reject();
    });
    const auto size = [&](const QString& name) {
        for (const QStringList& row : rows)
            if (row[0] == name)
                return row[1];
        return QStringLiteral("<not listed>");
    };
    EXPECT_EQ(size(QStringLiteral("a.b")), QStringLiteral("59.2 KB"));
    EXPECT_EQ(size(QStringLiteral("立方体.b")), QStringLiteral("2.0 KB"));
}
