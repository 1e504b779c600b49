// Parsing of replay scripts: verbs, argument counts and argument forms.
#include "script.h"
#include "replay_input.h"
#include "sound_replay.h"

#include "game/principale.h"
#include "platform/sensors/sensor.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <set>

namespace {

// An optional sign, then digits only: no spaces, no fraction, no exponent.
bool IsWhole(const std::string& text) {
  const std::size_t start = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  return start < text.size() && text.find_first_not_of("0123456789", start) == std::string::npos;
}

// A number strtod reads whole: decimal, exponent, and also inf and nan.
bool ParseNumber(const std::string& s, double& value) {
  if (s.empty()) return false;
  char* end = nullptr;
  value = std::strtod(s.c_str(), &end);
  return end && *end == '\0';
}

bool IsNumber(const std::string& s) {
  double ignored = 0;
  return ParseNumber(s, ignored);
}

// A value the control's setter can take without an undefined conversion: finite, and within the
// range of the float (track bars) or the int (the list's index) it becomes.
bool IsSettable(const std::string& control, const std::string& text) {
  double v = 0;
  if (!ParseNumber(text, v) || !std::isfinite(v)) return false;
  for (const TfPrincipale::TOption& o : TfPrincipale::Options)
    if (control == o.Controle)
      return o.Genre == TfPrincipale::TGenreOption::Liste ? v > double(INT_MIN) - 1 && v < double(INT_MAX) + 1
                                                          : std::fabs(v) <= double(FLT_MAX);
  return false; // no option's control
}

// A number a float holds: finite, within the float's range.
bool IsFloat(const std::string& text) {
  double v = 0;
  return ParseNumber(text, v) && std::isfinite(v) && std::fabs(v) <= double(FLT_MAX);
}

// A stick's axis read, from -1 to 1.
bool IsStickReading(const std::string& text) {
  double v = 0;
  return ParseNumber(text, v) && v >= -1 && v <= 1;
}

bool IsFinite(const std::string& s) {
  double v = 0;
  return ParseNumber(s, v) && std::isfinite(v);
}

// A window side: whole or not, from 0 to the largest side X makes.
bool IsSide(const std::string& s) {
  long long whole = 0;
  double v = 0;
  if (IsWhole(s)) return ParseWhole(s, 0, MaxWindowSide, whole);
  return ParseNumber(s, v) && v >= 0 && v <= MaxWindowSide;
}

bool IsButton(const std::string& s, bool allowNone) {
  return s == "left" || s == "right" || s == "middle" || (allowNone && s == "none");
}

bool IsSensorState(const std::string& s) {
  TSensorState ignored{};
  return SensorStateNamed(s, ignored);
}

bool Valid(const TCommand& c, bool realWindow) {
  const auto& a = c.Args;
  const std::size_t n = a.size();
  static const std::set<std::string> handlers = {"actJouerExecute", "actOptionsExecute", "btnOkClick",
                                                 "affichage3DClick", "bordDroitClick"};
  long long ignored = 0;
  // Counts of any size: ParseScript holds them to what can run.
  if (c.Verb == "wait" || c.Verb == "ticks") return n == 1 && IsWhole(a[0]) && a[0][0] != '-';
  if (c.Verb == "press" || c.Verb == "release" || c.Verb == "move")
    return (n == 2 || n == 3) && IsNumber(a[0]) && IsNumber(a[1]) &&
           (n == 2 || IsButton(a[2], c.Verb == "move"));
  if (c.Verb == "click") return n == 2 && IsNumber(a[0]) && IsNumber(a[1]);
  if (c.Verb == "set") return n == 2 && IsSettable(a[0], a[1]);
  if (c.Verb == "call") return n == 1 && handlers.count(a[0]);
  if (c.Verb == "sensor")
    return (n == 1 && a[0] == "none") ||
           ((n == 2 || n == 3) && IsNumber(a[0]) && IsNumber(a[1]) && (n == 2 || IsSensorState(a[2])));
  if (c.Verb == "resize") // the client's size may be a fraction (a window on a scaled screen)
    return (n == 2 || n == 4) && IsSide(a[0]) && IsSide(a[1]) &&
           std::all_of(a.begin() + 2, a.end(),
                       [&](const std::string& s) { return ParseWhole(s, 0, MaxWindowSide, ignored); });
  if (c.Verb == "key") return n == 1 && IsKeyName(a[0]);
  if (c.Verb == "keydown" || c.Verb == "keyup") { // the key's place may follow its name
    std::string name;
    int place = 0;
    return n == 1 && (IsKeyName(a[0]) || KeyAndPlace(a[0], name, place));
  }
  if (c.Verb == "live" || c.Verb == "timer" || c.Verb == "draw") return n == 0;
  if (c.Verb == "clock") return n == 1 && IsFinite(a[0]);
  if (c.Verb == "cancel") return n == 2 && IsNumber(a[0]) && IsNumber(a[1]);
  // seed, sound, the CPU's x, the player's x y z, directions, stick x y, the puck shown, its opacity
  if (c.Verb == "running") // an animation of the match where it stood: name, time, duration, start, stop
    return n == 5 &&
           (a[0] == "aniBouclePrincipale" || a[0] == "apparition" || a[0] == "disparition" ||
            a[0] == "CPUAI" || a[0] == "aniClavier" || a[0] == "FloatAnimation1" ||
            a[0] == "raquetteJoueur.Position.X" || a[0] == "raquetteJoueur.Position.Y") &&
           IsFinite(a[1]) && IsFinite(a[2]) && IsFloat(a[3]) && IsFloat(a[4]);
  // the keys' run-up where it stood: the step, the way each axis went (-1, 0 or 1)
  if (c.Verb == "run-up")
    return n == 3 && IsFinite(a[0]) && ParseWhole(a[1], -1, 1, ignored) && ParseWhole(a[2], -1, 1, ignored);
  if (c.Verb == "panel") // the options panel where it stood: shown, x, y
    return n == 3 && (a[0] == "0" || a[0] == "1") && IsFloat(a[1]) && IsFloat(a[2]);
  if (c.Verb == "match")
    return n == 11 && (a[9] == "0" || a[9] == "1") && IsFloat(a[10]) &&
           ParseWhole(a[0], 0, UINT32_MAX, ignored) && (a[1] == "0" || a[1] == "1") &&
           std::all_of(a.begin() + 2, a.begin() + 6, [](const std::string& s) { return IsFloat(s); }) &&
           ParseWhole(a[6], 0, 15, ignored) && IsStickReading(a[7]) && IsStickReading(a[8]);
  if (c.Verb == "pad")
    return n == 3 &&
           (((a[0] == "axis" || a[0] == "heard") && GamepadAxisOfWord(a[1]) && IsStickReading(a[2])) ||
            (a[0] == "button" && GamepadButtonOfWord(a[1]) && (a[2] == "down" || a[2] == "up")));
  if (c.Verb == "window")
    return n == 1 && (a[0] == "hidden" || a[0] == "shown" || a[0] == "focus-lost" || a[0] == "focus-gained");
  if (c.Verb == "dump") return n == 0;
  if (c.Verb == "frame") return n == 1 && realWindow;
  return false;
}

// A bad line, quoted in a message: its first 80 characters.
std::string Quoted(const std::string& text) {
  const std::size_t shown = 80;
  return text.size() <= shown ? text : text.substr(0, shown) + "...";
}

} // namespace

bool ParseWhole(const std::string& text, long long low, long long high, long long& value) {
  if (!IsWhole(text)) return false;
  errno = 0;
  value = std::strtoll(text.c_str(), nullptr, 10);
  return errno == 0 && value >= low && value <= high;
}

namespace {

// The words of a line, as a stream would split it (spaces, tabs and the other white space), into
// the verb and at most one argument more than any command takes: a longer line is no command, and
// its words are not held.
constexpr std::size_t MostArgs = 11;

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A key's name is the rest of the line, spaces inside it kept: SDL names some keys in two words
// ("Left Shift").
bool NamesAKey(const std::string& verb) {
  return verb == "key" || verb == "keydown" || verb == "keyup";
}

void SplitWords(const std::string& text, TCommand& command) {
  for (std::size_t at = 0; at < text.size();) {
    while (at < text.size() && IsSpace(text[at]))
      ++at;
    if (at == text.size()) break;
    std::size_t end = at;
    while (end < text.size() && !IsSpace(text[end]))
      ++end;
    if (command.Verb.empty()) {
      command.Verb.assign(text, at, end - at);
    } else if (NamesAKey(command.Verb)) {
      end = text.size();
      while (IsSpace(text[end - 1]))
        --end;
      command.Args.emplace_back(text, at, end - at);
    } else {
      command.Args.emplace_back(text, at, end - at);
      if (command.Args.size() > MostArgs) return;
    }
    at = end;
  }
}

} // namespace

bool ParseScript(std::istream& in, bool realWindow, bool audio, std::vector<TCommand>& commands,
                 std::string& error) {
  std::string text;
  int lineNumber = 0;
  long long milliseconds = 0, ticks = 0, timers = 0; // asked for so far
  while (std::getline(in, text)) {
    ++lineNumber;
    const std::string line = "line " + std::to_string(lineNumber) + ": ";
    if (const auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
    TCommand command;
    command.Line = lineNumber;
    SplitWords(text, command);
    if (command.Verb.empty()) continue; // blank
    if (command.Verb == "frame" && !realWindow) {
      error = line + "frame needs a real window (--gl)";
      return false;
    }
    if (!Valid(command, realWindow)) {
      error = line + "not a command: " + Quoted(text);
      return false;
    }
    if (command.Verb == "timer") ++timers;
    if (audio && command.Verb == "timer" && milliseconds + (ticks + timers) * 10 > MaxAudioMilliseconds) {
      error = line +
              "more than a WAV file can hold: with --audio the wait, ticks and timer lines may ask for " +
              std::to_string(MaxAudioMilliseconds) + " ms in all, a tick or a timer event counting 10 ms";
      return false;
    }
    if (command.Verb == "wait" || command.Verb == "ticks") {
      const bool wait = command.Verb == "wait";
      const long long bound = wait ? MaxScriptMilliseconds : MaxScriptTicks;
      long long& sum = wait ? milliseconds : ticks;
      long long count = 0;
      // Each count is checked against the bound before it is added, so the sum cannot overflow.
      if (!ParseWhole(command.Args[0], 0, bound, count) || (sum += count) > bound) {
        error = line + "more than the script can run: its " + command.Verb + " lines may ask for " +
                std::to_string(bound) + (wait ? " ms" : " ticks") + " in all";
        return false;
      }
      // A tick takes a timer event of 10 ms at least.
      if (audio && milliseconds + (ticks + timers) * 10 > MaxAudioMilliseconds) {
        error = line + "more than a WAV file can hold: with --audio the wait and ticks lines may ask for " +
                std::to_string(MaxAudioMilliseconds) + " ms in all, a tick counting 10 ms";
        return false;
      }
    }
    commands.push_back(std::move(command));
    text = std::string(); // a long line's storage goes with it
  }
  return true;
}
