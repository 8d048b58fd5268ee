// DATA listing number format: 7 significant digits of the exact float value, half away from zero.
#include "listing/CoordinateText.h"

#include <charconv>
#include <cmath>

namespace {

constexpr int SignificantDigits = 7;

// Enough fraction digits to spell every float32 of magnitude 1e-5 or more exactly (at most 36
// significant digits below 1 and 39 above), so the digit after the seventh is the true one and
// no earlier rounding can leak into ours.
constexpr int ExactPrecision = 60;

struct Decimal {
    char digits[SignificantDigits];  // d1 .. dk, d1 != '0'
    int count = 0;                    // k, 1..7, trailing zeros removed
    int exponent = 0;                 // E of 0.d1d2..dk x 10^E
};

Decimal RoundToSignificant(double magnitude)
{
    char text[ExactPrecision + 16];
    const auto result = std::to_chars(text, text + sizeof text, magnitude,
                                      std::chars_format::scientific, ExactPrecision);
    // text is "d.ddd...e±XX"
    char all[ExactPrecision + 1];
    int n = 0;
    const char* p = text;
    for (; p < result.ptr && *p != 'e'; ++p)
        if (*p != '.')
            all[n++] = *p;
    // to_chars writes no terminator: read the exponent within the text it wrote.
    const char* exponentStart = p + 1;
    const bool negativeExponent = exponentStart < result.ptr && *exponentStart == '-';
    if (exponentStart < result.ptr && (*exponentStart == '-' || *exponentStart == '+'))
        ++exponentStart;
    int sciExponent = 0;
    std::from_chars(exponentStart, result.ptr, sciExponent);
    if (negativeExponent)
        sciExponent = -sciExponent;

    Decimal d;
    for (int i = 0; i < SignificantDigits; ++i)
        d.digits[i] = all[i];
    d.exponent = sciExponent + 1;
    // A remainder of one half or more of the last kept digit rounds away from zero; the digit
    // after it decides, since the expansion is exact.
    if (all[SignificantDigits] >= '5') {
        int i = SignificantDigits - 1;
        while (i >= 0 && d.digits[i] == '9')
            d.digits[i--] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else {  // 9999999.5 -> 1000000 one decade up
            d.digits[0] = '1';
            ++d.exponent;
        }
    }
    d.count = SignificantDigits;
    while (d.count > 1 && d.digits[d.count - 1] == '0')
        --d.count;
    return d;
}

std::string FixedText(const Decimal& d)
{
    std::string out;
    if (d.exponent <= 0) {
        out = "0.";
        out.append(static_cast<size_t>(-d.exponent), '0');
        out.append(d.digits, static_cast<size_t>(d.count));
        return out;
    }
    for (int i = 0; i < d.exponent; ++i)
        out += i < d.count ? d.digits[i] : '0';
    if (d.count > d.exponent) {
        out += '.';
        out.append(d.digits + d.exponent, static_cast<size_t>(d.count - d.exponent));
    }
    return out;
}

std::string ScientificText(const Decimal& d)
{
    std::string out(1, d.digits[0]);
    if (d.count > 1) {
        out += '.';
        out.append(d.digits + 1, static_cast<size_t>(d.count - 1));
    }
    out += 'E';
    out += std::to_string(d.exponent - 1);
    return out;
}

}  // namespace

bool IsListingZero(float value)
{
    const double wide = value;
    return !std::isfinite(wide) || std::fabs(wide) < ListingZeroBelow;
}

std::string CoordinateText(float value)
{
    if (IsListingZero(value))
        return "0";
    const double wide = value;
    const Decimal d = RoundToSignificant(std::fabs(wide));
    std::string text = d.exponent >= -3 && d.exponent <= 7 ? FixedText(d) : ScientificText(d);
    if (wide < 0)
        text.insert(text.begin(), '-');
    return text;
}
