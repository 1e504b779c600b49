// libFuzzer target for the options file: any bytes go through the INI document the way the game's load
// and save use it, once with "." and once with "," as the decimal separator. Aborts when a rewrite is
// not stable, when a rewrite changes what the load read, or when a saved value does not read back.
// Built by fuzz/run.sh with clang; the main build never sees this file.
#include "platform/ini/ini_numbers.h"
#include "platform/ini/ini_text.h"
#include "platform/ini/ini_document.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace {

// What the load takes from the file, with the load's own defaults.
struct TLoaded {
  double IA = 0, Vitesse = 0, GyroSensibilite = 0;
  std::string Multisample;
  bool Gyroscope = false;
};

TLoaded ReadOptions(const TIniDocument& ini) {
  TLoaded out;
  out.IA = ini.ReadFloat("OPTIONS", "IA", 0.7);
  out.Vitesse = ini.ReadFloat("OPTIONS", "Vitesse", 1.3);
  out.Multisample = ini.ReadString("OPTIONS", "Multisample", "4X");
  out.Gyroscope = ini.ReadBool("OPTIONS", "Gyroscope", false);
  out.GyroSensibilite = ini.ReadFloat("OPTIONS", "GyroSensibilite", 2.5);
  return out;
}

// Same bits: a read that gives -0.0 once and 0.0 the next time is a change too.
bool SameDouble(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameLoad(const TLoaded& a, const TLoaded& b) {
  return SameDouble(a.IA, b.IA) && SameDouble(a.Vitesse, b.Vitesse) &&
         SameDouble(a.GyroSensibilite, b.GyroSensibilite) && a.Multisample == b.Multisample &&
         a.Gyroscope == b.Gyroscope;
}

[[noreturn]] void Fail(const char* what, char separator) {
  std::fprintf(stderr, "ini_fuzzer: %s (decimal separator '%c')\n", what, separator);
  std::abort();
}

// A track bar's value as the game holds it: a float kept within the bar's range.
float BarValue(double read, float min, float max) {
  return std::clamp(float(read), min, max);
}

// The writer's text must always read back, within its 15 significant digits. Past about 1.8E308 the
// rounded text itself lies beyond the largest double, so that corner is left out.
void CheckNumberRoundTrip(double value, char separator) {
  if (!std::isfinite(value) || std::fabs(value) >= 1e308) return;
  const std::string text = FloatToIniText(value, separator);
  const auto back = ParseIniFloat(text, separator);
  if (!back) Fail("a written number does not read back", separator);
  const double error = std::fabs(*back - value);
  if (error > 1e-14 * std::fabs(value) + std::numeric_limits<double>::denorm_min())
    Fail("a written number reads back as another", separator);
}

// A text said to be whole gives back every byte of the file once encoded again; one that is not
// (the file is then kept aside before a rewrite) does not.
void FuzzWhole(std::string_view bytes) {
  const TIniText decoded = DecodeIniBytes(bytes);
  if (decoded.Whole != IniBytesReadWhole(bytes)) Fail("the two answers to \"read whole?\" differ", '-');
  if ((EncodeIniText(decoded.Text, decoded.Encoding) == bytes) != decoded.Whole)
    Fail(decoded.Whole ? "a whole text does not give the file back" : "a text said short gives the file back",
         '-');
}

// Any text put into a UTF-16 document, bytes that are not UTF-8 included, writes back the same after
// one round: what could not be encoded became U+FFFD the first time.
void FuzzUtf16(std::string_view bytes) {
  const std::string_view text = bytes.substr(0, bytes.find('\0'));
  for (TIniEncoding encoding : {TIniEncoding::Utf16LE, TIniEncoding::Utf16BE}) {
    const std::string once = EncodeIniText(text, encoding);
    if (EncodeIniText(DecodeIniBytes(once).Text, encoding) != once) {
      std::fprintf(stderr, "ini_fuzzer: UTF-16 text does not survive a rewrite\n");
      std::abort();
    }
  }
}

void FuzzOneSeparator(std::string_view bytes, char separator) {
  TNumberFormat format;
  format.DecimalMark = separator;

  // The numbers on the raw input: no crash, no infinity or NaN out of the float reader.
  if (const auto value = ParseIniFloat(bytes, separator)) {
    if (!std::isfinite(*value)) Fail("ParseIniFloat gave a non-finite value", separator);
    CheckNumberRoundTrip(*value, separator);
  }
  (void)ParseIniInteger(bytes);

  // The load: five reads, then the rewrite of what was read.
  const TIniDocument loaded = TIniDocument::FromBytes("options.ini", bytes, format);
  const TLoaded first = ReadOptions(loaded);
  for (double v : {first.IA, first.Vitesse, first.GyroSensibilite})
    CheckNumberRoundTrip(v, separator);
  const std::string a = loaded.FileBytes();
  const TIniDocument reread = TIniDocument::FromBytes("options.ini", a, format);
  if (reread.FileBytes() != a) Fail("the start's rewrite is not stable", separator);
  if (!SameLoad(ReadOptions(reread), first))
    Fail("the start's rewrite changed what the load reads", separator);

  // The save: the five writes over the file as it stands, values as the controls would hold them.
  TIniDocument saved = TIniDocument::FromBytes("options.ini", bytes, format);
  const float ia = BarValue(first.IA, 0.5f, 1);
  const float speed = BarValue(first.Vitesse, 1, 3);
  const float sensitivity = BarValue(first.GyroSensibilite, 1, 5);
  static const char* const levels[] = {"Aucun", "2X", "4X"};
  const char* level = levels[bytes.size() % 3];
  const bool gyro = !first.Gyroscope;
  saved.WriteFloat("OPTIONS", "IA", ia);
  saved.WriteFloat("OPTIONS", "Vitesse", speed);
  saved.WriteString("OPTIONS", "Multisample", level);
  saved.WriteBool("OPTIONS", "Gyroscope", gyro);
  saved.WriteFloat("OPTIONS", "GyroSensibilite", sensitivity);
  const std::string s = saved.FileBytes();
  const TIniDocument next = TIniDocument::FromBytes("options.ini", s, format);
  if (next.FileBytes() != s) Fail("the rewrite after a save is not stable", separator);

  // The next start reads exactly what the save wrote.
  const TLoaded back = ReadOptions(next);
  if (float(back.IA) != ia || float(back.Vitesse) != speed || float(back.GyroSensibilite) != sensitivity)
    Fail("a saved number reads back as another", separator);
  if (back.Multisample != level || back.Gyroscope != gyro)
    Fail("a saved text or flag reads back as another", separator);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  FuzzOneSeparator(bytes, '.');
  FuzzOneSeparator(bytes, ',');
  FuzzUtf16(bytes);
  FuzzWhole(bytes);
  return 0;
}
