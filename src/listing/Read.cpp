// Listing scanner `Read`: keyword and comma search in a 256-character window, value syntax.
#include "listing/Read.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace {

constexpr std::int32_t WindowLength = Read::WindowLength;

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A value's text, at most one window long, held without touching the heap.
struct ValueText {
    char bytes[WindowLength];
    size_t length = 0;

    explicit ValueText(std::string_view text) : length(std::min(text.size(), sizeof bytes))
    {
        std::copy_n(text.data(), length, bytes);
    }
    std::string_view View() const { return {bytes, length}; }
    // Removes the first c that Read::Pos finds; true when there was one.
    bool DeleteFirst(char c)
    {
        const std::int32_t at = Read::Pos(View(), std::string_view(&c, 1));
        if (at == 0)
            return false;
        std::copy(bytes + at, bytes + length, bytes + at - 1);
        --length;
        return true;
    }
};

// The decimal exponent of the leading significant digit (1 for "5", 0 for "0.5", -1 for
// "0.05"), so an overflow can be told from an underflow without converting.
long long LeadingExponent(std::string_view integer, std::string_view fraction, long long exponent)
{
    const size_t firstInteger = integer.find_first_not_of('0');
    long long lead;
    if (firstInteger != std::string_view::npos) {
        lead = static_cast<long long>(integer.size() - firstInteger);
    } else {
        const size_t firstFraction = fraction.find_first_not_of('0');
        lead = -static_cast<long long>(firstFraction);
    }
    return lead + exponent;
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
        i += IsLeadByte(c) && i + 1 < end ? 2 : 1;
    }
    return 0;
}

std::string_view Read::Copy(std::string_view s, std::int32_t index, std::int32_t count)
{
    if (index < 1)
        index = 1;
    if (count <= 0 || static_cast<size_t>(index) > s.size())
        return {};
    return s.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

bool Read::ParseNumber(std::string_view text, float& value)
{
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
    bool negativeExponent = false;
    std::string_view exponentDigits;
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

    const bool allZero = integer.find_first_not_of('0') == std::string_view::npos &&
                         fraction.find_first_not_of('0') == std::string_view::npos;
    float magnitude = 0.0f;
    if (!allZero) {
        const long long lead = LeadingExponent(integer, fraction, exponent);
        if (lead > 40) {
            magnitude = std::numeric_limits<float>::max();
        } else if (lead < -50) {
            magnitude = 0.0f;
        } else {
            // A clean spelling for from_chars, which is locale-independent and rounds to the
            // nearest float32.
            char clean[2 * WindowLength];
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
            if (result.ec == std::errc::result_out_of_range)
                magnitude = lead > 0 ? std::numeric_limits<float>::max() : 0.0f;
            else if (result.ec != std::errc())
                return false;
        }
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

void Read::SetText(std::string_view text)
{
    FText.assign(text);
    FText += "\r\n";
    const std::int32_t a = Pos(FText, "data");
    const std::int32_t b = Pos(FText, "DATA");
    const std::int32_t k = (a > 0 && b > 0) ? std::min(a, b) : std::max(a, b);
    if (k > 1)
        FText.erase(0, static_cast<size_t>(k - 1));
    FPos = 1;
    FError = false;
    FGroupEnd = false;
}

std::int32_t Read::ValueStart(std::string_view window)
{
    std::int32_t s = WindowLength;
    if (const std::int32_t p = Pos(window, "data"); p > 0)
        s = p + 4;
    if (const std::int32_t q = Pos(window, "DATA"); q > 0 && q + 4 < s)
        s = q + 4;
    if (const std::int32_t c = Pos(window, ","); c > 0 && c + 1 < s)
        s = c + 1;
    return s;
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
        std::int32_t e = 0;
        for (const std::string_view terminator : {"\r", "\n", ","}) {
            const std::int32_t at = Pos(v, terminator);
            if (at > 0 && (e == 0 || at < e))
                e = at;
        }
        if (e == 0)
            e = WindowLength - 1;
        FPos += s + e - 2;

        ValueText t(Copy(v, 1, e - 1));
        if (t.DeleteFirst(')'))
            FGroupEnd = true;
        t.DeleteFirst('(');
        if (skip) {
            result = 1.0f;
        } else if (!ParseNumber(t.View(), result)) {
            result = 0.0f;
            FError = true;
        }
    }
    return std::clamp(result, -ValueLimit, ValueLimit);
}
