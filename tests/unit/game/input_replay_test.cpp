// The keys, the pad and the window through the replay tool, as the real host gives them: each
// script's last dump read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Runs the replay tool in a shell with the script as its input and a fixed seed, and keeps the
// last line it prints. The result is empty if the tool can't be started or prints nothing; Number
// then gives NAN and Pause gives "?". The process id in the folder's name keeps test processes
// running side by side apart.
std::string LastDump(const std::string& script) {
  const auto dir = std::filesystem::temp_directory_path() / ("rondelo-input-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of this statement, so the script is complete on disk
  // before the shell opens it.
  std::ofstream(dir / "script.replay") << script;
  const std::string cmd = std::string(RONDELO_REPLAY) + " --seed 4 --dir " + dir.string() + " < " +
                          (dir / "script.replay").string();
  std::string last;
  FILE* out = ::popen(cmd.c_str(), "r");
  // A dump must fit in 65535 characters: fgets would hand over a longer line in pieces, and only
  // the last piece would be kept.
  static char line[1 << 16];
  while (out && std::fgets(line, sizeof line, out))
    last = line;
  if (out) ::pclose(out);
  std::filesystem::remove_all(dir);
  return last;
}

// The number after "key": inside the object named by within, if any.
double Number(const std::string& json, const std::string& key, const std::string& within = "") {
  // A missing object gives npos, from which the next search finds nothing either, so the result is
  // NAN. The search starts at the object's name and takes the first such key after it.
  const std::size_t from = within.empty() ? 0 : json.find("\"" + within + "\":");
  const std::size_t at = json.find("\"" + key + "\":", from);
  return at == std::string::npos ? NAN : std::strtod(json.c_str() + at + key.size() + 3, nullptr);
}

// Returns the raw text between the brackets; the 10 is the length of the searched mark. A list
// holding joueur and fenetre comes back with its quotes and comma, an empty list as "", and a
// missing one as "?", so that it can't pass for no pause.
std::string Pause(const std::string& json) {
  const std::size_t at = json.find(",\"pause\":[");
  return at == std::string::npos ? "?" : json.substr(at + 10, json.find(']', at) - at - 10);
}

constexpr double Step = 12.5 / 60; // one tick's move by the stick at its stop
// How far a key held from rest moves the paddle in its first n steps: from 0.05 up by 0.03 a step.
double KeyRun(int n, int from = 0) {
  double d = 0;
  for (int k = from; k < n; ++k)
    d += std::min(0.05 + 0.03 * k, 0.6);
  return d;
}
const std::string Match = "call actJouerExecute\nticks 2\n";

TEST(InputReplay, KeysByPlaceAndTheStickMoveThePaddle) {
  struct {
    const char* name;
    std::string script;
    double x, y;
  } cases[] = {
      {"Right held for 10 ticks", Match + "keydown Right\nticks 10\nkeyup Right\nticks 5\ndump\n", KeyRun(11),
       19},
      {"D, the same place", Match + "keydown d\nticks 10\nkeyup d\nticks 5\ndump\n", KeyRun(11), 19},
      {"A, to the left", Match + "keydown a\nticks 10\nkeyup a\ndump\n", -KeyRun(11), 19},
      {"W, forward", Match + "keydown w\nticks 10\nkeyup w\ndump\n", 0, 19 - KeyRun(11)},
      {"Up, then Left with it: a diagonal", // Up's own first step, then ten on along the diagonal
       Match + "keydown Up\nkeydown Left\nticks 10\nkeyup Up\nkeyup Left\ndump\n",
       -KeyRun(11, 1) / std::sqrt(2.0), 19 - KeyRun(1) - KeyRun(11, 1) / std::sqrt(2.0)},
      {"the stick all the way", Match + "pad axis leftx 1\nticks 10\npad axis leftx 0\nticks 3\ndump\n",
       11 * Step, 19},
      {"the d-pad", Match + "pad button dpright down\nticks 10\npad button dpright up\ndump\n", KeyRun(11),
       19},
      {"a key held when the focus goes",
       Match + "keydown Right\nticks 10\nwindow focus-lost\nwindow focus-gained\nkey p\nticks 5\ndump\n",
       KeyRun(11), 19},
  };
  for (const auto& c : cases) {
    const std::string dump = LastDump(c.script);
    EXPECT_NEAR(Number(dump, "x", "raquetteJoueur"), c.x, 1e-5) << c.name << "\n" << dump;
    EXPECT_NEAR(Number(dump, "y", "raquetteJoueur"), c.y, 1e-5) << c.name;
  }
}

// A state of 1 is home and 2 a match. Losing the focus leaves the player's own pause behind when
// it returns, so play resumes only on a command; at home, hiding the window pauses nothing.
TEST(InputReplay, CommandsByKeyPadAndWindow) {
  struct {
    const char* name;
    std::string script;
    int jeu;
    std::string pause;
  } cases[] = {
      {"Space at home", "ticks 1\nkey space\nticks 1\ndump\n", 2, ""},
      {"Return after a match", "ticks 1\nkey Return\nticks 1\ndump\n", 2, ""},
      {"the pad's A at home", "ticks 1\npad button a down\npad button a up\nticks 1\ndump\n", 2, ""},
      {"the Pause key", Match + "key Pause\ndump\n", 2, "\"joueur\""},
      {"P again", Match + "key Pause\nwait 500\nkey p\ndump\n", 2, ""},
      {"the pad's Start", Match + "pad button start down\npad button start up\ndump\n", 2, "\"joueur\""},
      {"the window hidden", Match + "window hidden\ndump\n", 2, "\"joueur\",\"fenetre\""},
      {"the window back", Match + "window focus-lost\nwindow focus-gained\ndump\n", 2, "\"joueur\""},
      {"the window hidden at home", "ticks 1\nwindow hidden\ndump\n", 1, ""},
      {"the pad's Back", Match + "pad button back down\ndump\n", 2, "\"options\""},
      {"Tab and Return in the panel", Match + "pad button back down\nwait 600\nkey Tab\nkey Return\ndump\n",
       2, ""},
  };
  for (const auto& c : cases) {
    const std::string dump = LastDump(c.script);
    EXPECT_EQ(int(Number(dump, "jeu")), c.jeu) << c.name << "\n" << dump;
    // Compared as text, so the order of the reasons counts as well.
    EXPECT_EQ(Pause(dump), c.pause) << c.name;
  }
}

// Key names of two words are the rest of the line: Shift+Tab moves the panel's focus back. Three Tabs
// reach the sample count; Shift+Tab goes back to the speed, which Right then raises.
TEST(InputReplay, ShiftTabMovesThePanelsFocusBack) {
  const std::string panel = "ticks 1\ncall actOptionsExecute\nwait 600\nkey Tab\nkey Tab\nkey Tab\n";
  const std::string start = LastDump("ticks 1\ncall actOptionsExecute\nwait 600\ndump\n");
  const double speed = Number(start, "tbVitesse", "options");
  const struct {
    const char* name;
    std::string keys;
    bool speedRaised;
    int samples;
  } cases[] = {
      {"Left Shift", "keydown Left Shift\nkey Tab\nkeyup Left Shift\n", true, 0},
      {"Right Shift, spaces and a comment after it",
       "keydown Right Shift   # held\nkey Tab\nkeyup Right Shift\n", true, 0},
      {"Tab alone goes on", "key Tab\n", false, 0},
      {"no Tab: the sample count", "", false, 1},
  };
  for (const auto& c : cases) {
    const std::string dump = LastDump(panel + c.keys + "key Right\ndump\n");
    EXPECT_EQ(Number(dump, "tbVitesse", "options") > speed, c.speedRaised) << c.name << "\n" << dump;
    EXPECT_EQ(int(Number(dump, "cbMultisample", "options")), c.samples) << c.name;
  }
}

} // namespace
