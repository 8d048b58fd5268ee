// Qt's words and locale in Japanese.
#include "dialogs/QtLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

TQtLanguage::TQtLanguage()
{
    // The supplement is installed last, so it is asked first, and wins where both translate.
    if (qt_.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt_);
    if (supplement_.load(QStringLiteral(":/translations/qt_supplement_ja.qm")))
        QCoreApplication::installTranslator(&supplement_);
    // Numbers in listings are never written through a locale, so the default locale only
    // reaches what Qt shows: file types, sizes and dates in the file dialogs.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
}

TQtLanguage::~TQtLanguage()
{
    QLocale::setDefault(previousLocale_);
    QCoreApplication::removeTranslator(&supplement_);
    QCoreApplication::removeTranslator(&qt_);
}
