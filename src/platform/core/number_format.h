// The user's number format, taken once at start-up and handed to whatever turns numbers into text
// and back (the options file). A plain value: nothing here changes the process's C locale, so the
// rest of the program keeps printing and parsing with "." whatever the user's region says.
#pragma once

struct TNumberFormat {
  char DecimalMark = '.';

  // The decimal separator of the user's LC_NUMERIC (LC_ALL, LC_NUMERIC, LANG from the environment).
  // Falls back to '.' when the locale cannot be loaded or its separator is not one plain ASCII mark.
  static TNumberFormat FromUserLocale();

  // A separator the number grammar can tell apart from digits, signs, exponents and padding.
  static bool IsUsableSeparator(char c);
};
