// The real editor as a native Wayland client (Qt's Wayland plugin) under weston: it opens a
// listing, the window is given the frame the renderer draws, and a pointer drag reaches the
// drawing area. The probe (tests/probe) reads the pixels from the window's backing store, which
// is what the compositor is handed.
//
// weston's headless backend has no seat, so no pointer: the run with the pointer puts weston on
// a virtual X display (Xvfb) and moves the X pointer with xdotool, which weston passes on to its
// client as Wayland pointer events. Kiosk shell makes the window fill the output from its origin.
// The headless run scales its output by 2, as on a high-density screen, where QPainter puts each
// pixel of the frame on two by two device pixels.
#include "ImageComparison.h"
#include "QmrRunner.h"
#include "WestonCompositor.h"
#include "drawing/TCanvas.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>


namespace {

const QString Listing = QStringLiteral(QUELMORA_SOURCE_DIR "/examples/cube.b");

struct CompositorRun {
    const char* what;
    QStringList backend;  // weston's options for the output
    bool onX;             // weston on a virtual X display, and the pointer dragged there
    int ratio;            // device pixels per pixel of the output
};

class WaylandWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const QString missing = MissingForWayland({"weston", "Xvfb", "xdotool"}); !missing.isEmpty())
            GTEST_SKIP() << "SKIP: " << missing.toStdString() << " is not installed (scripts/install-deps.sh installs it)";
        ASSERT_TRUE(out.isValid());
    }

    // Starts weston for the run, and the editor on it with the probe; the probe's report lines.
    QStringList RunEditor(const CompositorRun& run)
    {
        for (const char* left : {"report.txt", "shown.png", "dragged.png"})
            QFile::remove(out.filePath(QString::fromLatin1(left)));  // an earlier run's
        TestProcess x, editor;
        WestonCompositor weston;
        const QString display = run.onX ? StartVirtualX(x) : QString();
        if (run.onX && display.isEmpty())
            return {QStringLiteral("Xvfb did not start")};
        if (!weston.Start(run.backend, display))
            return {QStringLiteral("weston did not start")};
        QProcessEnvironment environment = weston.ClientEnvironment();
        environment.insert(QStringLiteral("HOME"), out.path());
        environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(QUELMORA_PROBE));
        environment.insert(QStringLiteral("QUELMORA_PROBE_REPORT"), out.filePath(QStringLiteral("report.txt")));
        environment.insert(QStringLiteral("QUELMORA_PROBE_SHOW"), out.path());
        if (run.onX) {
            environment.insert(QStringLiteral("DISPLAY"), display);  // for xdotool
            environment.insert(QStringLiteral("QUELMORA_PROBE_DRAG"), QStandardPaths::findExecutable(QStringLiteral("xdotool")));
        }
        editor.process.setProcessEnvironment(environment);
        editor.process.setProcessChannelMode(QProcess::ForwardedChannels);
        editor.process.start(QStringLiteral(QUELMORA_EXECUTABLE), {Listing});
        if (!editor.process.waitForFinished(30000))
            return {QStringLiteral("the editor did not finish")};
        if (editor.process.exitStatus() != QProcess::NormalExit || editor.process.exitCode() != 0)
            return {QStringLiteral("the editor exited with %1").arg(editor.process.exitCode())};
        QFile report(out.filePath(QStringLiteral("report.txt")));
        if (!report.open(QIODevice::ReadOnly))
            return {QStringLiteral("no report")};
        return QString::fromUtf8(report.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // What qmr renders of the listing at the drawing area's size, each pixel a ratio × ratio block.
    static QImage Rendered(QSize size, int ratio, bool selectAll, const QString& png)
    {
        QStringList arguments{QStringLiteral("render"), Listing, png, QStringLiteral("--width"), QString::number(size.width()),
                              QStringLiteral("--height"), QString::number(size.height())};
        if (selectAll)
            arguments << QStringLiteral("--select-all");
        if (Qmr(arguments).status != 0)
            return QImage();
        const QImage image(png);
        return image.scaled(image.size() * ratio, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .convertToFormat(QImage::Format_RGB32);
    }

    // Empty when the images are alike; else how they differ. name labels the images written then.
    static std::string Difference(const QImage& shown, const QImage& expected, const QString& name)
    {
        const ::testing::AssertionResult same = image_comparison::SamePixels(shown, expected, name);
        return same ? std::string() : same.message();
    }

    QTemporaryDir out;
};

// The drawing area's size in the report line "drawing area W H".
QSize DrawingAreaSize(const QStringList& report)
{
    for (const QString& line : report)
        if (line.startsWith(QStringLiteral("drawing area "))) {
            const QStringList words = line.split(' ');
            return QSize(words.value(2).toInt(), words.value(3).toInt());
        }
    return QSize();
}

TEST_F(WaylandWindow, OpensAListingShowsItsFrameAndTakesThePointer)
{
    const CompositorRun runs[] = {
        {"headless, output scaled by 2",
         {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--width=1100"), QStringLiteral("--height=760"),
          QStringLiteral("--scale=2")},
         false, 2},
        {"on a virtual X display, with the pointer",
         {QStringLiteral("--backend=x11-backend.so"), QStringLiteral("--use-pixman"), QStringLiteral("--width=1100"),
          QStringLiteral("--height=760")},
         true, 1},
    };
    for (const CompositorRun& run : runs) {
        const QStringList report = RunEditor(run);
        const std::string context = std::string(run.what) + "\n" + report.join('\n').toStdString();
        EXPECT_TRUE(report.contains(QStringLiteral("platform wayland"))) << context;
        EXPECT_TRUE(report.contains(QStringLiteral("caption cube.b - Quelmora"))) << context;
        // The backing store the compositor is handed: premultiplied ARGB, at the output's scale.
        EXPECT_TRUE(report.contains(QStringLiteral("backing store image format %1 ratio %2")
                                        .arg(int(QImage::Format_ARGB32_Premultiplied))
                                        .arg(run.ratio)))
            << context;
        const QSize area = DrawingAreaSize(report);
        ASSERT_FALSE(area.isEmpty()) << context;

        const QImage shown(out.filePath(QStringLiteral("shown.png")));
        EXPECT_EQ(Difference(shown, Rendered(area, run.ratio, false, out.filePath(QStringLiteral("expected.png"))),
                             QStringLiteral("wayland-shown-at-ratio-%1").arg(run.ratio)),
                  "")
            << context;
        if (!run.onX)
            continue;
        // A band dragged across the whole drawing area selects every vertex, as Select All does.
        EXPECT_TRUE(report.contains(QStringLiteral("dragged 0"))) << context;
        EXPECT_TRUE(report.contains(QStringLiteral("described 頂点数 8、面数 6、選択中の頂点 8、選択中の面 0、ツール: 選択ツール")))
            << context;
        const QImage dragged(out.filePath(QStringLiteral("dragged.png")));
        EXPECT_EQ(Difference(dragged, Rendered(area, 1, true, out.filePath(QStringLiteral("selected.png"))),
                             QStringLiteral("wayland-dragged")),
                  "")
            << context;
    }
}

}  // namespace
