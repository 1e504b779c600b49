// The keys and the pad's buttons are listed in three places: --help, the manual page and the
// README's table. Each place names them in its own words and language; read back as key names, the
// three lists must be the same, so a key added to one and not the others fails here, by name.
#include "game/rondelo_command_line.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using TNames = std::set<std::string>;

struct TListed {
  TNames Keys, Pad;
};

// Words for a key or a button in the three texts, longest first, and the name they stand for.
const std::pair<const char*, const char*> Words[] = {
    {"Z Q S D", "ZQSD"},       {"W A S D", "ZQSD"},     {"Shift+Tab", "Shift+Tab"},
    {"Maj+Tab", "Shift+Tab"},  {"left stick", "stick"}, {"stick gauche", "stick"},
    {"Stick gauche", "stick"}, {"Flèches", "arrows"},   {"flèches", "arrows"},
    {"arrows", "arrows"},      {"Espace", "Space"},     {"Space", "Space"},
    {"Entrée", "Return"},      {"Return", "Return"},    {"Échap", "Escape"},
    {"Escape", "Escape"},      {"Pause", "Pause"},      {"Tab", "Tab"},
    {"croix", "d-pad"},        {"d-pad", "d-pad"},      {"Start", "Start"},
    {"Back", "Back"}};

// The key names in the text of one entry: the words above, then single capitals, F keys and
// Ctrl+ chords (what a pointer does, "un clic", names no key).
TNames NamesIn(std::string text) {
  TNames names;
  for (const auto& [word, name] : Words)
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at)) {
      names.insert(name);
      text.replace(at, std::string(word).size(), " ");
    }
  std::string word;
  for (const char c : text + ' ') {
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '+') {
      word += c;
      continue;
    }
    const bool capital = word.size() == 1 && std::isupper(static_cast<unsigned char>(word[0]));
    const bool fkey =
        word.size() > 1 && word[0] == 'F' && word.find_first_not_of("0123456789", 1) == std::string::npos;
    const bool chord =
        word.size() == 6 && word.rfind("Ctrl+", 0) == 0 && std::isupper(static_cast<unsigned char>(word[5]));
    if (capital || fkey || chord) names.insert(word);
    word.clear();
  }
  return names;
}

void Add(TNames& to, const std::string& text) {
  const TNames names = NamesIn(text);
  to.insert(names.begin(), names.end());
}

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// --help: the lines of its "Touches :" and "Manette :" parts, up to the column of what they do.
TListed FromHelp() {
  TListed listed;
  std::istringstream help(ReadCommandLine({"--help"}, "options.ini").Out);
  TNames* part = nullptr;
  for (std::string line; std::getline(help, line);) {
    if (line == "Touches :")
      part = &listed.Keys;
    else if (line == "Manette :")
      part = &listed.Pad;
    else if (line.empty())
      part = nullptr;
    else if (part)
      Add(*part, line.substr(0, line.find("  ", 2)));
  }
  return listed;
}

// The manual page: the tagged entries (.TP, then .B) of its TOUCHES and MANETTE sections.
TListed FromManual() {
  TListed listed;
  std::istringstream page(FileText(RONDELO_SOURCE_DIR "/data/rondelo.6"));
  TNames* part = nullptr;
  bool tagged = false;
  for (std::string line; std::getline(page, line);) {
    if (line.rfind(".SH", 0) == 0)
      part = line == ".SH TOUCHES" ? &listed.Keys : line == ".SH MANETTE" ? &listed.Pad : nullptr;
    else if (part && tagged && line.rfind(".B ", 0) == 0)
      Add(*part, line.substr(3));
    tagged = line == ".TP";
  }
  return listed;
}

// The README: the first column of its table of keys and buttons; the pad's rows say "gamepad:".
TListed FromReadme() {
  TListed listed;
  std::istringstream readme(FileText(RONDELO_SOURCE_DIR "/README.md"));
  bool inTable = false;
  for (std::string line; std::getline(readme, line);) {
    if (line.rfind("| Key or button", 0) == 0) {
      inTable = true;
      continue;
    }
    if (!inTable) continue;
    if (line.empty() || line[0] != '|') break;
    const std::string keys = line.substr(1, line.find('|', 1) - 1);
    if (keys.find("---") != std::string::npos) continue;
    const bool pad = keys.find("gamepad:") != std::string::npos;
    Add(pad ? listed.Pad : listed.Keys, keys);
  }
  return listed;
}

std::string Joined(const TNames& names) {
  std::string s;
  for (const std::string& n : names)
    s += (s.empty() ? "" : " ") + n;
  return s;
}

} // namespace

TEST(KeysListed, TheHelpTheManualAndTheReadmeNameTheSameKeysAndButtons) {
  const TListed help = FromHelp(), manual = FromManual(), readme = FromReadme();
  ASSERT_FALSE(help.Keys.empty());
  ASSERT_FALSE(help.Pad.empty());
  EXPECT_EQ(Joined(manual.Keys), Joined(help.Keys)) << "the manual page's keys against --help's";
  EXPECT_EQ(Joined(readme.Keys), Joined(help.Keys)) << "the README's keys against --help's";
  EXPECT_EQ(Joined(manual.Pad), Joined(help.Pad)) << "the manual page's buttons against --help's";
  EXPECT_EQ(Joined(readme.Pad), Joined(help.Pad)) << "the README's buttons against --help's";
}

// The reading itself: each text's own words give the same names.
TEST(KeysListed, EachTextsWordsGiveTheKeysNames) {
  const struct {
    const char* text;
    const char* names;
  } cases[] = {
      {"flèches, Z Q S D (W A S D)", "ZQSD arrows"},
      {"arrows, or the four keys (Z Q S D on a French keyboard, W A S D on others)", "ZQSD arrows"},
      {"Tab, Maj+Tab", "Shift+Tab Tab"},
      {"Espace ou un clic", "Space"},
      {"Space, or a click in the window", "Space"},
      {"F11, Échap", "Escape F11"},
      {"Ctrl+Q", "Ctrl+Q"},
      {"gamepad: left stick (past a dead zone) or d-pad", "d-pad stick"},
      {"P ou Pause", "P Pause"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Joined(NamesIn(c.text)), c.names) << c.text;
}
