// The real Qt file dialogs behind TOpenDialog and TSaveDialog (offscreen): Qt's own widgets, the
// filters as the user sees them, the extension a typed name gets, the words and the locale of the
// list, and names that are not UTF-8, through real files in a temporary folder.
#include "FileDialogHarness.h"

using namespace FileDialogHarness;

TEST_F(FileDialogTest, OpenShowsTheLabelsAsWrittenAndAllFilesListsEveryFile)
{
    form->OpenDialog1.FileName = InFolder("a.b");
    QStringList labels, listings, everything;
    const DialogRun run = RunDialog([&] { return form->OpenDialog1.Execute(form.get()); }, [&](QFileDialog& box) {
        labels = TypeLabels(box);
        listings = ListedNames(box, dir.path());
        ChooseType(box, 1);
        everything = ListedNames(box, dir.path());
        Accept(box, QStringLiteral("noext"));
    });
    EXPECT_EQ(labels, (QStringList{QStringLiteral("ｸﾞﾚﾑｿｰｽﾘｽﾄ (*.b *.bas *.d)"), QStringLiteral("すべて のﾌｧｲﾙ (*.*)")}));
    EXPECT_EQ(listings, (QStringList{QStringLiteral("a.b"), QStringLiteral("both.b"), QStringLiteral("c.d"),
                                     QStringLiteral("e.bas")}));
    EXPECT_EQ(everything, (QStringList{QStringLiteral("a.b"), QStringLiteral("both"), QStringLiteral("both.b"),
                                       QStringLiteral("c.d"), QStringLiteral("e.bas"), QStringLiteral("noext"),
                                       QStringLiteral("notes.txt")}));
    ASSERT_TRUE(run.accepted);
    EXPECT_EQ(form->OpenDialog1.FileName, InFolder("noext"));
    EXPECT_EQ(form->OpenDialog1.FilterIndex, 2);
    // Qt's dialog keeps no history anywhere: its settings lead nowhere.
    EXPECT_TRUE(QSettings(QSettings::UserScope, QStringLiteral("QtProject")).fileName().startsWith(QStringLiteral("/dev/null/")));
}

// Whatever the system's language (a fresh system has C.UTF-8), the list speaks Japanese: Qt's
// words from Debian's translation and the program's own, sizes and dates in a Japanese locale.
TEST_F(FileDialogTest, TheListSpeaksJapanese)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("models")));
    Write(QStringLiteral("a.b"), QByteArray(257, ' '));
    const QDateTime modified = QFileInfo(Path(QStringLiteral("a.b"))).lastModified();
    form->OpenDialog1.FileName = InFolder("a.b");
    QList<QStringList> rows;
    QStringList headers;
    RunDialog([&] { return form->OpenDialog1.Execute(form.get()); }, [&](QFileDialog& box) {
        ChooseType(box, 1);
        rows = ListedRows(box, dir.path(), 8);  // the fixture's seven files and the folder
        auto* model = box.findChild<QTreeView*>(QStringLiteral("treeView"))->model();
        for (int column = 0; column < model->columnCount(); ++column)
            headers << model->headerData(column, Qt::Horizontal).toString();
        box.reject();
    });
    EXPECT_EQ(headers, (QStringList{QStringLiteral("名前"), QStringLiteral("サイズ"), QStringLiteral("タイプ"),
                                    QStringLiteral("更新日")}));
    ASSERT_GE(rows.size(), 2);
    EXPECT_EQ(rows[0].mid(0, 3), (QStringList{QStringLiteral("a.b"), QStringLiteral("257 バイト"),
                                              QStringLiteral("平文テキストドキュメント")}));
    EXPECT_EQ(rows[0][3], QLocale(QLocale::Japanese).toString(modified, QLocale::ShortFormat));
    EXPECT_TRUE(rows[0][3].startsWith(QString::number(modified.date().year()) + '/')) << rows[0][3].toStdString();
    const auto folder = std::find_if(rows.begin(), rows.end(), [](const QStringList& row) {
        return row[0] == QStringLiteral("models");
    });
    ASSERT_NE(folder, rows.end());
    EXPECT_EQ((*folder)[2], QStringLiteral("フォルダ"));
}

// Both dialogs, a name typed into each with a type chosen: the path the editor is given. Save
// gives a name without an extension the chosen type's (all files: the default "b"); Open takes
// a typed name that names nothing as name + ".b" when that exists, and only then.
struct TypedName {
    const char* dialog;
    const char* typed;
    int type;              // 1-based, as chosen in the dialog
    const char* expected;  // the path given to the editor; nullptr: refused, the dialog stays
};

void PrintTo(const TypedName& row, std::ostream* out)
{
    *out << row.dialog << " \"" << row.typed << "\" type " << row.type << " -> " << (row.expected ? row.expected : "refused");
}

class TypedNameTest : public FileDialogTest, public ::testing::WithParamInterface<TypedName> {};

TEST_P(TypedNameTest, GivesTheExpectedPath)
{
    const TypedName& row = GetParam();
    const bool saving = QByteArray(row.dialog) == "save";
    TFileDialog& dialog = saving ? static_cast<TFileDialog&>(form->SaveDialog1) : form->OpenDialog1;
    // A proposal that names no file, so no file of the list is selected: the name typed decides.
    dialog.FileName = InFolder("quelsrc");
    bool ownWidgets = false;
    const DialogRun run = RunDialog(
        [&] { return saving ? form->SaveDialog1.Execute(form.get()) : form->OpenDialog1.Execute(form.get()); },
        [&](QFileDialog& box) {
            ownWidgets = box.testOption(QFileDialog::DontUseNativeDialog) && box.isVisible() && NameBox(box);
            ChooseType(box, row.type - 1);
            Accept(box, QString::fromUtf8(row.typed));
        });
    EXPECT_TRUE(ownWidgets);
    if (!row.expected) {
        EXPECT_FALSE(run.accepted);
        EXPECT_EQ(run.messages.size(), 1);
        EXPECT_EQ(dialog.FileName, InFolder("quelsrc"));
        return;
    }
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('\n').toStdString();
    ASSERT_TRUE(run.accepted);
    EXPECT_EQ(dialog.FileName, InFolder(row.expected));
    EXPECT_EQ(dialog.FilterIndex, row.type);
}

INSTANTIATE_TEST_SUITE_P(FileDialogs, TypedNameTest, ::testing::Values(
    TypedName{"save", "model", 1, "model.b"},
    TypedName{"save", "model", 2, "model.d"},
    TypedName{"save", "model", 3, "model.b"},
    TypedName{"save", "model.bas", 2, "model.bas"},
    TypedName{"save", "model.d", 1, "model.d"},
    TypedName{"save", "\xef\xbf\xbd.b", 1, nullptr},  // U+FFFD: a name Qt could not decode
    TypedName{"open", "a", 1, "a.b"},
    TypedName{"open", "a", 2, "a.b"},
    TypedName{"open", "both", 1, "both"},
    TypedName{"open", "noext", 2, "noext"},
    TypedName{"open", "c", 1, nullptr},  // only c.d: not found
    TypedName{"open", "missing.b", 1, nullptr}));

TEST_F(FileDialogTest, SaveComesBackWithTheTypeChosenLast)
{
    form->SaveDialog1.FileName = InFolder("quelsrc");
    QString proposed, shownType;
    RunDialog([&] { return form->SaveDialog1.Execute(form.get()); }, [&](QFileDialog& box) {
        proposed = NameBox(box)->text();
        ChooseType(box, 1);
        Accept(box, QStringLiteral("model"));
    });
    const DialogRun again = RunDialog([&] { return form->SaveDialog1.Execute(form.get()); }, [&](QFileDialog& box) {
        shownType = box.selectedNameFilter();
        box.reject();
    });
    EXPECT_EQ(proposed, QStringLiteral("quelsrc"));
    EXPECT_FALSE(again.accepted);
    EXPECT_TRUE(shownType.startsWith(QStringLiteral("Talvex出力 (*.d)"))) << shownType.toStdString();
    EXPECT_EQ(form->SaveDialog1.FileName, InFolder("model.d"));  // cancelling changes nothing
    EXPECT_EQ(form->SaveDialog1.FilterIndex, 2);
}

// A file whose name is Shift_JIS is proposed by the name it reads as, which Open resolves to the
// file's own bytes, typed in full or without its extension, though Qt cannot list it.
TEST_F(FileDialogTest, OpenReachesAFileWhoseNameIsNotUtf8)
{
    const TFileName cube = InFolder(CubeInShiftJis + ".b");
    WriteNamed(cube, "'QMR1\n");
    for (const QString& typed : {QString(), QStringLiteral("立方体")}) {
        form->OpenDialog1.FileName = cube;
        form->OpenDialog1.FilterIndex = 1;
        QString proposed;
        const DialogRun run = RunDialog([&] { return form->OpenDialog1.Execute(form.get()); }, [&](QFileDialog& box) {
            proposed = NameBox(box)->text();
            Accept(box, typed.isEmpty() ? proposed : typed);
        });
        EXPECT_EQ(proposed, QStringLiteral("立方体.b"));
        EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('\n').toStdString();
        ASSERT_TRUE(run.accepted);
        EXPECT_EQ(form->OpenDialog1.FileName, cube);
    }
}

// Save As cannot write a name the dialog cannot show: it says so, proposes the name decoded from
// Shift_JIS in a folder it shows, and the document takes the name that was shown; the file with
// the old bytes is left as it was.
TEST_F(FileDialogTest, SaveAsOffersTheNearestNameItCanShow)
{
    const TFileName cube = InFolder(CubeInShiftJis + ".b");
    WriteNamed(cube, "'QMR1\n");
    ASSERT_EQ(mkdir(InFolder(LetterInShiftJis).constData(), 0700), 0);
    struct Case {
        TFileName document;
        QString expectedName;
        TFileName expectedPath;
    };
    const Case cases[] = {
        {InFolder(CubeInShiftJis + ".b"), QStringLiteral("立方体.b"), InFolder("立方体.b")},
        {InFolder(LetterInShiftJis + "/p.b"), QStringLiteral("p.b"), InFolder("p.b")},
    };
    for (const Case& c : cases) {
        form->SaveDialog1.FileName = c.document;
        QString proposed, shownFolder;
        const DialogRun run = RunDialog([&] { return form->SaveDialog1.Execute(form.get()); }, [&](QFileDialog& box) {
            proposed = NameBox(box)->text();
            shownFolder = box.directory().absolutePath();
            Accept(box, proposed);
        });
        ASSERT_EQ(run.messages.size(), 1);
        EXPECT_TRUE(run.messages[0].contains(QStringLiteral("UTF-8"))) << run.messages[0].toStdString();
        EXPECT_EQ(proposed, c.expectedName);
        EXPECT_EQ(QDir(shownFolder), QDir(dir.path()));
        ASSERT_TRUE(run.accepted);
        EXPECT_EQ(form->SaveDialog1.FileName, c.expectedPath);
        EXPECT_FALSE(form->SaveDialog1.FileName.contains("\xef\xbf\xbd"));
    }
    EXPECT_EQ(ReadNamed(cube), QByteArray("'QMR1\n"));
}
