// Listing scanner `Read`: keyword and comma search in a 256-character window, value syntax.
#include "listing/Read.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <string>

namespace {

constexpr std::int32_t WindowLength = Read::WindowLength;

constexpr bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Where the Shift-JIS walk of a text goes after index i: past both bytes of a double-byte
// character, past one otherwise. A lead byte at the end, or before a NUL (which ends the text),
// stands alone.
size_t NextCharacter(std::string_view s, size_t i);

// How the walks below see each byte: most bytes are passed over at once; a lead byte takes its
// trail byte along (NextCharacter); the bytes that may start or end a value, or end the text, are
// looked at.
enum CharClass : std::uint8_t { Passed, LeadByte, Looked };

constexpr std::array<CharClass, 256> CharClasses = [] {
    std::array<CharClass, 256> classes{};
    for (int c = 0; c < 256; ++c)
        classes[c] = IsLeadByte(static_cast<unsigned char>(c)) ? LeadByte : Passed;
    for (const char c : {',', 'd', 'D', '\r', '\n', '(', ')', '\0'})
        classes[static_cast<unsigned char>(c)] = Looked;
    return classes;
}();

CharClass ClassOf(char c) { return CharClasses[static_cast<unsigned char>(c)]; }

size_t NextCharacter(std::string_view s, size_t i)
{
    return ClassOf(s[i]) == LeadByte && i + 1 < s.size() && s[i + 1] != '\0' ? i + 2 : i + 1;
}

bool KeywordAt(std::string_view s, size_t i, size_t end, std::string_view keyword)
{
    return end - i >= keyword.size() && s.compare(i, keyword.size(), keyword) == 0;
}

// The 1-based start of the value in the window w: just after the first "data", "DATA" or ",";
// WindowLength when there is none. The searches for the three walk the same characters, so they
// are one walk, and the first match it meets gives the smallest start (a later one can only start
// later). A NUL ends the walk.
std::int32_t WalkToValueStart(std::string_view w)
{
    const auto at = [](size_t i) { return static_cast<std::int32_t>(i + 1); };  // 1-based
    for (size_t i = 0, end = w.size(); i < end; i = NextCharacter(w, i)) {
        if (ClassOf(w[i]) != Looked)
            continue;
        if (w[i] == '\0')
            break;
        if (w[i] == ',')
            return std::min(at(i) + 1, WindowLength);  // a start at or past the window's end: none
        if (w[i] == 'd' && KeywordAt(w, i, end, "data"))
            return at(i) + 4;  // the first candidate: taken even one past the window's end
        if (w[i] == 'D' && KeywordAt(w, i, end, "DATA"))
            return std::min(at(i) + 4, WindowLength);
    }
    return WindowLength;
}

// The 1-based index of the first "data" or "DATA" in s, 0 when neither occurs: the two searches
// in one walk, since the first keyword it meets is the earlier of the two.
std::int32_t FirstKeyword(std::string_view s)
{
    for (size_t i = 0, end = s.size(); i < end; i = NextCharacter(s, i)) {
        if (ClassOf(s[i]) != Looked)
            continue;
        if (s[i] == '\0')
            break;
        if ((s[i] == 'd' && KeywordAt(s, i, end, "data")) || (s[i] == 'D' && KeywordAt(s, i, end, "DATA")))
            return static_cast<std::int32_t>(i + 1);
    }
    return 0;
}

// One walk over the rest of the window v: the 1-based end e of the value (the first CR, LF or ",";
// WindowLength - 1 when none), and the indices in its text of the first ")" and of the first "("
// (npos when none). The walk of the value's text is the walk of v, and deleting the ")" (a
// single-byte character) leaves the later characters where the walk finds them.
struct ValueShape {
    std::int32_t e = WindowLength - 1;
    size_t close = std::string_view::npos;
    size_t open = std::string_view::npos;
};

ValueShape ScanValue(std::string_view v)
{
    ValueShape shape;
    size_t i = 0;
    for (const size_t end = v.size(); i < end; i = NextCharacter(v, i)) {
        const char c = v[i];
        if (ClassOf(c) != Looked)
            continue;
        if (c == '\0')
            break;
        if (c == '\r' || c == '\n' || c == ',') {
            shape.e = static_cast<std::int32_t>(i + 1);
            return shape;
        }
        if (c == ')' && shape.close == std::string_view::npos)
            shape.close = i;
        else if (c == '(' && shape.open == std::string_view::npos)
            shape.open = i;
    }
    // No terminator: the text is the first WindowLength - 2 characters, and only what lies in it counts.
    const size_t length = static_cast<size_t>(WindowLength - 2);
    if (shape.close != std::string_view::npos && shape.close >= length)
        shape.close = std::string_view::npos;
    if (shape.open != std::string_view::npos && shape.open >= length)
        shape.open = std::string_view::npos;
    return shape;
}

// A value's text without its first ")" and first "(", held without touching the heap.
struct ValueText {
    char bytes[WindowLength];
    size_t length = 0;

    ValueText(std::string_view text, size_t close, size_t open)
    {
        for (size_t i = 0; i < text.size() && length < sizeof bytes; ++i)
            if (i != close && i != open)
                bytes[length++] = text[i];
    }
    std::string_view View() const { return {bytes, length}; }
};

// Where a mantissa's first nonzero digit is: its index in the integer digits, or else in the
// fraction's (npos where a part has none, and the fraction is not searched once the integer has
// one). Both npos: the value is zero.
struct FirstNonzero {
    size_t integer;
    size_t fraction;
};

FirstNonzero FindFirstNonzero(std::string_view integer, std::string_view fraction)
{
    const size_t inInteger = integer.find_first_not_of('0');
    return {inInteger, inInteger == std::string_view::npos ? fraction.find_first_not_of('0') : std::string_view::npos};
}

// The decimal exponent of the leading significant digit (1 for "5", 0 for "0.5", -1 for
// "0.05"), so an overflow can be told from an underflow without converting. The value is not zero.
long long LeadingExponent(std::string_view integer, FirstNonzero first, long long exponent)
{
    const long long lead = first.integer != std::string_view::npos
                               ? static_cast<long long>(integer.size() - first.integer)
                               : -static_cast<long long>(first.fraction);
    return lead + exponent;
}

// Digits with an optional "." and no exponent, as the writer writes them, are a spelling that
// from_chars takes as it is; false when it does not settle the value (out of range, say).
bool ConvertAsWritten(const char* first, const char* last, float& magnitude)
{
    const auto result = std::from_chars(first, last, magnitude);
    return result.ec == std::errc() && result.ptr == last;
}

// Any other value is spelled out cleanly for from_chars, which is locale-independent and rounds to
// the nearest float32. lead is the decimal exponent of the leading digit (LeadingExponent).
bool ConvertSpelledOut(std::string_view integer, std::string_view fraction, long long exponent, long long lead,
                       float& magnitude)
{
    // A value read from a window fits the buffer on the stack; a longer text (OBJ words, say) is
    // spelled out on the heap, so no length can run past the buffer.
    char onStack[2 * WindowLength];
    std::string onHeap;
    char* clean = onStack;
    size_t capacity = sizeof onStack;
    if (const size_t needed = integer.size() + fraction.size() + 32; needed > capacity) {
        onHeap.resize(needed);
        clean = onHeap.data();
        capacity = needed;
    }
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
    end = std::to_chars(end, clean + capacity, exponent).ptr;
    const auto result = std::from_chars(clean, end, magnitude);
    if (result.ec == std::errc::result_out_of_range)
        magnitude = lead > 0 ? std::numeric_limits<float>::max() : 0.0f;
    else if (result.ec != std::errc())
        return false;
    return true;
}

constexpr std::array<bool, 256> PlainNumberBytes = [] {
    std::array<bool, 256> plain{};
    for (const char c : {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '.', '-'})
        plain[static_cast<unsigned char>(c)] = true;
    return plain;
}();

// A value as the writer writes it: spaces, then nothing but digits, "." and "-". Where from_chars
// takes all of such a text, it reads it as the full syntax would (a "-" first, digits with at most
// one ".", no exponent), to the nearest float32; false for anything else, which goes the long way:
// a "+", an exponent, a trailing space, a text from_chars stops short of or finds out of range.
bool ParseAsWritten(std::string_view text, float& value)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i == text.size())
        return false;
    for (size_t k = i; k < text.size(); ++k)
        if (!PlainNumberBytes[static_cast<unsigned char>(text[k])])
            return false;
    float read = 0.0f;
    const auto result = std::from_chars(text.data() + i, text.data() + text.size(), read);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size())
        return false;
    value = read;
    return true;
}

}  // namespace

std::int32_t Read::Pos(std::string_view s, std::string_view t)
{
    if (t.empty())
        return 0;
    const size_t end = std::min(s.find('\0'), s.size());
    size_t i = 0;
    while (i < end && end - i >= t.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == static_cast<unsigned char>(t[0]) && s.compare(i, t.size(), t) == 0)
            return static_cast<std::int32_t>(i + 1);
        i = NextCharacter(s, i);
    }
    return 0;
}

inline std::string_view Read::Copy(std::string_view s, std::int32_t index, std::int32_t count)
{
    if (index < 1)
        index = 1;
    if (count <= 0 || static_cast<size_t>(index) > s.size())
        return {};
    return s.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

bool Read::ParseNumber(std::string_view text, float& value)
{
    if (ParseAsWritten(text, value))  // the common case, in one pass and one conversion
        return true;
    size_t i = 0;
    const size_t n = text.size();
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
    if (integer.empty() && fraction.empty() && !separator)
        return false;
    const size_t mantissaEnd = i;
    bool negativeExponent = false;
    std::string_view exponentDigits;
    const bool exponentMarked = i < n && (text[i] == 'E' || text[i] == 'e');
    if (exponentMarked) {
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

    const FirstNonzero first = FindFirstNonzero(integer, fraction);
    const bool allZero = first.integer == std::string_view::npos && first.fraction == std::string_view::npos;
    float magnitude = 0.0f;
    if (!allZero) {
        const long long lead = LeadingExponent(integer, first, exponent);
        if (lead > 40) {
            magnitude = std::numeric_limits<float>::max();
        } else if (lead < -50) {
            magnitude = 0.0f;
        } else if (exponentMarked || !ConvertAsWritten(integer.data(), text.data() + mantissaEnd, magnitude)) {
            if (!ConvertSpelledOut(integer, fraction, exponent, lead, magnitude))
                return false;
        }
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

void Read::SetText(std::string_view text)
{
    // Everything before the first keyword is dropped, so only the rest is copied. The added CR LF
    // cannot hold or complete a keyword, so the search runs over the text itself.
    const std::int32_t k = FirstKeyword(text);
    FText.reserve(text.size() + 2);
    FText.assign(k > 1 ? text.substr(static_cast<size_t>(k - 1)) : text);
    FText += "\r\n";
    FPos = 1;
    FError = false;
    FGroupEnd = false;
}

std::int32_t Read::ValueStart(std::string_view window)
{
    return WalkToValueStart(window);
}

float Read::Next(bool skip)
{
    FGroupEnd = false;
    FError = false;
    float result = 0.0f;

    const std::string_view w = Copy(FText, FPos, WindowLength);
    const std::int32_t s = ValueStart(w);

    if (s != WindowLength) {
        const std::string_view v = Copy(w, s, WindowLength);
        const ValueShape shape = ScanValue(v);
        const std::int32_t e = shape.e;
        FPos += s + e - 2;

        const std::string_view t = Copy(v, 1, e - 1);
        FGroupEnd = shape.close != std::string_view::npos;
        if (skip) {
            result = 1.0f;
        } else if (const bool parsed = shape.close == std::string_view::npos && shape.open == std::string_view::npos
                                           ? ParseNumber(t, result)
                                           : ParseNumber(ValueText(t, shape.close, shape.open).View(), result);
                   !parsed) {
            result = 0.0f;
            FError = true;
        }
    }
    return std::clamp(result, -ValueLimit, ValueLimit);
}
