// The font of the editor's windows and dialogs.
#pragma once

#include <QFont>

// "ＭＳ Ｐゴシック" 12 pixels high where it is installed, else the IPA proportional Gothic.
QFont InterfaceFont();
