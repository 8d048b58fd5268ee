// Application shell: construction of the main window, its components and their wiring.
#include "app/TForm1.h"

#include "app/DefaultFileName.h"
#include "app/InterfaceFont.h"
#include "app/TClientArea.h"
#include "app/ToolIcons.h"
#include "drawing/FramePacer.h"
#include "interaction/HoverTip.h"
#include "view/FrameProjection.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QMenuBar>
#include <QPainter>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The tool bar of the window: button-face background with an etched line along its top and
// bottom edges, laid out from the left with the first button indented.
class TToolBar : public QToolBar {
public:
    explicit TToolBar(QWidget* parent) : QToolBar(parent)
    {
        setMovable(false);
        setFloatable(false);
        setIconSize(QSize(16, 16));
        setToolButtonStyle(Qt::ToolButtonIconOnly);
        // With no gaps between items, the indent and the fixed widths set in CreateToolBar alone
        // decide the positions: the first button starts at x 8, the second at 8 + 23 = 31.
        layout()->setSpacing(0);
    }

protected:
    // Replaces the style's own painting of the bar. The buttons are child widgets and draw
    // themselves on top.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QPalette& pal = palette();
        p.fillRect(rect(), pal.color(QPalette::Button));
        const int right = width() - 1;
        const int bottom = height() - 1;
        // Each etched line is a darker row with a lighter one directly below it. At a height of
        // 28, rows 0 and 26 are dark and rows 1 and 27 are light.
        p.setPen(pal.color(QPalette::Mid));
        p.drawLine(0, 0, right, 0);
        p.drawLine(0, bottom - 1, right, bottom - 1);
        p.setPen(pal.color(QPalette::Light));
        p.drawLine(0, 1, right, 1);
        p.drawLine(0, bottom, right, bottom);
    }
};

QColor ToQColor(TColor c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// Help contexts are kept with the menu items, as designed; nothing reads them.
void SetHelpContext(QAction* action, int context) { action->setProperty("HelpContext", context); }

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), frameProjection_(std::make_unique<TFrameProjection>())
{
    CreateComponents();
    WireComponents();
    DescribeDrawingArea();
    // Field defaults beyond the zero-filled state are the member initialisers in TForm1.h.
}

TForm1::~TForm1()
{
    // The drawing area outlives the form's fields for a moment: nothing may draw from them then.
    PaintBox1->OnPaint = nullptr;
    PaintBox1->OnScreenNeeded = nullptr;
    EndHover(*this);
    delete framePacer_;
}

void TForm1::CreateComponents()
{
    setWindowTitle(QStringLiteral("Quelmora"));
    setWindowIcon(ProgramIcon());
    setFont(InterfaceFont());

    clientArea_ = new TClientArea(this, this);
    setCentralWidget(clientArea_);
    QPalette white = clientArea_->palette();
    white.setColor(QPalette::Window, Qt::white);
    clientArea_->setPalette(white);
    clientArea_->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(clientArea_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    CreatePanel(layout);
    CreateToolBar();
    CreateMenus();
    CreateDialogs();

    InstallDrawingAreaAccessibility();
    PaintBox1 = new TPaintBox(clientArea_);
    PaintBox1->setAttribute(Qt::WA_TransparentForMouseEvents);
    PaintBox1->setAccessibleName(QStringLiteral("モデル表示"));
    layout->addWidget(PaintBox1, 1);
    // Until the window is laid out the drawing area keeps its design size.
    PaintBox1->setGeometry(0, Panel2->height(), 602, 346);
    framePacer_ = new FramePacer(*PaintBox1, [this] { DrawFrame(); });

    // The window is as large as the designed drawing area needs, below the menu bar and panel.
    resize(602, menuBar()->sizeHint().height() + Panel2->height() + 346);
}

void TForm1::CreatePanel(QVBoxLayout* layout)
{
    Panel2 = new QFrame(clientArea_);
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel2->setLineWidth(1);
    Panel2->setFixedHeight(49);
    QPalette face = Panel2->palette();
    face.setColor(QPalette::Window, ToQColor(clBtnFace));
    // The tool bar inherits this palette, and its paintEvent fills the background with the Button
    // colour, so both roles are set to keep panel and bar alike.
    face.setColor(QPalette::Button, ToQColor(clBtnFace));
    Panel2->setPalette(face);
    Panel2->setAutoFillBackground(true);
    // The pointer shape the drawing area sets on the client area is the view's; over the panel and
    // its tool bar the pointer is the plain arrow.
    Panel2->setCursor(Qt::ArrowCursor);
    layout->addWidget(Panel2);
}

void TForm1::CreateToolBar()
{
    ToolBar1 = new TToolBar(Panel2);
    // Placed by hand, since the panel has no layout: one pixel in, to clear the panel's frame. The
    // bar stays 600 pixels wide however wide the window becomes.
    ToolBar1->setGeometry(1, 1, 600, 28);
    // First button indented by 8, buttons 2 pixels below the top edge. The tool bar's layout
    // reads its margins across its orientation: (2, 8) puts the first button at x 8, y 2.
    ToolBar1->layout()->setContentsMargins(2, 8, 4, 0);

    // Adds a push button and returns its action. The widget exists only once the action is on the
    // bar, so its size is fixed after addAction.
    auto button = [this](const QString& hint, int image, bool enabled = true) {
        auto* action = ToolBar1->addAction(ToolImage(image), hint);
        action->setToolTip(hint);
        action->setEnabled(enabled);
        ToolBar1->widgetForAction(action)->setFixedSize(23, 22);
        return action;
    };
    // Adds a button that stays down as the current tool. It uses ToolGroup, so the group must be
    // created before the first call.
    auto tool = [&](const QString& hint, int image) {
        auto* action = button(hint, image);
        action->setCheckable(true);
        ToolGroup->addAction(action);
        return action;
    };
    auto separator = [this](int width = 8) {
        auto* action = ToolBar1->addSeparator();
        ToolBar1->widgetForAction(action)->setFixedWidth(width);
        return action;
    };
    ToolGroup = new QActionGroup(this);
    ToolGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);

    // The order of these calls is the order on the bar from left to right; the numbers in the
    // member names do not follow it.
    ToolButton17 = button(QStringLiteral("追加読み込み"), tiAppend);
    ToolButton10 = button(QStringLiteral("開く"), tiOpen);
    ToolButton5 = button(QStringLiteral("上書き保存"), tiSave);
    ToolButton6 = separator();
    // Starts disabled because QuerySave reads the enabled state as pending edits; otherwise the
    // first New or Open would ask to save an untouched document.
    ToolButton18 = button(QStringLiteral("元に戻す"), tiUndo, false);
    ToolButton19 = separator();
    ToolButton9 = button(QStringLiteral("面の削除"), tiDeleteFaces, false);
    ToolButton15 = separator();
    ToolButton1 = tool(QStringLiteral("選択ツール"), tiSelect);
    ToolButton2 = tool(QStringLiteral("面作成"), tiCreateFace);
    ToolButton16 = tool(QStringLiteral("サイズ変更"), tiResize);
    ToolButton21 = tool(QStringLiteral("回転"), tiRotate);
    ToolButton12 = separator(6);  // inside the group: it does not split it
    ToolButton11 = tool(QStringLiteral("ワールド拡大縮小"), tiWorldZoom);
    ToolButton4 = separator();
    ToolButton3 = button(QStringLiteral("前から見る"), tiFront);
    ToolButton7 = button(QStringLiteral("横から見る"), tiSide);
    ToolButton8 = button(QStringLiteral("上から見る"), tiTop);
    // An exclusive group starts with nothing checked, so one tool is chosen here. From then on a
    // click moves the check mark and cannot clear it.
    ToolButton1->setChecked(true);
}

void TForm1::CreateMenus()
{
    // A help context of 0 means none, and the property is then left unset.
    auto menu = [this](const QString& caption, int helpContext = 0) {
        QMenu* m = menuBar()->addMenu(caption);
        if (helpContext)
            SetHelpContext(m->menuAction(), helpContext);
        return m;
    };
    auto item = [](QMenu* m, const QString& caption, int helpContext = 0,
                   const QString& hint = QString()) {
        auto* action = m->addAction(caption);
        action->setStatusTip(hint);
        if (helpContext)
            SetHelpContext(action, helpContext);
        return action;
    };
    FileMenu = menu(QStringLiteral("ﾌｧｲﾙ(&F)"), 100);
    FileNew = item(FileMenu, QStringLiteral("新規作成(&N)"), 101, QStringLiteral("Create a new file"));
    FileOpen = item(FileMenu, QStringLiteral("開く(&O)"), 102, QStringLiteral("Open an existing file"));
    FileSave = item(FileMenu, QStringLiteral("上書き保存(&S)"), 103, QStringLiteral("Save current file"));
    FileSaveAs = item(FileMenu, QStringLiteral("名前を付けて保存(&A)"), 104,
                      QStringLiteral("Save current file under a new name"));
    N4 = FileMenu->addSeparator();
    FileExit = item(FileMenu, QStringLiteral("閉じる(&X)"), 106, QStringLiteral("Exit this application"));
    EditMenu = menu(QStringLiteral("編集(&E)"), 200);
    EditUndo = item(EditMenu, QStringLiteral("元に戻す(&U)"), 201, QStringLiteral("Undo the last action"));
    // The menu item and ToolButton18 run the same handler and must be switched on and off
    // together, as NewModel does.
    EditUndo->setEnabled(false);
    N5 = EditMenu->addSeparator();
    SelectAll1 = item(EditMenu, QStringLiteral("すべて選択(&A)"));
    P1 = menu(QStringLiteral("加工(&P)"));
    N1 = item(P1, QStringLiteral("原点方向を裏面に(&N)"));
    Show1 = menu(QStringLiteral("表示(&V)"));
    Option1 = item(Show1, QStringLiteral("ｵﾌﾟｼｮﾝ(&O)"));
    HelpMenu = menu(QStringLiteral("ﾍﾙﾌﾟ(&H)"), 300);
    HelpContents = item(HelpMenu, QStringLiteral("目次(&C)"), 0,
                        QStringLiteral("Display the help contents screen"));
    N3 = HelpMenu->addSeparator();
    HelpAbout = item(HelpMenu, QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)"), 0,
                     QStringLiteral("Show program information"));
    // Menus open as windows of their own: give them the window's font explicitly.
    for (QMenu* m : {FileMenu, EditMenu, P1, Show1, HelpMenu})
        m->setFont(font());
}

void TForm1::CreateDialogs()
{
    // The filter is a list of label and pattern pairs divided by bars, with semicolons between the
    // patterns of one pair.
    OpenDialog1.Filter = QStringLiteral(
        "ｸﾞﾚﾑｿｰｽﾘｽﾄ (*.b *.bas *.d)|*.b;*.bas;*.d|すべて のﾌｧｲﾙ (*.*)|*.*");
    OpenDialog1.DefaultExt = QStringLiteral("b");
    OpenDialog1.Options = ofHideReadOnly | ofFileMustExist;
    // The order of the pairs carries meaning, as the chosen filter index selects the flavour of
    // later saves; moving or inserting a pair changes what an index stands for.
    SaveDialog1.Filter = QStringLiteral(
        "ｸﾞﾚﾑｿｰｽﾘｽﾄ (*.b *.bas)|*.b;*.bas|Talvex出力 (*.d)|*.d|すべて のﾌｧｲﾙ (*.*)|*.*");
    SaveDialog1.DefaultExt = QStringLiteral("b");
    // Set here as well as in NewModel, because a start with a file on the command line does not go
    // through NewModel, and that file may turn out to be unreadable.
    SaveDialog1.FileName = DefaultFileName;
    // FileSaveAsClick goes straight on to saving once the dialog is accepted, so the question
    // about replacing an existing file has to come from the dialog.
    SaveDialog1.Options = ofOverwritePrompt | ofHideReadOnly;
}

void TForm1::WireComponents()
{
    PaintBox1->OnPaint = [this] { PaintBox1Paint(PaintBox1); };
    // Whatever reads the screen (a test, a render to a file) finds the latest frame on it.
    PaintBox1->OnScreenNeeded = [this] { framePacer_->Flush(); };

    auto bind = [this](QAction* action, void (TForm1::*handler)(QObject*)) {
        connect(action, &QAction::triggered, this, [this, action, handler] {
            (this->*handler)(action);
            DescribeDrawingArea();
        });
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
    // Toggled, not triggered: assistive technology toggles a tool's check box without a click.
    for (QAction* tool : ToolGroup->actions())
        connect(tool, &QAction::toggled, this, &TForm1::DescribeDrawingArea);
}

// Runs for every close request, including the close() call in FileExitClick. The answer starts as
// true, so closing goes ahead unless FormCloseQuery changes it; an ignored event keeps the window
// open.
void TForm1::closeEvent(QCloseEvent* event)
{
    bool canClose = true;
    FormCloseQuery(this, canClose);
    if (canClose)
        event->accept();
    else
        event->ignore();
}
