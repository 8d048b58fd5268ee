// Text quoted from files reaches the terminal without control bytes and cut to a sane length.
#include "dialogs/PrintableText.h"

#include <gtest/gtest.h>

TEST(PrintableText, EscapesControlBytesAndInvalidUtf8)
{
    struct Row {
        QByteArray in;
        QByteArray out;
    };
    const Row rows[] = {
        {"1.5", "1.5"},
        {"a\tb", "a\tb"},
        {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
        {"x\ry\nz", "x\\x0dy\\x0az"},
        {"\x7f", "\\x7f"},
        {"\xe9\x87\x8f", "\xe9\x87\x8f"},            // a valid three-byte character stays
        {"\x82\xa0", "\\x82\\xa0"},                  // Shift_JIS bytes are no UTF-8
        {"\xc0\xaf", "\\xc0\\xaf"},                  // overlong form
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},         // surrogate
        {"\xe9\x87", "\\xe9\\x87"},                  // cut short at the end
        {"\xc2\x9b" "2J", "\\xc2\\x9b" "2J"},           // CSI, a control in UTF-8
        {"\xc2\xa0", "\xc2\xa0"},                    // no-break space stays
        // invisible characters that reorder or hide what is shown
        {"a\xe2\x80\xae" "b", "a\\xe2\\x80\\xae" "b"},          // right-to-left override
        {"\xe2\x81\xa6x", "\\xe2\\x81\\xa6x"},            // left-to-right isolate
        {"\xe2\x80\x8b", "\\xe2\\x80\\x8b"},              // zero-width space
        {"\xef\xbb\xbf", "\\xef\\xbb\\xbf"},              // byte order mark
        {"\xe2\x80\xa8", "\\xe2\\x80\\xa8"},              // line separator
        {"\xf3\xa0\x81\x81", "\\xf3\\xa0\\x81\\x81"},      // tag letter A
        {"\xe2\x80\x94", "\xe2\x80\x94"},                // an em dash stays
    };
    for (const Row& row : rows)
        EXPECT_EQ(PrintableText(row.in), row.out) << row.in.toStdString();
}

TEST(PrintableText, CutsLongWordsAtTheLimit)
{
    EXPECT_EQ(PrintableText(QByteArray(40, '7')), QByteArray(40, '7'));
    EXPECT_EQ(PrintableText(QByteArray(50 * 1024 * 1024, '7')), QByteArray(40, '7') + "...");
    EXPECT_EQ(PrintableText("\x1b\x1b\x1b", 2), "\\x1b\\x1b...");
    // Each escaped byte counts, so hidden characters cannot stretch a quote past four times the limit.
    EXPECT_EQ(PrintableText(QByteArray("\xe2\x80\xae").repeated(50)).size(), 40 * 4 + 3);
}

// Captions take whole characters: the hidden ones, tab included, are written as escapes, and a
// name decoded from Shift_JIS stays as it reads.
TEST(VisibleText, EscapesHiddenCharactersOfCaptions)
{
    struct Row {
        QString in;
        QString out;
    };
    const Row rows[] = {
        {QStringLiteral("立方体.b"), QStringLiteral("立方体.b")},
        {QStringLiteral("a\x1b]0;x\x07\nb\tc"), QStringLiteral("a\\x1b]0;x\\x07\\x0ab\\x09c")},
        {QStringLiteral("\u0085\u009b"), QStringLiteral("\\x85\\x9b")},
        {QStringLiteral("gpj.\u202eexe"), QStringLiteral("gpj.\\u{202e}exe")},
        {QString::fromUcs4(U"x\U000E0041"), QStringLiteral("x\\u{e0041}")},
    };
    for (const Row& row : rows)
        EXPECT_EQ(VisibleText(row.in), row.out) << row.in.toStdString();
}
