// Accessibility of the drawing area: what a screen reader says of PaintBox1.
//
// The drawing area is a canvas with a name of its own and a description of what it shows: the
// model's vertex and face counts, how many of each are selected, the tool that is down, and the
// vertex or face the pointer rests on (HoverTip.h). The description is brought up to date after
// each command, each pointer press, release and double click on the drawing area, each change of
// tool (however it is made), each dropped file and each change of what the pointer rests on,
// which is where these change; never per frame, and a screen reader hears of it only when the
// text really changed.
#include "app/TForm1.h"

#include "interaction/HoverTip.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QActionGroup>

namespace {

QAccessibleInterface* DrawingAreaAccessible(const QString& className, QObject* object)
{
    if (className != QLatin1String(TPaintBox::staticMetaObject.className()) || !object->isWidgetType())
        return nullptr;
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Canvas);
}

std::int32_t CountSet(const std::uint8_t* flags, std::int32_t count)
{
    std::int32_t set = 0;
    for (std::int32_t i = 0; i < count; ++i)
        set += flags[i] != 0;
    return set;
}

}  // namespace

// Called before PaintBox1 exists: Qt asks the factories only when an interface is first needed.
void TForm1::InstallDrawingAreaAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(&DrawingAreaAccessible);
        return true;
    }();
    (void)installed;
}

QString TForm1::DrawingAreaDescription() const
{
    const QAction* tool = ToolGroup->checkedAction();
    QString description = QStringLiteral("頂点数 %1、面数 %2、選択中の頂点 %3、選択中の面 %4、ツール: %5")
                              .arg(FVertexCount)
                              .arg(FFaceCount)
                              .arg(CountSet(FVertexSelected, FVertexCount))
                              .arg(CountSet(FFaceSelected, FFaceCount))
                              .arg(tool ? tool->toolTip() : QStringLiteral("なし"));
    if (const QString hovered = HoveredItem(*this); !hovered.isEmpty())
        description += QStringLiteral("、ポインタの下: ") + hovered;
    return description;
}

void TForm1::DescribeDrawingArea()
{
    const QString description = DrawingAreaDescription();
    if (PaintBox1->accessibleDescription() != description)
        PaintBox1->setAccessibleDescription(description);
}
