// The command line: what each argument answers, with which status, and that only a bare start opens
// the game.
#include "game/rondelo_command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Feeds argument lists to ReadCommandLine and checks the run flag, status and two output texts it
// returns. A table covers accepted and refused lists; the later tests search the help text for
// expected pieces, in any order.
TEST(CommandLine, EachArgumentGetsItsAnswerAndStatus) {
  // One unknown argument refuses the whole list: --version followed by x gives status 2 and names
  // x. An empty string counts as an argument, unlike an empty list.
  const struct {
    std::vector<std::string> args;
    bool runGame;
    int status;
    const char* outStart; // what standard output starts with
    const char* errStart; // what standard error starts with
  } cases[] = {
      {{}, true, 0, "", ""},
      {{"--version"}, false, 0, "Rondelo " RONDELO_VERSION "\n", ""},
      {{"--help"}, false, 0, "Utilisation : rondelo", ""},
      {{"--help", "--version"}, false, 0, "Utilisation : rondelo", ""},
      {{"-h"}, false, 2, "", "rondelo : argument inconnu « -h »"},
      {{"--versions"}, false, 2, "", "rondelo : argument inconnu « --versions »"},
      {{"partie.ini"}, false, 2, "", "rondelo : argument inconnu « partie.ini »"},
      {{"--version", "x"}, false, 2, "", "rondelo : argument inconnu « x »"},
      {{""}, false, 2, "", "rondelo : argument inconnu «  »"},
  };
  for (const auto& c : cases) {
    // front() on an empty vector is undefined, so the bare start needs its own label.
    const std::string name = c.args.empty() ? "no argument" : c.args.front();
    const TCommandLineAnswer a = ReadCommandLine(c.args, "/home/joueur/.config/rondelo/options.ini");
    EXPECT_EQ(a.RunGame, c.runGame) << name;
    EXPECT_EQ(a.Status, c.status) << name;
    // rfind limited to position 0 makes this a prefix test, which an empty prefix passes with any
    // text.
    EXPECT_EQ(a.Out.rfind(c.outStart, 0), 0u) << name << ": " << a.Out;
    EXPECT_EQ(a.Err.rfind(c.errStart, 0), 0u) << name << ": " << a.Err;
    // A refusal is one line.
    if (c.status == 2) {
      // The first newline must be the last character. An empty Err would give npos on both sides,
      // but the prefix check above already fails it.
      EXPECT_EQ(a.Err.find('\n'), a.Err.size() - 1) << name;
    }
  }
}

TEST(CommandLine, TheHelpNamesWhereTheLastMatchIsKept) {
  const TCommandLineAnswer a =
      ReadCommandLine({"--help"}, "/o/options.ini", "/d/rondelo/derniere-partie.replay");
  // The two spaces after R and Y keep letters inside words from matching.
  for (const char* part :
       {"R  ", "Y  ", "Dernière partie (rondelo-replay la rejoue) : /d/rondelo/derniere-partie.replay\n"})
    EXPECT_NE(a.Out.find(part), std::string::npos) << part;
}

TEST(CommandLine, TheHelpNamesTheOptionsTheKeysAndWhereTheOptionsAre) {
  const TCommandLineAnswer a = ReadCommandLine({"--help"}, "/home/joueur/.config/rondelo/options.ini");
  for (const char* part : {"--help", "--version", "bouton gauche", "F11", "Échap", "M  ", "Z Q S D (W A S D)",
                           "P ou Pause", "  O  ", "Ctrl+Q", "Tab, Maj+Tab", "Manette :", "Start", "Back",
                           "Fichier des options : /home/joueur/.config/rondelo/options.ini\n"})
    EXPECT_NE(a.Out.find(part), std::string::npos) << part;
  // Compared whole, not by prefix: help must write nothing here.
  EXPECT_EQ(a.Err, "");
}
