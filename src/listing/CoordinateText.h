// Number texts of the DATA listing: coordinates in the general format with 7 significant digits.
#pragma once

#include <string>

// Magnitudes below this are written, and kept in the model, as 0.
constexpr double ListingZeroBelow = 0.00001;

// True when the value is written as 0 and must be zeroed in the model (the float widened exactly
// to double, compared strictly below the double constant). Non-finite values count as zero too,
// so they can never reach a listing.
bool IsListingZero(float value);

// The listing text of a coordinate: "0", fixed notation for decimal exponents -3 to 7 ("0.0001",
// "1024.063", "1000000"), scientific outside ("1.00001E-5", "1E7"). Rounding is to 7 significant
// digits of the exact float value, a half away from zero; the separator is always ".".
std::string CoordinateText(float value);
