// Qt's own words in the program's language, Japanese, whatever the system's language is: the
// buttons of message boxes, every label of the file dialogs, and the locale of their sizes and
// dates. Debian's translation of Qt lacks a few words its dialogs show; the program carries them
// (translations/qt_supplement_ja.ts).
#pragma once

#include <QLocale>
#include <QTranslator>

class TQtLanguage {
public:
    // Installs the translations and makes Japanese the default locale; needs the application
    // object. Everything is undone when the object goes.
    TQtLanguage();
    ~TQtLanguage();
    TQtLanguage(const TQtLanguage&) = delete;
    TQtLanguage& operator=(const TQtLanguage&) = delete;

private:
    QTranslator qt_;
    QTranslator supplement_;
    QLocale previousLocale_;
};
