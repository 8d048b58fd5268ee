// weston, started for a test with a runtime folder of its own, for the editor to run on as a
// native Wayland client; and the virtual X display that weston can take its input from.
#pragma once

#include <QDeadlineTimer>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <initializer_list>

// A program that runs as long as the test needs it.
struct TestProcess {
    QProcess process;
    TestProcess() = default;
    TestProcess(const TestProcess&) = delete;
    TestProcess& operator=(const TestProcess&) = delete;
    ~TestProcess()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished();
        }
    }
};

inline bool WaitFor(const std::function<bool()>& ready, int milliseconds)
{
    for (QDeadlineTimer deadline(milliseconds); !ready(); QThread::msleep(20))
        if (deadline.hasExpired())
            return false;
    return true;
}

// What of the programs named, and of Qt's Wayland plugin, is not installed; empty when all are.
inline QString MissingForWayland(std::initializer_list<const char*> programs)
{
    for (const char* program : programs)
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            return QString::fromLatin1(program);
    const QString plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqwayland-generic.so");
    return QFile::exists(plugin) ? QString() : QStringLiteral("Qt's Wayland plugin (qt6-wayland)");
}

class WestonCompositor {
public:
    // Starts weston with the backend's options and kiosk shell, which makes a window fill the
    // output from its origin; on the virtual X display given, for the X11 backend. False when it
    // did not come up.
    bool Start(const QStringList& backend, const QString& display = QString())
    {
        if (!runtime_.isValid())
            return false;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        if (!display.isEmpty())
            environment.insert(QStringLiteral("DISPLAY"), display);
        weston_.process.setProcessEnvironment(environment);
        weston_.process.setProcessChannelMode(QProcess::MergedChannels);
        weston_.process.start(QStringLiteral("weston"),
                              backend + QStringList{QStringLiteral("--shell=kiosk-shell.so"), QStringLiteral("--socket=") + Socket,
                                                    QStringLiteral("--idle-time=0"),
                                                    QStringLiteral("--log=") + runtime_.filePath(QStringLiteral("weston.log"))});
        if (!weston_.process.waitForStarted())
            return false;
        const QString socket = runtime_.filePath(Socket);
        WaitFor([&] { return QFile::exists(socket) || weston_.process.state() == QProcess::NotRunning; }, 10000);
        return QFile::exists(socket) && weston_.process.state() != QProcess::NotRunning;
    }

    // The environment of a Qt program that is to be this compositor's client.
    QProcessEnvironment ClientEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), Socket);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("verify_asan_link_order=0:detect_leaks=0"));
        return environment;
    }

private:
    inline static const QString Socket = QStringLiteral("quelmora-test");
    QTemporaryDir runtime_;
    TestProcess weston_;
};

// A virtual X display of its own; its name (":N"), or empty when it did not start.
inline QString StartVirtualX(TestProcess& x)
{
    x.process.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                              QStringLiteral("0"), QStringLiteral("1200x900x24"), QStringLiteral("-nolisten"),
                                              QStringLiteral("tcp")});
    QByteArray number;
    WaitFor([&] {
        x.process.waitForReadyRead(50);
        number += x.process.readAllStandardOutput();
        return number.contains('\n') || x.process.state() == QProcess::NotRunning;
    }, 10000);
    return number.contains('\n') ? QStringLiteral(":") + QString::fromLatin1(number.trimmed()) : QString();
}
