// The shown window: a frame is repainted only where it changed, yet what the window shows (its
// backing store, which grabbing a window reads on the offscreen platform) is always the whole
// frame the renderer drew.
#include "ImageComparison.h"
#include "PointerHarness.h"

#include "drawing/FramePacer.h"

#include <QElapsedTimer>
#include <QPaintEvent>
#include <QScreen>

#include <cmath>
#include <cstring>
#include <random>

namespace {

// Remembers the area of every paint the drawing area receives.
class PaintWatch : public QObject {
public:
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->rect();
        return false;
    }
};

class ShownFrame : public PointerTest {
protected:
    void SetUp() override
    {
        PointerTest::SetUp();
        form->show();
        form->PaintBox1->installEventFilter(&watch);
        Settle();
    }

    // Lets the frame asked for be drawn, at the screen's pace (or at once, read as a test reads the
    // screen, when not paced), and delivers the paints asked for.
    void Settle()
    {
        if (!paced)
            form->Frames().Flush();
        QElapsedTimer waited;
        waited.start();
        while (form->Frames().Pending() && waited.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ASSERT_FALSE(form->Frames().Pending()) << "no frame within 5 s";
        QApplication::processEvents();
    }

    // What the window shows of its drawing area.
    QImage Shown()
    {
        const QImage window = form->screen()->grabWindow(form->winId()).toImage();
        const QRect area(form->PaintBox1->mapTo(form.get(), QPoint(0, 0)), form->PaintBox1->size());
        return window.copy(area).convertToFormat(QImage::Format_RGB32);
    }
    const QImage& Drawn() const { return std::as_const(*form->PaintBox1).Screen(); }

    // Sends through the window, as real input arrives, and lets the paints run.
    void Press(QPoint p, Qt::MouseButton button = Qt::LeftButton)
    {
        held |= button;
        SendThroughWindow(QEvent::MouseButtonPress, p, button, held);
        Settle();
    }
    void Move(QPoint p)
    {
        SendThroughWindow(QEvent::MouseMove, p, Qt::NoButton, held);
        Settle();
    }
    void Release(QPoint p, Qt::MouseButton button = Qt::LeftButton)
    {
        held &= ~Qt::MouseButtons(button);
        SendThroughWindow(QEvent::MouseButtonRelease, p, button, held);
        Settle();
    }

    // How the window differs from the drawn frame, as text; empty when it shows the frame.
    std::string FirstDifference()
    {
        const ::testing::AssertionResult same = image_comparison::SamePixels(
            Shown(), Drawn(), QString::fromStdString(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        return same ? std::string() : same.message();
    }

    // The frame a window that has drawn nothing before draws of the same model and view; the
    // drawn frame must not depend on the frames before it.
    QImage DrawnAfresh()
    {
        TForm1& fresh = *twin;
        std::copy(std::begin(form->FVertexX), std::end(form->FVertexX), fresh.FVertexX);
        std::copy(std::begin(form->FVertexY), std::end(form->FVertexY), fresh.FVertexY);
        std::copy(std::begin(form->FVertexZ), std::end(form->FVertexZ), fresh.FVertexZ);
        std::copy(&form->FFaces[0][0], &form->FFaces[0][0] + 4 * (MaxFaces + 1), &fresh.FFaces[0][0]);
        std::copy(std::begin(form->FVertexSelected), std::end(form->FVertexSelected), fresh.FVertexSelected);
        std::copy(std::begin(form->FFaceSelected), std::end(form->FFaceSelected), fresh.FFaceSelected);
        fresh.FVertexCount = form->FVertexCount;
        fresh.FFaceCount = form->FFaceCount;
        fresh.FPitch = form->FPitch;
        fresh.FYaw = form->FYaw;
        fresh.FParallel = form->FParallel;
        fresh.FScale = form->FScale;
        fresh.FFrameHalf = form->FFrameHalf;
        fresh.FDragMode = form->FDragMode;
        fresh.FBand = form->FBand;
        fresh.PaintBox1->resize(form->PaintBox1->size());
        fresh.PaintBox1->Screen().fill(Qt::magenta);  // and forgets what the screen held
        fresh.Redraw();
        return std::as_const(*fresh.PaintBox1).Screen();
    }

    void Walk(unsigned seed, int episodes);

    PaintWatch watch;
    std::unique_ptr<TForm1> twin = MakeForm();
    bool paced = true;
};

// A random model, dense enough that faces overlap; with few vertices many faces share their
// farthest corner and so their depth key, and the sort may leave those in another order when
// another face's key changes. Past 255 faces neighbouring places share a fill colour, so such a
// reordering can leave every face's look as it was.
void RandomModel(TForm1& form, std::mt19937& rng)
{
    std::uniform_real_distribution<float> coordinate(-150.0f, 150.0f);
    const int vertices = rng() % 2 ? std::uniform_int_distribution<int>(4, 12)(rng)
                                   : std::uniform_int_distribution<int>(13, 120)(rng);
    for (int i = 0; i < vertices; ++i)
        AddVertex(form, coordinate(rng), coordinate(rng), coordinate(rng) / 4);
    std::uniform_int_distribution<int> corner(0, vertices - 1);
    const int faces = rng() % 3 ? std::uniform_int_distribution<int>(1, 150)(rng)
                                : std::uniform_int_distribution<int>(256, 600)(rng);
    for (int f = 0; f < faces; ++f) {
        const int a = corner(rng), b = corner(rng), c = corner(rng);
        AddFace(form, a, b, c, rng() % 3 == 0 ? c : corner(rng));
    }
    form.NormalizeFaces();
}

// Random models and random steps on them: moves, bands, clicks, orbits, faces made corner by
// corner, undo, delete and a preset view. After each step the window shows the drawn frame, and
// that frame is what a window that has drawn nothing before draws.
void ShownFrame::Walk(unsigned seed, int episodes)
{
    std::mt19937 rng(seed);
    const auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const auto somewhere = [&] {
        if (form->FVertexCount > 0 && uniform(0, 2) > 0)
            return AtVertex(uniform(0, form->FVertexCount - 1)) + QPoint(uniform(-1, 1), uniform(-1, 1));
        return QPoint(uniform(-20, 620), uniform(-20, 360));
    };
    int step = 0;
    const auto expectShown = [&](const char* what) {
        ++step;
        ASSERT_EQ(FirstDifference(), "") << what << " at step " << step;
        if (!form->FBuildingFace) {  // the rubber line is drawn onto the screen, not by the renderer
            ASSERT_TRUE(Drawn() == DrawnAfresh()) << what << " at step " << step;
        }
    };
    for (int episode = 0; episode < episodes; ++episode) {
        form->NewModel();
        RandomModel(*form, rng);
        form->FParallel = uniform(0, 1) == 0;
        form->Redraw();
        Settle();
        expectShown("new model");
        for (int action = 0; action < 40; ++action) {
            // Waiting for the screen's pace at every step would take long; one action in eight
            // waits, the others have their frames drawn as a reader of the screen would.
            paced = uniform(0, 7) == 0;
            const int kind = uniform(0, 9);
            if (kind < 4) {  // a move drag, or a band where no vertex is hit
                UseTool(form->ToolButton1);
                QPoint at = somewhere();
                Press(at);
                expectShown("press");
                for (int k = uniform(1, 5); k > 0; --k) {
                    at += QPoint(uniform(-6, 6), uniform(-6, 6));
                    Move(at);
                    expectShown("drag");
                }
                Release(at);
                expectShown("release");
            } else if (kind < 6) {  // a click that selects or clears, now and then with every vertex
                UseTool(form->ToolButton1);
                if (uniform(0, 3) == 0)
                    form->SelectAll1Click(nullptr);
                const QPoint at = somewhere();
                Press(at);
                Release(at);
                expectShown("click");
            } else if (kind < 7) {  // an orbit
                QPoint at = somewhere();
                Press(at, Qt::RightButton);
                Move(at + QPoint(uniform(-20, 20), uniform(-20, 20)));
                expectShown("orbit");
                Release(at, Qt::RightButton);
                expectShown("orbit release");
            } else if (kind < 9) {  // a face created corner by corner
                UseTool(form->ToolButton2);
                for (int k = 0; k < 4 && (k == 0 || form->FBuildingFace); ++k) {
                    const QPoint at = somewhere();
                    Press(at);
                    Release(at);
                    expectShown("corner");
                    Move(at + QPoint(uniform(-30, 30), uniform(-30, 30)));
                    expectShown("rubber line");
                }
                if (form->FBuildingFace) {
                    Press(somewhere(), Qt::RightButton);
                    Release(somewhere(), Qt::RightButton);
                    expectShown("abandon");
                }
            } else {  // a command: undo, delete, a preset view
                switch (uniform(0, 2)) {
                case 0:
                    if (form->ToolButton18->isEnabled())
                        form->ToolButton18Click(nullptr);
                    break;
                case 1:
                    if (form->ToolButton9->isEnabled())
                        form->ToolButton9Click(nullptr);
                    break;
                default: form->ToolButton7Click(nullptr); break;
                }
                Settle();
                expectShown("command");
            }
            if (HasFatalFailure())
                return;
        }
    }
}

TEST_F(ShownFrame, WindowShowsTheWholeFrameAfterEveryStep) { Walk(20261222, 12); }

// A frame of more than half a megapixel, whose repaints copy more than the caches hold.
TEST_F(ShownFrame, LargeWindowShowsTheWholeFrameAfterEveryStep)
{
    form->resize(form->size() + QSize(520, 400));
    Settle();
    ASSERT_GE(form->PaintBox1->width() * form->PaintBox1->height(), 1 << 19);
    Walk(20261227, 3);
}

// Frames that follow each other before a paint show the last, and lines drawn onto the screen
// after a Redraw go over the frame it asked for.
TEST_F(ShownFrame, LargeFramesAskedForBeforeAPaintAreShownInOrder)
{
    form->resize(form->size() + QSize(520, 400));
    Settle();
    std::mt19937 rng(20261223);
    for (int round = 0; round < 4; ++round) {
        form->NewModel();
        RandomModel(*form, rng);
        form->Redraw();
        Settle();
        for (int frame = 0; frame < 3; ++frame) {  // each moving the whole model far: frames differ everywhere
            for (int i = 0; i < form->FVertexCount; ++i)
                form->FVertexX[i] += float(frame % 2 ? -90 : 60);
            form->Redraw();
        }
        const QImage last = DrawnAfresh();
        Settle();
        ASSERT_EQ(FirstDifference(), "") << "round " << round;
        ASSERT_TRUE(Drawn() == last) << "round " << round;

        form->FVertexX[0] += 40.0f;
        form->Redraw();
        TCanvas& canvas = form->PaintBox1->Canvas();
        canvas.Pen.Color = clBlue;
        const TPoint line[2] = {{5, 5}, {700, 500}};
        canvas.Polyline(line, 2);
        QImage lined = DrawnAfresh();
        TCanvas over(lined);
        over.Pen.Color = clBlue;
        over.Polyline(line, 2);
        ASSERT_TRUE(Drawn() == lined) << "round " << round;
    }
}

// Everything a handler leaves that a later event may read, bit for bit; empty when alike.
std::string HandledStateDifference(const TForm1& a, const TForm1& b)
{
    const auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    const std::pair<const char*, bool> fields[] = {
        {"vertices", same(a.FVertexX, b.FVertexX) && same(a.FVertexY, b.FVertexY) && same(a.FVertexZ, b.FVertexZ)},
        {"faces", same(a.FFaces, b.FFaces)},
        {"counts", a.FVertexCount == b.FVertexCount && a.FFaceCount == b.FFaceCount},
        {"selection", same(a.FVertexSelected, b.FVertexSelected) && same(a.FFaceSelected, b.FFaceSelected)},
        {"undo", same(a.FUndoVertexX, b.FUndoVertexX) && same(a.FUndoFaces, b.FUndoFaces) &&
                     a.FUndoVertexCount == b.FUndoVertexCount && a.FUndoFaceCount == b.FUndoFaceCount},
        {"view", same(a.FMatrix, b.FMatrix) && same(a.FPitch, b.FPitch) && same(a.FYaw, b.FYaw) &&
                     same(a.FScale, b.FScale) && a.FParallel == b.FParallel},
        {"origin", a.FOriginX == b.FOriginX && a.FOriginY == b.FOriginY},
        {"projection results", same(a.FProjX, b.FProjX) && same(a.FProjY, b.FProjY) && same(a.FProjZ, b.FProjZ)},
        {"drag", a.FDragMode == b.FDragMode && same(a.FBand, b.FBand) && a.FDragVertex == b.FDragVertex &&
                     a.FOrbiting == b.FOrbiting && a.FLastX == b.FLastX && a.FLastY == b.FLastY},
        {"face in progress", a.FBuildingFace == b.FBuildingFace},
        {"pointer shape", a.ClientArea()->cursor().shape() == b.ClientArea()->cursor().shape()},
    };
    for (const auto& [name, alike] : fields)
        if (!alike)
            return name;
    return "";
}

// Events as real input brings them, many between two refreshes: each is handled at once, with
// the event loop running between them as it does between X events, but the frames come at the
// screen's pace. A twin window that draws and shows a frame after every event handles each one
// to the same state, and the burst leaves on screen exactly the frame of the last state.
TEST_F(ShownFrame, ABurstOfEventsDrawsAtTheScreensPaceAndLeavesTheLastStateOnScreen)
{
    std::unique_ptr<TForm1> stepped = MakeForm();
    stepped->show();
    std::mt19937 rng(20270101);
    for (TForm1* f : {form.get(), stepped.get()}) {
        std::mt19937 same = rng;
        f->NewModel();
        RandomModel(*f, same);
        f->SelectAll1Click(nullptr);
    }
    Settle();
    bool twinFollows = true;  // the face tool's state is the program's, not a window's: no twin then
    const auto send = [&](QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
        // The twin's events go straight to its client area, and first, and its grab of the
        // pointer is let go: Qt lets one window at a time hold the pointer while a button is
        // down, and one widget grab it.
        for (TForm1* f : {stepped.get(), form.get()}) {
            if (f == stepped.get() && !twinFollows)
                continue;
            const QPoint client(p.x(), p.y() + f->PaintBox1->y());
            QWidget* to = f == form.get() ? static_cast<QWidget*>(f) : f->ClientArea();
            const QPointF local = f->ClientArea()->mapTo(to, client);
            QMouseEvent event(type, local, to->mapToGlobal(local), button, buttons, Qt::NoModifier);
            if (f == form.get())
                QApplication::sendEvent(f->windowHandle(), &event);
            else
                QApplication::sendEvent(to, &event);
            if (QWidget::mouseGrabber() == stepped->ClientArea())
                stepped->ClientArea()->releaseMouse();  // the window's events are to reach the window
        }
        stepped->Frames().Flush();
        QApplication::processEvents();
        if (twinFollows) {
            ASSERT_EQ(HandledStateDifference(*form, *stepped), "") << "event " << type << " at " << p.x() << ", " << p.y();
        }
    };
    // A drag with the button held (or a hover with none) of many small steps, a press before it
    // and a release after it.
    const auto drag = [&](QPoint from, Qt::MouseButton button, int steps) {
        if (button != Qt::NoButton)
            send(QEvent::MouseButtonPress, from, button, button);
        QPoint at = from;
        for (int k = 0; k < steps; ++k) {
            at += QPoint(k % 7 < 4 ? 1 : -1, k % 5 < 3 ? 1 : 0);
            send(QEvent::MouseMove, at, Qt::NoButton, button);
        }
        if (button != Qt::NoButton)
            send(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    };
    const auto expectLastStateShown = [&](const char* what) {
        Settle();
        stepped->Frames().Flush();
        QApplication::processEvents();
        EXPECT_EQ(FirstDifference(), "") << what;
        if (twinFollows) {
            EXPECT_TRUE(Drawn() == std::as_const(*stepped->PaintBox1).Screen()) << what;
        }
        // The frame of the last state from scratch, and the rubber line over it as it is now.
        const QImage afresh = DrawnAfresh();
        if (form->FBuildingFace)
            RubberLine.DrawOn(*twin->PaintBox1);
        EXPECT_TRUE(Drawn() == std::as_const(*twin->PaintBox1).Screen()) << what;
        EXPECT_EQ(afresh == Drawn(), !form->FBuildingFace) << what;
    };
    struct Phase {
        const char* what;
        QAction* tool;
        QPoint from;
        Qt::MouseButton button;
        bool draws;
    };
    const Phase phases[] = {
        {"move of the whole model", form->ToolButton1, AtVertex(0), Qt::LeftButton, true},
        {"orbit", form->ToolButton1, QPoint(300, 170), Qt::RightButton, true},
        {"band", form->ToolButton1, QPoint(3, 3), Qt::LeftButton, true},
        {"hover", form->ToolButton1, QPoint(250, 150), Qt::NoButton, false},
        {"rotation", form->ToolButton21, QPoint(200, 100), Qt::LeftButton, true},
    };
    const double interval = form->Frames().RefreshInterval();
    for (const Phase& phase : phases) {
        phase.tool->setChecked(true);
        stepped->findChildren<QAction*>()[form->findChildren<QAction*>().indexOf(phase.tool)]->setChecked(true);
        const std::int64_t framesBefore = form->Frames().FramesDrawn();
        QElapsedTimer burst;
        burst.start();
        drag(phase.from, phase.button, 300);
        if (HasFatalFailure())
            return;
        // The first frame may come at once, and each later one an interval after the one before.
        const std::int64_t frames = form->Frames().FramesDrawn() - framesBefore;
        EXPECT_LE(frames, 2 + std::int64_t(double(burst.elapsed()) / std::floor(interval))) << phase.what;
        EXPECT_EQ(frames + std::int64_t(form->Frames().Pending()) > 0, phase.draws) << phase.what;
        expectLastStateShown(phase.what);
    }
    // Corners of a face clicked in quick succession: the rubber line and its boxes come with the
    // frame, over the last state.
    twinFollows = false;
    form->ToolButton2->setChecked(true);
    const std::int64_t framesBefore = form->Frames().FramesDrawn();
    QElapsedTimer clicks;
    clicks.start();
    for (const QPoint corner : {QPoint(250, 120), QPoint(330, 130), QPoint(300, 200)}) {
        send(QEvent::MouseButtonPress, corner, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, corner, Qt::LeftButton, Qt::NoButton);
        send(QEvent::MouseMove, corner + QPoint(9, 4), Qt::NoButton, Qt::NoButton);
    }
    EXPECT_LE(form->Frames().FramesDrawn() - framesBefore, 2 + std::int64_t(double(clicks.elapsed()) / std::floor(interval)));
    ASSERT_TRUE(form->FBuildingFace);
    expectLastStateShown("face in progress");
    send(QEvent::MouseButtonPress, QPoint(260, 220), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, QPoint(260, 220), Qt::LeftButton, Qt::NoButton);
    ASSERT_FALSE(form->FBuildingFace);
    expectLastStateShown("face completed");
}

// A small square whose corner vertex moves a few pixels.
class SmallChange : public ShownFrame {
protected:
    void SetUp() override
    {
        ShownFrame::SetUp();
        const int a = AddVertex(*form, 100, 100, 0), b = AddVertex(*form, 120, 100, 0);
        const int c = AddVertex(*form, 120, 120, 0), d = AddVertex(*form, 100, 120, 0);
        AddFace(*form, a, b, c, d);
        form->Redraw();
        Settle();
        watch.painted = QRegion();
    }
};

TEST_F(SmallChange, MovingAVertexRepaintsOnlyAroundIt)
{
    const QPoint corner = AtVertex(2);
    Press(corner);
    Move(corner + QPoint(3, 2));
    ASSERT_EQ(form->FDragMode, dmMove);
    const QRect painted = watch.painted.boundingRect();
    const QPoint moved = AtVertex(2);
    ASSERT_NE(moved, corner);
    const QRect square = QRect(AtVertex(0), moved).normalized() | QRect(AtVertex(0), corner).normalized();
    EXPECT_TRUE(painted.contains(square.adjusted(-1, -1, 1, 1)))
        << painted.x() << " " << painted.y() << " " << painted.width() << " " << painted.height() << " / " << square.x()
        << " " << square.y() << " " << square.width() << " " << square.height();
    EXPECT_LT(painted.width(), 40);
    EXPECT_LT(painted.height(), 40);
    EXPECT_EQ(FirstDifference(), "");
    Release(corner + QPoint(3, 2));
}

TEST_F(SmallChange, NothingChangedRepaintsNothing)
{
    form->Redraw();
    Settle();
    EXPECT_TRUE(watch.painted.isEmpty());
}

TEST_F(SmallChange, ViewChangeRepaintsEverything)
{
    form->ToolButton8Click(nullptr);  // the top view
    Settle();
    EXPECT_EQ(watch.painted.boundingRect(), form->PaintBox1->rect());
    EXPECT_EQ(FirstDifference(), "");
}

TEST_F(SmallChange, DrawingOntoTheScreenMakesTheNextFrameWhole)
{
    TCanvas& canvas = form->PaintBox1->Canvas();
    canvas.Pen.Color = clBlue;
    const TPoint line[2] = {{0, 0}, {300, 300}};
    canvas.Polyline(line, 2);
    form->PaintBox1->Invalidate();
    Settle();
    form->Redraw();
    Settle();
    EXPECT_EQ(watch.painted.boundingRect(), form->PaintBox1->rect());
    EXPECT_EQ(FirstDifference(), "");
}

// Where SortByDepth draws each face, by face number.
std::vector<int> DrawingPlaces(std::vector<std::int32_t> keys)
{
    std::vector<std::int32_t> order(keys.size());
    for (std::size_t f = 0; f < order.size(); ++f)
        order[f] = std::int32_t(f);
    TForm1::SortByDepth(keys.data(), order.data(), 0, std::int32_t(keys.size()) - 1);
    std::vector<int> place(keys.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        place[std::size_t(order[i])] = int(i);
    return place;
}

// The quicksort may leave two faces of equal depth in the other order when a third face's depth
// changes; with enough faces both can keep their fill colours, so only their order tells the
// frames apart.
struct Reordering {
    int moved = -1, delta = 0;  // the face whose depth key changes, and by how much
    int first = -1, second = -1;  // drawn first before the change, second after it
};

Reordering FindReordering(int faces)
{
    std::vector<std::int32_t> keys(static_cast<std::size_t>(faces));
    for (int f = 0; f < faces; ++f)
        keys[std::size_t(f)] = f % 4;
    const auto green = [&](int place) { return int(double(place) / faces * 255.0); };
    const std::vector<int> before = DrawingPlaces(keys);
    for (int moved = 0; moved < faces; ++moved)
        for (const int delta : {-1, 1}) {
            std::vector<std::int32_t> changed = keys;
            changed[std::size_t(moved)] += delta;
            const std::vector<int> after = DrawingPlaces(changed);
            const auto alike = [&](int f) { return f != moved && green(before[std::size_t(f)]) == green(after[std::size_t(f)]); };
            for (int a = 0; a < faces; ++a)
                for (int b = 0; b < faces; ++b)
                    if (alike(a) && alike(b) && before[std::size_t(a)] < before[std::size_t(b)] &&
                        after[std::size_t(a)] > after[std::size_t(b)])
                        return {moved, delta, a, b};
        }
    return {};
}

TEST_F(ShownFrame, FacesTheSortReordersAreRepaintedThoughNothingElseOfThemChanged)
{
    constexpr int Faces = 300;
    const Reordering r = FindReordering(Faces);
    ASSERT_GE(r.moved, 0);
    form->NewModel();
    for (int f = 0; f < Faces; ++f) {
        const float z = float(f % 4);
        // Two large triangles across each other in view; every other face tiny and out of view.
        const bool inView = f == r.first || f == r.second;
        const float x = inView ? (f == r.first ? -100.0f : -60.0f) : -900.0f;
        const float size = inView ? 120.0f : 2.0f;
        const int a = AddVertex(*form, x, -50, z), b = AddVertex(*form, x + size, f == r.first ? -50 : 40, z);
        const int c = AddVertex(*form, x + size / 2, 60, z);
        AddFace(*form, a, b, c, c);
    }
    form->Redraw();
    Settle();
    ASSERT_EQ(FirstDifference(), "");
    for (int k = 0; k < 3; ++k)
        form->FVertexZ[3 * r.moved + k] += float(r.delta);
    form->Redraw();
    Settle();
    EXPECT_EQ(FirstDifference(), "");
}

}  // namespace
