// Application shell: the Japanese interface font.
#include "app/InterfaceFont.h"

#include <QFontDatabase>

QFont InterfaceFont()
{
    static const QString designed = QStringLiteral("ＭＳ Ｐゴシック");
    static const QString standIn = QStringLiteral("IPAPGothic");
    // Querying the font database needs the application object to exist.
    QFont font(QFontDatabase::hasFamily(designed) ? designed : standIn);
    font.setPixelSize(12);
    // Guides Qt's choice of substitute when neither family is installed.
    font.setStyleHint(QFont::SansSerif);
    return font;
}
