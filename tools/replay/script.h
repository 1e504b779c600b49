// rondelo-replay's script: one command a line, parsed whole before anything runs, so a bad line
// stops the tool before it has played anything.
#pragma once

#include <istream>
#include <string>
#include <vector>

struct TCommand {
  int Line = 0;
  std::string Verb;              // wait, ticks, press, move, release, click, set, call, sensor, dump, frame
  std::vector<std::string> Args; // as written, checked by the parser
};

// Parses the whole script. On a line that is not a command, sets error to a message naming the line
// and returns false.
bool ParseScript(std::istream& in, std::vector<TCommand>& commands, std::string& error);
