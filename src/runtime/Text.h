// Text and numbers as the game shows and reads them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pachislot {

// Lenient reading: the number at the start of the text. Blanks (space, tab) are skipped, an
// optional sign, digits with "." as the decimal mark and an optional exponent (1e3, 2.5E-2) are
// read; reading stops at the first character that cannot continue the number. A text that does
// not begin with a number reads as 0. Never raises.
double valLenient(std::string_view text) noexcept;

// Strict reading: the whole text, blanks around it aside, must be one number in the form above;
// anything else (empty text included) raises the type-mismatch error (13). A number beyond the
// double range raises the overflow error (6).
double toNumberStrict(std::string_view text);

// Integers as plain decimal text: a leading "-" when negative, no blanks, no grouping.
std::string integerText(std::int64_t value);

// Reals with at most 7 (single) or 15 (double) significant digits, no trailing zeros, no point
// for a whole number, "." as the decimal mark. E notation ("1.5E+20", "1E-05") when the decimal
// exponent is below -4 or at least the number of digits, as %g would choose it.
std::string singleText(float value);
std::string doubleText(double value);

}  // namespace pachislot
