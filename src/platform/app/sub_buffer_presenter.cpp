// The GLX side of presenting: the X display behind SDL's window, and the extension's one call.
// X11's headers define words such as None and Status, so they stay inside this file.
#include "platform/app/sub_buffer_presenter.h"

#include <SDL_syswm.h>
#include <epoxy/glx.h>

TSubBufferPresenter::TSubBufferPresenter(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  // SDL may have made an EGL context even on X11: then there is no current GLX context.
  if (!display || !epoxy_has_glx(display) || !glXGetCurrentContext()) return;
  const GLXDrawable drawable = glXGetCurrentDrawable();
  if (drawable != info.info.x11.window) return;
  if (!epoxy_has_glx_extension(display, DefaultScreen(display), "GLX_MESA_copy_sub_buffer")) return;
  display_ = display;
  drawable_ = drawable;
#else
  (void)window;
#endif
}

void TSubBufferPresenter::Present(const TDamage& damage) const {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (!display_) return;
  auto* display = static_cast<Display*>(display_);
  for (const TPixelRect& r : damage.Rects()) // GLX counts rows from the bottom
    glXCopySubBufferMESA(display, GLXDrawable(drawable_), r.X0, damage.Height() - r.Y1, r.Width(),
                         r.Height());
#else
  (void)damage;
#endif
}
