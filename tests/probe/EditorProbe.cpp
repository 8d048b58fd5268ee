// Loaded into the real editor (LD_PRELOAD) by the tests that start the executable: it watches
// the running program from inside and writes what a user would see to a report file; it answers
// message boxes with OK, cancels file dialogs and closes the window, as a user could.
//
//   QUELMORA_PROBE_REPORT  file the report lines go to
//   QUELMORA_PROBE_OPEN    when set, the File > Open command is given once and its dialog
//                          reported and cancelled
//   QUELMORA_PROBE_SHOW    a folder: once the drawing area is painted and left alone, its pixels as
//                          the window's backing store holds them (what the window system was
//                          given) are written there as shown.png
//   QUELMORA_PROBE_DRAG    with SHOW, xdotool on the display the compositor takes its input
//                          from: the pointer drags with the left button from one inner corner of
//                          the drawing area to the other, through the window system, and the
//                          pixels after it are written as dragged.png. The window must be at the
//                          compositor's origin (a kiosk shell puts it there).
#include <QAction>
#include <QApplication>
#include <QBackingStore>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <cstring>

namespace {

QStringList report;
bool openRequested = false;
bool openGiven = false;
bool finished = false;
QString showFolder;
QString dragProgram;
bool shown = false;
bool dragged = false;
bool watched = false;  // all that SHOW and DRAG ask for is done
QSize paintedSize;    // the drawing area's size at its last paint; empty until one after each step
int quietTicks = 0;   // ticks since that paint
bool released = false;  // a button release came from the window system

// Notes each paint of the drawing area, from the start: what the window shows is only worth
// reading after one. A button release asks for a paint after it.
class PaintWatch : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && std::strcmp(object->metaObject()->className(), "TPaintBox") == 0) {
            paintedSize = static_cast<QWidget*>(object)->size();
            quietTicks = 0;
        } else if (event->type() == QEvent::MouseButtonRelease && event->spontaneous()) {
            released = true;
            paintedSize = QSize();
        }
        return false;
    }
};

QMainWindow* MainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<QMainWindow*>(widget))
            return window;
    return nullptr;
}

void ReportMessageBox(QMessageBox& box)
{
    report << QStringLiteral("message %1: %2").arg(box.windowTitle(), box.text());
    for (QAbstractButton* button : box.buttons())
        report << QStringLiteral("button %1").arg(button->text());
    box.done(QMessageBox::Ok);
}

void ReportFileDialog(QFileDialog& box)
{
    auto* lookIn = box.findChild<QLabel*>(QStringLiteral("lookInLabel"));
    report << QStringLiteral("dialog %1").arg(lookIn ? lookIn->text() : QStringLiteral("?"));
    box.reject();
}

void WriteReport()
{
    QFile file(qEnvironmentVariable("QUELMORA_PROBE_REPORT"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(report.join('\n').toUtf8() + '\n');
}

void GiveOpenCommand(QMainWindow& window)
{
    openGiven = true;
    for (QAction* action : window.findChildren<QAction*>())
        if (action->text() == QStringLiteral("開く(&O)")) {
            QTimer::singleShot(0, action, &QAction::trigger);
            return;
        }
    report << QStringLiteral("no open command");
}

QWidget* DrawingArea(QMainWindow& window)
{
    for (QWidget* widget : window.findChildren<QWidget*>())
        if (std::strcmp(widget->metaObject()->className(), "TPaintBox") == 0)
            return widget;
    return nullptr;
}

// The drawing area's part of the image the window paints into, in device pixels.
QImage ShownPixels(QMainWindow& window, QWidget& area)
{
    QBackingStore* store = window.backingStore();
    QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (device == nullptr || device->devType() != QInternal::Image)
        return QImage();
    const QImage& image = *static_cast<QImage*>(device);
    const qreal ratio = image.devicePixelRatio();
    const QRect logical(area.mapTo(&window, QPoint(0, 0)), area.size());
    QImage part = image.copy(QRect((QPointF(logical.topLeft()) * ratio).toPoint(), (QSizeF(logical.size()) * ratio).toSize()));
    part.setDevicePixelRatio(1);
    return part.convertToFormat(QImage::Format_RGB32);
}

void Capture(QMainWindow& window, QWidget& area, const QString& name)
{
    if (!ShownPixels(window, area).save(showFolder + '/' + name))
        report << QStringLiteral("no pixels for %1").arg(name);
}

void Show(QMainWindow& window, QWidget& area)
{
    shown = true;
    report << QStringLiteral("platform %1").arg(QGuiApplication::platformName());
    report << QStringLiteral("drawing area %1 %2").arg(area.width()).arg(area.height());
    QPaintDevice* device = window.backingStore() ? window.backingStore()->paintDevice() : nullptr;
    if (device != nullptr && device->devType() == QInternal::Image) {
        const QImage& image = *static_cast<QImage*>(device);
        report << QStringLiteral("backing store image format %1 ratio %2").arg(int(image.format())).arg(image.devicePixelRatio());
    } else {
        report << QStringLiteral("backing store no image");
    }
    Capture(window, area, QStringLiteral("shown.png"));
}

// Across the drawing area, 3 pixels in from its corners, in the compositor's coordinates.
void Drag(QMainWindow& window, QWidget& area)
{
    dragged = true;
    const QMargins frame = window.windowHandle()->frameMargins();
    const QPoint origin = area.mapTo(&window, QPoint(0, 0)) + QPoint(frame.left(), frame.top());
    const QPoint from = origin + QPoint(3, 3);
    const QPoint to = origin + QPoint(area.width() - 4, area.height() - 4);
    const int status = QProcess::execute(
        dragProgram, {QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
                      QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("mousemove"),
                      QString::number(to.x()), QString::number(to.y()), QStringLiteral("mouseup"), QStringLiteral("1")});
    report << QStringLiteral("dragged %1").arg(status);
}

// Shows, drags and shows again, each once the drawing area has been painted and left alone for a
// while; false when done.
bool Watch(QMainWindow& window)
{
    QWidget* area = DrawingArea(window);
    if (watched || area == nullptr)
        return false;
    // Painted at its present size, then quiet for a while; after the drag, once it has ended.
    if (area->size() != paintedSize || ++quietTicks < 10 || (dragged && !released))
        return true;
    if (!shown) {
        Show(window, *area);
        watched = dragProgram.isEmpty();
    } else if (!dragged) {
        Drag(window, *area);
    } else {
        Capture(window, *area, QStringLiteral("dragged.png"));
        watched = true;
    }
    return !watched;
}

// Whether GTK was loaded into the process (by a platform theme).
bool GtkLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libgtk-3");
}

void Finish(QMainWindow& window)
{
    finished = true;
    window.winId();
    report << QStringLiteral("caption %1").arg(window.windowHandle()->title());
    report << QStringLiteral("direction %1").arg(QApplication::isRightToLeft() ? "rtl" : "ltr");
    report << QStringLiteral("translated %1").arg(QCoreApplication::translate("QFileDialog", "Look in:"));
    if (QWidget* area = DrawingArea(window))
        report << QStringLiteral("described %1").arg(area->accessibleDescription());
    report << QStringLiteral("gtk %1").arg(GtkLoaded() ? "loaded" : "absent");
    WriteReport();
    QApplication::closeAllWindows();
}

void Look()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        return ReportMessageBox(*box);
    if (auto* dialog = qobject_cast<QFileDialog*>(modal))
        return ReportFileDialog(*dialog);
    QMainWindow* window = MainWindow();
    if (finished || modal || !window || !window->isVisible())
        return;
    if (openRequested && !openGiven)
        return GiveOpenCommand(*window);
    if (!showFolder.isEmpty() && Watch(*window))
        return;
    Finish(*window);
}

void StartProbe()
{
    openRequested = qEnvironmentVariableIsSet("QUELMORA_PROBE_OPEN");
    showFolder = qEnvironmentVariable("QUELMORA_PROBE_SHOW");
    dragProgram = qEnvironmentVariable("QUELMORA_PROBE_DRAG");
    if (!showFolder.isEmpty())
        QCoreApplication::instance()->installEventFilter(new PaintWatch(QCoreApplication::instance()));
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, &Look);
    timer->start(20);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartProbe)
