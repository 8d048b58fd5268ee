// The application every fuzz target's windows need, on Qt's offscreen platform: no display, and
// nothing shown.
#pragma once

#include <QApplication>
#include <QByteArray>

inline void StartOffscreenApplication(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(*argc, *argv);
}
