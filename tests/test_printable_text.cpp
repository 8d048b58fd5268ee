// Text quoted from files reaches the terminal without control bytes and cut to a sane length.
#include "platform/PrintableText.h"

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
    };
    for (const Row& row : rows)
        EXPECT_EQ(PrintableText(row.in), row.out) << row.in.toStdString();
}

TEST(PrintableText, CutsLongWordsAtTheLimit)
{
    EXPECT_EQ(PrintableText(QByteArray(40, '7')), QByteArray(40, '7'));
    EXPECT_EQ(PrintableText(QByteArray(50 * 1024 * 1024, '7')), QByteArray(40, '7') + "...");
    EXPECT_EQ(PrintableText("\x1b\x1b\x1b", 2), "\\x1b\\x1b...");
}
