// Events the host gives the window besides the pointer's, in words of the platform's own.
#pragma once

// The window's state as the windowing system changes it.
enum class TWindowEvent {
  Shown,       // on screen again, or for the first time
  Hidden,      // hidden or minimised: nobody sees it
  FocusLost,   // the keyboard went to another window
  FocusGained, // the keyboard came back
};
