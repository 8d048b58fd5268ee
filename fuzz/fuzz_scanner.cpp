// Fuzzes the listing scanner: any byte string, read value by value until nothing is left.
#include "listing/Read.h"

#include "ModelInvariants.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Read scanner;
    scanner.SetText(std::string_view(reinterpret_cast<const char*>(data), size));
    // Enough calls to walk any input of this size; each read moves on or the text is used up.
    const std::size_t calls = size + 8;
    std::int32_t lastPos = scanner.FPos;
    for (std::size_t i = 0; i < calls; ++i) {
        const bool skip = size > 0 && (data[i % size] & 1) != 0;
        const float value = scanner.Next(skip);
        Require(std::isfinite(value), "finite value");
        Require(value >= -1024.0f && value <= 1024.0f, "value within the clamp");
        Require(!skip || value == 1.0f || value == 0.0f, "skipped value");
        Require(scanner.FPos >= lastPos, "position only grows");
        if (scanner.FPos == lastPos) {
            // Nothing left within reach: the scanner's state is its position, so every later
            // read gives this same empty result.
            Require(value == 0.0f && !scanner.FError && !scanner.FGroupEnd, "a read that stays put finds nothing");
            break;
        }
        lastPos = scanner.FPos;
    }
    return 0;
}
