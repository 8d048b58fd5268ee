// Loaded into the real editor (LD_PRELOAD) by scripts/drag-load.py to time input to screen: it
// writes a line for every pointer move the client area receives, every frame drawn and every
// paint of the drawing area once it has reached the window, each with the monotonic clock's
// nanoseconds (the clock the script stamps its XTest events with).
//
//   QUELMORA_FRAME_TIMES  file the lines go to:
//     m NS X Y   a pointer move at screen position X, Y reached the client area
//     d NS       a frame was drawn: it shows every move received before it
//     s NS       the drawing area's paint is done and handed to the window system
#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>

namespace {

std::FILE* out = nullptr;
bool shownPending = false;

long long Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Shown()
{
    shownPending = false;
    std::fprintf(out, "s %lld\n", Now());
    std::fflush(out);  // the editor is ended by a signal: what is written by then is kept
}

class Watch : public QObject {
    Q_OBJECT
public slots:
    void Drawn() { std::fprintf(out, "d %lld\n", Now()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove && watched->inherits("TClientArea")) {
            const QPointF at = static_cast<QMouseEvent*>(event)->globalPosition();
            std::fprintf(out, "m %lld %d %d\n", Now(), int(at.x()), int(at.y()));
        } else if (event->type() == QEvent::Paint && watched->inherits("TPaintBox") && !shownPending) {
            // Runs once the paint, and the flush to the window that follows it, are done.
            shownPending = true;
            QTimer::singleShot(0, &Shown);
        }
        return false;
    }
};

Watch* watch = nullptr;

// The frame pacer exists once the main window does.
void ConnectToPacer()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (QObject* pacer = widget->findChild<QObject*>(QStringLiteral("framePacer"))) {
            QObject::connect(pacer, SIGNAL(FrameDrawn()), watch, SLOT(Drawn()));
            return;
        }
    QTimer::singleShot(20, &ConnectToPacer);
}

void StartProbe()
{
    out = std::fopen(qgetenv("QUELMORA_FRAME_TIMES").constData(), "w");
    if (out == nullptr)
        return;
    watch = new Watch;
    qApp->installEventFilter(watch);
    ConnectToPacer();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartProbe)

#include "FrameTimes.moc"
