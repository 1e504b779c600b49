// One name for every line on stderr, whichever part of the platform writes it.
#include "platform/core/messages.h"

#include <cerrno> // program_invocation_short_name
#include <cstdio>

namespace {

std::string& Name() {
  static std::string name = program_invocation_short_name;
  return name;
}

} // namespace

void SetProgramName(const std::string& name) {
  Name() = name;
}

const std::string& ProgramName() {
  return Name();
}

void PrintMessage(const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", Name().c_str(), text.c_str());
}
