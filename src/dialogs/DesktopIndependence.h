// What the editor takes from the desktop it runs on: its windows and pointer, nothing of another
// toolkit. On GNOME-family desktops Qt would load GTK's platform theme, which shows GTK's file
// dialogs (English, without names that are not UTF-8) and starts GTK, which writes recently used
// files, its configuration and dconf into the home folder. A theme the user names in
// QT_QPA_PLATFORMTHEME is loaded, but its dialogs stay unused and its settings in memory.
#pragma once

// Call before the application object exists.
void KeepDesktopToolkitsOut();
