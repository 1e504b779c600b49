// The X11 calls behind x11_window.h. X11's headers define words such as None and Status, so they stay
// inside this file.
#include "platform/app/x11_window.h"

#include "platform/application/screen_scale.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include <algorithm>
#include <iterator>

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
bool X11Of(SDL_Window* window, Display*& display, Window& xwindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  xwindow = info.info.x11.window;
  return display != nullptr;
}
#endif

} // namespace

void MakeNormalTopLevel(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  Window xwindow = 0;
  if (!X11Of(window, display, xwindow)) return;
  XDeleteProperty(display, xwindow, XA_WM_TRANSIENT_FOR);
  // SDL sets the transient hint whenever it finds no Motif hints atom (when it changes borders or
  // leaves full screen); once the atom exists it writes decorations through it instead.
  XInternAtom(display, "_MOTIF_WM_HINTS", False);
  XFlush(display);
#else
  (void)window;
#endif
}

TPointerState QueryPointer(SDL_Window* window) {
  TPointerState s;
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  Window xwindow = 0;
  if (X11Of(window, display, xwindow)) {
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0;
    unsigned mask = 0;
    if (XQueryPointer(display, xwindow, &root, &child, &rootX, &rootY, &s.X, &s.Y, &mask)) {
      if (mask & Button1Mask) s.Buttons |= SDL_BUTTON_LMASK;
      if (mask & Button2Mask) s.Buttons |= SDL_BUTTON_MMASK;
      if (mask & Button3Mask) s.Buttons |= SDL_BUTTON_RMASK;
      return s;
    }
  }
#endif
  int wx = 0, wy = 0;
  s.Buttons = SDL_GetGlobalMouseState(&s.X, &s.Y);
  SDL_GetWindowPosition(window, &wx, &wy);
  s.X -= wx;
  s.Y -= wy;
  return s;
}

void ListenToWindowSystem() {
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool TakesPointerAway(const SDL_Event& event, SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
  // Every X event comes this way (each pointer move among them): look at the kind first.
  const XEvent& x = event.syswm.msg->msg.x11.event;
  if (x.type != LeaveNotify && x.type != FocusOut) return false;
  Display* display = nullptr;
  Window xwindow = 0;
  if (!X11Of(window, display, xwindow)) return false;
  // A grab by someone else moves the pointer or the keyboard away from us with mode NotifyGrab;
  // focus that merely follows the pointer (no window manager) says NotifyPointer and is no loss.
  if (x.type == LeaveNotify) return x.xcrossing.window == xwindow && x.xcrossing.mode == NotifyGrab;
  if (x.type == FocusOut)
    return x.xfocus.window == xwindow && x.xfocus.detail != NotifyPointer &&
           x.xfocus.detail != NotifyInferior;
  return false;
#else
  (void)event;
  (void)window;
  return false;
#endif
}

bool ButtonsFromServer(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  Window xwindow = 0;
  return X11Of(window, display, xwindow);
#else
  (void)window;
  return false;
#endif
}

bool ServerButton(const SDL_Event& event, SDL_Window* window, TServerButton& button) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  if (x.type != ButtonPress && x.type != ButtonRelease) return false;
  // Buttons 4 and up are the wheel's, which SDL reports well.
  if (x.xbutton.button != Button1 && x.xbutton.button != Button2 && x.xbutton.button != Button3) return false;
  Display* display = nullptr;
  Window xwindow = 0;
  if (!X11Of(window, display, xwindow) || x.xbutton.window != xwindow) return false;
  // X numbers the buttons as SDL does: 1 left, 2 middle, 3 right.
  button.Button = Uint8(x.xbutton.button);
  button.Pressed = x.type == ButtonPress;
  button.X = x.xbutton.x;
  button.Y = x.xbutton.y;
  return true;
#else
  (void)event;
  (void)window;
  (void)button;
  return false;
#endif
}

double ServerXftDpi(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  Window xwindow = 0;
  if (!X11Of(window, display, xwindow)) return 0;
  const char* resources = XResourceManagerString(display);
  return resources ? XftDpiIn(resources) : 0;
#else
  (void)window;
  return 0;
#endif
}

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The 32-bit items of a property (CARDINAL or ATOM), as Xlib hands them: in longs.
std::vector<unsigned long> LongsOf(Display* display, Window xwindow, Atom property, Atom type) {
  std::vector<unsigned long> items;
  Atom actual = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, xwindow, property, 0, 1024, False, type, &actual, &format, &count, &after,
                         &data) == Success &&
      data && actual == type && format == 32) {
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    items.assign(longs, longs + count);
  }
  if (data) XFree(data);
  return items;
}

} // namespace
#endif

TManagedState ManagedState(SDL_Window* window) {
  TManagedState state;
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  Window xwindow = 0;
  if (!X11Of(window, display, xwindow)) return state;
  const std::vector<unsigned long> desktop =
      LongsOf(display, xwindow, XInternAtom(display, "_NET_WM_DESKTOP", False), XA_CARDINAL);
  if (desktop.empty()) return state;
  state.Known = true;
  state.Desktop = desktop.front();
  const Atom sdls[] = {XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False),
                       XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False),
                       XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False),
                       XInternAtom(display, "_NET_WM_STATE_HIDDEN", False),
                       XInternAtom(display, "_NET_WM_STATE_FOCUSED", False)};
  const std::vector<unsigned long> states =
      LongsOf(display, xwindow, XInternAtom(display, "_NET_WM_STATE", False), XA_ATOM);
  for (const unsigned long atom : states)
    if (std::find(std::begin(sdls), std::end(sdls), atom) == std::end(sdls)) state.States.push_back(atom);
  state.Maximised = std::find(states.begin(), states.end(), sdls[0]) != states.end() &&
                    std::find(states.begin(), states.end(), sdls[1]) != states.end();
#else
  (void)window;
#endif
  return state;
}

void GiveManagedState(SDL_Window* window, const TManagedState& state) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  Window xwindow = 0;
  if (!state.Known || !X11Of(window, display, xwindow)) return;
  const Atom desktopAtom = XInternAtom(display, "_NET_WM_DESKTOP", False);
  const Atom stateAtom = XInternAtom(display, "_NET_WM_STATE", False);
  const unsigned long desktop = state.Desktop;
  XChangeProperty(display, xwindow, desktopAtom, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&desktop), 1);
  std::vector<unsigned long> states = LongsOf(display, xwindow, stateAtom, XA_ATOM);
  for (const unsigned long atom : state.States)
    if (std::find(states.begin(), states.end(), atom) == states.end()) states.push_back(atom);
  XChangeProperty(display, xwindow, stateAtom, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(states.data()), int(states.size()));
  XFlush(display);
#else
  (void)window;
  (void)state;
#endif
}

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// The window's _NET_FRAME_EXTENTS (left, right, top, bottom), when its manager has set them.
bool FrameExtentsOf(Display* display, Window xwindow, Atom extents, TWindowFrame& frame) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool ok = XGetWindowProperty(display, xwindow, extents, 0, 4, False, XA_CARDINAL, &type, &format,
                                     &count, &after, &data) == Success &&
                  type == XA_CARDINAL && format == 32 && count == 4;
  if (ok) {
    const long* v = reinterpret_cast<const long*>(data);
    frame = {int(v[0]), int(v[1]), int(v[2]), int(v[3])};
  }
  if (data) XFree(data);
  return ok;
}

// Whether the running window manager lists the atom among those it supports.
bool ManagerSupports(Display* display, Atom wanted) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
  bool found = false;
  if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM, &type,
                         &format, &count, &after, &data) == Success &&
      type == XA_ATOM && format == 32)
    for (unsigned long i = 0; i < count && !found; ++i)
      found = reinterpret_cast<const Atom*>(data)[i] == wanted;
  if (data) XFree(data);
  return found;
}
#endif

} // namespace

bool AskFrameExtents(SDL_Window* window, TWindowFrame& frame) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  Window xwindow = 0;
  if (!X11Of(window, display, xwindow)) return false;
  const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
  const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  if (FrameExtentsOf(display, xwindow, extents, frame)) return true;
  if (!ManagerSupports(display, request)) return false;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = xwindow;
  e.xclient.message_type = request;
  e.xclient.format = 32;
  XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
             &e);
  XFlush(display);
  // The manager answers by setting the property: a few milliseconds, a quarter of a second at most.
  for (int i = 0; i < 50; ++i) {
    if (FrameExtentsOf(display, xwindow, extents, frame)) return true;
    SDL_Delay(5);
  }
  return false;
#else
  (void)window;
  (void)frame;
  return false;
#endif
}

TKeyboardHold::~TKeyboardHold() {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (display_) XCloseDisplay(static_cast<Display*>(display_));
#endif
}

bool TKeyboardHold::Take(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* sdlDisplay = nullptr;
  Window xwindow = 0;
  if (holding_ || !X11Of(window, sdlDisplay, xwindow)) return false;
  if (!display_) display_ = XOpenDisplay(DisplayString(sdlDisplay));
  auto* display = static_cast<Display*>(display_);
  if (!display) return false;
  holding_ = XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync,
                           CurrentTime) == GrabSuccess;
  if (!holding_) return false;
  // The keys down now are carried: the server's repeats of them are left out, and each is pressed
  // again for the new window, before its release should it come.
  XQueryKeymap(display, down_);
  std::copy(std::begin(down_), std::end(down_), std::begin(carried_));
  // What the server gave the window before the hold is in SDL's queue at its next pump.
  XSync(sdlDisplay, False);
  return true;
#else
  (void)window;
  return false;
#endif
}

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

bool Has(const char keys[32], unsigned code) {
  return keys[code / 8] & (1 << (code % 8));
}
void Put(char keys[32], unsigned code, bool on) {
  const char bit = char(1 << (code % 8));
  keys[code / 8] = char(on ? keys[code / 8] | bit : keys[code / 8] & ~bit);
}

// A key of the hold to the window, as the server's own but for the flag that says it was sent.
void SendKey(Display* display, Window to, XEvent e, int type) {
  e.xkey.type = type;
  e.xkey.window = to;
  e.xkey.subwindow = 0;
  XSendEvent(display, to, False, 0, &e);
}

// The keys that came to the hold since the last call, sent on to the window in the order they came.
// A carried key is pressed for the window before its release.
void PassKeysOn(Display* display, Window to, char down[32], char carried[32]) {
  while (XPending(display) > 0) {
    XEvent e;
    XNextEvent(display, &e);
    if (e.type != KeyPress && e.type != KeyRelease) continue;
    const unsigned code = e.xkey.keycode;
    if (e.type == KeyPress && Has(down, code)) continue; // a key held: the server's repeat
    if (e.type == KeyRelease && Has(carried, code)) SendKey(display, to, e, KeyPress);
    Put(carried, code, false);
    Put(down, code, e.type == KeyPress);
    SendKey(display, to, e, e.type);
  }
}

// A press of each carried key still down, for the window: sent while the hold lasts, it comes before
// the key's release, which the server gives the window once the hold ends.
void PressCarried(Display* display, Window to, char carried[32]) {
  for (unsigned code = 8; code < 256; ++code) {
    if (!Has(carried, code)) continue;
    Put(carried, code, false);
    XEvent e{};
    e.xkey.display = display;
    e.xkey.root = DefaultRootWindow(display);
    e.xkey.time = CurrentTime;
    e.xkey.keycode = code;
    e.xkey.same_screen = True;
    SendKey(display, to, e, KeyPress);
  }
}

} // namespace
#endif

void TKeyboardHold::Let(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!holding_) return;
  holding_ = false;
  auto* display = static_cast<Display*>(display_);
  Display* sdlDisplay = nullptr;
  Window xwindow = 0;
  const bool to = X11Of(window, sdlDisplay, xwindow);
  if (to) {
    PassKeysOn(display, xwindow, down_, carried_);
    PressCarried(display, xwindow, carried_);
  }
  XUngrabKeyboard(display, CurrentTime);
  XSync(display, False); // and what came before the server let the keyboard go
  if (to)
    PassKeysOn(display, xwindow, down_, carried_);
  else
    XSync(display, True);
  XFlush(display);
#else
  (void)window;
#endif
}
