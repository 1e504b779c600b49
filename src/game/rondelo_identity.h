// What the host shows of the game and the name it speaks in: the window's title, sizes, class,
// app id and icon, and "rondelo" in messages and for the settings folder.
#pragma once

#include "platform/application/program_identity.h"

inline constexpr const char* RondeloName = "rondelo";

TProgramIdentity RondeloIdentity();
