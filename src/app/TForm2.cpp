// Application shell: the options dialog, which edits the size of the reference frame.
#include "app/TForm2.h"

#include "app/InterfaceFont.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

QLabel* MakeLabel(QWidget* parent, const QString& caption, int x, int y, int w, int h)
{
    auto* label = new QLabel(caption, parent);
    // The stand-in font runs a little wider than the designed one: never clip a caption.
    label->setGeometry(x, y, qMax(w, label->sizeHint().width()), h);
    return label;
}

// The OK button's picture: a green check mark, drawn greyed when the button is disabled.
QIcon CheckMark()
{
    QIcon icon;
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
        for (int side : {16, 32}) {
            QPixmap pixmap(side, side);
            pixmap.fill(Qt::transparent);
            QPainter p(&pixmap);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(side / 16.0, side / 16.0);
            const QColor ink = mode == QIcon::Normal ? QColor(0x20, 0x90, 0x30) : QColor(0xa0, 0xa0, 0xa0);
            p.setPen(QPen(ink, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF{{2.5, 8.5}, {6.5, 12.5}, {13.5, 3.5}});
            p.end();
            icon.addPixmap(pixmap, mode);
        }
    }
    return icon;
}

}  // namespace

TForm2::TForm2(QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QStringLiteral("Option"));
    // A fixed dialog border: no resizing, no minimise or maximise, no context help.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFont(InterfaceFont());
    setFixedSize(181, 144);

    Label1 = MakeLabel(this, QStringLiteral("ﾌﾚｰﾑのｻｲｽﾞ"), 16, 16, 68, 12);
    QPalette maroon = Label1->palette();
    maroon.setColor(QPalette::WindowText, QColor(128, 0, 0));
    Label1->setPalette(maroon);

    Edit1 = new QLineEdit(QStringLiteral("320"), this);
    Edit1->setGeometry(112, 8, 25, 20);
    Edit1->setMaxLength(3);
    Edit1->setAttribute(Qt::WA_InputMethodEnabled, false);  // digits only, no composition
    // Three digits fill the narrow edit; take back the inner padding so none is cut off.
    Edit1->setTextMargins(-2, 0, -2, 0);

    Label6 = MakeLabel(this, QStringLiteral("ﾄﾞｯﾄ"), 144, 16, 21, 12);
    Label2 = MakeLabel(this, QStringLiteral("頂点数"), 16, 64, 36, 12);
    Label4 = MakeLabel(this, QString(), 104, 64, 41, 12);
    Label3 = MakeLabel(this, QStringLiteral("ﾎﾟﾘｺﾞﾝ数"), 16, 88, 45, 12);
    Label5 = MakeLabel(this, QString(), 104, 88, 41, 12);

    BitBtn1 = new QPushButton(CheckMark(), QStringLiteral("OK"), this);
    BitBtn1->setGeometry(8, 112, 75, 25);
    BitBtn1->setDefault(true);
    BitBtn1->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(BitBtn1); });

    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton),
                              QStringLiteral("ｷｬﾝｾﾙ"), this);
    BitBtn2->setGeometry(96, 112, 75, 25);
    BitBtn2->setAutoDefault(false);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);  // Esc rejects as well

    setTabOrder(Edit1, BitBtn1);
    setTabOrder(BitBtn1, BitBtn2);
    Edit1->setFocus();

    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void TForm2::SetFrameSize(std::int32_t half) { Edit1->setText(QString::number(2 * half)); }

void TForm2::SetVertexCount(std::int32_t count) { Label4->setText(QString::number(count)); }

void TForm2::SetFaceCount(std::int32_t count) { Label5->setText(QString::number(count)); }

void TForm2::BitBtn1Click(QObject*)
{
    bool isNumber = false;
    const int v = Edit1->text().toInt(&isNumber, 10);
    if (!isNumber) {
        Correct(QStringLiteral("320"), 160);
        return;
    }
    const std::int32_t h = v / 2;  // truncates toward zero
    FFrameSize = h;
    if (h > 176)
        Correct(QStringLiteral("352"), 176);
    else if (h < 0)
        Correct(QStringLiteral("0"), 0);
    else
        accept();
}

void TForm2::Correct(const QString& text, std::int32_t frameSize)
{
    FFrameSize = frameSize;
    Edit1->setText(text);
    Edit1->setFocus();
    Edit1->setSelection(0, 3);
}
