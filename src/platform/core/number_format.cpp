// Reads the user's decimal separator through a private locale object (newlocale + nl_langinfo_l),
// so the process-wide C locale that printf, strtod and the streams use is never switched.
// Lives beside the INI document because that is the one reader of the setting.
#include "platform/core/number_format.h"

#include <langinfo.h> // nl_langinfo_l, RADIXCHAR
#include <locale.h>   // newlocale, freelocale

#include <cstring> // std::strlen

bool TNumberFormat::IsUsableSeparator(char c) {
  const bool printable = c > ' ' && c < 0x7F;
  const bool digit = c >= '0' && c <= '9';
  const bool clashes = c == '+' || c == '-' || c == 'e' || c == 'E';
  return printable && !digit && !clashes;
}

TNumberFormat TNumberFormat::FromUserLocale() {
  TNumberFormat settings;
  locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
  if (user == static_cast<locale_t>(nullptr)) return settings;
  const char* radix = nl_langinfo_l(RADIXCHAR, user);
  // Multi-byte separators (U+066B and friends) cannot live in one char: keep the fallback.
  if (radix != nullptr && std::strlen(radix) == 1 && IsUsableSeparator(radix[0]))
    settings.DecimalMark = radix[0];
  freelocale(user);
  return settings;
}
