// Text from a file made safe to print on a terminal: control bytes and invalid UTF-8 shown as
// \xHH escapes, so a listing cannot retitle, clear or overwrite the terminal it is explained on.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Words quoted from a file are cut to about this many characters.
constexpr qsizetype QuotedWordLimit = 40;

// bytes with every byte below 0x20 but tab, 0x7F, the bytes of the controls U+0080 to U+009F and
// every byte that is not part of a valid UTF-8 sequence written as \xHH. Longer than limit
// characters, it is cut and ends in "...".
QByteArray PrintableText(QByteArrayView bytes, qsizetype limit = QuotedWordLimit);
