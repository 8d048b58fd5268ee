// Text from outside (a file's contents, a file name, a word typed on the command line) made safe
// to print on a terminal or to show in a window caption: control characters, invalid UTF-8 and
// the invisible format characters shown as escapes, so such text cannot retitle, clear or
// overwrite the terminal it is printed on, nor hide or reorder what a caption says (the bidi
// overrides and isolates, zero-width characters, line separators, the tag characters).
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Words quoted from a file are cut to about this many characters.
constexpr qsizetype QuotedWordLimit = 40;

// Whether the character steers a terminal or is not seen: a control (but tab), U+0080 to U+009F,
// a format character (Unicode category Cf) or a line or paragraph separator.
bool IsHiddenCharacter(char32_t character);

// bytes with every byte below 0x20 but tab, 0x7F, the bytes of every hidden character and every
// byte that is not part of a valid UTF-8 sequence written as \xHH. Longer than limit characters,
// it is cut and ends in "...".
QByteArray PrintableText(QByteArrayView bytes, qsizetype limit = QuotedWordLimit);

// text with every hidden character, tab included, written as \xHH (below U+0100) or \u{HHHH}.
QString VisibleText(const QString& text);
