// What a host shows of the program and says in its name, handed in as plain data by the program's
// entry point: the platform knows nothing of the program it runs.
#pragma once

#include "platform/core/values.h"

#include <string>

struct TProgramIdentity {
  std::string Name;        // the executable's own name: stderr's lines start "Name: "; X11's instance name
  std::string Caption;     // the window's title as it opens, and that of the host's message boxes
  std::string WindowClass; // the X11 class (WM_CLASS), which desktop entries name in StartupWMClass
  std::string AppId;       // the Wayland app id: the desktop entry's own name
  int DesignWidth = 0, DesignHeight = 0;   // the window's client size as it opens
  int MinimumWidth = 0, MinimumHeight = 0; // the smallest client size the layout takes
  TPixelImage Icon;                        // shown by the window manager and docks; empty: the default
};
