// The real editor as a screen reader finds it through AT-SPI: the tree read once by
// tests/screen_reader.py, on a D-Bus session of its own, with the editor a Wayland client of a
// headless weston (Qt's offscreen platform has no accessibility bridge). The tool buttons and menu
// items carry their Japanese names, the tools are check boxes, and the drawing area is a canvas
// whose description follows what a user does through the screen reader.
#include "WestonCompositor.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString Listing = QStringLiteral(QUELMORA_SOURCE_DIR "/examples/cube.b");
const QString Python = QStringLiteral("/usr/bin/python3");  // Debian's, which has pyatspi

// What the screen reader printed, trimmed line by line.
QStringList ReadTree(const WestonCompositor& weston, const QStringList& actions)
{
    TestProcess reader;
    QStringList arguments{QStringLiteral("--"), Python, QStringLiteral(QUELMORA_SOURCE_DIR "/tests/screen_reader.py")};
    for (const QString& action : actions)
        arguments << QStringLiteral("--do") << action;
    arguments << QStringLiteral("--") << QStringLiteral(QUELMORA_EXECUTABLE) << Listing;
    reader.process.setProcessEnvironment(weston.ClientEnvironment());
    reader.process.setProcessChannelMode(QProcess::MergedChannels);  // the buses' own notes go with the tree
    reader.process.start(QStringLiteral("dbus-run-session"), arguments);
    if (!reader.process.waitForFinished(60000))
        return {QStringLiteral("the screen reader did not finish")};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(reader.process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        lines << line.trimmed();
    if (reader.process.exitCode() != 0)
        lines << QStringLiteral("exit %1").arg(reader.process.exitCode());
    return lines;
}

bool PyatspiImports()
{
    QProcess python;
    python.start(Python, {QStringLiteral("-c"), QStringLiteral("import pyatspi")});
    return python.waitForFinished(30000) && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
}

TEST(ScreenReader, ReadsTheNamedControlsAndTheDescribedDrawingArea)
{
    if (const QString missing = MissingForWayland({"weston", "dbus-run-session"}); !missing.isEmpty())
        GTEST_SKIP() << "SKIP: " << missing.toStdString() << " is not installed (scripts/install-deps.sh installs it)";
    if (!QFile::exists(QStringLiteral("/usr/libexec/at-spi-bus-launcher")) || !PyatspiImports())
        GTEST_SKIP() << "SKIP: at-spi2-core or python3-pyatspi is not installed (scripts/install-deps.sh installs them)";
    WestonCompositor weston;
    ASSERT_TRUE(weston.Start({QStringLiteral("--backend=headless-backend.so")}));

    const QStringList tree = ReadTree(weston, {QStringLiteral("すべて選択(A)"), QStringLiteral("面作成")});
    const std::string context = tree.join('\n').toStdString();
    const char* expected[] = {
        "frame | cube.b - Quelmora |",
        "push button | 開く | 開く",
        "push button | 面の削除 | 面の削除",
        "check box | 選択ツール | 選択ツール",
        "check box | 面作成 | 面作成",
        "check box | サイズ変更 | サイズ変更",
        "check box | 回転 | 回転",
        "check box | ワールド拡大縮小 | ワールド拡大縮小",
        "push button | 上から見る | 上から見る",
        "menu item | ﾌｧｲﾙ(F) |",
        "menu item | 名前を付けて保存(A) |",
        "menu item | すべて選択(A) |",
        "menu item | 原点方向を裏面に(N) |",
        "menu item | ﾊﾞｰｼﾞｮﾝ情報(A) |",
        "canvas | モデル表示 | 頂点数 8、面数 6、選択中の頂点 0、選択中の面 0、ツール: 選択ツール",
        // Select All through its menu item, then the face tool's check box toggled.
        "after すべて選択(A): 頂点数 8、面数 6、選択中の頂点 8、選択中の面 0、ツール: 選択ツール",
        "after 面作成: 頂点数 8、面数 6、選択中の頂点 8、選択中の面 0、ツール: 面作成",
    };
    for (const char* line : expected)
        EXPECT_TRUE(tree.contains(QString::fromUtf8(line))) << line << "\n" << context;
}

}  // namespace
