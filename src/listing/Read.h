// The listing scanner: reads the numbers of a DATA listing one by one, knowing nothing of BASIC
// syntax. A value is the text after the keyword "DATA" (or "data") or after a comma, up to the
// next comma or line break. Texts are byte strings in Shift-JIS; positions are 1-based.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class Read {
public:
    bool FError = false;     // the last value read was not a number
    bool FGroupEnd = false;  // the last value read contained ")", closing a corner list
    std::string FText;       // the text being scanned; empty until SetText
    std::int32_t FPos = 0;   // where the next search starts; after a read, the value's terminator

    static constexpr std::int32_t WindowLength = 256;  // characters Next searches from FPos on
    static constexpr float ValueLimit = 1024.0f;       // every value is clamped to ±ValueLimit

    // Takes a copy of text followed by CR LF, drops everything before the first keyword, and
    // starts over at its beginning.
    void SetText(std::string_view text);
    // The next value, rounded to float32 and clamped to [-1024, 1024]; 0 with FError for a text
    // that is not a number, 0 with no flag once nothing is left. With skip, returns 1 without
    // looking at the value's text.
    float Next(bool skip);

    // 1-based index of the first occurrence of t in s, 0 if none. s is Shift-JIS: an occurrence
    // beginning on the second byte of a double-byte character does not count, and a NUL byte
    // ends s.
    static std::int32_t Pos(std::string_view s, std::string_view t);
    // The number syntax of a value: spaces, optional sign, digits with an optional "." and
    // fraction (at least one digit or the "."), optional exponent ("E"/"e", optional sign,
    // possibly no digits), spaces. Gives false when text is not a number; otherwise the nearest
    // float32, a magnitude beyond the float range giving the largest finite float of its sign
    // and one below it a zero, so the result is always finite.
    static bool ParseNumber(std::string_view text, float& value);
    // Where the next value starts in a window of the text (1-based): after its first keyword
    // "data" or "DATA" or its first comma, whichever comes first; WindowLength when none does.
    static std::int32_t ValueStart(std::string_view window);

private:
    static std::string_view Copy(std::string_view s, std::int32_t index, std::int32_t count);
};
