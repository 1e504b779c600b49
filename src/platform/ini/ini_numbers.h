// Numbers as the options file spells them: a 15-significant-digit writer and the strict readers
// for floats and 32-bit integers. Pure functions on text, no locale and no I/O, so a fuzzer can
// call them directly; the decimal separator is always passed in by the caller.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// At most 15 significant digits, a 16th digit of 5 or more rounding up, trailing zeros and a bare
// separator dropped. Plain positional notation for 1E-5 <= |value| < 1E15 ("0.699999988079071",
// "2.5", "5"), otherwise "1.5E-7" / "1E15" style; "NAN", "INF", "-INF" for the non-finite values.
std::string FloatToIniText(double value, char decimalSeparator);

// The whole text must be: spaces, an optional sign, digits, optionally the separator and digits,
// optionally E/e with an optional sign and digits, spaces. Something must follow the leading spaces
// and the sign, but the digits may be missing (the separator alone reads as 0). No value when the text
// does not match or the number is too large for a double; a number too small reads as zero.
std::optional<double> ParseIniFloat(std::string_view text, char decimalSeparator);

// Optional spaces, an optional sign, then decimal digits, or hexadecimal digits after "$", "x", "X",
// "0x" or "0X"; nothing may follow. No value when the text does not match or the signed value lies
// outside the 32-bit range ("$FFFFFFFF" is 4294967295, not -1).
std::optional<std::int32_t> ParseIniInteger(std::string_view text);
