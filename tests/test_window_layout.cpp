// The main window as it starts: tool bar, tool group, menus, drawing area, images, and the
// view and Help commands behind the buttons and menu items.
#include "ScriptedPrompts.h"

#include "app/TForm1.h"
#include "app/ToolIcons.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QToolBar>

#include <memory>

namespace {

// Builds the main window and compares its tool bar, menus, geometry, font and pictures with tables
// and fixed values, then triggers actions and reads what they changed. The fixture makes a window
// and starts an empty document for each test, and ScriptedPrompts records the messages and pages
// that commands open. Tests that read geometry call Show first. The construction, image and help
// page tests do without the fixture, since they need no started window.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm1>();
        form->StartDocument({});
    }

    // Qt settles the layout of a window when it is shown and its events are handled, so rectangles
    // read earlier would not be the final ones.
    void Show()
    {
        form->show();
        QCoreApplication::processEvents();
    }

    // The rectangle is relative to the tool bar. widgetForAction gives null for an action the bar
    // does not hold, so the caller first asserts that the action is there.
    QRect ButtonRect(QAction* action) const { return form->ToolBar1->widgetForAction(action)->geometry(); }

    // Declared before the form, so it is ready when the window is built and, as members are
    // destroyed in reverse order, still exists while the window is torn down.
    ScriptedPrompts prompts;
    std::unique_ptr<TForm1> form;
};

struct ButtonRow {
    // A pointer to member, so one constant table serves whichever window the running test has
    // built.
    QAction* TForm1::*button;
    const char* hint;  // empty for a separator
    bool enabled;
    bool tool;         // one of the exclusive group
    int width;         // 23 for buttons; separators 8, the grouped one 6
};

// Rows stand in left-to-right order and are matched with the bar's actions by index, so moving a
// button means moving its row. For separators only the place, the kind and the width are checked.
const ButtonRow ToolBarRows[] = {
    {&TForm1::ToolButton17, "追加読み込み", true, false, 23},
    {&TForm1::ToolButton10, "開く", true, false, 23},
    {&TForm1::ToolButton5, "上書き保存", true, false, 23},
    {&TForm1::ToolButton6, "", true, false, 8},
    {&TForm1::ToolButton18, "元に戻す", false, false, 23},
    {&TForm1::ToolButton19, "", true, false, 8},
    {&TForm1::ToolButton9, "面の削除", false, false, 23},
    {&TForm1::ToolButton15, "", true, false, 8},
    {&TForm1::ToolButton1, "選択ツール", true, true, 23},
    {&TForm1::ToolButton2, "面作成", true, true, 23},
    {&TForm1::ToolButton16, "サイズ変更", true, true, 23},
    {&TForm1::ToolButton21, "回転", true, true, 23},
    {&TForm1::ToolButton12, "", true, false, 6},
    {&TForm1::ToolButton11, "ワールド拡大縮小", true, true, 23},
    {&TForm1::ToolButton4, "", true, false, 8},
    {&TForm1::ToolButton3, "前から見る", true, false, 23},
    {&TForm1::ToolButton7, "横から見る", true, false, 23},
    {&TForm1::ToolButton8, "上から見る", true, false, 23},
};

TEST_F(WindowTest, ToolBarHoldsTheButtonsInOrderWithHintsAndStates)
{
    Show();
    const QList<QAction*> actions = form->ToolBar1->actions();
    ASSERT_EQ(actions.size(), int(std::size(ToolBarRows)));
    int x = 8;  // the first button is indented
    for (int i = 0; i < actions.size(); ++i) {
        const ButtonRow& row = ToolBarRows[i];
        QAction* action = (*form).*row.button;
        SCOPED_TRACE(i);
        // Stops at the first misplaced action, before its widget is looked up.
        ASSERT_EQ(actions[i], action);
        const bool separator = *row.hint == '\0';
        EXPECT_EQ(action->isSeparator(), separator);
        if (!separator) {
            EXPECT_EQ(action->toolTip(), QString::fromUtf8(row.hint));
            EXPECT_EQ(action->isEnabled(), row.enabled);
            EXPECT_EQ(action->isCheckable(), row.tool);
            // Checks both directions: a tool must belong to the exclusive group, and an action
            // that is no tool must stay out of it.
            EXPECT_EQ(action->actionGroup() == form->ToolGroup, row.tool);
            EXPECT_FALSE(action->icon().isNull());
            EXPECT_EQ(ButtonRect(action), QRect(x, 2, 23, 22));
        }
        EXPECT_EQ(ButtonRect(action).width(), row.width);
        // Adds up the expected widths, so a wrong width also shifts the buttons after it. Three
        // buttons and a separator put the fifth action at 8 + 3 * 23 + 8 = 85.
        x += row.width;
    }
    EXPECT_EQ(form->ToolBar1->iconSize(), QSize(16, 16));
    EXPECT_EQ(form->ToolBar1->geometry(), QRect(1, 1, 600, 28));
}

// Built without the fixture, so StartDocument has not run and the values are those the constructor
// leaves.
TEST(WindowConstruction, SetsTheFieldDefaults)
{
    const TForm1 form;
    EXPECT_FALSE(form.FCaptured);
    EXPECT_FALSE(form.FOrbiting);
    EXPECT_EQ(form.FPickRadius, 3);
    EXPECT_EQ(form.FDragMode, dmNone);
    EXPECT_EQ(form.FDragVertex, -1);
    EXPECT_EQ(form.FScale, 1.0f);
    EXPECT_EQ(form.FFrameHalf, 160);
    EXPECT_TRUE(form.FParallel);
    EXPECT_EQ(form.FPitch, 0.0f);
    EXPECT_EQ(form.FYaw, 0.0f);
    EXPECT_FALSE(form.FHasFileName);
    EXPECT_EQ(form.FVertexCount, 0);
    EXPECT_EQ(form.FFaceCount, 0);
    EXPECT_FALSE(form.acceptDrops());  // registered by FormCreate
}

TEST_F(WindowTest, SelectToolIsDownAtStartAndTheToolsExcludeEachOther)
{
    EXPECT_TRUE(form->ToolButton1->isChecked());
    for (QAction* other : {form->ToolButton2, form->ToolButton16, form->ToolButton21, form->ToolButton11})
        EXPECT_FALSE(other->isChecked());

    // trigger acts as a click would, and the group then releases the tool that was down.
    form->ToolButton21->trigger();
    EXPECT_TRUE(form->ToolButton21->isChecked());
    EXPECT_FALSE(form->ToolButton1->isChecked());
    form->ToolButton11->trigger();  // across the grouped separator
    EXPECT_TRUE(form->ToolButton11->isChecked());
    EXPECT_FALSE(form->ToolButton21->isChecked());
    form->ToolButton11->trigger();  // pressing the down tool keeps it down
    EXPECT_TRUE(form->ToolButton11->isChecked());
    EXPECT_EQ(form->ToolGroup->checkedAction(), form->ToolButton11);
}

// The enabled flag of a separator row is not looked at.
struct MenuRow {
    const char* caption;  // "-" for a separator
    bool enabled;
};

// A failed ASSERT leaves only this helper, so the caller goes on to the next menu, and the trace
// tells which menu a failure belongs to. The count is asserted first because the loop indexes the
// items by row.
void ExpectMenu(QMenu* menu, const char* caption, std::initializer_list<MenuRow> rows)
{
    SCOPED_TRACE(caption);
    EXPECT_EQ(menu->title(), QString::fromUtf8(caption));
    const QList<QAction*> items = menu->actions();
    ASSERT_EQ(items.size(), int(rows.size()));
    int i = 0;
    for (const MenuRow& row : rows) {
        QAction* item = items[i++];
        if (QString::fromUtf8(row.caption) == QStringLiteral("-")) {
            EXPECT_TRUE(item->isSeparator());
            continue;
        }
        EXPECT_EQ(item->text(), QString::fromUtf8(row.caption));
        EXPECT_EQ(item->isEnabled(), row.enabled);
        // The items are reached from the keyboard by the mnemonic in their caption, the letter
        // after &, and must carry no shortcut key.
        EXPECT_TRUE(item->shortcut().isEmpty());
    }
}

TEST_F(WindowTest, MenuBarHoldsEveryItemWithItsMnemonic)
{
    const QList<QAction*> top = form->menuBar()->actions();
    ASSERT_EQ(top.size(), 5);
    // Menus are compared by their actions, since the menu bar lists actions and not the menus
    // themselves.
    const QMenu* order[] = {form->FileMenu, form->EditMenu, form->P1, form->Show1, form->HelpMenu};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(top[i], order[i]->menuAction());

    ExpectMenu(form->FileMenu, "ﾌｧｲﾙ(&F)",
               {{"新規作成(&N)", true}, {"開く(&O)", true}, {"上書き保存(&S)", true},
                {"名前を付けて保存(&A)", true}, {"-", true}, {"閉じる(&X)", true}});
    ExpectMenu(form->EditMenu, "編集(&E)", {{"元に戻す(&U)", false}, {"-", true}, {"すべて選択(&A)", true}});
    ExpectMenu(form->P1, "加工(&P)", {{"原点方向を裏面に(&N)", true}});
    ExpectMenu(form->Show1, "表示(&V)", {{"ｵﾌﾟｼｮﾝ(&O)", true}});
    ExpectMenu(form->HelpMenu, "ﾍﾙﾌﾟ(&H)", {{"目次(&C)", true}, {"-", true}, {"ﾊﾞｰｼﾞｮﾝ情報(&A)", true}});
    EXPECT_EQ(form->FileSave->statusTip(), QStringLiteral("Save current file"));
    // A property that was never set reads as 0 here, so a missing help number fails the check.
    EXPECT_EQ(form->FileMenu->menuAction()->property("HelpContext").toInt(), 100);
    EXPECT_EQ(form->EditUndo->property("HelpContext").toInt(), 201);
}

// The drawing area starts at y = 49, exactly where the panel ends, with the same width of 602.
TEST_F(WindowTest, DrawingAreaHasItsDesignSizeBelowThePanel)
{
    Show();
    EXPECT_EQ(form->Panel2->geometry(), QRect(0, 0, 602, 49));
    EXPECT_EQ(form->PaintBox1->geometry(), QRect(0, 49, 602, 346));
    // Mouse events pass through the paint box to the widget beneath it, so handlers placed on the
    // box itself would not be called.
    EXPECT_TRUE(form->PaintBox1->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(form->centralWidget()->palette().color(QPalette::Window), QColor(Qt::white));
}

TEST_F(WindowTest, InterfaceTextUsesAJapaneseFont)
{
    const QFont font = form->font();
    EXPECT_EQ(font.pixelSize(), 12);
    EXPECT_TRUE(font.family() == QStringLiteral("ＭＳ Ｐゴシック") || font.family() == QStringLiteral("IPAPGothic"))
        << font.family().toStdString();
    // The family is the name asked for, not proof that such a font was found. These two checks
    // look for glyphs the menus need, a half-width kana and a kanji.
    EXPECT_TRUE(QFontMetrics(font).inFont(QChar(u'ﾌ')));
    EXPECT_TRUE(QFontMetrics(font).inFont(QChar(u'編')));
}

// Each image is a picture of its own, not blank, and greyed when its button is disabled.
TEST(ToolImages, AreDistinctPicturesAtEverySize)
{
    // Holds the raw pixels of each 16-pixel picture. Equal pictures collapse into one entry, which
    // the count at the end reveals.
    QSet<QByteArray> seen;
    // Index -1 stands for the program's own icon, so it too must differ from every tool image.
    for (int index = -1; index < ToolImageCount; ++index) {
        SCOPED_TRACE(index);
        const QIcon icon = index < 0 ? ProgramIcon() : ToolImage(index);
        for (int side : {16, 32, 48}) {
            const QImage image = icon.pixmap(QSize(side, side)).toImage().convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(image.size(), QSize(side, side));
            int opaque = 0;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    opaque += qAlpha(image.pixel(x, y)) > 128;
            // More than an eighth of the pixels must be mostly opaque, which is over 32 of the 256
            // at side 16, so an empty or nearly empty picture fails.
            EXPECT_GT(opaque, side * side / 8);
            if (side == 16)
                seen.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
        }
        const QImage normal = icon.pixmap(QSize(16, 16), QIcon::Normal).toImage();
        const QImage disabled = icon.pixmap(QSize(16, 16), QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_NE(normal, disabled);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const QRgb c = disabled.pixel(x, y);
                // Equal red, green and blue make a grey, whatever its brightness.
                EXPECT_TRUE(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c)) << x << "," << y;
            }
    }
    // One entry for each tool image and one for the program icon.
    EXPECT_EQ(seen.size(), ToolImageCount + 1);
}

TEST_F(WindowTest, ViewButtonsApplyTheirPresets)
{
    struct Row {
        QAction* TForm1::*button;
        float pitch;
        float yaw;
    };
    const float threeQuarters = ThreeQuarterTurn;
    for (const Row& row : {Row{&TForm1::ToolButton7, 0.0f, threeQuarters}, Row{&TForm1::ToolButton8, threeQuarters, 0.0f},
                           Row{&TForm1::ToolButton3, 0.0f, 0.0f}}) {
        form->FParallel = false;
        // Neither angle is 1 in any preset and the view starts in perspective, so a button that
        // does nothing cannot pass. The zoom of 2.5 must survive.
        form->FPitch = form->FYaw = 1.0f;
        form->FScale = 2.5f;
        (form.get()->*row.button)->trigger();
        EXPECT_TRUE(form->FParallel);
        EXPECT_EQ(form->FPitch, row.pitch);
        EXPECT_EQ(form->FYaw, row.yaw);
        EXPECT_EQ(form->FScale, 2.5f);
    }
}

TEST_F(WindowTest, HelpContentsOpensThePageBesideTheProgram)
{
    form->HelpContents->trigger();
    ASSERT_EQ(prompts.openedUrls.size(), 1u);
    const QUrl url = prompts.openedUrls[0];
    ASSERT_TRUE(url.isLocalFile());
    // Both sides are made absolute before the comparison, so it is the location that counts.
    // Whether the page exists there is not checked.
    EXPECT_EQ(QFileInfo(url.toLocalFile()).absoluteFilePath(),
              QFileInfo(QCoreApplication::applicationDirPath() + QStringLiteral("/help/index.html")).absoluteFilePath());
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(WindowTest, AboutShowsTitleAndVersionWithOneOkButton)
{
    // The answer is set up first because the message is asked for and recorded while trigger runs.
    prompts.AnswerMessage(IDOK);
    form->HelpAbout->trigger();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Quelmora Ver 0.40"));
    EXPECT_EQ(prompts.messages[0].caption, QStringLiteral("Quelmora"));
    EXPECT_EQ(prompts.messages[0].button, QStringLiteral("OK"));
}

// The shipped page describes the editor in Japanese.
TEST(HelpPage, IsShippedInJapaneseWithTheTools)
{
    // Read from the source tree, so the test does not depend on where the build puts its copy.
    QFile page(QStringLiteral(QUELMORA_SOURCE_DIR "/help/index.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("lang=\"ja\"")));
    // The first six are hints that also stand in ToolBarRows, so renaming one of those buttons
    // means changing the page as well.
    for (const char* hint : {"選択ツール", "面作成", "サイズ変更", "回転", "ワールド拡大縮小", "追加読み込み", "DATA"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(hint))) << hint;
}

}  // namespace
