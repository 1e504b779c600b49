// The game's window and its OpenGL context: made after the form's creation handler, sized and
// placed as it opens, its size and state told to the form, full screen on the desktop's mode, its
// normal place kept, and made again (the video subsystem with it) when it grows past the software
// renderer's drawing threads.
#pragma once

#include "platform/app/renderer_threads.h"
#include "platform/app/opening_size.h"
#include "platform/application/input_recorder.h"
#include "platform/application/program_identity.h"
#include "platform/controls/window_root.h"

#include <SDL.h>

#include <functional>

class TSdlWindow {
public:
  // onX11: SDL's video driver is X11's (else Wayland's).
  TSdlWindow(const TProgramIdentity& identity, bool onX11) : identity_(identity), onX11_(onX11) {}
  ~TSdlWindow() { Close(); }
  TSdlWindow(const TSdlWindow&) = delete;
  TSdlWindow& operator=(const TSdlWindow&) = delete;

  // Called once the window and its context are made, at the opening and at each making again
  // (false: the window cannot be used), and before they go.
  std::function<bool()> OnOpened;
  std::function<void()> OnClosing;

  // The window (hidden, at the design's size) and its context; false, said on the terminal, when
  // either cannot be made. threads: the software renderer's drawing threads it loads with (0: the
  // player's choice, or a driver that ignores it).
  bool Open(int threads);
  void Close();
  // Closes the window and the connection to the display and makes both again: only a new
  // connection makes the driver load again, and read the thread count.
  bool ReopenWithThreads(int threads);

  // The drawing threads the window's size needs now, when the software renderer draws with fewer
  // and the window can be made again for them (X11); 0 otherwise.
  int ThreadsWanted() const;
  int Threads() const { return threads_; }
  // Made again with that many drawing threads: the same place, size and state (maximised, full
  // screen, its desktop and the manager's states), shown. False when it could not be made again.
  bool Remake(int threads);

  // Sized and centred for the screen it opens on, before it is shown: the design's size at the
  // screen's scale, smaller where it and its frame would leave the screen's work area.
  void PlaceOpening();
  // Notes where it is now as its normal place.
  void NoteOpeningPlace() { normal_ = WindowedState(); }

  // The form's size from the window's: its client area and the whole with its frame, in logical
  // pixels; the recorder hears it too.
  void TellSize(TWindowRoot& form, TInputRecorder& recorder) const;
  // The form hears when the window comes on screen or leaves it (hidden or minimised), told from
  // the window's flags after each window event, and when it gains or loses the focus.
  void TellState(TWindowRoot& form, TInputRecorder& recorder, Uint8 windowEvent);

  // Called when the window moved, and when its size settled. A manager tells of a maximise after
  // the move and resize it makes for it: before the size settles, only a move at the normal size
  // (the window dragged by its title) is taken.
  void NoteNormal(bool settled);
  // Made again maximised or in full screen, the window is put back at its normal place once
  // restored and its size has settled. Returns whether it moved the window.
  bool PlaceRestored();

  bool FullScreen() const { return SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP; }
  void SetFullScreen(bool on);

  bool Visible() const { return !(SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)); }
  SDL_Window* Handle() const { return window_; }
  // Window coordinates per logical pixel: the screen's scale on X11, whose windows count device
  // pixels; 1 where the desktop scales windows itself (Wayland), and the drawable holds the scale.
  float Units() const { return units_; }
  int Logical(int windowUnits) const;
  int WindowUnits(float logical) const;

private:
  // The window as full screen found it. SDL brings a window back at the last size it was given,
  // and no longer maximised: a maximised window came back at the design's size.
  struct TWindowed {
    bool Maximised = false;
    int X = 0, Y = 0, Width = 0, Height = 0;
  };
  bool Maximised() const;
  TWindowed WindowedState() const;
  void RestoreWindowed(const TWindowed& w);
  TWindowFrame Frame();
  bool SdlKnowsFrame() const;
  bool WorkArea(TScreenArea& work) const;

  const TProgramIdentity& identity_;
  bool onX11_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  float units_ = 1;
  // The software renderer's drawing threads as we chose them (0: none, the game's thread draws;
  // NoChosenThreads: the player's choice, or a driver that ignores it).
  int threads_ = NoChosenThreads;
  bool toldVisible_ = false; // the window's state as the form last heard it: shown or not
  TWindowed beforeFullScreen_;
  // Its last place and size while neither maximised, minimised nor in full screen: where a window
  // made again is made, so that a restore brings it back there.
  TWindowed normal_;
  // Made again maximised or in full screen: the manager brings it back a pixel or so off the normal
  // place it was asked for, so it is put back there once restored and its size has settled.
  bool placeOnRestore_ = false;
};
