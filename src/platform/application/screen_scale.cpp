/*
 * Finds the Xft.dpi setting in X resource text and turns a dpi into a scale in quarter steps,
 * where 0, the answer for no usable setting, gives scale 1.
 */
#include "platform/application/screen_scale.h"

#include <cmath>
#include <cstdlib>
#include <string>

double XftDpiIn(std::string_view resources) {
  double dpi = 0;
  while (!resources.empty()) {
    const std::size_t end = resources.find('\n');
    std::string_view line = resources.substr(0, end);
    resources = end == std::string_view::npos ? std::string_view() : resources.substr(end + 1);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view name = line.substr(0, colon);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
      name.remove_suffix(1);
    if (name != "Xft.dpi") continue;
    const std::string value(line.substr(colon + 1));
    char* stop = nullptr;
    const double v = std::strtod(value.c_str(), &stop);
    // The last line that names it wins, as in the resource database.
    dpi = stop != value.c_str() && std::isfinite(v) && v > 0 ? v : 0;
  }
  return dpi;
}

float ScaleForDpi(double dpi) {
  // Written as a negation so that NaN also gives 1.
  if (!(dpi > 0)) return 1;
  // 120 dpi makes 5 quarters, so 1.25; 100 makes 4.17, rounded to 4, so 1. Below 12 it rounds to
  // 0, hence the fallback.
  const double quarters = std::round(dpi / 96 * 4);
  return quarters >= 1 ? float(quarters / 4) : 1.0f;
}
