// What the game window needs from X11 that SDL does not give: a plain top-level window, the
// pointer read from the server itself, and the grabs and focus changes SDL keeps to itself.
// Each call does nothing (or answers "unknown") when the window is not an X11 one.
#pragma once

#include "platform/app/opening_size.h"

#include <SDL.h>

#include <vector>

// Marks the (not yet shown) window as an ordinary top-level window. Without a window manager that
// announces itself, SDL makes its windows transient for the root window, which managers take for
// a dialog: no maximise button, kept above others.
void MakeNormalTopLevel(SDL_Window* window);

struct TPointerState {
  int X = 0, Y = 0;   // relative to the window's client area
  Uint32 Buttons = 0; // SDL_BUTTON_LMASK, RMASK, MMASK held
};

// The pointer as the server sees it now (XQueryPointer), wherever it is; SDL's own state can lag
// behind or miss a release that happened while nobody reported it. Falls back on SDL's global state.
TPointerState QueryPointer(SDL_Window* window);

// Asks SDL to pass the X server's raw events on (as SDL_SYSWMEVENT), for TakesPointerAway and
// ServerButton.
void ListenToWindowSystem();
// The event says another client took the pointer or the keyboard from the window (a window
// manager's grab, a switch to another window), which SDL does not report at once or at all.
bool TakesPointerAway(const SDL_Event& event, SDL_Window* window);

// Whether the window's button presses and releases come from ServerButton (an X11 window) rather
// than SDL's own button events. SDL drops a press of a button it believes still held, which it
// does after missing that button's release (one that happened while the window was hidden or
// without the focus): that press and its click would be lost.
bool ButtonsFromServer(SDL_Window* window);

struct TServerButton {
  Uint8 Button = 0; // SDL_BUTTON_LEFT, MIDDLE or RIGHT
  bool Pressed = false;
  int X = 0, Y = 0; // relative to the window's client area
};
// The event is the server's own press or release of the left, middle or right button on the window.
bool ServerButton(const SDL_Event& event, SDL_Window* window, TServerButton& button);

// The desktop's Xft.dpi as the server held it when SDL connected (its RESOURCE_MANAGER); 0 when it
// sets none or the window is not an X11 one.
double ServerXftDpi(SDL_Window* window);

// What the window manager keeps of a window that SDL does not: the desktop it is on and the states
// the player gave it through the manager (above or below the others, on every desktop, shaded, out
// of the task bar). SDL's own (maximised, full screen, hidden) are left out.
struct TManagedState {
  bool Known = false;     // the window is an X11 one and the manager said where it is
  bool Maximised = false; // both ways (SDL forgets it when a maximised window is shown again)
  unsigned long Desktop = 0;
  std::vector<unsigned long> States; // the _NET_WM_STATE atoms
};
TManagedState ManagedState(SDL_Window* window);
// Gives a window not yet shown that state, which the manager takes when it maps it; call after SDL
// set its own states (SDL_MaximizeWindow, SDL_SetWindowFullscreen), which rewrite them all.
void GiveManagedState(SDL_Window* window, const TManagedState& state);
// The frame the window manager puts around the window, asked of it before the window is shown
// (_NET_REQUEST_FRAME_EXTENTS), for SDL learns it only later. False when the window is not an X11
// one or no manager that answers runs.
bool AskFrameExtents(SDL_Window* window, TWindowFrame& frame);

// The keys pressed and released while the window is made again, when there is no window to take
// them: a keyboard grab on the root window, from a connection of our own that outlives SDL's video,
// takes them meanwhile, and they are sent on in order to the new window as the server's own key
// events, which SDL reads as it reads every key: the one path keys take.
class TKeyboardHold {
public:
  TKeyboardHold() = default;
  ~TKeyboardHold(); // the connection closes, and any hold with it
  TKeyboardHold(const TKeyboardHold&) = delete;
  TKeyboardHold& operator=(const TKeyboardHold&) = delete;

  // Takes the keys from now on, on the window's display, once SDL has read every event the server
  // gave the window before. False, taking nothing, when the window is not an X11 one or another
  // client holds a grab.
  bool Take(SDL_Window* window);
  // Gives the keyboard back, and the keys taken meanwhile to the window (to none when it is gone).
  // Keys that were down when the hold began are SDL's to tell of: their repeats are left out. Those
  // of them still down are pressed for the window first: at its focus SDL presses again only the
  // modifiers the server holds, and without the server's repeat (turned off) nothing else would
  // tell it of them, nor would it pass their release on.
  void Let(SDL_Window* window);
  bool Holding() const { return holding_; }

private:
  void* display_ = nullptr; // our own connection, opened at the first hold
  bool holding_ = false;
  char down_[32] = {};    // the keys down, one bit per key code
  char carried_[32] = {}; // down since before the hold, not pressed or released during it
};
