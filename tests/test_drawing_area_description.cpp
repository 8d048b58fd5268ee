// What assistive technology is told of the drawing area: a canvas with a name, and a description
// of the model's counts, the selection, the tool down and what the pointer rests on, brought up
// to date by the commands, the pointer and the tools that change them. A screen reader's own
// view through AT-SPI is in test_screen_reader.cpp.
#include "PointerHarness.h"
#include "TestFiles.h"

#include <QAccessible>
#include <QActionGroup>

#include <functional>

namespace {

// Two quads side by side, sharing an edge, in the front view's plane.
const QByteArray TwoQuads = "'QMR1\r\nDATA 6\r\n"
                            "DATA -100,-50,0\r\nDATA 0,-50,0\r\nDATA 100,-50,0\r\n"
                            "DATA -100,50,0\r\nDATA 0,50,0\r\nDATA 100,50,0\r\n"
                            "DATA 2\r\nDATA ,(0,1,4,3)\r\nDATA ,(1,2,5,4)\r\n";

QString Described(int vertices, int faces, int selectedVertices, int selectedFaces, const char* tool)
{
    return QStringLiteral("頂点数 %1、面数 %2、選択中の頂点 %3、選択中の面 %4、ツール: %5")
        .arg(vertices)
        .arg(faces)
        .arg(selectedVertices)
        .arg(selectedFaces)
        .arg(QString::fromUtf8(tool));
}

class DrawingAreaDescription : public PointerTest, public TempFolder {
protected:
    QString Description() const
    {
        QAccessibleInterface* drawingArea = QAccessible::queryAccessibleInterface(form->PaintBox1);
        return drawingArea ? drawingArea->text(QAccessible::Description) : QStringLiteral("no interface");
    }
};

TEST_F(DrawingAreaDescription, IsANamedCanvas)
{
    QAccessibleInterface* drawingArea = QAccessible::queryAccessibleInterface(form->PaintBox1);
    ASSERT_NE(drawingArea, nullptr);
    EXPECT_EQ(drawingArea->role(), QAccessible::Canvas);
    EXPECT_EQ(drawingArea->text(QAccessible::Name).toStdString(), "モデル表示");
    EXPECT_EQ(drawingArea->text(QAccessible::Description).toStdString(), Described(0, 0, 0, 0, "選択ツール").toStdString());
}

// Each step goes through the way a user takes; the description follows at once, with no redraw.
TEST_F(DrawingAreaDescription, FollowsTheModelTheSelectionAndTheTool)
{
    const QString listing = Write(QStringLiteral("quads.b"), TwoQuads);
    struct Step {
        const char* what;
        std::function<void()> take;
        QString expected;
    };
    const Step steps[] = {
        {"open", [&] { prompts.openAnswers.push_back({listing}); form->FileOpen->trigger(); },
         Described(6, 2, 0, 0, "選択ツール")},
        {"rest on vertex 4", [&] { Move(Origin(0, 50)); },
         Described(6, 2, 0, 0, "選択ツール") + QStringLiteral("、ポインタの下: 頂点 4: 0, 50, 0")},
        {"rest inside the right quad", [&] { Move(Origin(50, 0)); },
         Described(6, 2, 0, 0, "選択ツール") + QStringLiteral("、ポインタの下: 面 1: 1, 2, 5, 4")},
        {"onto the tool bar", [&] { Send(QEvent::MouseMove, QPoint(20, -20), Qt::NoButton, {}, {}); },
         Described(6, 2, 0, 0, "選択ツール")},
        {"band over the left quad", [&] { Drag(Origin(-110, -60), Origin(10, 60)); }, Described(6, 2, 4, 0, "選択ツール")},
        {"press inside the right quad", [&] { Click(Origin(50, 0)); }, Described(6, 2, 0, 1, "選択ツール")},
        {"select all", [&] { form->SelectAll1->trigger(); }, Described(6, 2, 6, 1, "選択ツール")},
        {"delete faces", [&] { form->ToolButton9->trigger(); }, Described(4, 1, 0, 0, "選択ツール")},
        {"undo", [&] { form->ToolButton18->trigger(); }, Described(6, 2, 0, 0, "選択ツール")},
        {"create face tool", [&] { form->ToolButton2->trigger(); }, Described(6, 2, 0, 0, "面作成")},
        {"world zoom tool, toggled as assistive technology does", [&] { form->ToolButton11->setChecked(true); },
         Described(6, 2, 0, 0, "ワールド拡大縮小")},
        {"new, edits not kept", [&] { prompts.messageAnswers.push_back(IDNO); form->FileNew->trigger(); }, Described(0, 0, 0, 0, "ワールド拡大縮小")},
    };
    for (const Step& step : steps) {
        step.take();
        EXPECT_EQ(Description().toStdString(), step.expected.toStdString()) << step.what;
    }
}

}  // namespace
