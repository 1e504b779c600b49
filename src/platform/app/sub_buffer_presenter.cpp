// The GLX side of presenting: the X display behind SDL's window, and the extension's one call.
// X11's headers define words such as None and Status, so they stay inside this file.
#include "platform/app/sub_buffer_presenter.h"

#include "platform/core/messages.h"

#include <SDL_syswm.h>
#include <algorithm>
#include <atomic>
#include <epoxy/glx.h>
#include <string>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xproto.h>

namespace {

std::atomic<bool> presentFailed{false};
int shmOpcode = -1; // the MIT-SHM extension's request code, -1 without it
XErrorHandler passedOn = nullptr;

// Errors of the requests that put a frame's pixels in the window (Mesa's software driver copies
// with MIT-SHM's ShmPutImage, or core PutImage without it). Any other error goes where it went.
int OnXError(Display* display, XErrorEvent* error) {
  const bool present =
      error->request_code == X_PutImage || (shmOpcode >= 0 && error->request_code == shmOpcode);
  if (!present) return passedOn ? passedOn(display, error) : 0;
  static bool told = false; // once: a storm of resizes can raise one a frame
  if (!told)
    PrintMessage("l'affichage d'une image a échoué (erreur X n° " + std::to_string(error->error_code) +
                 ") ; elle est affichée à nouveau en entier");
  told = true;
  presentFailed = true;
  return 0;
}

void TakeXErrors(Display* display) {
  static bool installed = false;
  if (installed) return;
  installed = true;
  int event = 0, error = 0;
  if (!XQueryExtension(display, "MIT-SHM", &shmOpcode, &event, &error)) shmOpcode = -1;
  passedOn = XSetErrorHandler(OnXError);
}

bool ConfigurePending(Display* display, Window window) {
  bool pending = false;
  struct TLook {
    Window Target;
    bool* Pending;
  } look{window, &pending};
  XEvent unused;
  // Looks through the queue without taking anything from it: the predicate never accepts.
  XCheckIfEvent(
      display, &unused,
      [](Display*, XEvent* e, XPointer arg) -> Bool {
        auto* l = reinterpret_cast<TLook*>(arg);
        if (e->type == ConfigureNotify && e->xconfigure.window == l->Target) *l->Pending = true;
        return False;
      },
      reinterpret_cast<XPointer>(&look));
  return pending;
}

} // namespace
#endif

TSubBufferPresenter::TSubBufferPresenter(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  if (!display) return;
  TakeXErrors(display); // whole frames are put with the same requests
  // SDL may have made an EGL context even on X11: then there is no current GLX context.
  if (!epoxy_has_glx(display) || !glXGetCurrentContext()) return;
  const GLXDrawable drawable = glXGetCurrentDrawable();
  if (drawable != info.info.x11.window) return;
  if (!epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_MESA_copy_sub_buffer")) return;
  display_ = display;
  drawable_ = drawable;
#else
  (void)window;
#endif
}

bool TSubBufferPresenter::SizeSettled(int width, int height) const {
#if defined(SDL_VIDEO_DRIVER_X11)
  auto* display = static_cast<Display*>(display_);
  Window root = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  if (!XGetGeometry(display, Window(drawable_), &root, &x, &y, &w, &h, &border, &depth)) return false;
  // The reply came after every event sent before it: a new size not yet taken is in the queue now.
  return int(w) == width && int(h) == height && !ConfigurePending(display, Window(drawable_));
#else
  (void)width;
  (void)height;
  return false;
#endif
}

bool TSubBufferPresenter::Present(const TDamage& damage) const {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!display_ || !SizeSettled(damage.Width(), damage.Height())) return false;
  auto* display = static_cast<Display*>(display_);
  for (const TPixelRect& r : damage.Rects()) { // GLX counts rows from the bottom
    const int x0 = std::max(r.X0, 0), y0 = std::max(r.Y0, 0);
    const int x1 = std::min(r.X1, damage.Width()), y1 = std::min(r.Y1, damage.Height());
    if (x1 > x0 && y1 > y0)
      glXCopySubBufferMESA(display, GLXDrawable(drawable_), x0, damage.Height() - y1, x1 - x0, y1 - y0);
  }
  return true;
#else
  (void)damage;
  return false;
#endif
}

bool TSubBufferPresenter::TakeFailure() {
#if defined(SDL_VIDEO_DRIVER_X11)
  return presentFailed.exchange(false);
#else
  return false;
#endif
}
