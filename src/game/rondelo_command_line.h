// The program's command line: --version and --help answer and leave; any other argument is refused.
// Nothing here opens a window.
#pragma once

#include <string>
#include <vector>

struct TCommandLineAnswer {
  bool RunGame = true; // no argument: the game opens its window
  int Status = 0;      // otherwise the program ends at once with this status,
  std::string Out;     // having written this to standard output
  std::string Err;     // and this to standard error
};

// args: the arguments after the program's name. optionsFile: where this run keeps its options, and
// keptMatchFile where it keeps the last match (none named when empty), for the help text.
TCommandLineAnswer ReadCommandLine(const std::vector<std::string>& args, const std::string& optionsFile,
                                   const std::string& keptMatchFile = "");

// The line for standard error when the answer could not be written to standard output (a full disk,
// a closed pipe), cause being the system's reason: the program then ends with status 1.
std::string AnswerNotWritten(const std::string& cause);
