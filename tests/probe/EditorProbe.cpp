// Loaded into the real editor (LD_PRELOAD) by the tests that start the executable: it watches
// the running program from inside and writes what a user would see to a report file; it answers
// message boxes with OK, cancels file dialogs and closes the window, as a user could.
//
//   QUELMORA_PROBE_REPORT  file the report lines go to
//   QUELMORA_PROBE_OPEN    when set, the File > Open command is given once and its dialog
//                          reported and cancelled
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace {

QStringList report;
bool openRequested = false;
bool openGiven = false;
bool finished = false;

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
    Finish(*window);
}

void StartProbe()
{
    openRequested = qEnvironmentVariableIsSet("QUELMORA_PROBE_OPEN");
    auto* timer = new QTimer(QCoreApplication::instance());
    QObject::connect(timer, &QTimer::timeout, &Look);
    timer->start(20);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartProbe)
