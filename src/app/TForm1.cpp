// Application shell: construction of the main window, its components and their wiring.
#include "app/TForm1.h"

#include "app/TClientArea.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QMenuBar>
#include <QToolBar>
#include <QVBoxLayout>

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    CreateComponents();
    WireComponents();
    // Field defaults beyond the zero-filled state are the member initialisers in TForm1.h.
}

TForm1::~TForm1() = default;

void TForm1::CreateComponents()
{
    setWindowTitle(QStringLiteral("Quelmora"));

    clientArea_ = new TClientArea(this, this);
    setCentralWidget(clientArea_);
    auto* layout = new QVBoxLayout(clientArea_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel2 = new QFrame(clientArea_);
    Panel2->setFixedHeight(49);
    layout->addWidget(Panel2);
    ToolBar1 = new QToolBar(Panel2);
    ToolBar1->setGeometry(1, 1, 600, 28);

    PaintBox1 = new TPaintBox(clientArea_);
    PaintBox1->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(PaintBox1, 1);
    // Until the window is laid out the drawing area keeps its design size.
    PaintBox1->setGeometry(0, 49, 602, 346);

    auto button = [this](const QString& hint, bool enabled = true) {
        auto* action = ToolBar1->addAction(QString());
        action->setToolTip(hint);
        action->setText(hint);
        action->setEnabled(enabled);
        return action;
    };
    auto tool = [&](const QString& hint) {
        auto* action = button(hint);
        action->setCheckable(true);
        ToolGroup->addAction(action);
        return action;
    };
    ToolGroup = new QActionGroup(this);
    ToolGroup->setExclusive(true);

    ToolButton17 = button(QStringLiteral("追加読み込み"));
    ToolButton10 = button(QStringLiteral("開く"));
    ToolButton5 = button(QStringLiteral("上書き保存"));
    ToolButton6 = ToolBar1->addSeparator();
    ToolButton18 = button(QStringLiteral("元に戻す"), false);
    ToolButton19 = ToolBar1->addSeparator();
    ToolButton9 = button(QStringLiteral("面の削除"), false);
    ToolButton15 = ToolBar1->addSeparator();
    ToolButton1 = tool(QStringLiteral("選択ツール"));
    ToolButton2 = tool(QStringLiteral("面作成"));
    ToolButton16 = tool(QStringLiteral("サイズ変更"));
    ToolButton21 = tool(QStringLiteral("回転"));
    ToolButton12 = ToolBar1->addSeparator();
    ToolButton11 = tool(QStringLiteral("ワールド拡大縮小"));
    ToolButton4 = ToolBar1->addSeparator();
    ToolButton3 = button(QStringLiteral("前から見る"));
    ToolButton7 = button(QStringLiteral("横から見る"));
    ToolButton8 = button(QStringLiteral("上から見る"));
    ToolButton1->setChecked(true);

    auto item = [](QMenu* menu, const QString& caption, const QString& hint = QString()) {
        auto* action = menu->addAction(caption);
        action->setStatusTip(hint);
        return action;
    };
    FileMenu = menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    FileNew = item(FileMenu, QStringLiteral("新規作成(&N)"), QStringLiteral("Create a new file"));
    FileOpen = item(FileMenu, QStringLiteral("開く(&O)"), QStringLiteral("Open an existing file"));
    FileSave = item(FileMenu, QStringLiteral("上書き保存(&S)"), QStringLiteral("Save current file"));
    FileSaveAs = item(FileMenu, QStringLiteral("名前を付けて保存(&A)"),
                      QStringLiteral("Save current file under a new name"));
    N4 = FileMenu->addSeparator();
    FileExit = item(FileMenu, QStringLiteral("閉じる(&X)"), QStringLiteral("Exit this application"));
    EditMenu = menuBar()->addMenu(QStringLiteral("編集(&E)"));
    EditUndo = item(EditMenu, QStringLiteral("元に戻す(&U)"), QStringLiteral("Undo the last action"));
    EditUndo->setEnabled(false);
    N5 = EditMenu->addSeparator();
    SelectAll1 = item(EditMenu, QStringLiteral("すべて選択(&A)"));
    P1 = menuBar()->addMenu(QStringLiteral("加工(&P)"));
    N1 = item(P1, QStringLiteral("原点方向を裏面に(&N)"));
    Show1 = menuBar()->addMenu(QStringLiteral("表示(&V)"));
    Option1 = item(Show1, QStringLiteral("ｵﾌﾟｼｮﾝ(&O)"));
    HelpMenu = menuBar()->addMenu(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    HelpContents = item(HelpMenu, QStringLiteral("目次(&C)"),
                        QStringLiteral("Display the help contents screen"));
    N3 = HelpMenu->addSeparator();
    HelpAbout = item(HelpMenu, QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)"), QStringLiteral("Show program information"));

    OpenDialog1.Filter = QStringLiteral(
        "ｸﾞﾚﾑｿｰｽﾘｽﾄ (*.b *.bas *.d)|*.b;*.bas;*.d|すべて のﾌｧｲﾙ (*.*)|*.*");
    OpenDialog1.DefaultExt = QStringLiteral("b");
    OpenDialog1.Options = ofHideReadOnly | ofFileMustExist;
    SaveDialog1.Filter = QStringLiteral(
        "ｸﾞﾚﾑｿｰｽﾘｽﾄ (*.b *.bas)|*.b;*.bas|Talvex出力 (*.d)|*.d|すべて のﾌｧｲﾙ (*.*)|*.*");
    SaveDialog1.DefaultExt = QStringLiteral("b");
    SaveDialog1.FileName = QStringLiteral("quelsrc");
    SaveDialog1.Options = ofOverwritePrompt | ofHideReadOnly;
}

void TForm1::WireComponents()
{
    PaintBox1->OnPaint = [this] { PaintBox1Paint(PaintBox1); };

    auto bind = [this](QAction* action, void (TForm1::*handler)(QObject*)) {
        connect(action, &QAction::triggered, this, [this, action, handler] { (this->*handler)(action); });
    };
    bind(ToolButton17, &TForm1::FileOpenClick);
    bind(ToolButton10, &TForm1::FileOpenClick);
    bind(ToolButton5, &TForm1::FileSaveClick);
    bind(ToolButton18, &TForm1::ToolButton18Click);
    bind(ToolButton9, &TForm1::ToolButton9Click);
    bind(ToolButton3, &TForm1::ToolButton3Click);
    bind(ToolButton7, &TForm1::ToolButton7Click);
    bind(ToolButton8, &TForm1::ToolButton8Click);
    bind(FileNew, &TForm1::FileNewClick);
    bind(FileOpen, &TForm1::FileOpenClick);
    bind(FileSave, &TForm1::FileSaveClick);
    bind(FileSaveAs, &TForm1::FileSaveAsClick);
    bind(FileExit, &TForm1::FileExitClick);
    bind(EditUndo, &TForm1::ToolButton18Click);
    bind(SelectAll1, &TForm1::SelectAll1Click);
    bind(N1, &TForm1::N1Click);
    bind(Option1, &TForm1::Option1Click);
    bind(HelpContents, &TForm1::HelpContentsClick);
    bind(HelpAbout, &TForm1::HelpAboutClick);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    bool canClose = true;
    FormCloseQuery(this, canClose);
    if (canClose)
        event->accept();
    else
        event->ignore();
}
