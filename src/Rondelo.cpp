// Rondelo: the entry point. Answer the command line, or initialise the runtime, build the game's form
// and run it in its window.
#include "platform/app/sdl_host.h"
#include "platform/application/settings_folder.h"
#include "platform/ini/ini_file_io.h"
#include "game/principale.h"
#include "game/rondelo_command_line.h"
#include "game/rondelo_identity.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
  const TCommandLineAnswer answer = ReadCommandLine(
      args,
      SettingsFolderFor(RunningExecutable(), std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")) +
          "options.ini",
      DataFolderFor(RunningExecutable(), std::getenv("XDG_DATA_HOME"), std::getenv("HOME")) +
          TfPrincipale::FichierPartie);
  if (!answer.RunGame) {
    // An answer that never reached its reader (a full disk, a closed pipe) is no success.
    if (std::fputs(answer.Out.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
      const int error = errno;
      std::fputs(AnswerNotWritten(SystemErrorText(error)).c_str(), stderr);
      return 1;
    }
    std::fputs(answer.Err.c_str(), stderr);
    return answer.Status;
  }

  TSdlHost host(RondeloIdentity()); // the runtime: seeded generator, number format, display
  // The game is portrait-only; desktop windows ignore orientation requests, so there is nothing to declare.
  TfPrincipale fPrincipale(host.Application());
  return host.Run(fPrincipale);
}
