// Random mouse input in any order, over random tools, views and models, with commands in
// between: after every event the model is still well formed, finite and within the listing's
// coordinate range.
#include "PointerHarness.h"

#include <QMenu>

#include <random>

namespace {

class RandomEvents : public PointerTest {
protected:
    // New asks about pending edits at random moments; they are discarded.
    RandomEvents() { prompts.defaultAnswer = IDNO; }

    std::mt19937 rng{20261222};

    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    float Real(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng); }

    // A new document, as a dropped file brings one: any face in progress is abandoned first.
    void RandomModel()
    {
        AbandonFaceInProgress(*form);
        form->NewModel();
        const bool full = Chance(0.05);
        const int vertices = full ? Uniform(990, MaxVertices) : Uniform(0, 40);
        // Now and then a model out to the edge of the range, with corners right on it.
        const bool edge = Chance(0.15);
        const float spread = edge ? 1024.0f : 200.0f;
        auto coordinate = [&] { return edge && Chance(0.2) ? (Chance(0.5) ? -1024.0f : 1024.0f) : Real(-spread, spread); };
        for (int i = 0; i < vertices; ++i) {
            const float x = coordinate(), y = coordinate(), z = coordinate();
            AddVertex(*form, x, y, z);
        }
        const int faces = vertices < 3 ? 0 : (full ? Uniform(990, MaxFaces) : Uniform(0, 30));
        for (int f = 0; f < faces; ++f) {
            const int a = Uniform(0, vertices - 1), b = Uniform(0, vertices - 1), c = Uniform(0, vertices - 1);
            AddFace(*form, a, b, c, Chance(0.3) ? c : Uniform(0, vertices - 1));
        }
        form->NormalizeFaces();
        // A vertex with no image in perspective at zoom 1. It lies outside the range, so while it
        // is there the range is not checked.
        eyePlaneVertex = form->FVertexCount < MaxVertices && Chance(0.15);
        if (eyePlaneVertex)
            AddVertex(*form, 0, 0, -1600);
        // Mostly modest zooms: a huge zoom fills the whole view with faces and only costs time.
        form->FScale = Chance(0.5) ? 1.0f : (Chance(0.8) ? Real(0.1f, 2.0f) : Real(2.0f, 40.0f));
        form->FParallel = Chance(0.5);
        form->FPitch = Chance(0.5) ? 0.0f : Real(0, FullTurn);
        form->FYaw = Chance(0.5) ? 0.0f : Real(0, FullTurn);
        form->Redraw();
    }

    bool eyePlaneVertex = false;

    bool ModelInRange() const
    {
        for (int i = 0; i < form->FVertexCount; ++i)
            for (float c : {form->FVertexX[i], form->FVertexY[i], form->FVertexZ[i]})
                if (!(c >= -1024.0f && c <= 1024.0f))
                    return false;
        return true;
    }

    QPoint RandomPoint()
    {
        if (form->FVertexCount > 0 && Chance(0.4)) {
            const int v = Uniform(0, form->FVertexCount - 1);
            if (form->Project(form->FVertexX[v], form->FVertexY[v], form->FVertexZ[v]))
                return QPoint(int(std::clamp(form->FOriginX + double(form->FProjX), -1e4, 1e4)) + Uniform(-2, 2),
                              int(std::clamp(form->FOriginY + double(form->FProjY), -1e4, 1e4)) + Uniform(-2, 2));
        }
        if (Chance(0.02))
            return QPoint(Uniform(-100000, 100000), Uniform(-100000, 100000));
        return QPoint(Uniform(-60, 660), Uniform(-100, 400));
    }

    Qt::MouseButton RandomButton()
    {
        const int b = Uniform(0, 9);
        return b < 6 ? Qt::LeftButton : (b < 9 ? Qt::RightButton : Qt::MiddleButton);
    }

    void RandomTool()
    {
        QAction* tools[] = {form->ToolButton1, form->ToolButton2, form->ToolButton16, form->ToolButton21,
                            form->ToolButton11};
        UseTool(tools[Uniform(0, 4)]);
    }

    // A command a user could reach now; now and then one the locked interface would not offer.
    void RandomCommand()
    {
        const bool locked = form->FBuildingFace && !Chance(0.05);
        switch (Uniform(0, 9)) {
        case 0:
            if (!locked && form->ToolButton18->isEnabled())
                form->ToolButton18Click(nullptr);
            break;
        case 1:
            if (!locked && form->ToolButton9->isEnabled())
                form->ToolButton9Click(nullptr);
            break;
        case 2: form->N1Click(nullptr); break;  // the one menu left open while building
        case 3:
            if (!locked)
                form->SelectAll1Click(nullptr);
            break;
        case 4:
            if (!locked)
                form->ToolButton3Click(nullptr);
            break;
        case 5:
            if (!locked)
                form->ToolButton7Click(nullptr);
            break;
        case 6:
            if (!locked)
                form->ToolButton8Click(nullptr);
            break;
        case 7:  // the tool bar is hidden while a face is built
            if (!locked)
                RandomTool();
            break;
        case 8:  // a file dropped on the window
            RandomModel();
            break;
        default:
            if (!locked)
                form->FileNewClick(nullptr);
            break;
        }
    }

    void RandomEvent()
    {
        const int kind = Uniform(0, 99);
        if (kind < 25) {
            const Qt::MouseButton button = RandomButton();
            Press(RandomPoint(), button, Chance(0.3) ? Qt::ShiftModifier : Qt::NoModifier);
        } else if (kind < 65) {
            QPoint p = RandomPoint();
            if (Chance(0.5))  // small steps as a real drag makes
                p = QPoint(form->FLastX + Uniform(-15, 15), form->FLastY + Uniform(-15, 15));
            Move(p);
        } else if (kind < 88) {
            Release(RandomPoint(), RandomButton());
        } else if (kind < 93) {
            DoubleClick(RandomPoint());
        } else {
            RandomCommand();
        }
    }

    void ExpectConsistent(int event)
    {
        ASSERT_TRUE(ModelIsConsistent(*form)) << "event " << event;
        ASSERT_TRUE(ModelIsFinite()) << "event " << event;
        if (!eyePlaneVertex) {
            ASSERT_TRUE(ModelInRange()) << "event " << event;
        }
        ASSERT_EQ(form->FBuildingFace, CornerCount > 0) << "event " << event;
        ASSERT_GE(CornerCount, 0);
        ASSERT_LE(CornerCount, 3);
        ASSERT_GE(NewVertexCount, 0);
        ASSERT_LE(NewVertexCount, CornerCount);
        ASSERT_GE(form->FScale, 0.1f);
        ASSERT_LE(form->FScale, 40.0f);
        ASSERT_TRUE(form->FPitch >= 0 && form->FPitch <= FullTurn) << form->FPitch;
        ASSERT_TRUE(form->FYaw >= 0 && form->FYaw <= FullTurn) << form->FYaw;
        ASSERT_EQ(form->FOrbiting, form->FCaptured);
        if (form->FOrbiting) {
            ASSERT_EQ(form->FDragMode, dmNone);
        }
        ASSERT_TRUE(RubberLine.Count >= 0 && RubberLine.Count <= 5);
    }
};

}  // namespace

TEST_F(RandomEvents, AnyOrderOfPressesMovesReleasesAndCommandsKeepsTheModelSound)
{
    int event = 0;
    for (int episode = 0; episode < 60; ++episode) {
        RandomModel();
        RandomTool();
        const bool full = form->FVertexCount > 500;
        const int events = full ? 15 : 100;
        for (int i = 0; i < events; ++i, ++event) {
            RandomEvent();
            ExpectConsistent(event);
            if (HasFatalFailure())
                return;
        }
        // Let go of everything before the next model, as a user would.
        for (const Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            if (held & b)
                Release(Origin(), b);
    }
    RecordProperty("events", event);
}

// The face-creation tool alone, where corners accumulate: long runs of presses keep every
// completed face pointing at live vertices.
TEST_F(RandomEvents, RandomFaceBuildingKeepsEveryCornerLive)
{
    int event = 0;
    for (int episode = 0; episode < 12; ++episode) {
        RandomModel();
        UseTool(form->ToolButton2);
        for (int i = 0; i < 150; ++i, ++event) {
            const int kind = Uniform(0, 9);
            if (kind < 6)
                Click(RandomPoint());
            else if (kind < 9)
                Click(RandomPoint(), Qt::RightButton);
            else if (Chance(0.5))
                form->N1Click(nullptr);
            else if (!form->FBuildingFace && form->ToolButton18->isEnabled())
                form->ToolButton18Click(nullptr);
            ExpectConsistent(event);
            if (HasFatalFailure())
                return;
        }
    }
}
