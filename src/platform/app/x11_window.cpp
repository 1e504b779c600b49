// The X11 calls behind x11_window.h. X11's headers define words such as None and Status, so they stay
// inside this file.
#include "platform/app/x11_window.h"

#include "platform/application/screen_scale.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>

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
