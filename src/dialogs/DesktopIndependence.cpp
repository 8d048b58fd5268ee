// Keeping the desktop's toolkit out of the editor.
#include "dialogs/DesktopIndependence.h"

#include <QGuiApplication>

void KeepDesktopToolkitsOut()
{
    // Qt's own dialogs under every platform theme, also one a user names in QT_QPA_PLATFORMTHEME.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // Without desktop settings Qt chooses no theme for the desktop, so GTK's is never loaded;
    // the editor sets its own font and takes nothing else from the theme.
    QGuiApplication::setDesktopSettingsAware(false);
}
