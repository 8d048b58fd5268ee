// The scanner against its previous form, which searched the text once per keyword and the window
// once per keyword and terminator: random listings with keywords, commas, line breaks,
// parentheses, NULs, Shift-JIS double-byte characters and long runs give the same text, values,
// flags and positions on both.
#include "listing/Read.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

namespace {

// --- The previous Read::Next, kept as it was ---------------------------------------------------

constexpr std::int32_t WindowLength = 256;
constexpr float ValueLimit = 1024.0f;

std::string_view Copy(std::string_view s, std::int32_t index, std::int32_t count)
{
    if (index < 1)
        index = 1;
    if (count <= 0 || static_cast<size_t>(index) > s.size())
        return {};
    return s.substr(static_cast<size_t>(index - 1), static_cast<size_t>(count));
}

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
        const std::int32_t at = Read::Pos(View(), std::string_view(&c, 1));
        if (at == 0)
            return false;
        std::copy(bytes + at, bytes + length, bytes + at - 1);
        --length;
        return true;
    }
};

void PreviousSetText(Read& r, std::string_view text)
{
    r.FText.assign(text);
    r.FText += "\r\n";
    const std::int32_t a = Read::Pos(r.FText, "data");
    const std::int32_t b = Read::Pos(r.FText, "DATA");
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
    std::int32_t s = WindowLength;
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
        if (e == 0)
            e = WindowLength - 1;
        r.FPos += s + e - 2;

        ValueText t(Copy(v, 1, e - 1));
        if (t.DeleteFirst(')'))
            r.FGroupEnd = true;
        t.DeleteFirst('(');
        if (skip) {
            result = 1.0f;
        } else if (!Read::ParseNumber(t.View(), result)) {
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
                                         "REM ", "METADATA"};
    std::string text;
    const int parts = static_cast<int>(random() % 400);
    for (int i = 0; i < parts; ++i) {
        const unsigned kind = random() % 100;
        if (kind < 70) {
            text += pieces[random() % std::size(pieces)];
        } else if (kind < 78) {
            text += static_cast<char>(0x81 + random() % 0x1F);  // a lead byte, then any byte
            text += static_cast<char>(random() % 256);
        } else if (kind < 82) {
            text += static_cast<char>(0xE0 + random() % 0x1D);
        } else if (kind < 84) {
            text += '\0';
        } else if (kind < 88) {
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
            ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "listing " << listing << ", call " << call;
            ASSERT_EQ(ours.FPos, previous.FPos) << "listing " << listing << ", call " << call;
            ASSERT_EQ(ours.FError, previous.FError) << "listing " << listing << ", call " << call;
            ASSERT_EQ(ours.FGroupEnd, previous.FGroupEnd) << "listing " << listing << ", call " << call;
        }
    }
}
