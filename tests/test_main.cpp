// Test entry point: a QApplication on the offscreen platform, so the real window can be built,
// and no prompt that a test did not script.
#include "ScriptedPrompts.h"
#include "dialogs/DesktopIndependence.h"
#include "dialogs/QtLanguage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include <cstdlib>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QDir::tempPath() + QStringLiteral("/quelmora-tests-runtime");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    }
    KeepDesktopToolkitsOut();
    QApplication app(argc, argv);
    TQtLanguage japanese;  // as the editor speaks
    // Beneath every test's own script: a prompt that a test does not expect fails it.
    ScriptedPrompts unexpected;
    return RUN_ALL_TESTS();
}
