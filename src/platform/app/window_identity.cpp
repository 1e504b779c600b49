// The icon handed to SDL as an RGBA surface; WM_CLASS written with Xlib, since SDL takes its own
// from the executable's name and a hint that only some of its versions read.
#include "platform/app/window_identity.h"

#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include <string>

void SetWindowIdentity(SDL_Window* window, const TProgramIdentity& identity) {
  if (window == nullptr) return;
  const TPixelImage& icon = identity.Icon;
  if (icon.Width > 0 && icon.Height > 0 &&
      icon.Pixels.size() == std::size_t(icon.Width) * std::size_t(icon.Height) * 4) {
    // SDL copies the pixels; the surface only borrows them for the call.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.Pixels.data()), icon.Width,
                                           icon.Height, 32, icon.Width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface != nullptr) {
      SDL_SetWindowIcon(window, surface);
      SDL_FreeSurface(surface);
    }
  }
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  std::string name = identity.Name, windowClass = identity.WindowClass;
  XClassHint hint;
  hint.res_name = name.data();
  hint.res_class = windowClass.data();
  XSetClassHint(info.info.x11.display, info.info.x11.window, &hint);
  XFlush(info.info.x11.display);
#endif
}
