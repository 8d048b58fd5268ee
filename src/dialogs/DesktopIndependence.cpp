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
    // A theme the user names is still loaded, and GTK's reads its settings through GSettings
    // (on Wayland), whose dconf backend writes dconf/user into the runtime folder (~/.cache
    // without one). In memory GTK reads its own defaults and writes nothing; the editor takes
    // none of them anyway. A backend the user names is left alone.
    if (qEnvironmentVariableIsEmpty("GSETTINGS_BACKEND"))
        qputenv("GSETTINGS_BACKEND", "memory");
}
