// The temporary files the atomic replace writes beside a file, and the removal of those a killed
// save left behind. A temporary is named ".<name>.<pid>.<n>.tmp": <name> the file's own name (its
// first 32 bytes), <pid> the writing process, <n> drawn afresh for every attempt. Its writer holds an
// exclusive flock() on it from just after creating it until it has been renamed, which is how another
// process tells a temporary still being written from one whose writer died.
#pragma once

#include <string>

// Opens a new, unique temporary for the file called name in folder (a descriptor of the folder, so
// that only the temporary's own short name counts against the system's path limits), locked, and
// returns its descriptor; errno tells why when it returns -1. O_EXCL: never someone else's file, and
// never a link followed.
int CreateIniTemporary(int folder, const std::string& name, std::string& temporaryName);

// Removes the temporaries of target whose writer no longer runs. Silent; leaves a temporary whenever
// it cannot be sure.
void RemoveDeadIniTemporariesOf(const std::string& target);
