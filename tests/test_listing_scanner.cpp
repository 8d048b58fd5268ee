// Listing scanner `Read`: keyword and comma search, the 256-character window, parentheses, the
// number syntax and its clamp, and Shift-JIS-aware search.
#include "listing/Read.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// One call of `Next` together with the two flags it left behind. The defaulted comparison compares
// the floats with `==`, so a negative zero equals a positive one, and no tolerance is applied to
// any value.
struct Value {
    float value;
    bool error;
    bool group;
    bool operator==(const Value&) const = default;
};

// Lets a failed comparison print readable entries: a 6 that closes a group shows as "6 group", an
// unreadable value as "0 error".
std::ostream& operator<<(std::ostream& out, const Value& v)
{
    return out << v.value << (v.error ? " error" : "") << (v.group ? " group" : "");
}

// Reads count values; skips[i] marks the calls made with skip true.
std::vector<Value> Scan(const std::string& text, int count, std::vector<int> skips = {})
{
    Read scanner;
    scanner.SetText(text);
    std::vector<Value> out;
    for (int i = 0; i < count; ++i) {
        // Skip entries are zero-based call numbers, so {11} makes the twelfth call a skipping one.
        // The other calls parse their text.
        const bool skip = std::find(skips.begin(), skips.end(), i) != skips.end();
        const float v = scanner.Next(skip);
        // Both flags describe the latest call alone, so they have to be copied before the loop
        // calls `Next` again.
        out.push_back({v, scanner.FError, scanner.FGroupEnd});
    }
    return out;
}

// Builds entries with both flags clear, for streams where no value fails and none closes a group.
std::vector<Value> Plain(std::initializer_list<float> values)
{
    std::vector<Value> out;
    for (const float v : values)
        out.push_back({v, false, false});
    return out;
}

}  // namespace

TEST(ReadTrace, WorkedExampleInBothFlavoursGivesTheSameStream)
{
    const std::string plain =
        "'QMR1\r\nDATA 3\r\nDATA 0,0,0\r\nDATA 1,0,0\r\nDATA 0,1,0\r\nDATA 1\r\nDATA ,(0,1,2)\r\n";
    const std::string numbered =
        "'QMR1\r\n10000 REM  ----------\r\n10001 DATA 3\r\n10002 DATA 0,0,0\r\n10003 DATA 1,0,0\r\n"
        "10004 DATA 0,1,0\r\n20000 REM ----------\r\n20001 DATA 1\r\n20002 DATA ,(0,1,2)\r\n";
    // Entry 0 is the vertex count, 1 to 9 are the coordinates and 10 is the face count. Call 11
    // skips the blank text between the keyword and the first comma and yields 1. Entries 12 to 14
    // are the corners, the last with the group flag. The final three calls run past the data and
    // give plain zeros.
    std::vector<Value> expected = Plain({3, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 1});
    expected.push_back({2, false, true});
    for (const Value& v : Plain({0, 0, 0}))
        expected.push_back(v);
    EXPECT_EQ(Scan(plain, 18, {11}), expected);
    EXPECT_EQ(Scan(numbered, 18, {11}), expected);

    // The header, the REM line and the first line number all go when `SetText` cuts the text at
    // the first keyword. Later line numbers stay in the text, but a value starts only after a
    // keyword or comma, so they are never read.
    Read scanner;
    scanner.SetText(numbered);
    EXPECT_EQ(scanner.FText.substr(0, 6), "DATA 3");
    EXPECT_EQ(scanner.FPos, 1);
}

TEST(ReadTrace, PositionRestsOnTheTerminatorOfTheValue)
{
    Read scanner;
    // The terminator is left unconsumed on purpose: the comma that ends 12 is also the separator
    // at which the search for 345 begins. A position one further on would lose that value.
    scanner.SetText("DATA 12,345\r\nDATA 6");
    EXPECT_EQ(scanner.Next(false), 12.0f);
    EXPECT_EQ(scanner.FText[scanner.FPos - 1], ',');
    EXPECT_EQ(scanner.Next(false), 345.0f);
    EXPECT_EQ(scanner.FText[scanner.FPos - 1], '\r');
    EXPECT_EQ(scanner.Next(false), 6.0f);
    EXPECT_EQ(scanner.FText[scanner.FPos - 1], '\r');  // the CR LF that SetText added
    // With neither keyword nor comma after the last value, a call has nothing to move to, so the
    // position must stay exactly here.
    const std::int32_t end = scanner.FPos;
    EXPECT_EQ(scanner.Next(false), 0.0f);
    EXPECT_EQ(scanner.FPos, end);
}

// One row of the table. `calls` may exceed the number of values in `text`, which also checks the
// zeros returned after the end. `name` becomes part of the test's name, so it must stay unique
// once its punctuation is replaced.
struct ScanCase {
    const char* name;
    std::string text;
    int calls;
    std::vector<int> skips;
    std::vector<Value> expected;
};

class ReadTable : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ReadTable, ReadsTheValues)
{
    const ScanCase& c = GetParam();
    EXPECT_EQ(Scan(c.text, c.calls, c.skips), c.expected) << c.name;
}

// Both read as 0, and the error flag alone tells them apart: `E` is text that was found but is no
// number, `Zero` is either a real zero or the end of the data.
const Value E{0, true, false};
const Value Zero{0, false, false};

// In "Data 5,6" the mixed-case word starts no value, so the first start is the comma and the 5 is
// never seen. A comma in a REM line does start a value, which is why "REM a,b" costs one call and
// yields an error. Parentheses are removed before the text is judged: "()" is an empty value that
// still closes a group, and a skipped "(1)" sets the group flag too.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadTable,
    ::testing::Values(
        ScanCase{"count", "DATA 3\r\n", 1, {}, Plain({3})},
        ScanCase{"decimals", "\r\nDATA 1.5,-2,3e2\r\n", 3, {}, Plain({1.5f, -2, 300})},
        ScanCase{"group", "\r\nDATA ,(4,5,6)\r\n", 4, {0},
                 {{1, false, false}, {4, false, false}, {5, false, false}, {6, false, true}}},
        ScanCase{"not a number", "\r\nDATA abc\r\n", 1, {}, {E}},
        ScanCase{"clamp", "\r\nDATA 2000,-5000\r\n", 2, {}, Plain({1024, -1024})},
        ScanCase{"only a line break", "\r\n", 2, {}, {Zero, Zero}},
        ScanCase{"empty text", "", 3, {}, {Zero, Zero, Zero}},
        ScanCase{"no keyword but commas", "Data 5,6\r\n", 2, {}, Plain({6, 0})},
        ScanCase{"mixed case is no keyword", "Data 5\r\n", 1, {}, {Zero}},
        ScanCase{"text before the keyword", "xx data 7", 1, {}, Plain({7})},
        ScanCase{"empty value", "DATA 1,,3", 3, {}, {{1, false, false}, E, {3, false, false}}},
        ScanCase{"spaces and plus", "DATA  +2.5e1 ", 1, {}, Plain({25})},
        ScanCase{"inner space", "DATA 1 2", 1, {}, {E}},
        ScanCase{"pair then next line", "DATA ,(4,5)\r\nREM x\r\nDATA 9", 4, {0},
                 {{1, false, false}, {4, false, false}, {5, false, true}, {9, false, false}}},
        ScanCase{"comma in a REM line", "DATA 1\r\nREM a,b\r\nDATA 2", 3, {}, {{1, false, false}, E, {2, false, false}}},
        ScanCase{"keyword in a REM line", "DATA 1\r\nREM DATA 5\r\n", 2, {}, Plain({1, 5})},
        ScanCase{"keyword inside words", "METADATA 4\r\nUPDATA 8", 2, {}, Plain({4, 8})},
        ScanCase{"lone parentheses", "DATA (,),()", 3, {},
                 {E, {0, true, true}, {0, true, true}}},
        ScanCase{"skip ignores the text", "DATA zz,(1)", 2, {0, 1}, {{1, false, false}, {1, false, true}}},
        ScanCase{"huge and tiny", "DATA 1e999,-1e999,1e-999,-0,0e99999", 5, {},
                 {{1024, false, false}, {-1024, false, false}, Zero, Zero, Zero}},
        ScanCase{"bare separator and signs", "DATA .,+,-,+.,5.,.5,1e,1E+,1e-", 9, {},
                 {Zero, E, E, Zero, {5, false, false}, {0.5f, false, false}, {1, false, false},
                  {1, false, false}, {1, false, false}}},
        ScanCase{"tab and other characters", "DATA \t1,1\t,0x10,1,5,1e1.5", 6, {},
                 {E, E, E, {1, false, false}, {5, false, false}, E}},
        ScanCase{"decimal comma is a separator", "DATA 1,5", 2, {}, Plain({1, 5})},
        ScanCase{"LF and CR alone end values", "DATA 7\nDATA 8\rDATA 9", 3, {}, Plain({7, 8, 9})},
        ScanCase{"lowercase keyword", "data 3,4", 2, {}, Plain({3, 4})},
        ScanCase{"first of both keywords", "DATA 1\r\ndata 2\r\nDATA 3", 3, {}, Plain({1, 2, 3})}),
    [](const auto& info) {
        // The test framework accepts only letters, digits and underscores in parameter names, so
        // "inner space" becomes "inner_space". The cast is needed because `isalnum` is undefined
        // for negative `char` values.
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(ReadNumbers, RoundToTheNearestFloatWithoutDoubleRounding)
{
    float v = 0;
    // 1 + 2^-24 + 2^-60 lies just above the midpoint of two floats: nearest is 1 + 2^-23, which
    // rounding through double (to 1 + 2^-24, a tie, then to even) would miss.
    ASSERT_TRUE(Read::ParseNumber("1.000000059604644776797607693", v));
    EXPECT_EQ(v, 1.0f + std::ldexp(1.0f, -23));
    ASSERT_TRUE(Read::ParseNumber("0.1", v));
    EXPECT_EQ(v, 0.1f);
    // `ParseNumber` itself applies no limit of 1024. That clamp belongs to `Next`, so other users
    // of the conversion get the full float range.
    ASSERT_TRUE(Read::ParseNumber("-1024.0625", v));
    EXPECT_EQ(v, -1024.0625f);
    ASSERT_TRUE(Read::ParseNumber("1e-45", v));
    EXPECT_TRUE(std::isfinite(v));
    // Neither the digits nor the exponent fits a float alone, yet together they give 10^7. Range
    // has to be judged on the combined size, and the next case checks the same from the other
    // side, with 45 digits and e-40.
    ASSERT_TRUE(Read::ParseNumber("0.00000000000000000000000000000000000000000000000000001e60", v));
    EXPECT_EQ(v, 1e7f);
    ASSERT_TRUE(Read::ParseNumber("123456789012345678901234567890123456789012345e-40", v));
    EXPECT_EQ(v, 12345.678901234567f);
    // The exponent has more digits than a 64-bit integer holds. It must saturate and give a large
    // finite value, not wrap round or become infinity.
    ASSERT_TRUE(Read::ParseNumber("1e99999999999999999999999999", v));
    EXPECT_TRUE(std::isfinite(v));
    EXPECT_GT(v, 1e38f);
    ASSERT_TRUE(Read::ParseNumber("-0", v));
    EXPECT_EQ(v, 0.0f);
    for (const char* bad : {"", " ", "+", "-", "e5", "+e5", "1 e5", "1e5 x", "--1", "1,5", "∞"})
        EXPECT_FALSE(Read::ParseNumber(bad, v)) << bad;
}

// A number text of any length converts: the window keeps listing values short, but OBJ words and
// the check hand over longer ones.
TEST(ReadNumbers, TextsLongerThanAWindowConvert)
{
    float v = 0;
    ASSERT_TRUE(Read::ParseNumber("1." + std::string(600, '0'), v));
    EXPECT_EQ(v, 1.0f);
    // The 5 stands 701 places behind the point, so its value is 5 x 10^-701 and the exponent 705
    // brings it to 50000. Cutting the text at any fixed length before the 5 would give 0.
    ASSERT_TRUE(Read::ParseNumber("0." + std::string(700, '0') + "5e705", v));
    EXPECT_EQ(v, 50000.0f);
    ASSERT_TRUE(Read::ParseNumber("7" + std::string(5000, '3'), v));
    EXPECT_EQ(v, std::numeric_limits<float>::max());
}

TEST(ReadNumbers, ConversionIgnoresTheProcessLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // A later `setlocale` call may overwrite the string that `previous` points to, so the name is
    // copied before the loop changes the locale.
    const std::string saved = previous ? previous : "C";
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "C.UTF-8"}) {
        // A locale that is not installed makes `setlocale` return null and leaves the current one
        // in force, so its turn is skipped. The German and French ones use a decimal comma, under
        // which a locale-aware conversion of "2.5" would stop at the point.
        if (!std::setlocale(LC_NUMERIC, name))
            continue;
        float v = 0;
        EXPECT_TRUE(Read::ParseNumber("2.5", v)) << name;
        EXPECT_EQ(v, 2.5f) << name;
    }
    // The locale belongs to the whole process. The checks in the loop are non-fatal ones, so this
    // line is reached even when one of them fails.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(ReadWindow, AValueRunsToTheEndOfTheWindowWhenNoTerminatorIsInIt)
{
    // "DATA 1" then 300 letters: the second value starts at the comma and spans the window.
    const std::string text = "DATA 1," + std::string(300, 'x') + ",2";
    Read scanner;
    scanner.SetText(text);
    EXPECT_EQ(scanner.Next(false), 1.0f);
    EXPECT_EQ(scanner.FPos, 7);
    EXPECT_EQ(scanner.Next(false), 0.0f);
    EXPECT_TRUE(scanner.FError);
    EXPECT_EQ(scanner.FPos, 7 + 2 + 253);  // s = 2, e = 255
    // The next search starts inside the letters and finds the comma before "2".
    EXPECT_EQ(scanner.Next(false), 2.0f);
    // The letters occupy positions 8 to 307 and the comma 308, which the window starting at 262
    // still reaches.
    EXPECT_FALSE(scanner.FError);
}

TEST(ReadWindow, NothingWithinTheWindowStopsTheStreamForGood)
{
    const std::string text = "DATA 1\r\nREM " + std::string(300, '-') + "\r\nDATA 2,3\r\n";
    Read scanner;
    scanner.SetText(text);
    EXPECT_EQ(scanner.Next(false), 1.0f);
    // The position is 7, the CR after the 1. Its 256 characters cover the line break, "REM " and
    // 250 of the dashes, while the next keyword stands at 315. Since only a found start moves the
    // position, repeated calls keep looking at the same window.
    const std::int32_t stuck = scanner.FPos;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(scanner.Next(false), 0.0f);
        EXPECT_FALSE(scanner.FError);
        EXPECT_FALSE(scanner.FGroupEnd);
        EXPECT_EQ(scanner.FPos, stuck);
    }
}

TEST(ReadWindow, ALongDataLineIsReadValueByValue)
{
    // The line is longer than two windows, but each call opens its window at the last terminator.
    // What counts is the distance between separators, not the length of the line. All values stay
    // below 1024, so the clamp does not alter them.
    std::string text = "DATA ";
    for (int i = 0; i < 200; ++i)
        text += std::to_string(i % 1000) + ",";
    text += "7\r\n";
    ASSERT_GT(text.size(), 600u);
    Read scanner;
    scanner.SetText(text);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(scanner.Next(false), static_cast<float>(i)) << i;
    EXPECT_EQ(scanner.Next(false), 7.0f);
}

TEST(ReadWindow, AKeywordAtTheWindowsEdge)
{
    // The window after "DATA 1" starts at its CR. With "data" at window index 252 the value
    // would start at 256: nothing is read and the stream is stuck.
    Read scanner;
    scanner.SetText("DATA 1\r\n" + std::string(249, 'x') + "data 5");
    EXPECT_EQ(scanner.Next(false), 1.0f);
    const std::int32_t stuck = scanner.FPos;
    EXPECT_EQ(scanner.Next(false), 0.0f);
    EXPECT_FALSE(scanner.FError);
    EXPECT_EQ(scanner.FPos, stuck);
    // At index 253 it would start at 257, past the window: an empty value, not a number, and
    // the position jumps past the end of the text.
    scanner.SetText("DATA 1\r\n" + std::string(250, 'x') + "data 5");
    EXPECT_EQ(scanner.Next(false), 1.0f);
    EXPECT_EQ(scanner.Next(false), 0.0f);
    EXPECT_TRUE(scanner.FError);
    // The text is only 266 characters long and the position is now 517. The following call
    // therefore gets an empty window and reports a plain zero, not another error.
    EXPECT_EQ(scanner.FPos, 7 + 257 + 255 - 2);
    EXPECT_EQ(scanner.Next(false), 0.0f);
    EXPECT_FALSE(scanner.FError);
}

TEST(ReadPos, ShiftJisTrailBytesAndNulEndTheSearch)
{
    // Positions count bytes from 1, which leaves 0 free to mean "not found".
    EXPECT_EQ(Read::Pos("abcDATA", "DATA"), 4);
    EXPECT_EQ(Read::Pos("abc", "DATA"), 0);
    EXPECT_EQ(Read::Pos("", ","), 0);
    // 0x83 0x44 is one double-byte character whose trail byte is "D": no match there.
    EXPECT_EQ(Read::Pos("\x83" "DATA DATA", "DATA"), 7);
    EXPECT_EQ(Read::Pos("\xE0" ",", ","), 0);
    EXPECT_EQ(Read::Pos("\xA0" ",", ","), 2);  // 0xA0 is a single-byte character
    EXPECT_EQ(Read::Pos("\x82\xA0,", ","), 3);
    EXPECT_EQ(Read::Pos("\xFC", ","), 0);  // a lead byte at the end stands alone
    // The `s` suffix keeps the NUL and the comma behind it inside the string. A plain literal
    // would end at the NUL and the search would have nothing to overrun. The last case puts the
    // NUL where a trail byte would be, and it still ends the search.
    EXPECT_EQ(Read::Pos("ab\0,"s, ","), 0);
    EXPECT_EQ(Read::Pos("\x81\0,"s, ","), 0);
}

TEST(ReadPos, ShiftJisTextAroundTheKeyword)
{
    // "データ" in Shift-JIS, then a trail byte "D" of 0x83 0x44 ("ャ" region), then the keyword.
    const std::string text = "\x83\x66\x81\x5B\x83\x5E\x83" "DATA 9\r\nDATA 4,\x82\xA0,5";
    Read scanner;
    scanner.SetText(text);
    // The "D" of the first keyword belongs to the double-byte character before it, so the text is
    // cut at the second keyword and the 9 is never read.
    EXPECT_EQ(scanner.FText.substr(0, 6), "DATA 4");
    EXPECT_EQ(scanner.Next(false), 4.0f);
    EXPECT_EQ(scanner.Next(false), 0.0f);
    EXPECT_TRUE(scanner.FError);
    EXPECT_EQ(scanner.Next(false), 5.0f);
}

TEST(ReadPos, ANulEndsTheKeywordSearchAndAValue)
{
    Read scanner;
    // The NUL hides the comma behind it from the terminator search, so the second value swallows
    // the rest of the text, including the later keyword.
    scanner.SetText("DATA 1,2\0,DATA 3"s);
    EXPECT_EQ(scanner.Next(false), 1.0f);
    scanner.Next(false);  // "2\0,DATA 3..." has no terminator before the NUL: junk
    EXPECT_TRUE(scanner.FError);
    scanner.SetText("xx\0DATA 5"s);
    EXPECT_EQ(scanner.FText.substr(0, 2), "xx");  // no keyword before the NUL: the text stays whole
}

TEST(ReadPos, SetTextAgainStartsOver)
{
    Read scanner;
    scanner.SetText("DATA 8,9");
    EXPECT_EQ(scanner.Next(false), 8.0f);
    // The first text was left in the middle, with its 9 unread. Position and text must both be
    // replaced, or the new text would be entered at the old offset.
    scanner.SetText("DATA ,(3)");
    EXPECT_EQ(scanner.FPos, 1);
    EXPECT_FALSE(scanner.FGroupEnd);
    EXPECT_EQ(scanner.Next(true), 1.0f);
    EXPECT_EQ(scanner.Next(false), 3.0f);
    EXPECT_TRUE(scanner.FGroupEnd);
    EXPECT_EQ(scanner.FText, "DATA ,(3)\r\n");
}
