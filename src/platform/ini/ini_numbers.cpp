// Text <-> number conversions of the options file. std::to_chars and std::from_chars do the binary
// work because they ignore the C locale; everything around them (grammar, rounding rule, layout)
// is ours. Inputs may be hostile (hand-edited or fuzzed files): every loop is one linear pass.
#include "platform/ini/ini_numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

constexpr int SignificantDigits = 15;

// Far beyond any double's decimal exponent (about -343 to 309): used to saturate absurd exponents
// in the input so the arithmetic on them cannot overflow.
constexpr long long ExponentCap = 1'000'000;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The exact decimal expansion of a finite, positive value: its digits and the power of ten of the
// first one (value = d.ddd x 10^exponent). 780 digits cover the longest expansion a double has (767),
// so the 16th digit we look at is the true one, never the product of an earlier rounding.
struct TDecimalDigits {
  std::string Digits;
  int Exponent = 0;
};

TDecimalDigits ExactDigits(double magnitude) {
  std::array<char, 800> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                    std::chars_format::scientific, 779);
  const std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
  const std::size_t e = text.find('e');
  TDecimalDigits out;
  out.Digits.reserve(e);
  for (std::size_t i = 0; i < e; ++i)
    if (IsDigit(text[i])) out.Digits.push_back(text[i]);
  const std::string_view exponent = text.substr(e + 1);
  const bool negative = exponent.front() == '-';
  int value = 0;
  for (char c : exponent.substr(1))
    value = value * 10 + (c - '0');
  out.Exponent = negative ? -value : value;
  return out;
}

} // namespace

std::string FloatToIniText(double value, char decimalSeparator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";

  TDecimalDigits exact = ExactDigits(std::fabs(value));
  std::string digits = exact.Digits.substr(0, SignificantDigits);
  int exponent = exact.Exponent;
  // Half-up on the exact 16th digit, which is what "a 16th digit of 5 or more rounds up" says;
  // round-to-even would differ on exact ties such as 1000000000000005.
  if (exact.Digits[SignificantDigits] >= '5') {
    int i = SignificantDigits - 1;
    while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9')
      digits[static_cast<std::size_t>(i--)] = '0';
    if (i >= 0) {
      ++digits[static_cast<std::size_t>(i)];
    } else {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++exponent;
    }
  }
  while (digits.size() > 1 && digits.back() == '0')
    digits.pop_back();

  std::string text = value < 0 ? "-" : "";
  if (exponent >= -5 && exponent < SignificantDigits) {
    if (exponent >= 0) {
      const std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() <= integerDigits) {
        text += digits;
        text.append(integerDigits - digits.size(), '0');
      } else {
        text.append(digits, 0, integerDigits);
        text += decimalSeparator;
        text.append(digits, integerDigits);
      }
    } else {
      text += '0';
      text += decimalSeparator;
      text.append(static_cast<std::size_t>(-exponent - 1), '0');
      text += digits;
    }
  } else {
    text += digits[0];
    if (digits.size() > 1) {
      text += decimalSeparator;
      text.append(digits, 1);
    }
    text += 'E';
    text += std::to_string(exponent);
  }
  return text;
}

std::optional<double> ParseIniFloat(std::string_view text, char decimalSeparator) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ')
    ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == n) return std::nullopt;

  const std::size_t integerStart = i;
  while (i < n && IsDigit(text[i]))
    ++i;
  const std::string_view integerDigits = text.substr(integerStart, i - integerStart);
  std::string_view fractionDigits;
  if (i < n && text[i] == decimalSeparator) {
    const std::size_t fractionStart = ++i;
    while (i < n && IsDigit(text[i]))
      ++i;
    fractionDigits = text.substr(fractionStart, i - fractionStart);
  }
  long long exponent = 0;
  if (i < n && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negativeExponent = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    while (i < n && IsDigit(text[i])) {
      if (exponent < ExponentCap) exponent = exponent * 10 + (text[i] - '0');
      ++i;
    }
    if (negativeExponent) exponent = -exponent;
  }
  while (i < n && text[i] == ' ')
    ++i;
  if (i != n) return std::nullopt;

  // Normalise to 0.D x 10^point with D free of leading and trailing zeros, so the decision between
  // overflow (no value) and underflow (zero) is made on the magnitude, not on how it was spelled.
  std::string significant;
  significant.reserve(integerDigits.size() + fractionDigits.size());
  long long point = static_cast<long long>(integerDigits.size());
  for (std::string_view part : {integerDigits, fractionDigits})
    for (char c : part) {
      if (significant.empty() && c == '0') {
        --point;
        continue;
      }
      significant.push_back(c);
    }
  while (!significant.empty() && significant.back() == '0')
    significant.pop_back();
  const double zero = negative ? -0.0 : 0.0;
  if (significant.empty()) return zero;

  point += exponent;
  if (point > ExponentCap) return std::nullopt;
  if (point < -ExponentCap) return zero;

  std::string normalised = "0.";
  normalised += significant;
  normalised += 'e';
  normalised += std::to_string(point);
  double magnitude = 0;
  const auto result = std::from_chars(normalised.data(), normalised.data() + normalised.size(), magnitude);
  if (result.ec == std::errc::result_out_of_range) {
    if (point > 0) return std::nullopt;
    return zero;
  }
  if (result.ec != std::errc() || std::isinf(magnitude)) return std::nullopt;
  return negative ? -magnitude : magnitude;
}

std::optional<std::int32_t> ParseIniInteger(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ')
    ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  int base = 10;
  const std::string_view rest = text.substr(i);
  if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) {
    base = 16;
    i += 1;
  } else if (rest.starts_with("0x") || rest.starts_with("0X")) {
    base = 16;
    i += 2;
  }

  // Past 2^31 the exact value no longer matters, only that it is out of range, so the accumulator
  // stops growing there and a thousand-digit number costs one pass and no overflow.
  constexpr long long Limit = 1LL << 31;
  long long magnitude = 0;
  const std::size_t digitsStart = i;
  for (; i < n; ++i) {
    const int digit = base == 16 ? HexDigitValue(text[i]) : (IsDigit(text[i]) ? text[i] - '0' : -1);
    if (digit < 0) return std::nullopt;
    if (magnitude <= Limit) magnitude = magnitude * base + digit;
  }
  if (i == digitsStart) return std::nullopt;

  const long long value = negative ? -magnitude : magnitude;
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return static_cast<std::int32_t>(value);
}
