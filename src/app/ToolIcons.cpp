// Application shell: the tool-bar images and the program icon, painted with QPainter.
//
// Every picture is drawn on a 16 × 16 design grid scaled to the requested size. Strokes of
// width 1 sit on half-unit coordinates, so at 16 × 16 (and at whole multiples) they cover
// whole pixels instead of smearing over two.
#include "app/ToolIcons.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

namespace {

// Paints the tool-bar pictures and the program icon on demand instead of loading image files.
// ToolImage and ProgramIcon wrap an index in a ToolIconEngine; when a picture is wanted, its
// pixmap method scales a painter to the 16-unit grid and DrawImage picks the drawing routine for
// that index. The routines share one painter without resetting it between steps, so each sets the
// pen and brush it needs before drawing. The value -1 lies outside TToolImage, which lets the
// program icon go through the same switch.
constexpr int ProgramIconIndex = -1;

const QColor Ink(0x30, 0x30, 0x30);
const QColor FaceBlue(0x3a, 0x78, 0xc8);
const QColor FaceLight(0xe8, 0xe8, 0xe8);
const QColor FolderBack(0xd9, 0xa0, 0x1e);
const QColor FolderFront(0xf6, 0xd3, 0x65);
const QColor DeleteRed(0xd0, 0x28, 0x28);
const QColor AddGreen(0x2a, 0x9a, 0x3a);
// Also fills the floppy disk and draws the globe in the magnifying glass, so a change here reaches
// more than the arrows.
const QColor ArrowBlue(0x1f, 0x5f, 0xb0);

// The width is in grid units and scales with the painter: 1.0 becomes 2 pixels in a 32 × 32
// picture.
QPen InkPen(qreal width = 1.0, const QColor& colour = Ink)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Closes the outline from the last point to the first, and leaves its pen and brush set on the
// painter for whatever is drawn next.
void Shape(QPainter& p, const QPolygonF& outline, const QColor& fill, qreal width = 1.0)
{
    p.setPen(InkPen(width));
    p.setBrush(fill);
    p.drawPolygon(outline);
}

// A cube seen from the front, slightly from above and the right; one face is lit.
enum class CubeFace { Front, Side, Top };

// The top and side are the front's edges shifted by (5, -5). Neighbouring faces share exact corner
// coordinates, so their common edges fall on each other and look like one line.
void DrawCube(QPainter& p, CubeFace lit)
{
    const QPolygonF front{{1.5, 6.5}, {9.5, 6.5}, {9.5, 14.5}, {1.5, 14.5}};
    const QPolygonF top{{1.5, 6.5}, {6.5, 1.5}, {14.5, 1.5}, {9.5, 6.5}};
    const QPolygonF side{{9.5, 6.5}, {14.5, 1.5}, {14.5, 9.5}, {9.5, 14.5}};
    Shape(p, front, lit == CubeFace::Front ? FaceBlue : FaceLight);
    Shape(p, top, lit == CubeFace::Top ? FaceBlue : FaceLight);
    Shape(p, side, lit == CubeFace::Side ? FaceBlue : FaceLight);
}

void DrawSelect(QPainter& p)
{
    const QPolygonF arrow{{3.5, 1.5}, {3.5, 13.5}, {6.5, 10.5}, {8.5, 14.5},
                          {10.5, 13.5}, {8.5, 9.5}, {12.5, 9.5}};
    Shape(p, arrow, Qt::white);
}

void DrawCreateFace(QPainter& p)
{
    const QPolygonF quad{{2.5, 12.5}, {5.5, 3.5}, {13.5, 5.5}, {11.5, 13.5}};
    // Filled without a pen because the outline follows separately, with one edge in a different
    // style.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xa8, 0xc8, 0xf0));
    p.drawPolygon(quad);
    // Three edges are drawn; the closing one is still a rubber line.
    p.setPen(InkPen());
    p.drawPolyline(quad);
    QPen dashed = InkPen();
    // Dash lengths count in pen widths, so they would stretch if the pen were made wider.
    dashed.setDashPattern({1.0, 1.5});
    p.setPen(dashed);
    p.drawLine(quad[3], quad[0]);
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    // Drawn last so that the corner marks cover the ends of the edges.
    for (const QPointF& corner : quad)
        p.drawRect(QRectF(corner.x() - 1.5, corner.y() - 1.5, 3, 3));
}

void DrawSave(QPainter& p)
{
    const QPolygonF disk{{1.5, 1.5}, {12.5, 1.5}, {14.5, 3.5}, {14.5, 14.5}, {1.5, 14.5}};
    Shape(p, disk, ArrowBlue);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xd8, 0xd8, 0xd8));
    p.drawRect(QRectF(4, 2, 7, 4.5));           // shutter
    p.setBrush(Ink);
    p.drawRect(QRectF(8.5, 2.5, 1.5, 3));      // its window
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 8.5, 9, 6));         // label
    p.setPen(InkPen(1.0, QColor(0x90, 0x90, 0x90)));
    p.drawLine(QPointF(5, 10.5), QPointF(11, 10.5));
    p.drawLine(QPointF(5, 12.5), QPointF(11, 12.5));
}

void DrawClosedFolder(QPainter& p)
{
    const QPolygonF folder{{1.5, 3.5}, {5.5, 3.5}, {7, 5}, {13.5, 5},
                           {13.5, 13.5}, {1.5, 13.5}};
    Shape(p, folder, FolderFront);
    p.setPen(InkPen(1.0, FolderBack.darker(130)));
    p.drawLine(QPointF(2.5, 6.5), QPointF(12.5, 6.5));
}

void DrawOpen(QPainter& p)
{
    const QPolygonF back{{1.5, 13.5}, {1.5, 3.5}, {5.5, 3.5}, {7, 5}, {12.5, 5}, {12.5, 7.5}};
    Shape(p, back, FolderBack);
    const QPolygonF flap{{1.5, 13.5}, {4.5, 7.5}, {15, 7.5}, {12.5, 13.5}};
    Shape(p, flap, FolderFront);
}

void DrawAppend(QPainter& p)
{
    // The shift moves only the folder, up and left to make room for the badge; without the restore
    // the badge would move too.
    p.save();
    p.translate(-0.5, -1);
    DrawClosedFolder(p);
    p.restore();
    p.setPen(InkPen(1.0, AddGreen.darker(140)));
    p.setBrush(AddGreen);
    // Centre 11.5 plus radius 4 plus half the pen width reaches 16, the very edge of the grid; a
    // larger badge would be cut off.
    p.drawEllipse(QPointF(11.5, 11.5), 4, 4);
    p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(9, 11.5), QPointF(14, 11.5));
    p.drawLine(QPointF(11.5, 9), QPointF(11.5, 14));
}

void DrawWorldZoom(QPainter& p)
{
    // The handle comes before the lens so that the rim covers its rounded inner end.
    p.setPen(QPen(QColor(0x70, 0x48, 0x20), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10.5, 10.5), QPointF(14, 14));
    p.setPen(InkPen(1.4));
    p.setBrush(QColor(0xd8, 0xec, 0xff));
    p.drawEllipse(QPointF(6.5, 6.5), 5, 5);
    // A small globe inside the lens: the whole world is scaled.
    p.setPen(InkPen(0.8, ArrowBlue));
    // The lens brush is still set here; left on, the last circle would paint over the meridian and
    // the equator.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(6.5, 6.5), 1.6, 3.2);
    p.drawLine(QPointF(3.5, 6.5), QPointF(9.5, 6.5));
    p.drawEllipse(QPointF(6.5, 6.5), 3.2, 3.2);
}

void DrawDeleteFaces(QPainter& p)
{
    const QPolygonF quad{{1.5, 4.5}, {9.5, 1.5}, {12.5, 9.5}, {4.5, 12.5}};
    Shape(p, quad, FaceBlue);
    // A white cross twice as wide goes underneath, leaving a 1-unit border on both sides of the
    // red strokes so they stand out from the blue face.
    p.setPen(QPen(Qt::white, 4.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 9), QPointF(14.5, 14.5));
    p.drawLine(QPointF(14.5, 9), QPointF(9, 14.5));
    p.setPen(QPen(DeleteRed, 2.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 9), QPointF(14.5, 14.5));
    p.drawLine(QPointF(14.5, 9), QPointF(9, 14.5));
}

void DrawArrowHead(QPainter& p, const QPolygonF& head, const QColor& colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(head);
}

void DrawUndo(QPainter& p)
{
    // From the lower right, over the top, back down on the left.
    p.setPen(QPen(ArrowBlue, 2.0, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, counter-clockwise from three o'clock. Starting at -60
    // and sweeping 240 ends at 180, the leftmost point (4, 8.25), which the arrow head then
    // covers.
    p.drawArc(QRectF(4, 3.5, 9.5, 9.5), -60 * 16, 240 * 16);
    DrawArrowHead(p, {{0.8, 7.5}, {7.2, 7.5}, {4.0, 12.0}}, ArrowBlue);
}

void DrawResize(QPainter& p)
{
    QPen dashed = InkPen(1.0, QColor(0x70, 0x70, 0x70));
    dashed.setDashPattern({1.0, 1.0});
    p.setPen(dashed);
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    Shape(p, {{1.5, 8.5}, {7.5, 8.5}, {7.5, 14.5}, {1.5, 14.5}}, FaceBlue);
    p.setPen(QPen(Ink, 1.4, Qt::SolidLine, Qt::FlatCap));
    // Stops short of both arrow tips, so the flat line ends stay hidden under the heads.
    p.drawLine(QPointF(6.0, 10.0), QPointF(12.0, 4.0));
    DrawArrowHead(p, {{14.5, 1.5}, {13.8, 6.8}, {9.2, 2.2}}, Ink);
    DrawArrowHead(p, {{5.0, 11.0}, {5.6, 7.4}, {8.6, 10.4}}, Ink);
}

void DrawRotate(QPainter& p)
{
    p.setPen(QPen(ArrowBlue, 2.0, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    // Runs from 60 to 350 degrees, leaving a 70-degree gap at the upper right; the arrow head sits
    // on the end near (13.4, 9) and points up into it.
    p.drawArc(QRectF(2.5, 2.5, 11, 11), 60 * 16, 290 * 16);
    DrawArrowHead(p, {{10.5, 9.0}, {16.0, 9.0}, {13.25, 4.5}}, ArrowBlue);
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawEllipse(QPointF(8, 8), 1.4, 1.4);
}

void DrawProgramIcon(QPainter& p)
{
    const QPointF top(8, 1.5), left(2, 4.5), right(14, 4.5), centre(8, 7.5);
    const QPointF bottomLeft(2, 11.5), bottomRight(14, 11.5), bottom(8, 14.5);
    const qreal edge = 0.6;
    Shape(p, {top, right, centre, left}, QColor(0x9c, 0xc8, 0xff), edge);
    Shape(p, {left, centre, bottom, bottomLeft}, FaceBlue, edge);
    Shape(p, {centre, right, bottomRight, bottom}, QColor(0x24, 0x50, 0x8f), edge);
    // Corner marks as the editor draws them; the front corner is selected.
    p.setPen(Qt::NoPen);
    // The centre corner is left out because it gets its own larger red mark, drawn last.
    for (const QPointF& c : {top, left, right, bottomLeft, bottomRight, bottom}) {
        p.setBrush(Ink);
        p.drawRect(QRectF(c.x() - 0.9, c.y() - 0.9, 1.8, 1.8));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(c.x() - 0.35, c.y() - 0.35, 0.7, 0.7));
    }
    p.setPen(InkPen(0.5));
    p.setBrush(QColor(0xff, 0x20, 0x20));
    p.drawRect(QRectF(centre.x() - 1.2, centre.y() - 1.2, 2.4, 2.4));
}

void DrawImage(QPainter& p, int index)
{
    switch (index) {
    case tiSelect: DrawSelect(p); break;
    case tiCreateFace: DrawCreateFace(p); break;
    case tiFront: DrawCube(p, CubeFace::Front); break;
    case tiSave: DrawSave(p); break;
    case tiSide: DrawCube(p, CubeFace::Side); break;
    case tiTop: DrawCube(p, CubeFace::Top); break;
    case tiOpen: DrawOpen(p); break;
    case tiWorldZoom: DrawWorldZoom(p); break;
    case tiDeleteFaces: DrawDeleteFaces(p); break;
    case tiUndo: DrawUndo(p); break;
    case tiAppend: DrawAppend(p); break;
    case tiResize: DrawResize(p); break;
    case tiRotate: DrawRotate(p); break;
    case ProgramIconIndex: DrawProgramIcon(p); break;
    // An unknown index draws nothing, so the picture stays fully transparent.
    default: break;
    }
}

// Holds only the index and keeps no rendered pictures: each request is drawn afresh at its own
// size rather than stretched from another.
class ToolIconEngine : public QIconEngine {
public:
    explicit ToolIconEngine(int index) : index_(index) {}

    QIconEngine* clone() const override { return new ToolIconEngine(index_); }
    // The same for every index: it names the kind of engine, not the picture.
    QString key() const override { return QStringLiteral("QuelmoraToolIcon"); }

    // Goes through pixmap so that the disabled look applies here as well.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    // The on/off state is ignored, so a checked button shows the same picture as an unchecked one.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        if (size.isEmpty())
            return QPixmap();
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised memory, so it must be cleared before shapes are blended
        // onto it.
        image.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image is converted below.
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            // Each axis has its own factor: 24 × 24 gives 1.5 for both, while a size that isn't
            // square stretches the picture.
            p.scale(size.width() / 16.0, size.height() / 16.0);
            DrawImage(p, index_);
        }
        const QPixmap normal = QPixmap::fromImage(image);
        // Active and selected icons look the same as normal ones.
        if (mode != QIcon::Disabled)
            return normal;
        // The disabled look is the style's own, as for any icon Qt draws.
        QStyleOption option;
        // Qt's common style tints disabled icons with a colour from this palette, so the
        // application's own is passed in.
        option.palette = QApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, normal, &option);
    }

private:
    int index_;
};

}  // namespace

// The QIcon takes ownership of the engine. The index isn't checked here: 13 gives a blank icon,
// and -1 gives the program icon.
QIcon ToolImage(int index) { return QIcon(new ToolIconEngine(index)); }

QIcon ProgramIcon() { return QIcon(new ToolIconEngine(ProgramIconIndex)); }
