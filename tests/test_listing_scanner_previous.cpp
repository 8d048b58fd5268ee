// The scanner against its previous form, which searched the text once per keyword and the window
// once per keyword and terminator: random listings with keywords, commas, line breaks,
// parentheses, NULs, Shift-JIS double-byte characters and long runs give the same text, values,
// flags and positions on both.
#include "listing/Read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <limits>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

namespace {

// --- The previous Read::Next, kept as it was ---------------------------------------------------

constexpr std::int32_t WindowLength = 256;
// Bounds the result of `PreviousNext` on both sides. `PreviousParseNumber` does not apply it.
constexpr float ValueLimit = 1024.0f;

// Takes a substring by 1-based index: `Copy("abc", 2, 5)` is "bc". An index below 1 counts as 1,
// and an excessive count is cut to what is there. The result is a view into `s` and must not
// outlive it.
std::string_view Copy(std::string_view s, std::int32_t index, std::int32_t count)
{
    if (index < 1)
        index = 1;
    // `substr` throws when its start lies beyond the text, and a position can do so after a value
    // that ran to the end of the window. Such a call must give an empty window instead.
    if (count <= 0 || static_cast<size_t>(index) > s.size())
        return {};
    return s.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

// A private copy of one value, so its parentheses can be removed without changing the listing. A
// value taken from the window has at most 254 characters and therefore fits.
struct ValueText {
    char bytes[WindowLength];
    size_t length = 0;

    explicit ValueText(std::string_view text) : length(std::min(text.size(), sizeof bytes))
    {
        std::copy_n(text.data(), length, bytes);
    }
    std::string_view View() const { return {bytes, length}; }
    bool DeleteFirst(char c)
    {
        // The search goes through `Read::Pos`, so a parenthesis byte that is the second half of a
        // double-byte character, or that stands behind a NUL, is not found and stays.
        const std::int32_t at = Read::Pos(View(), std::string_view(&c, 1));
        if (at == 0)
            return false;
        // `at` is 1-based, so `bytes + at` is the character behind the match. The ranges overlap,
        // which `std::copy` permits here because the destination starts before the source.
        std::copy(bytes + at, bytes + length, bytes + at - 1);
        --length;
        return true;
    }
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal exponent of the leading significant digit (1 for "5", 0 for "0.5", -1 for
// "0.05"), so an overflow can be told from an underflow without converting.
long long LeadingExponent(std::string_view integer, std::string_view fraction, long long exponent)
{
    const size_t firstInteger = integer.find_first_not_of('0');
    long long lead;
    if (firstInteger != std::string_view::npos) {
        // Leading zeros do not count: "0012" has size 4 with its first significant digit at index
        // 2, giving 2.
        lead = static_cast<long long>(integer.size() - firstInteger);
    } else {
        // Needs a nonzero digit in one of the two parts, since otherwise there is no first digit
        // to measure from. The caller handles all-zero numbers before it gets here.
        const size_t firstFraction = fraction.find_first_not_of('0');
        lead = -static_cast<long long>(firstFraction);
    }
    return lead + exponent;
}

// Accepts spaces, a sign, digits with an optional point, an optional exponent and spaces again,
// and the whole text must be used up. `value` is written only on success.
bool PreviousParseNumber(std::string_view text, float& value)
{
    size_t i = 0;
    const size_t n = text.size();
    // Consumes the longest run of accepted characters and returns it, possibly empty. It advances
    // the shared index `i`, so the order of the calls below is the grammar.
    auto run = [&](auto accept) {
        const size_t start = i;
        while (i < n && accept(text[i]))
            ++i;
        return text.substr(start, i - start);
    };
    auto isSpace = [](char c) { return c == ' '; };

    run(isSpace);
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::string_view integer = run(IsDigit);
    bool separator = false;
    std::string_view fraction;
    if (i < n && text[i] == '.') {
        separator = true;
        ++i;
        fraction = run(IsDigit);
    }
    // A point alone is enough, so "." and "-." are zero, while "-" and "e5" are rejected.
    if (integer.empty() && fraction.empty() && !separator)
        return false;
    bool negativeExponent = false;
    std::string_view exponentDigits;
    // The digits after the letter may be missing: "1e" and "1E+" leave the exponent at 0 and read
    // as 1.
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            negativeExponent = text[i++] == '-';
        exponentDigits = run(IsDigit);
    }
    run(isSpace);
    if (i != n)
        return false;

    // The exponent saturates: anything beyond this is out of float range either way.
    long long exponent = 0;
    for (const char c : exponentDigits)
        exponent = std::min<long long>(exponent * 10 + (c - '0'), 1'000'000'000LL);
    if (negativeExponent)
        exponent = -exponent;

    // Zero has to be settled before the range check. "0e99999" would otherwise be taken for an
    // overflow because of its exponent.
    const bool allZero = integer.find_first_not_of('0') == std::string_view::npos &&
                         fraction.find_first_not_of('0') == std::string_view::npos;
    float magnitude = 0.0f;
    if (!allZero) {
        const long long lead = LeadingExponent(integer, fraction, exponent);
        // The largest float has a leading exponent of 39 and the smallest nonzero one of -44, so
        // these cut-offs decide only clear cases. Numbers near the limits still go to
        // `from_chars`.
        if (lead > 40) {
            magnitude = std::numeric_limits<float>::max();
        } else if (lead < -50) {
            magnitude = 0.0f;
        } else {
            // A clean spelling for from_chars, which is locale-independent and rounds to the
            // nearest float32.
            char clean[2 * WindowLength];
            // Numbers must be shorter than a window: their digits, an added "0", the point, the
            // "e" and the exponent then fit into two window lengths. The sign is left out here and
            // applied at the end.
            char* end = clean;
            if (integer.empty())
                *end++ = '0';
            else
                end = std::copy(integer.begin(), integer.end(), end);
            if (!fraction.empty()) {
                *end++ = '.';
                end = std::copy(fraction.begin(), fraction.end(), end);
            }
            *end++ = 'e';
            end = std::to_chars(end, clean + sizeof clean, exponent).ptr;
            const auto result = std::from_chars(clean, end, magnitude);
            // `from_chars` leaves its output untouched when out of range, so the result is chosen
            // here: "3.4028236e38" has lead 39 and gives the largest float, "1e-46" has lead -45
            // and gives 0.
            if (result.ec == std::errc::result_out_of_range)
                magnitude = lead > 0 ? std::numeric_limits<float>::max() : 0.0f;
            else if (result.ec != std::errc())
                return false;
        }
    }
    // Negating a zero keeps its sign, so "-0" becomes negative zero. The bytewise comparisons
    // below depend on that.
    value = negative ? -magnitude : magnitude;
    return true;
}

void PreviousSetText(Read& r, std::string_view text)
{
    r.FText.assign(text);
    r.FText += "\r\n";
    const std::int32_t a = Read::Pos(r.FText, "data");
    const std::int32_t b = Read::Pos(r.FText, "DATA");
    // With both spellings present the earlier one wins. With one missing its position is 0, so the
    // larger number is the one that was found.
    const std::int32_t k = (a > 0 && b > 0) ? std::min(a, b) : std::max(a, b);
    if (k > 1)
        r.FText.erase(0, static_cast<size_t>(k - 1));
    r.FPos = 1;
    r.FError = false;
    r.FGroupEnd = false;
}

float PreviousNext(Read& r, bool skip)
{
    r.FGroupEnd = false;
    r.FError = false;
    float result = 0.0f;

    const std::string_view w = Copy(r.FText, r.FPos, WindowLength);
    // The window length doubles as "no start found" and as the upper bound for the candidates
    // below.
    std::int32_t s = WindowLength;
    // This candidate is taken without a comparison, so "data" at index 253 gives a start of 257.
    // The other two can only lower the start.
    if (const std::int32_t p = Read::Pos(w, "data"); p > 0)
        s = p + 4;
    if (const std::int32_t q = Read::Pos(w, "DATA"); q > 0 && q + 4 < s)
        s = q + 4;
    if (const std::int32_t c = Read::Pos(w, ","); c > 0 && c + 1 < s)
        s = c + 1;

    if (s != WindowLength) {
        const std::string_view v = Copy(w, s, WindowLength);
        std::int32_t e = 0;
        for (const std::string_view terminator : {"\r", "\n", ","}) {
            const std::int32_t at = Read::Pos(v, terminator);
            if (at > 0 && (e == 0 || at < e))
                e = at;
        }
        // Without a terminator the value takes everything up to the end of the window.
        if (e == 0)
            e = WindowLength - 1;
        // Both offsets are 1-based, hence the 2. For "DATA 12,345" at position 1, s is 5 and e is
        // 4, which puts the position at 8, on the comma.
        r.FPos += s + e - 2;

        ValueText t(Copy(v, 1, e - 1));
        // The parentheses are handled before `skip` is looked at, so a skipped value can still end
        // a group.
        if (t.DeleteFirst(')'))
            r.FGroupEnd = true;
        t.DeleteFirst('(');
        if (skip) {
            result = 1.0f;
        } else if (!PreviousParseNumber(t.View(), result)) {
            result = 0.0f;
            r.FError = true;
        }
    }
    return std::clamp(result, -ValueLimit, ValueLimit);
}

// --- Random listings ---------------------------------------------------------------------------

std::string RandomListing(std::mt19937& random)
{
    static const char* const pieces[] = {"DATA ", "data", "DATA", ",", ",", ",", "\r\n", "\r", "\n", "(", ")",
                                         " ", "-", "+", ".", "e", "E", "7", "0", "12", "3.5", "1e3", "x",
                                         "REM ", "METADATA", "-0", "0.000001", "123456789012345678901234567890",
                                         "3.4028236e38", "1e-46", "99999999999999999999999999999999999999999", ".5",
                                         "5.", "+7.25", "1e", "-.e", "0.1000000000000000055511151231257827"};
    std::string text;
    const int parts = static_cast<int>(random() % 400);
    for (int i = 0; i < parts; ++i) {
        const unsigned kind = random() % 100;
        if (kind < 70) {
            text += pieces[random() % std::size(pieces)];
        } else if (kind < 78) {
            // The first byte lies between 0x81 and 0x9F. The second may be a comma, a letter of a
            // keyword or a NUL, which is where a bytewise search and a character-wise one part.
            text += static_cast<char>(0x81 + random() % 0x1F);  // a lead byte, then any byte
            text += static_cast<char>(random() % 256);
        } else if (kind < 82) {
            // A lead byte from 0xE0 to 0xFC with no partner of its own takes the first byte of
            // whatever piece follows.
            text += static_cast<char>(0xE0 + random() % 0x1D);
        } else if (kind < 84) {
            text += '\0';
        } else if (kind < 88) {
            // Runs of up to 299 equal characters can outgrow the window, which brings up values
            // without a terminator and streams that no longer move.
            text.append(static_cast<size_t>(random() % 300), static_cast<char>("x-, 9"[random() % 5]));
        } else {
            text += static_cast<char>(random() % 256);
        }
    }
    return text;
}

}  // namespace

TEST(ReadAgainstPrevious, RandomListingsGiveTheSameStream)
{
    // A fixed seed gives the same generator sequence on every run, so the listing number in a
    // failure message identifies the case.
    std::mt19937 random(20261222);
    for (int listing = 0; listing < 3000; ++listing) {
        const std::string text = RandomListing(random);
        Read ours, previous;
        ours.SetText(text);
        PreviousSetText(previous, text);
        ASSERT_EQ(ours.FText, previous.FText) << "listing " << listing;
        for (int call = 0; call < 400; ++call) {
            const bool skip = random() % 5 == 0;
            const float a = ours.Next(skip), b = PreviousNext(previous, skip);
            // Comparing bytes also tells negative zero from positive zero, which `==` does not.
            ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "listing " << listing << ", call " << call;
            ASSERT_EQ(ours.FPos, previous.FPos) << "listing " << listing << ", call " << call;
            ASSERT_EQ(ours.FError, previous.FError) << "listing " << listing << ", call " << call;
            ASSERT_EQ(ours.FGroupEnd, previous.FGroupEnd) << "listing " << listing << ", call " << call;
        }
    }
}

TEST(ReadAgainstPrevious, RandomNumbersConvertToTheSameFloat)
{
    std::mt19937 random(602346);
    // Repeated characters are drawn more often, here zeros, points and spaces. The terminating NUL
    // is excluded by the `- 1` below.
    const char alphabet[] = "0123456789000..eE+-  ";
    for (int i = 0; i < 200000; ++i) {
        std::string text(static_cast<size_t>(random() % 24), ' ');
        for (char& c : text)
            c = alphabet[random() % (sizeof alphabet - 1)];
        if (random() % 4 == 0)
            text = std::to_string(random()) + "." + std::to_string(random()) + (random() % 2 ? "e-" + std::to_string(random() % 60) : "");
        float ours = -1.0f, previous = -1.0f;
        const bool a = Read::ParseNumber(text, ours), b = PreviousParseNumber(text, previous);
        ASSERT_EQ(a, b) << text;
        if (a) {
            ASSERT_EQ(std::memcmp(&ours, &previous, sizeof ours), 0) << text;
        }
    }
}

TEST(ReadAgainstPrevious, PlainNumbersAtTheEdgesConvertToTheSameFloat)
{
    // Digits, "." and "-" alone, as the writer writes them, where the range or the syntax decides.
    const std::string tiny = "0." + std::string(60, '0') + "1", huge = std::string(45, '9');
    // 45 nines are beyond float range and become its largest value, 39 threes still fit, and the
    // tiny number falls to a zero that keeps its sign. The remaining texts test the syntax.
    for (const std::string& text :
         {tiny, "-" + tiny, huge, "-" + huge, huge + ".5", "-" + std::string(39, '3'), std::string(38, '3') + ".25",
          std::string("."), std::string("-."), std::string("-"), std::string("--5"), std::string("5-"),
          std::string("1.2.3"), std::string("-0"), std::string(" -0.0"), std::string("  -.5"), std::string("5."),
          std::string("007"), std::string("-1024.5"), std::string("0.1000000000000000055511151231257827")}) {
        float ours = -1.0f, previous = -1.0f;
        const bool a = Read::ParseNumber(text, ours), b = PreviousParseNumber(text, previous);
        ASSERT_EQ(a, b) << text;
        // Compared for rejected texts as well: both functions must then leave the initial -1 in
        // place.
        EXPECT_EQ(std::memcmp(&ours, &previous, sizeof ours), 0) << text;
    }
}
