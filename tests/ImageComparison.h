// Pixel comparisons that explain their failures, and recorded images that can be recorded again.
//
// Every comparison of whole images in the tests comes here, so that each failing image gives one
// message. A failed comparison says how many pixels differ and which comes first (row by row),
// with both colours in hex, and writes the actual image, the expected one and a difference image
// (differing pixels red, the rest a pale copy of the expected image) into image-failures/ under
// the folder the test runs in. With QUELMORA_RECORD_IMAGES=1 in the environment, a comparison with a recorded image
// writes the image drawn over the recorded one instead and passes: recording again is a deliberate
// act, whose result the diff of tests/data shows.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QString>

#include <cstdlib>

namespace image_comparison {

inline QImage DifferenceImage(const QImage& actual, const QImage& expected)
{
    QImage diff(expected.size(), QImage::Format_RGB32);
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb e = expected.pixel(x, y);
            diff.setPixel(x, y, actual.pixel(x, y) != e ? qRgb(255, 0, 0)
                                                        : qRgb(192 + qRed(e) / 4, 192 + qGreen(e) / 4, 192 + qBlue(e) / 4));
        }
    return diff;
}

inline QString Hex(QRgb c) { return QStringLiteral("#%1").arg(c & 0xFFFFFFu, 6, 16, QLatin1Char('0')); }

// Whether actual has the size and every pixel of expected; name labels the images written on a
// failure (letters, digits, '-' and '_').
inline ::testing::AssertionResult SamePixels(const QImage& actualImage, const QImage& expectedImage, const QString& name)
{
    const QImage actual = actualImage.convertToFormat(QImage::Format_RGB32);
    const QImage expected = expectedImage.convertToFormat(QImage::Format_RGB32);
    const QString folder = QDir::current().filePath(QStringLiteral("image-failures"));
    const auto written = [&] {
        QDir().mkpath(folder);
        const QString stem = QDir(folder).filePath(name);
        actual.save(stem + QStringLiteral("_actual.png"));
        expected.save(stem + QStringLiteral("_expected.png"));
        if (actual.size() == expected.size())
            DifferenceImage(actual, expected).save(stem + QStringLiteral("_diff.png"));
        return (stem + QStringLiteral("_{actual,expected,diff}.png")).toStdString();
    };
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << name.toStdString() << ": " << actual.width() << " x " << actual.height()
                                             << " drawn, " << expected.width() << " x " << expected.height()
                                             << " expected; written to " << written();
    long long differing = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < expected.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const auto* e = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        for (int x = 0; x < expected.width(); ++x)
            if (a[x] != e[x] && differing++ == 0) {
                firstX = x;
                firstY = y;
            }
    }
    if (differing == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << name.toStdString() << ": " << differing << (differing == 1 ? " pixel differs" : " pixels differ")
           << ", the first at (" << firstX << ", " << firstY
           << "): drawn " << Hex(actual.pixel(firstX, firstY)).toStdString() << ", expected "
           << Hex(expected.pixel(firstX, firstY)).toStdString() << "; written to " << written();
}

inline bool Recording()
{
    const char* value = std::getenv("QUELMORA_RECORD_IMAGES");
    return value != nullptr && QByteArray(value) == "1";
}

// Whether drawn has the pixels of the image recorded at path; while recording, records it there.
inline ::testing::AssertionResult SameAsRecorded(const QImage& drawn, const QString& path)
{
    if (Recording()) {
        if (!drawn.convertToFormat(QImage::Format_RGB32).save(path))
            return ::testing::AssertionFailure() << "cannot record " << path.toStdString();
        return ::testing::AssertionSuccess();
    }
    const QImage recorded(path);
    if (recorded.isNull())
        return ::testing::AssertionFailure() << "no recorded image " << path.toStdString()
                                             << " (QUELMORA_RECORD_IMAGES=1 records it)";
    ::testing::AssertionResult same = SamePixels(drawn, recorded, QFileInfo(path).completeBaseName());
    if (!same)
        same << " (when the change is meant, QUELMORA_RECORD_IMAGES=1 records " << path.toStdString() << " again)";
    return same;
}

}  // namespace image_comparison
