// Parsing of replay scripts: verbs, argument counts and argument forms.
#include "script.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

namespace {

bool IsNumber(const std::string& s) {
  if (s.empty()) return false;
  char* end = nullptr;
  std::strtod(s.c_str(), &end);
  return end && *end == '\0';
}

bool IsInteger(const std::string& s) {
  if (s.empty()) return false;
  char* end = nullptr;
  std::strtoll(s.c_str(), &end, 10);
  return end && *end == '\0';
}

bool IsButton(const std::string& s, bool allowNone) {
  return s == "left" || s == "right" || s == "middle" || (allowNone && s == "none");
}

bool Valid(const TCommand& c) {
  const auto& a = c.Args;
  const std::size_t n = a.size();
  static const std::set<std::string> controls = {"tbVitesse", "tbForceIA", "tbGyroSensibilite",
                                                 "cbMultisample", "cbGyroActive"};
  static const std::set<std::string> handlers = {"actJouerExecute", "actOptionsExecute", "btnOkClick",
                                                 "affichage3DClick", "bordDroitClick"};
  static const std::set<std::string> states = {"Added",  "Removed",      "Initializing", "Ready",
                                               "NoData", "AccessDenied", "Error"};
  if (c.Verb == "wait" || c.Verb == "ticks")
    return n == 1 && IsInteger(a[0]) && std::atoll(a[0].c_str()) >= 0;
  if (c.Verb == "press" || c.Verb == "release" || c.Verb == "move")
    return (n == 2 || n == 3) && IsNumber(a[0]) && IsNumber(a[1]) &&
           (n == 2 || IsButton(a[2], c.Verb == "move"));
  if (c.Verb == "click") return n == 2 && IsNumber(a[0]) && IsNumber(a[1]);
  if (c.Verb == "set") return n == 2 && controls.count(a[0]) && IsNumber(a[1]);
  if (c.Verb == "call") return n == 1 && handlers.count(a[0]);
  if (c.Verb == "sensor")
    return (n == 1 && a[0] == "none") ||
           ((n == 2 || n == 3) && IsNumber(a[0]) && IsNumber(a[1]) && (n == 2 || states.count(a[2])));
  if (c.Verb == "resize")
    return (n == 2 || n == 4) && std::all_of(a.begin(), a.end(), [](const std::string& s) {
             return IsInteger(s) && std::atoll(s.c_str()) >= 0;
           });
  if (c.Verb == "dump") return n == 0;
  if (c.Verb == "frame") return n == 1;
  return false;
}

} // namespace

bool ParseScript(std::istream& in, std::vector<TCommand>& commands, std::string& error) {
  std::string text;
  int lineNumber = 0;
  while (std::getline(in, text)) {
    ++lineNumber;
    if (const auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
    std::istringstream words(text);
    TCommand command;
    command.Line = lineNumber;
    if (!(words >> command.Verb)) continue; // blank
    for (std::string w; words >> w;)
      command.Args.push_back(w);
    if (!Valid(command)) {
      error = "line " + std::to_string(lineNumber) + ": not a command: " + text;
      return false;
    }
    commands.push_back(std::move(command));
  }
  return true;
}
