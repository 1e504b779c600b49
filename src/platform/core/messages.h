// The lines the program writes on standard error, each "name: text" in the program's own name, as
// terminal tools do. The host sets the name from what the entry point hands it.
#pragma once

#include <string>

void SetProgramName(const std::string& name);
// Until one is set, the executable's own name.
const std::string& ProgramName();
void PrintMessage(const std::string& text);
