// The tool tip naming the vertex or face under the resting pointer.
//
// Qt decides when a tip is due: it sends the widget under a resting pointer a tool-tip event after
// its usual delay, and only while no button is held. The client area receives the pointer for the
// drawing area, so the tip listens there; each move then keeps a shown tip at the pointer with
// what is under it now, and hides it for a drag.
#include "interaction/HoverTip.h"

#include "app/TClientArea.h"
#include "app/TForm1.h"
#include "listing/CoordinateText.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

namespace {

const char* const HoverObjectName = "hoverTip";

QString ListingNumber(float value)
{
    return QString::fromStdString(CoordinateText(IsListingZero(value) ? 0.0f : value));
}

// Its corners as the listing writes them: a triangle's three.
QString FaceCorners(const std::int32_t* corners)
{
    QStringList text;
    for (int k = 0; k < (corners[3] == corners[2] ? 3 : 4); ++k)
        text << QString::number(corners[k]);
    return text.join(QStringLiteral(", "));
}

// Whether the pointer rests: nothing dragged, no band, no orbit, no face being built, no button.
bool Resting(const TForm1& form)
{
    return form.FDragMode == dmNone && !form.FOrbiting && !form.FBuildingFace &&
           QApplication::mouseButtons() == Qt::NoButton;
}

// Lives on the window as long as it does; remembers what the pointer rests on.
class THoverTip : public QObject {
public:
    explicit THoverTip(TForm1& form) : QObject(&form), form_(form)
    {
        setObjectName(QLatin1String(HoverObjectName));
        form.ClientArea()->installEventFilter(this);
    }

    QString Hovered() const { return hovered_; }

    void Follow(std::int32_t X, std::int32_t Y)
    {
        SetHovered(Resting(form_) ? HoverText(form_, X, Y) : QString());
        if (!shown_ || !QToolTip::isVisible())
            return;
        if (hovered_.isEmpty()) {
            Hide();
            return;
        }
        Show(QPoint(X, Y + form_.PaintBox1->y()));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != form_.ClientArea())
            return false;
        // Off the drawing area (onto the tool bar, out of the window) the pointer rests on nothing
        // of the model; the drawing area's handlers never see those moves.
        if (event->type() == QEvent::Leave ||
            (event->type() == QEvent::MouseMove &&
             !form_.PaintBox1->geometry().contains(static_cast<QMouseEvent*>(event)->position().toPoint())))
            SetHovered(QString());
        if (event->type() != QEvent::ToolTip)
            return false;
        const QPoint at = static_cast<QHelpEvent*>(event)->pos();
        if (form_.PaintBox1->geometry().contains(at))
            SetHovered(Resting(form_) ? HoverText(form_, at.x(), at.y() - form_.PaintBox1->y()) : QString());
        if (!form_.PaintBox1->geometry().contains(at) || hovered_.isEmpty()) {
            Hide();
            event->ignore();
            return true;
        }
        Show(at);
        return true;
    }

private:
    void SetHovered(const QString& text)
    {
        if (text == hovered_)
            return;
        hovered_ = text;
        form_.DescribeDrawingArea();
    }

    // at: client-area pixels. The one-pixel rectangle makes every move a new place for Qt, so the
    // tip moves with the pointer rather than staying where it first came up.
    void Show(QPoint at)
    {
        TClientArea* area = form_.ClientArea();
        QToolTip::showText(area->mapToGlobal(at), hovered_, area, QRect(at, QSize(1, 1)));
        shown_ = true;
    }

    void Hide()
    {
        if (shown_)
            QToolTip::hideText();
        shown_ = false;
    }

    TForm1& form_;
    QString hovered_;
    bool shown_ = false;
};

THoverTip& HoverOf(TForm1& form)
{
    auto* tip = form.findChild<QObject*>(QLatin1String(HoverObjectName), Qt::FindDirectChildrenOnly);
    return tip ? *static_cast<THoverTip*>(tip) : *new THoverTip(form);
}

}  // namespace

QString HoverText(TForm1& form, std::int32_t X, std::int32_t Y)
{
    if (const std::int32_t v = form.PickVertex(X, Y); v >= 0)
        return QStringLiteral("頂点 %1: %2, %3, %4")
            .arg(v)
            .arg(ListingNumber(form.FVertexX[v]), ListingNumber(form.FVertexY[v]), ListingNumber(form.FVertexZ[v]));
    if (const std::int32_t f = form.PickFace(X, Y); f >= 0)
        return QStringLiteral("面 %1: %2").arg(f).arg(FaceCorners(form.FFaces[f]));
    return {};
}

void FollowHover(TForm1& form, std::int32_t X, std::int32_t Y) { HoverOf(form).Follow(X, Y); }

QString HoveredItem(const TForm1& form)
{
    const auto* tip = form.findChild<QObject*>(QLatin1String(HoverObjectName), Qt::FindDirectChildrenOnly);
    return tip ? static_cast<const THoverTip*>(tip)->Hovered() : QString();
}

void EndHover(TForm1& form)
{
    delete form.findChild<QObject*>(QLatin1String(HoverObjectName), Qt::FindDirectChildrenOnly);
}
