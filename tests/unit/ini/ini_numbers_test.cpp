// Numbers in the options file: the 15-digit writer and the strict float and integer readers.
// Pure text functions, so every case is a row of a table; the round-trip test sweeps random doubles
// with a fixed seed to tie the writer and the reader together.
#include "platform/ini/ini_numbers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

struct TFloatTextCase {
  double Value;
  char Separator;
  const char* Expected;
};

const TFloatTextCase FloatTextCases[] = {
    // The track bars' start values, widened from float as the options panel stores them.
    {double(0.7f), '.', "0.699999988079071"},
    {double(1.3f), '.', "1.29999995231628"},
    {double(2.2f), '.', "2.20000004768372"}, // 16th digit 5: rounds up
    {2.5, '.', "2.5"},
    {1, '.', "1"},
    {5, '.', "5"},
    {double(0.7f), ',', "0,699999988079071"},
    {double(1.3f), ',', "1,29999995231628"},
    {0.5, ',', "0,5"},
    {100, '.', "100"},
    {0.125, '.', "0.125"},
    {-2.5, '.', "-2.5"},
    {0.0, '.', "0"},
    {-0.0, '.', "0"},
    {0.1 + 0.2, '.', "0.3"},
    {1.005, '.', "1.005"}, // 1.00499999999999989...: the 16th digit 9 carries
    {std::nextafter(10.0, 0.0), '.', "10"},
    {999999999999999.5, '.', "1E15"},                 // a carry through every digit moves the exponent
    {1000000000000005.0, '.', "1.00000000000001E15"}, // an exact tie goes up, not to even
    {123456789012345.0, '.', "123456789012345"},
    {1234567890123456.0, '.', "1.23456789012346E15"},
    {1e15, '.', "1E15"},
    {0.00001, '.', "0.00001"},
    {0.000001, '.', "1E-6"},
    {1.5e-7, ',', "1,5E-7"},
    {-1e100, '.', "-1E100"},
    {DBL_MAX, '.', "1.79769313486232E308"},
    {std::numeric_limits<double>::denorm_min(), '.', "4.94065645841247E-324"},
    {std::numeric_limits<double>::quiet_NaN(), '.', "NAN"},
    {Inf, '.', "INF"},
    {-Inf, '.', "-INF"},
};

TEST(IniFloatText, WritesFifteenSignificantDigits) {
  for (const TFloatTextCase& c : FloatTextCases)
    EXPECT_EQ(FloatToIniText(c.Value, c.Separator), c.Expected) << "value " << c.Value;
}

struct TFloatParseCase {
  std::string Text;
  char Separator;
  std::optional<double> Expected;
};

std::vector<TFloatParseCase> FloatParseCases() {
  const std::string zeros(1000, '0');
  return {
      {"1.5", '.', 1.5},
      {"  1.5  ", '.', 1.5},
      {"+1.5", '.', 1.5},
      {"-1.5", '.', -1.5},
      {"007", '.', 7},
      {"1.", '.', 1},
      {".5", '.', 0.5},
      {".", '.', 0}, // the separator alone reads as zero
      {"1e3", '.', 1000},
      {"1E+3", '.', 1000},
      {"2.5e-1", '.', 0.25},
      {"1e", '.', 1}, // exponent digits may be missing too
      {"E5", '.', 0},
      {"0.699999988079071", '.', 0.699999988079071},
      {"0,699999988079071", ',', 0.699999988079071},
      {",", ',', 0},
      {"1,5", ',', 1.5},
      {"1.7976931348623157e308", '.', DBL_MAX},
      {"4.9406564584124654e-324", '.', std::numeric_limits<double>::denorm_min()},
      {"1e-400", '.', 0}, // too small is zero, not the default
      {"0e99999999999999999999", '.', 0},
      {"1e-99999999999999999999", '.', 0},
      {zeros + "1.5", '.', 1.5},
      {"0." + zeros + "1", '.', 0},
      {"1" + zeros + "e-1000", '.', 1},
      {"", '.', std::nullopt},
      {"  ", '.', std::nullopt},
      {"+", '.', std::nullopt},
      {"-", '.', std::nullopt},
      {" - 1", '.', std::nullopt},
      {"1,5", '.', std::nullopt}, // the other separator
      {"1.5", ',', std::nullopt},
      {"1.5.0", '.', std::nullopt},
      {"1..5", '.', std::nullopt},
      {"1 .5", '.', std::nullopt},
      {"1.5x", '.', std::nullopt},
      {"1.5\t", '.', std::nullopt}, // only spaces pad a number
      {"0x10", '.', std::nullopt},
      {"--1", '.', std::nullopt},
      {"+-1", '.', std::nullopt},
      {"1e5.5", '.', std::nullopt},
      {"1e--5", '.', std::nullopt},
      {"inf", '.', std::nullopt},
      {"nan", '.', std::nullopt},
      {"1e400", '.', std::nullopt}, // too large for a double
      {"-1e400", '.', std::nullopt},
      {"1.8e308", '.', std::nullopt},
      {"1e99999999999999999999", '.', std::nullopt},
      {std::string(400, '1'), '.', std::nullopt},
  };
}

TEST(IniFloatParse, AcceptsExactlyTheGrammar) {
  for (const TFloatParseCase& c : FloatParseCases()) {
    const std::string shown = c.Text.size() > 40 ? c.Text.substr(0, 40) + "..." : c.Text;
    const std::optional<double> got = ParseIniFloat(c.Text, c.Separator);
    ASSERT_EQ(got.has_value(), c.Expected.has_value()) << '"' << shown << "\" with '" << c.Separator << "'";
    if (got) {
      EXPECT_EQ(*got, *c.Expected) << '"' << shown << '"';
    }
  }
}

TEST(IniFloatParse, KeepsTheSignOfZero) {
  EXPECT_TRUE(std::signbit(ParseIniFloat("-.", '.').value()));
  EXPECT_TRUE(std::signbit(ParseIniFloat("-1e-400", '.').value()));
  EXPECT_FALSE(std::signbit(ParseIniFloat("0", '.').value()));
}

// Fifteen digits always survive text -> double -> text, and the double read back stays within the
// writer's rounding of the original: this ties FloatToIniText and ParseIniFloat together far beyond
// the table above.
TEST(IniFloatRoundTrip, TextReadsBackToTheSameTextAndNearTheValue) {
  std::uint64_t state = 0x9E3779B97F4A7C15ULL;
  auto next = [&state] {
    state += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  };
  for (int i = 0; i < 3000; ++i) {
    const std::uint64_t bits = next();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    if (i % 3 == 0) value = std::ldexp(static_cast<double>(bits >> 11), -53) * 6; // the game's own range
    if (!std::isfinite(value)) continue;
    for (char separator : {'.', ','}) {
      const std::string text = FloatToIniText(value, separator);
      const std::optional<double> back = ParseIniFloat(text, separator);
      ASSERT_TRUE(back.has_value()) << text;
      EXPECT_EQ(FloatToIniText(*back, separator), text);
      EXPECT_LE(std::fabs(*back - value),
                std::fabs(value) * 5.2e-15 + std::numeric_limits<double>::denorm_min())
          << text;
    }
  }
}

struct TIntegerCase {
  std::string Text;
  std::optional<std::int32_t> Expected;
};

TEST(IniIntegerParse, AcceptsDecimalAndHexWithinThirtyTwoBits) {
  const TIntegerCase cases[] = {
      {"0", 0},
      {"1", 1},
      {"2", 2},
      {"-1", -1},
      {"+7", 7},
      {"   5", 5},
      {"01", 1}, // no octal
      {"00000000000000000000001", 1},
      {"$1", 1},
      {"x1", 1},
      {"X1", 1},
      {"0x1", 1},
      {"0X1f", 31},
      {"$ff", 255},
      {"-$10", -16},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"$7FFFFFFF", 2147483647},
      {"-0x80000000", std::numeric_limits<std::int32_t>::min()},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"$80000000", std::nullopt},
      {"$FFFFFFFF", std::nullopt},
      {"99999999999999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"-", std::nullopt},
      {"+", std::nullopt},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"x", std::nullopt},
      {"true", std::nullopt},
      {"1.0", std::nullopt},
      {"1e3", std::nullopt},
      {"5 ", std::nullopt}, // nothing may follow the digits
      {"- 1", std::nullopt},
      {"0x1g", std::nullopt},
      {"$-1", std::nullopt},
      {"0b1", std::nullopt},
      {"\t1", std::nullopt},
  };
  for (const TIntegerCase& c : cases)
    EXPECT_EQ(ParseIniInteger(c.Text), c.Expected) << '"' << c.Text << '"';
}

} // namespace
