// Window captions: the file's own name, the application title, nothing of Qt's markup.
#include "dialogs/WindowCaption.h"

#include "dialogs/Dialogs.h"
#include "dialogs/PrintableText.h"

QString CaptionSuffix()
{
    return QStringLiteral(" - ") + Application::Title();
}

QString LiteralCaption(const QString& text)
{
    QString literal = text;
    return literal.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

QString DocumentCaption(const TFileName& path)
{
    return LiteralCaption(VisibleText(DisplayFileName(BaseName(path))) + CaptionSuffix());
}
