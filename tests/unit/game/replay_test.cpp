// rondelo-replay end to end: scripts from tests/scenarios played by the real tool, their dumps read
// back; and the tool's own contract for bad scripts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// What one run of the tool left behind: its exit status, its standard output line by line, and its
// standard error. Status stays -1 when the tool could not be started or did not exit normally, a
// value that none of the tests' expected 0, 1 or 2 can match.
struct TRun {
  int Status = -1;
  std::vector<std::string> Dumps; // one JSON object a line
  std::string Errors;
};

// optionsFile: the bytes of an options.ini found in the game's folder at start, none when absent.
TRun Replay(const std::string& script, const std::string& options = "--seed 7",
            const std::optional<std::string>& optionsFile = std::nullopt) {
  // The process id keeps test processes running side by side out of each other's folder. Within
  // one process the calls follow one another and each removes the folder at its end, so an
  // options.ini written for one run is not found by the next.
  const auto dir = std::filesystem::temp_directory_path() / ("rondelo-replay-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  if (optionsFile) std::ofstream(dir / "options.ini", std::ios::binary) << *optionsFile;
  const auto scriptFile = dir / "script.replay", errFile = dir / "stderr.txt";
  // The unnamed stream closes at the end of this statement, so the whole script is on disk before
  // popen starts the command that reads it.
  std::ofstream(scriptFile) << script;
  // The shell splits options into arguments, which lets a test pass several at once or quote one,
  // as in --decimal-separator ' '. Standard error goes to a file because popen's pipe carries
  // standard output alone.
  const std::string cmd = std::string(RONDELO_REPLAY) + " " + options + " --dir " + dir.string() + " < " +
                          scriptFile.string() + " 2> " + errFile.string();
  TRun run;
  FILE* out = ::popen(cmd.c_str(), "r");
  // A dump must fit in 65,535 characters, its newline included; fgets would return a longer one in
  // pieces, and each piece would count as a dump.
  char line[1 << 16];
  while (out && std::fgets(line, sizeof line, out))
    run.Dumps.emplace_back(line);
  // pclose waits for the command to end, so errFile is complete when it is read below. The result
  // is a wait status, not the exit code, hence the two macros.
  const int status = out ? ::pclose(out) : -1;
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream err(errFile);
  run.Errors.assign(std::istreambuf_iterator<char>(err), {});
  std::filesystem::remove_all(dir);
  return run;
}

// Returns a script of the scenarios folder as text. A file that cannot be opened gives an empty
// string and reports nothing here.
std::string Scenario(const std::string& name) {
  std::ifstream in(std::string(RONDELO_SCENARIOS) + "/" + name + ".replay");
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The raw text of a field: `path` names nested objects, "palet.dy".
std::string Field(const std::string& json, const std::string& path) {
  // The search is textual: each name is looked for after the end of the one before. For "palet.dy"
  // that is the first "dy": following "palet":. Braces are not checked, so a name absent from its
  // object can match in a later one. A name found nowhere gives an empty string.
  std::size_t from = 0;
  std::string rest = path;
  for (;;) {
    const auto dot = rest.find('.');
    // Built by appends: GCC 12 at -O3 sees an overlap in `"\"" + ... + "\":"` that is not there.
    std::string key = "\"";
    key += rest.substr(0, dot);
    key += "\":";
    from = json.find(key, from);
    if (from == std::string::npos) return "";
    from += key.size();
    if (dot == std::string::npos) break;
    rest = rest.substr(dot + 1);
  }
  // A string keeps both its quotes, so a label showing 0 reads "0" with them and differs from the
  // number 0. An escaped quote would end it early. Other values run up to the next comma or
  // closing bracket.
  std::size_t end = from;
  if (json[from] == '"') {
    end = json.find('"', from + 1) + 1;
  } else {
    while (end < json.size() && json[end] != ',' && json[end] != '}' && json[end] != ']')
      ++end;
  }
  return json.substr(from, end - from);
}

// std::stod throws on the empty text of an absent field and on a quoted string, so a wrong path
// fails the test instead of reading as zero.
double Number(const std::string& json, const std::string& path) {
  return std::stod(Field(json, path));
}

} // namespace

TEST(Replay, HomeScreenTurnsTheTable) {
  const TRun run = Replay(Scenario("home_45_ticks"));
  ASSERT_EQ(run.Status, 0) << run.Errors;
  ASSERT_EQ(run.Dumps.size(), 1u);
  const std::string& d = run.Dumps[0];
  EXPECT_EQ(Field(d, "jeu"), "1");
  EXPECT_EQ(Field(d, "ticks"), "45");
  EXPECT_DOUBLE_EQ(Number(d, "table.angleZ"), 90);
  EXPECT_EQ(Field(d, "palet.groupVisible"), "false");
  EXPECT_EQ(Field(d, "txtGagne.visible"), "false");
  // Two quotes mean a label that is there and empty; an absent field would give no characters at
  // all.
  EXPECT_EQ(Field(d, "lblScoreJoueur"), "\"\"");
}

TEST(Replay, APlayActionServesAndThePuckMoves) {
  const TRun run = Replay(Scenario("play_20_ticks"));
  ASSERT_EQ(run.Status, 0) << run.Errors;
  const std::string& d = run.Dumps.at(0);
  EXPECT_EQ(Field(d, "jeu"), "2");
  EXPECT_EQ(Field(d, "lblScoreJoueur"), "\"0\"");
  EXPECT_EQ(Field(d, "lblScoreCPU"), "\"0\"");
  EXPECT_DOUBLE_EQ(Number(d, "table.angleZ"), 0);
  EXPECT_NEAR(Number(d, "vitesse"), 0.516, 0.001);
  // 20 steps of 0.516 along (1, 1) / sqrt(2) from the serve at (-6.5, -10).
  EXPECT_NEAR(Number(d, "palet.x"), -6.5 + 20 * 0.516 / std::sqrt(2.0), 0.01);
  // 20 * 0.516 / sqrt(2) is about 7.297, so the puck should be near (0.797, -2.703). The tolerance
  // covers the step being rounded to three decimals: over 20 steps that moves each coordinate by
  // less than 0.001.
  EXPECT_NEAR(Number(d, "palet.y"), -10 + 20 * 0.516 / std::sqrt(2.0), 0.01);
}

TEST(Replay, AWholeMatchWithThePaddleAtRestEndsAtSevenWithTheMatchingText) {
  for (const char* seed : {"--seed 7", "--seed 2024", "--seed 99"}) {
    const TRun run = Replay(Scenario("full_match_at_rest"), seed);
    ASSERT_EQ(run.Status, 0) << run.Errors;
    const std::string& d = run.Dumps.at(0);
    const int joueur = int(Number(d, "scoreJoueur")), cpu = int(Number(d, "scoreCPU"));
    // Exactly one side must have seven. The inequality of the two tests fails both for a match
    // still going and for seven on each side. Either winner is accepted, since the state and the
    // text checked next are chosen from the score.
    EXPECT_TRUE((joueur == 7) != (cpu == 7)) << seed << ": " << joueur << "-" << cpu;
    EXPECT_EQ(Field(d, "jeu"), cpu == 7 ? "3" : "4") << seed;
    EXPECT_EQ(Field(d, "txtGagne.text"), cpu == 7 ? "\"Perdu :(\"" : "\"Gagné :)\"") << seed;
    EXPECT_EQ(Field(d, "txtGagne.visible"), "true");
  }
}

TEST(Replay, AtTheSpeedMaximumThePuckTakesTheLongestStep) {
  const TRun run = Replay(Scenario("speed_max"));
  ASSERT_EQ(run.Status, 0) << run.Errors;
  const std::string& d = run.Dumps.at(0);
  EXPECT_EQ(Field(d, "vitesse"), "2.5");
  EXPECT_EQ(Field(d, "scoreJoueur"), "0");
  EXPECT_EQ(Field(d, "scoreCPU"), "0");
  EXPECT_EQ(Field(d, "jeu"), "2");
  // 5 steps of 2.5 along (1, 1) / sqrt(2) from the serve at (-6.5, -10).
  EXPECT_NEAR(Number(d, "palet.x"), -6.5 + 5 * 2.5 / std::sqrt(2.0), 0.001);
  EXPECT_NEAR(Number(d, "palet.y"), -10 + 5 * 2.5 / std::sqrt(2.0), 0.001);
}

TEST(Replay, TheSavedAntiAliasingIsInForceFromTheFirstDump) {
  // samples is the setting in force and item the index selected in the options list. They are
  // checked apart because they can disagree: without a file 4 samples are in force while the list
  // stays on item 0, whereas a file lacking the key gives 4 samples and item 2.
  const struct {
    std::optional<std::string> file;
    const char* samples;
    const char* item;
  } cases[] = {{"[OPTIONS]\r\nMultisample=Aucun\r\n", "0", "0"},
               {"[OPTIONS]\r\nMultisample=2X\r\n", "2", "1"},
               {"[OPTIONS]\r\nMultisample=4X\r\n", "4", "2"},
               {"[OPTIONS]\r\nMultisample=8X\r\n", "0", "0"}, // as the list shows it
               {"[OPTIONS]\r\nIA=0.9\r\n", "4", "2"},         // the key's default on reading
               {std::nullopt, "4", "0"}};
  for (const auto& c : cases) {
    // The script is a lone dump, so no command before it can have applied the setting.
    const TRun run = Replay("dump\n", "--seed 7", c.file);
    ASSERT_EQ(run.Status, 0) << run.Errors;
    const std::string& d = run.Dumps.at(0);
    const std::string name = c.file ? *c.file : "no file";
    EXPECT_EQ(Field(d, "multisample"), c.samples) << name;
    EXPECT_EQ(Field(d, "options.cbMultisample"), c.item) << name;
  }
}

TEST(Replay, APlayersReturnSendsThePuckTowardTheCPU) {
  const TRun run = Replay(Scenario("player_return"));
  ASSERT_EQ(run.Status, 0) << run.Errors;
  const std::string& d = run.Dumps.at(0);
  EXPECT_EQ(Number(d, "raquetteJoueur.x"), -6.25);
  EXPECT_LT(Number(d, "palet.dy"), 0);
  EXPECT_LT(Number(d, "palet.y"), 18);
  // Without this, a puck served again after a goal could also be heading for the CPU's end and
  // pass the checks above.
  EXPECT_EQ(Field(d, "scoreCPU"), "0");
}

TEST(Replay, ALineThatIsNotACommandStopsBeforeAnythingRuns) {
  const TRun run = Replay("dump\nticks 1\nfly away\ndump\n");
  EXPECT_EQ(run.Status, 2);
  EXPECT_TRUE(run.Dumps.empty());
  EXPECT_NE(run.Errors.find("line 3"), std::string::npos) << run.Errors;
}

TEST(Replay, TicksThatNeverComeEndWithAnError) {
  // The options panel pauses the main loop: no tick will ever come.
  const TRun run = Replay("call actOptionsExecute\nticks 1\ndump\n");
  EXPECT_EQ(run.Status, 1);
  EXPECT_TRUE(run.Dumps.empty());
  EXPECT_NE(run.Errors.find("line 2"), std::string::npos) << run.Errors;
}

TEST(Replay, CommentsAndBlankLinesAreSkippedAndWaitsCarryTheirRemainder) {
  const TRun run = Replay("# a comment\n\nwait 15 # half a period left over\nwait 5\ndump\n");
  ASSERT_EQ(run.Status, 0) << run.Errors;
  // With a period of 10 ms, the first wait completes one and leaves 5 ms; the second wait adds 5
  // ms and completes another, giving 0.02 s. Dropping the remainder would give 0.01.
  EXPECT_DOUBLE_EQ(Number(run.Dumps.at(0), "time"), 0.02);
}

TEST(Replay, AResizedWindowKeepsTheOpenPanelCentredOnTheOuterSize) {
  // Client 700 x 900 inside a frame of 710 x 930: the panel centres on the frame's size.
  const TRun run =
      Replay("call actOptionsExecute\nwait 600\nresize 700 900 710 930\ndump\nresize 345 540\ndump\n");
  ASSERT_EQ(run.Status, 0) << run.Errors;
  // 710 / 2 = 355 and 930 / 2 = 465, less half the panel, 165 and 160, place it at (190, 305).
  // Centring on the client size would give (185, 290).
  EXPECT_EQ(Number(run.Dumps.at(0), "layOptions.x"), 355 - 165);
  EXPECT_EQ(Number(run.Dumps.at(0), "layOptions.y"), 465 - 160);
  // With two numbers the outer size equals the client size. 345 / 2 is 172.5, and the half is
  // dropped: 172 - 165 = 7. Vertically, 270 - 160 = 110.
  EXPECT_EQ(Number(run.Dumps.at(1), "layOptions.x"), 7);
  EXPECT_EQ(Number(run.Dumps.at(1), "layOptions.y"), 110);
  for (const char* bad : {"resize 700\n", "resize 700 900 710\n", "resize -1 900\n", "resize wide tall\n"})
    EXPECT_EQ(Replay(bad).Status, 2) << bad;
}

// The Left key held into a kept match: where its moves stood (their run-up) they go on from; a file
// that does not say starts them at the match line, from rest, with the step a first press takes.
TEST(Replay, HeldKeysGoOnFromWhereTheKeptMatchSaysTheyStood) {
  const std::string start = "live\nclock 1\ntimer\n", match = "match 1 1 0 0 19 0.5 1 0 0 0 1\n",
                    ticks = "clock 1.01\ntimer\nclock 1.02\ntimer\ndump\n";
  const struct {
    std::string Lines;
    float X; // the paddle after two timer events
  } cases[] = {
      {start + "running aniClavier 0.5 1 0 0\nrun-up 0.2 -1 0\n" + match + ticks,
       float(-0.23) + float(-0.26)},
      {start + match + ticks, float(float(-0.05) - 0.08f) - 0.11f},
  };
  for (const auto& c : cases) {
    const TRun run = Replay(c.Lines);
    ASSERT_EQ(run.Status, 0) << run.Errors;
    EXPECT_FLOAT_EQ(float(Number(run.Dumps.at(0), "raquetteJoueur.x")), c.X) << c.Lines;
  }
}

TEST(Replay, ScriptsBeyondWhatCanRunAreRefusedBeforeAnythingRuns) {
  struct TCase {
    const char* Script;
    const char* Said; // part of the message
  };
  const TCase cases[] = {
      {"dump\nwait 10\nwait 9223372036854775807\n", "line 3: more than the script can run"},
      {"dump\nwait 99999999999999999999999\n", "1000000000 ms in all"},
      {"dump\nwait 600000000\nwait 400000001\n", "line 3: more than the script can run"},
      {"dump\nticks 100000001\n", "100000000 ticks in all"},
      {"dump\nset cbMultisample 1e300\n", "line 2: not a command"},
      {"dump\nset cbMultisample 3e9\n", "line 2: not a command"},
      {"dump\nset cbMultisample nan\n", "line 2: not a command"},
      {"dump\nset tbVitesse 1e39\n", "line 2: not a command"},
      {"dump\nset cbGyroActive nan\n", "line 2: not a command"},
      {"dump\nwait -5\n", "line 2: not a command"},
      {"dump\nresize 99999999999 400\n", "line 2: not a command"},
      {"dump\nframe home.png\n", "line 2: frame needs a real window (--gl)"},
      {"dump\nclock inf\n", "line 2: not a command"},
      {"dump\ntimer 3\n", "line 2: not a command"},
      {"dump\nkeydown Space 512\n", "line 2: not a command"},
      {"dump\nkeyup Left Shift x\n", "line 2: not a command"},
      {"dump\nmatch 1 1 0 0 19 0.5 0 0 0\n", "line 2: not a command"},
      {"dump\nmatch 1 2 0 0 19 0.5 0 0 0 1 1\n", "line 2: not a command"},
      {"dump\nmatch 1 1 0 0 19 0.5 16 0 0 1 1\n", "line 2: not a command"},
      {"dump\nresize 10.5 99999\n", "line 2: not a command"},
      {"dump\nrunning lumiere 0 1 0 1\n", "line 2: not a command"},
      {"dump\nrunning CPUAI nan 1 0 1\n", "line 2: not a command"},
      {"dump\nrunning raquetteJoueur.Opacity 0 1 0 1\n", "line 2: not a command"},
      {"dump\nrun-up 0.05 2 0\n", "line 2: not a command"},
      {"dump\nrun-up inf 1 0\n", "line 2: not a command"},
      {"dump\npanel 2 7 -321\n", "line 2: not a command"},
      {"dump\npanel 1 7\n", "line 2: not a command"},
      {"dump\npad heard leftx 1.5\n", "line 2: not a command"},
  };
  for (const TCase& c : cases) {
    const TRun run = Replay(c.Script);
    EXPECT_EQ(run.Status, 2) << c.Script;
    EXPECT_TRUE(run.Dumps.empty()) << c.Script;
    EXPECT_NE(run.Errors.find(c.Said), std::string::npos) << c.Script << run.Errors;
  }
  // Right at the bounds, the counts are taken (the loop is paused, so the ticks end with an error).
  EXPECT_EQ(Replay("set cbMultisample 1.0\ndump\n").Status, 0);
  const TRun run = Replay("wait 0\ncall actOptionsExecute\nticks 100000000\n");
  EXPECT_EQ(run.Status, 1) << run.Errors;
}

// With --gl every frame the script asks for must be one that can be read back: a larger one is refused
// before anything runs (no display needed), not allocated. Without --gl there is no frame to read.
TEST(Replay, FramesLargerThanCanBeReadBackAreRefusedBeforeAnythingRuns) {
  const struct {
    const char* Script;
    const char* Options;
    const char* Said;
  } cases[] = {
      {"dump\nresize 32767 32767\n", "--gl --scale 8", "line 2: a frame of 32767 x 32767 at scale 8"},
      {"dump\nresize 345 540\nresize 16385 100\n", "--gl", "line 3: a frame of 16385 x 100 at scale 1"},
      {"dump\n", "--gl --client 4000 500 --scale 8", "a frame of 4000 x 500 at scale 8"},
  };
  for (const auto& c : cases) {
    const TRun run = Replay(c.Script, std::string("--seed 7 ") + c.Options);
    EXPECT_EQ(run.Status, 2) << c.Script;
    EXPECT_TRUE(run.Dumps.empty()) << c.Script;
    EXPECT_NE(run.Errors.find(c.Said), std::string::npos) << c.Script << run.Errors;
  }
  EXPECT_EQ(Replay("resize 32767 32767\ndump\n").Status, 0);
}

// With --audio the script's time must fit in a WAV file (32-bit sizes: about 44,739 s), with the
// sound that still rings at its end: what cannot is refused before anything runs, not cut or wrapped.
TEST(Replay, WithAudioScriptsLongerThanAWavFileHoldsAreRefused) {
  const struct {
    const char* Script;
    const char* Said; // part of the message; nullptr: taken
  } cases[] = {
      {"dump\nwait 1000000000\n", "line 2: more than a WAV file can hold"},
      {"wait 44739242\n", "line 1: more than a WAV file can hold"},
      {"dump\nwait 40000000\nticks 400000\nticks 100000\n", "line 4: more than a WAV file can hold"},
      {"wait 0\nticks 0\n", nullptr},
  };
  const std::string wav =
      (std::filesystem::temp_directory_path() / ("rondelo-replay-" + std::to_string(::getpid()) + ".wav"))
          .string();
  for (const auto& c : cases) {
    const TRun run = Replay(c.Script, "--seed 7 --audio " + wav);
    if (!c.Said) {
      EXPECT_EQ(run.Status, 0) << c.Script << run.Errors;
      continue;
    }
    EXPECT_EQ(run.Status, 2) << c.Script;
    EXPECT_TRUE(run.Dumps.empty()) << c.Script;
    EXPECT_NE(run.Errors.find(c.Said), std::string::npos) << c.Script << run.Errors;
    // The refusal has to come from comparing lengths, not from an attempt to allocate the samples
    // that failed.
    EXPECT_EQ(run.Errors.find("bad_alloc"), std::string::npos) << run.Errors;
  }
  // The WAV file lies beside the run's folder, not in it, so Replay does not remove it. Removing a
  // file that is not there is no error.
  std::filesystem::remove(wav);
}

// A line of many words is still one line: refused by its verb's argument count, quoted, line named.
TEST(Replay, ALineOfManyWordsIsRefusedAsOne) {
  std::string line = "dump";
  for (int i = 0; i < 200000; ++i)
    line += " x";
  const TRun run = Replay("wait 10\n" + line + "\n");
  EXPECT_EQ(run.Status, 2);
  // The line is 400,004 characters long. If it were read in pieces, the quoted text or the line
  // number would no longer match.
  EXPECT_NE(run.Errors.find("line 2: not a command: " + line.substr(0, 80) + "..."), std::string::npos)
      << run.Errors.substr(0, 200);
}

TEST(Replay, ABadLineIsQuotedToItsFirstEightyCharacters) {
  const std::string line = "fly " + std::string(200, 'x');
  const TRun run = Replay(line + "\n");
  EXPECT_EQ(run.Status, 2);
  EXPECT_NE(run.Errors.find(line.substr(0, 80)), std::string::npos) << run.Errors;
  // Eighty characters present and eighty-one absent pin the cut exactly.
  EXPECT_EQ(run.Errors.find(line.substr(0, 81)), std::string::npos) << run.Errors;
}

TEST(Replay, OptionsThatAreNotWhatTheySayAreRefused) {
  for (const char* options :
       {"--client abc def", "--client 0 400", "--client 345 99999", "--outer 10 x", "--seed abc", "--seed -1",
        "--seed 4294967296", "--decimal-separator 5", "--decimal-separator -", "--decimal-separator e",
        "--decimal-separator ' '", "--decimal-separator ,,", "--audio ''"}) {
    const TRun run = Replay("dump\n", options);
    EXPECT_EQ(run.Status, 2) << options;
    EXPECT_TRUE(run.Dumps.empty()) << options;
  }
  for (const char* options : {"--seed 4294967295", "--client 400 600", "--decimal-separator ,"})
    EXPECT_EQ(Replay("dump\n", options).Status, 0) << options;
}

TEST(Replay, TheWindowVerbTellsTheWindowsStateAndAPressItEndsClicksNothing) {
  // The gear pressed and released: its click opens the panel; a focus lost or a hiding between the
  // two ends the press first, and a focus gained leaves it alone.
  const struct {
    const char* state;
    const char* panelOpen;
  } cases[] = {{"focus-lost", "false"}, {"hidden", "false"}, {"focus-gained", "true"}, {"shown", "true"}};
  for (const auto& c : cases) {
    // Press and release fall on the same point, so the window event between them alone decides
    // whether a click results. The last wait lets the panel open before the dump.
    const TRun run = Replay("wait 200\npress 290 25\nwindow " + std::string(c.state) +
                            "\nrelease 290 25\nwait 1000\ndump\n");
    ASSERT_EQ(run.Status, 0) << c.state << run.Errors;
    EXPECT_EQ(Field(run.Dumps.at(0), "layOptions.visible"), c.panelOpen) << c.state;
  }
  for (const char* bad : {"window\n", "window minimised\n", "window hidden shown\n"}) {
    const TRun run = Replay(std::string("dump\n") + bad);
    EXPECT_EQ(run.Status, 2) << bad;
    EXPECT_NE(run.Errors.find("line 2: not a command"), std::string::npos) << bad << run.Errors;
  }
}

TEST(Replay, KeysGoDownAndUpAndPadsAreNamedAsTheRealHostNamesThem) {
  // M mutes as it goes down, once; a key up alone does nothing; key presses and releases.
  const TRun run = Replay("keydown m\ndump\nkeyup m\ndump\nkeyup m\ndump\nkey m\ndump\nkeydown Space\n"
                          "keyup F11\npad axis leftx -1\npad axis lefty 0.05\npad button a down\n"
                          "pad button dpright up\npad button start down\ndump\n");
  ASSERT_EQ(run.Status, 0) << run.Errors;
  ASSERT_EQ(run.Dumps.size(), 5u);
  // Sound starts on, as there is no options file. The first M turns it off, the key command turns
  // it on again, and the later keys and pad events leave it so.
  const char* son[] = {"false", "false", "false", "true", "true"};
  for (std::size_t i = 0; i < 5; ++i)
    EXPECT_EQ(Field(run.Dumps[i], "son"), son[i]) << i;
  for (const char* bad :
       {"keydown nosuchkey\n", "keyup\n", "pad axis leftx 1.5\n", "pad axis leftz 0\n", "pad axis leftx\n",
        "pad button a\n", "pad button z down\n", "pad button a held\n", "pad trigger a down\n"}) {
    const TRun refused = Replay(std::string("dump\n") + bad);
    EXPECT_EQ(refused.Status, 2) << bad;
    EXPECT_NE(refused.Errors.find("line 2: not a command"), std::string::npos) << bad << refused.Errors;
  }
}
