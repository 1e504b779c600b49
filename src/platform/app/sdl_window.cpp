#include "platform/app/sdl_window.h"

#include "platform/app/renderer_threads.h"
#include "platform/app/startup_failure.h"
#include "platform/app/window_identity.h"
#include "platform/app/x11_window.h"
#include "platform/application/screen_scale.h"
#include "platform/core/messages.h"
#include "platform/render/view_sampler.h"

#include <cmath>
#include <string>

bool TSdlWindow::Open(int threads) {
  threads_ = threads;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0); // the 3D view draws into a target of its own
  window_ = SDL_CreateWindow(identity_.Caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             identity_.DesignWidth, identity_.DesignHeight,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN |
                                 SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    PrintMessage(std::string("la fenêtre ne peut pas être créée : ") + SDL_GetError());
    return false;
  }
  // X11 windows count device pixels: the window and its least size grow with the desktop's scale.
  if (onX11_) units_ = ScaleForDpi(ServerXftDpi(window_));
  SDL_SetWindowMinimumSize(window_, WindowUnits(float(identity_.MinimumWidth)),
                           WindowUnits(float(identity_.MinimumHeight)));
  MakeNormalTopLevel(window_);
  ListenToWindowSystem();
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    PrintMessage(std::string("le contexte OpenGL ne peut pas être créé : ") + SDL_GetError());
    ShowMissingOpenGlBox(identity_.Caption);
    return false;
  }
  SDL_GL_SetSwapInterval(0); // presentation must never hold the 100 ticks per second back
  // Only Mesa's software renderers take the thread count; the window is made again for it only
  // on X11, where it can be put back where it was and as it was.
  if (!SoftwareRenderer() || !onX11_) threads_ = NoChosenThreads;
  return !OnOpened || OnOpened();
}

void TSdlWindow::Close() {
  if (OnClosing && (window_ || context_)) OnClosing();
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  context_ = nullptr, window_ = nullptr;
}

bool TSdlWindow::ReopenWithThreads(int threads) {
  Close();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // What the old window still had to say (it lost the focus and the pointer as it went) is not the
  // new one's; its ids are handed out again from the start.
  SDL_FlushEvents(SDL_WINDOWEVENT, SDL_SYSWMEVENT);
  SetSoftwareRendererThreads(threads);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    PrintMessage(std::string("la vidéo ne redémarre pas : ") + SDL_GetError());
    return false;
  }
  return Open(threads);
}

int TSdlWindow::ThreadsWanted() const {
  if (threads_ == NoChosenThreads) return 0;
  int pw = 0, ph = 0;
  SDL_GL_GetDrawableSize(window_, &pw, &ph);
  const int wanted = SoftwareRendererThreadsFor(pw, ph);
  return wanted > threads_ ? wanted : 0;
}

bool TSdlWindow::Remake(int threads) {
  const bool full = FullScreen(), maximised = Maximised();
  const TWindowed normal = normal_, beforeFullScreen = beforeFullScreen_;
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) top = left = 0;
  const TManagedState managed = ManagedState(window_); // its desktop, "above", ...
  const std::string title = SDL_GetWindowTitle(window_);
  if (!ReopenWithThreads(threads)) return false;
  SDL_SetWindowTitle(window_, title.c_str());
  SetWindowIdentity(window_, identity_);
  // Made at its normal size and place, where a restore brings it back, then maximised or in full
  // screen as it was. The manager puts a new window's frame where the window asks to be: the
  // frame's border and title are taken off, or each remaking would move it by them.
  SDL_SetWindowSize(window_, normal.Width, normal.Height);
  SDL_SetWindowPosition(window_, normal.X - left, normal.Y - top);
  normal_ = normal;
  if (full) {
    beforeFullScreen_ = beforeFullScreen;
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  }
  if (maximised && !full) SDL_MaximizeWindow(window_);
  GiveManagedState(window_, managed);
  SDL_ShowWindow(window_);
  placeOnRestore_ = maximised || full;
  return true;
}

void TSdlWindow::PlaceOpening() {
  TScreenArea work;
  if (!WorkArea(work)) { // no work area known: the design's size, centred on the screen
    SDL_SetWindowSize(window_, WindowUnits(float(identity_.DesignWidth)),
                      WindowUnits(float(identity_.DesignHeight)));
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    return;
  }
  const TWindowFrame frame = Frame();
  const TOpening o = OpeningFor(identity_.DesignWidth, identity_.DesignHeight, identity_.MinimumWidth,
                                identity_.MinimumHeight, units_, work, frame);
  SDL_SetWindowSize(window_, o.Width, o.Height);
  // Until SDL knows the frame it places the window itself where asked, and the manager puts its
  // frame's corner there; once it knows, it asks for the client area's corner.
  if (SdlKnowsFrame())
    SDL_SetWindowPosition(window_, o.X, o.Y);
  else
    SDL_SetWindowPosition(window_, o.X - frame.Left, o.Y - frame.Top);
}

bool TSdlWindow::SdlKnowsFrame() const {
  int top = 0, left = 0, bottom = 0, right = 0;
  return SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 &&
         (top | left | bottom | right) != 0;
}

bool TSdlWindow::WorkArea(TScreenArea& work) const {
  SDL_Rect r{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &r) != 0 || r.w <= 0 || r.h <= 0) return false;
  work = {r.x, r.y, r.w, r.h};
  return true;
}

// The frame SDL knows of once the window is shown; before, the one its manager said it would put.
TWindowFrame TSdlWindow::Frame() {
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SdlKnowsFrame() && SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0)
    return {left, right, top, bottom};
  TWindowFrame asked;
  return onX11_ && AskFrameExtents(window_, asked) ? asked : TWindowFrame{};
}

void TSdlWindow::TellSize(TWindowRoot& form, TInputRecorder& recorder) const {
  int w = 0, h = 0, top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
  recorder.Resize(float(w) / units_, float(h) / units_, Logical(w + left + right), Logical(h + top + bottom));
  form.Resize(float(w) / units_, float(h) / units_, Logical(w + left + right), Logical(h + top + bottom));
}

void TSdlWindow::TellState(TWindowRoot& form, TInputRecorder& recorder, Uint8 event) {
  const auto tell = [&](TWindowEvent e) {
    recorder.Window(e);
    form.WindowStateChanged(e);
  };
  if (event == SDL_WINDOWEVENT_FOCUS_GAINED) tell(TWindowEvent::FocusGained);
  if (event == SDL_WINDOWEVENT_FOCUS_LOST) tell(TWindowEvent::FocusLost);
  if (Visible() == toldVisible_) return;
  toldVisible_ = !toldVisible_;
  tell(toldVisible_ ? TWindowEvent::Shown : TWindowEvent::Hidden);
}

int TSdlWindow::Logical(int windowUnits) const {
  return int(std::lround(float(windowUnits) / units_));
}
int TSdlWindow::WindowUnits(float logical) const {
  return int(std::lround(logical * units_));
}

void TSdlWindow::SetFullScreen(bool on) {
  if (on == FullScreen()) return;
  if (on) beforeFullScreen_ = WindowedState();
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!on) RestoreWindowed(beforeFullScreen_);
}

bool TSdlWindow::PlaceRestored() {
  if (!placeOnRestore_ || (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN)) ||
      Maximised())
    return false;
  placeOnRestore_ = false;
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_GetWindowSize(window_, &w, &h);
  if ((x == normal_.X && y == normal_.Y) || w != normal_.Width || h != normal_.Height) return false;
  SDL_SetWindowPosition(window_, normal_.X, normal_.Y);
  return true;
}

void TSdlWindow::NoteNormal(bool settled) {
  if (placeOnRestore_ || (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN)) ||
      Maximised())
    return;
  const TWindowed now = WindowedState();
  if (settled || (now.Width == normal_.Width && now.Height == normal_.Height)) normal_ = now;
}

// Maximised, as the manager holds it where it says: SDL's flag is lost when a maximised window is
// shown again after it was minimised.
bool TSdlWindow::Maximised() const {
  const TManagedState managed = ManagedState(window_);
  return managed.Known ? managed.Maximised : bool(SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED);
}

TSdlWindow::TWindowed TSdlWindow::WindowedState() const {
  TWindowed w;
  w.Maximised = Maximised();
  SDL_GetWindowPosition(window_, &w.X, &w.Y);
  SDL_GetWindowSize(window_, &w.Width, &w.Height);
  return w;
}

void TSdlWindow::RestoreWindowed(const TWindowed& w) {
  if (w.Maximised) {
    SDL_MaximizeWindow(window_);
    return;
  }
  SDL_SetWindowSize(window_, w.Width, w.Height);
  SDL_SetWindowPosition(window_, w.X, w.Y);
}
