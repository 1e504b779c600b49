// The SDL event loop: timer events every 10 ms from the monotonic counter, pointer and window
// events dispatched one at a time, one frame after anything changed, sleeping in between.
#include "platform/app/sdl_host.h"

#include "platform/app/box_termination.h"
#include "platform/app/opening_size.h"
#include "platform/app/renderer_threads.h"
#include "platform/app/sdl_audio_device.h"
#include "platform/app/sdl_gamepad_sensors.h"
#include "platform/app/sdl_gamepads.h"
#include "platform/app/sdl_pacing.h"
#include "platform/app/settled_size_trim.h"
#include "platform/app/startup_failure.h"
#include "platform/app/sub_buffer_presenter.h"
#include "platform/app/video_driver.h"
#include "platform/app/window_identity.h"
#include "platform/app/x11_window.h"
#include "platform/core/messages.h"
#include "platform/core/wrap_lines.h"
#include "platform/application/screen_scale.h"
#include "platform/application/settings_folder.h"
#include "platform/controls/gamepad_sticks.h"
#include "platform/render/view_sampler.h"
#include "platform/render/window_renderer.h"
#include "platform/scene/viewport3d.h"
#include "platform/sensors/iio_sensors.h"
#include "platform/sensors/sensor_service.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

double MonotonicSeconds() {
  return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

// The running executable, or one of the program's name in the working folder when the system does not tell.
std::string ExecutablePath(const std::string& name) {
  const std::string path = RunningExecutable();
  return path.empty() ? "./" + name : path;
}

TShiftState HeldButtons(Uint32 sdlButtons) {
  TShiftState s = 0;
  if (sdlButtons & SDL_BUTTON_LMASK) s |= ssLeft;
  if (sdlButtons & SDL_BUTTON_RMASK) s |= ssRight;
  if (sdlButtons & SDL_BUTTON_MMASK) s |= ssMiddle;
  return s;
}

TShiftState Modifiers() {
  const SDL_Keymod m = SDL_GetModState();
  TShiftState s = 0;
  if (m & KMOD_SHIFT) s |= ssShift;
  if (m & KMOD_ALT) s |= ssAlt;
  if (m & KMOD_CTRL) s |= ssCtrl;
  return s;
}

TKeyEvent KeyOf(const SDL_Keysym& key) {
  const bool types = key.sym > 0 && !(key.sym & SDLK_SCANCODE_MASK);
  return {SDL_GetKeyName(key.sym), int(key.scancode), types ? char32_t(key.sym) : U'\0'};
}

bool ButtonOf(Uint8 sdlButton, TMouseButton& button) {
  switch (sdlButton) {
  case SDL_BUTTON_LEFT:
    button = TMouseButton::Left;
    return true;
  case SDL_BUTTON_RIGHT:
    button = TMouseButton::Right;
    return true;
  case SDL_BUTTON_MIDDLE:
    button = TMouseButton::Middle;
    return true;
  default:
    return false;
  }
}

} // namespace

// A recorded run's events, to the form in place of live input. draw draws a frame in the window.
// Quick: everything left played at once (the playback stopped), its frames only traversed and its
// sounds unheard.
class TFormPlayback final : public TPlaybackSink {
public:
  TFormPlayback(TApplication& app, TForm& form, std::vector<TViewport3D*>& views, std::function<void()> draw)
      : app_(app), form_(form), views_(views), draw_(std::move(draw)) {}

  void BeginQuick() { quick_ = true; }
  void EndQuick() {
    quick_ = false;
    if (muted_) app_.Sound.SetOn(wasOn_);
    muted_ = false;
  }

  void Timer() override {
    if (quick_ && !muted_) {
      wasOn_ = app_.Sound.On();
      app_.Sound.SetOn(false);
      muted_ = true;
    }
    app_.Recorder.Timer();
    app_.Clock.Tick();
  }
  void Frame() override {
    if (!quick_) {
      draw_();
      return;
    }
    RenderUnseenFrames(views_);
    form_.Painted();
  }
  void Key(const std::string& name, int position, bool down) override {
    const SDL_Keycode sym = SDL_GetKeyFromName(name.c_str());
    const bool types = sym > 0 && !(sym & SDLK_SCANCODE_MASK);
    const TKeyEvent key{name, position, types ? char32_t(sym) : U'\0'};
    if (!down) {
      form_.KeyUp(key);
      return;
    }
    form_.KeyDown(key);
    if (types && sym != SDLK_ESCAPE) form_.KeyDown(char32_t(sym));
  }
  void MouseDown(TMouseButton button, TShiftState held, float x, float y) override {
    form_.MouseDown(button, held, x, y);
  }
  void MouseUp(TMouseButton button, TShiftState held, float x, float y) override {
    form_.MouseUp(button, held, x, y);
  }
  void MouseMove(TShiftState held, float x, float y) override { form_.MouseMove(held, x, y); }
  void CancelPress(float x, float y) override { form_.CancelPress(x, y); }
  void PadAxis(TGamepadAxis axis, float reading) override { sticks_.Read(form_, axis, reading); }
  void PadButton(TGamepadButton button, bool down) override {
    if (down)
      form_.GamepadButtonDown(button);
    else
      form_.GamepadButtonUp(button);
  }
  void Window(TWindowEvent event) override { form_.WindowStateChanged(event); }
  void Resize(float w, float h, int ow, int oh) override { form_.Resize(w, h, ow, oh); }

private:
  TApplication& app_;
  TForm& form_;
  std::vector<TViewport3D*>& views_;
  std::function<void()> draw_;
  TGamepadSticks sticks_;
  bool quick_ = false, muted_ = false, wasOn_ = true;
};

struct TSdlHost::TImpl {
  TProgramIdentity Identity;
  TSensorService Sensors;
  TSdlGamepadSensorBackend* Gamepads = nullptr;
  TApplication Application{MonotonicSeconds};
  std::unique_ptr<TSdlAudioDevice> Audio; // the sound's output, when a device opened
  std::unique_ptr<TSdlGamepads> Pads;     // the gamepads as input, from the start
  SDL_Window* Window = nullptr;
  SDL_GLContext Context = nullptr;
  std::unique_ptr<TWindowRenderer> Renderer;
  std::unique_ptr<TSubBufferPresenter> Presenter;
  std::vector<TViewport3D*> Views; // the form's 3D views, for frames nobody sees
  SDL_Cursor* Arrow = nullptr;
  SDL_Cursor* Hand = nullptr;
  TCursor Shown = TCursor::Default;
  std::unique_ptr<TFormPlayback> Playback; // the form's, for a recorded run played again
  bool Playing = false;                    // it played at the last turn of the loop
  bool Rehearsed = false;                  // a frame was drawn, unseen, to load what the first one needs
  bool Prepared = false;                   // the renderer has loaded ahead what later frames need
  bool Seen = false; // the window was shown and not hidden or minimised at the last frame
  int PresentedWidth = 0, PresentedHeight = 0; // the drawable's size at the last present
  TSettledSizeTrim Trim;
  bool Ok = false;

  // The pointer as the form was told of it. Held: the buttons whose presses it got and whose
  // releases it did not; the form's shift state says these, never SDL's state, which can miss a
  // release. Ended: buttons whose press was ended for them (cancelled, or released because SDL lost
  // the release): their release may still come later, and belongs to nothing.
  Uint32 Held = 0, Ended = 0;
  int PointerX = 0, PointerY = 0;
  bool ButtonsFromX = false; // presses and releases read from the X server's events, not SDL's
  bool OnX11 = false;        // SDL's video driver is X11's (else Wayland's: no server to ask)
  // Window coordinates per logical pixel: the screen's scale on X11, whose windows count device
  // pixels; 1 where the desktop scales windows itself (Wayland), and the drawable holds the scale.
  float Units = 1;

  // The window's state as the form last heard it: shown (TWindowEvent::Shown) or not.
  bool ToldVisible = false;

  // The software renderer's drawing threads as we chose them (0: none, the game's thread draws;
  // NoChosenThreads: the player's choice, or a driver that ignores it).
  int RendererThreads = NoChosenThreads;

  ~TImpl() { CloseWindow(); }

  // The window, its drawing context, renderer and presenter. They take most of the start-up (the
  // driver loads here), so they are made after the form's creation handler and the start-up
  // animations' first delay runs out while they load instead of after.
  bool OpenWindow() {
    Arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    Hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0); // the 3D view draws into a target of its own
    Window = SDL_CreateWindow(Identity.Caption.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              Identity.DesignWidth, Identity.DesignHeight,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN |
                                  SDL_WINDOW_ALLOW_HIGHDPI);
    if (!Window) {
      PrintMessage(std::string("la fenêtre ne peut pas être créée : ") + SDL_GetError());
      return false;
    }
    // X11 windows count device pixels: the window and its least size grow with the desktop's scale.
    if (OnX11) Units = ScaleForDpi(ServerXftDpi(Window));
    SDL_SetWindowMinimumSize(Window, WindowUnits(float(Identity.MinimumWidth)),
                             WindowUnits(float(Identity.MinimumHeight)));
    MakeNormalTopLevel(Window);
    ListenToWindowSystem();
    ButtonsFromX = ButtonsFromServer(Window);
    Context = SDL_GL_CreateContext(Window);
    if (!Context) {
      PrintMessage(std::string("le contexte OpenGL ne peut pas être créé : ") + SDL_GetError());
      ShowMissingOpenGlBox(Identity.Caption);
      return false;
    }
    SDL_GL_SetSwapInterval(0); // presentation must never hold the 100 ticks per second back
    SDL_GL_GetDrawableSize(Window, &PresentedWidth, &PresentedHeight);
    // Only Mesa's software renderers take the thread count; the window is made again for it only
    // on X11, where it can be put back where it was and as it was.
    if (!SoftwareRenderer() || !OnX11) RendererThreads = NoChosenThreads;
    Renderer = std::make_unique<TWindowRenderer>();
    Presenter = std::make_unique<TSubBufferPresenter>(Window);
    return true;
  }

  void CloseWindow() {
    Presenter.reset();
    Renderer.reset();
    if (Context) SDL_GL_DeleteContext(Context);
    if (Window) SDL_DestroyWindow(Window);
    if (Hand) SDL_FreeCursor(Hand);
    if (Arrow) SDL_FreeCursor(Arrow);
    Context = nullptr, Window = nullptr, Hand = Arrow = nullptr;
  }

  // The software renderer draws with the threads it loaded with. When the window's size has settled
  // at one that needs more to draw a frame that changes everywhere inside a tick (the window
  // maximised or in full screen), the window is made again with the driver loading anew with more:
  // the same place, size and state, the same form. Not while nobody sees it (it would come back
  // shown) nor while a button is held (a drag of the paddle, or of the window's corner by the
  // manager, would stop there): it waits, and is checked again every tick. Returns false when it
  // could not be made again.
  bool FollowThreadsToSize(TForm& form) {
    ThreadsPending = false;
    if (RendererThreads == NoChosenThreads) return true;
    int pw = 0, ph = 0;
    SDL_GL_GetDrawableSize(Window, &pw, &ph);
    const int wanted = SoftwareRendererThreadsFor(pw, ph);
    if (wanted <= RendererThreads) return true;
    ThreadsPending = !Visible() || QueryPointer(Window).Buttons;
    return ThreadsPending || RemakeWindow(form, wanted);
  }

  // Closes the window and the connection to the display and makes both again: only a new
  // connection makes the driver load again, and read the thread count.
  bool ReopenWithThreads(int threads) {
    CloseWindow();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // What the old window still had to say (it lost the focus and the pointer as it went) is not the
    // new one's; its ids are handed out again from the start.
    SDL_FlushEvents(SDL_WINDOWEVENT, SDL_SYSWMEVENT);
    SetSoftwareRendererThreads(threads);
    RendererThreads = threads;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      PrintMessage(std::string("la vidéo ne redémarre pas : ") + SDL_GetError());
      return false;
    }
    return OpenWindow();
  }

  bool RemakeWindow(TForm& form, int threads) {
    const bool full = SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN_DESKTOP, maximised = Maximised();
    const TWindowed normal = Normal, beforeFullScreen = BeforeFullScreen;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(Window, &top, &left, &bottom, &right) != 0) top = left = 0;
    const TManagedState managed = ManagedState(Window); // its desktop, "above", ...
    const std::string title = SDL_GetWindowTitle(Window);
    SDL_PumpEvents(); // keys pressed so far go to the form, not with the old window
    EndPress(form);   // the press's window is going
    if (!ReopenWithThreads(threads)) return false;
    SDL_SetWindowTitle(Window, title.c_str());
    SetWindowIdentity(Window, Identity);
    // Made at its normal size and place, where a restore brings it back, then maximised or in full
    // screen as it was. The manager puts a new window's frame where the window asks to be: the
    // frame's border and title are taken off, or each remaking would move it by them.
    SDL_SetWindowSize(Window, normal.Width, normal.Height);
    SDL_SetWindowPosition(Window, normal.X - left, normal.Y - top);
    Normal = normal;
    if (full) {
      BeforeFullScreen = beforeFullScreen;
      SDL_SetWindowFullscreen(Window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
    if (maximised && !full) SDL_MaximizeWindow(Window);
    GiveManagedState(Window, managed);
    SDL_ShowWindow(Window);
    PlaceOnRestore = maximised || full;
    Shown = TCursor::Default;
    Seen = false;
    UpdateSize(form);
    Trim.SizeChanged(MonotonicSeconds());
    form.Invalidate();
    return true;
  }

  // The window's size and place as it opens: the design's size at the screen's scale, smaller
  // where it and its frame would leave the screen's work area. Made at the design size before the
  // scale was known, it is sized and centred here, before it is shown.
  void PlaceOpeningWindow() {
    TScreenArea work;
    if (!WorkArea(work)) { // no work area known: the design's size, centred on the screen
      SDL_SetWindowSize(Window, WindowUnits(float(Identity.DesignWidth)),
                        WindowUnits(float(Identity.DesignHeight)));
      SDL_SetWindowPosition(Window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
      return;
    }
    const TWindowFrame frame = Frame();
    const TOpening o = OpeningFor(Identity.DesignWidth, Identity.DesignHeight, Identity.MinimumWidth,
                                  Identity.MinimumHeight, Units, work, frame);
    SDL_SetWindowSize(Window, o.Width, o.Height);
    // Until SDL knows the frame it places the window itself where asked, and the manager puts its
    // frame's corner there; once it knows, it asks for the client area's corner.
    if (SdlKnowsFrame())
      SDL_SetWindowPosition(Window, o.X, o.Y);
    else
      SDL_SetWindowPosition(Window, o.X - frame.Left, o.Y - frame.Top);
  }

  bool SdlKnowsFrame() const {
    int top = 0, left = 0, bottom = 0, right = 0;
    return SDL_GetWindowBordersSize(Window, &top, &left, &bottom, &right) == 0 &&
           (top | left | bottom | right) != 0;
  }

  bool WorkArea(TScreenArea& work) const {
    SDL_Rect r{};
    const int display = SDL_GetWindowDisplayIndex(Window);
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &r) != 0 || r.w <= 0 || r.h <= 0) return false;
    work = {r.x, r.y, r.w, r.h};
    return true;
  }

  // The frame SDL knows of once the window is shown; before, the one its manager said it would put.
  TWindowFrame Frame() {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SdlKnowsFrame() && SDL_GetWindowBordersSize(Window, &top, &left, &bottom, &right) == 0)
      return {left, right, top, bottom};
    TWindowFrame asked;
    return OnX11 && AskFrameExtents(Window, asked) ? asked : TWindowFrame{};
  }

  void ShowError(const std::string& text) {
    // A box of its own, sized to its text: tied to the narrow game window, SDL cuts long messages
    // (a full path and its cause). Its lines are broken first, and a very long one shortened in its
    // middle, or a long path makes it larger than the screen, its OK out of reach. It is modal all
    // the same: the loop waits until OK.
    // 60 characters by 24 lines stay within 640 x 480.
    constexpr std::size_t BoxLineLength = 60, BoxLines = 24;
    const TTerminableBox terminable;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, Identity.Caption.c_str(),
                             WrapLines(text, BoxLineLength, BoxLines).c_str(), nullptr);
  }

  void UpdateSize(TForm& form) {
    int w = 0, h = 0, top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowSize(Window, &w, &h);
    if (SDL_GetWindowBordersSize(Window, &top, &left, &bottom, &right) != 0) top = left = bottom = right = 0;
    Application.Recorder.Resize(float(w) / Units, float(h) / Units, Logical(w + left + right),
                                Logical(h + top + bottom));
    form.Resize(float(w) / Units, float(h) / Units, Logical(w + left + right), Logical(h + top + bottom));
  }

  int Logical(int windowUnits) const { return int(std::lround(float(windowUnits) / Units)); }
  int WindowUnits(float logical) const { return int(std::lround(logical * Units)); }

  bool Visible() const { return !(SDL_GetWindowFlags(Window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)); }

  // Only what changed is drawn and shown when the back buffer can be shown in parts; otherwise
  // whole frames are drawn and swapped. A window nobody can see gets no picture, but its scenes
  // still go through their frames, whose render events the rules need.
  void Paint(TForm& form, const std::function<void()>& presented) {
    Application.Recorder.Frame(); // the frame's render events are part of the rules
    if (!Visible()) {
      if (Rehearsed) {
        RenderUnseenFrames(Views);
      } else {
        // The first frame is drawn but never shown, while the window waits for the start-up
        // animations: the driver builds its programs and takes the textures then, not in the frame
        // the player first sees. Its scenes go through the frame as an unseen one's would. The
        // buffer is left blank: a swap that follows a new size once the window is shown (below)
        // must not put the state before the first tick on screen.
        Rehearsed = true;
        int pw = 0, ph = 0;
        SDL_GL_GetDrawableSize(Window, &pw, &ph);
        Renderer->DrawForm(form, pw, ph, false);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glFlush();
      }
      form.Painted();
      Seen = false;
      return;
    }
    if (!Seen) Renderer->ForgetPixels(); // what was shown before is gone
    Seen = true;
    int pw = 0, ph = 0;
    SDL_GL_GetDrawableSize(Window, &pw, &ph);
    // Full screen gives SDL its new size at once and the size's event only after the server's
    // answer: the form takes the size before it is drawn at it, else the old layout stretched to
    // the new width makes a 3D image several times the screen.
    if (pw != PresentedWidth || ph != PresentedHeight) UpdateSize(form);
    const bool inParts = Presenter->Ok();
    if (inParts && (pw != PresentedWidth || ph != PresentedHeight)) {
      // Some drivers (Mesa's software one) take a new window size for their buffers only at a swap;
      // copying parts of a buffer still at the old size would miss the window or fall outside it.
      SDL_GL_SwapWindow(Window);
      Renderer->ForgetPixels();
    }
    PresentedWidth = pw;
    PresentedHeight = ph;
    const TDamage& damage = Renderer->DrawForm(form, pw, ph, inParts);
    form.Painted();
    if (inParts) {
      if (damage.Empty()) return; // the same picture as the one on screen
      if (!Presenter->Present(damage)) PresentWhole(form);
    } else {
      SDL_GL_SwapWindow(Window);
    }
    if (presented) presented();
  }

  // The window's size is changing under the frame: it is swapped whole, and the next one, drawn
  // whole into a buffer that takes the size the server has then, follows at once.
  void PresentWhole(TForm& form) {
    SDL_GL_SwapWindow(Window);
    Renderer->ForgetPixels();
    form.Invalidate();
  }

  // The pointer takes the shape of what lies under it; checked after every event and timer event,
  // since the panel slides and the paddle moves under a pointer that stays still.
  void UpdateCursor(TForm& form) {
    if (!Arrow || !Hand) return;
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    const TCursor wanted =
        SDL_GetMouseFocus() == Window ? form.CursorAt(float(x) / Units, float(y) / Units) : TCursor::Default;
    if (wanted == Shown) return;
    Shown = wanted;
    SDL_SetCursor(wanted == TCursor::HandPoint ? Hand : Arrow);
  }

  // The buttons held and the keyboard's modifiers, as the form must see them.
  TShiftState Shift() const { return Modifiers() | HeldButtons(Held); }

  // Live input while a recorded run plays: it holds the run, lets it go or stops it, and reaches
  // the form no further. Stopping plays the rest at once.
  template <class F> void Live(F&& f) {
    Playback->BeginQuick();
    f(Application.Playback, MonotonicSeconds(), *Playback);
    Playback->EndQuick();
  }

  void Press(TForm& form, Uint8 sdlButton, int x, int y) {
    TMouseButton button;
    if (!ButtonOf(sdlButton, button)) return;
    const Uint32 mask = SDL_BUTTON(sdlButton);
    if (Application.Playback.Active()) {
      Ended |= mask; // its release belongs to nothing
      Live([](TInputPlayback& p, double now, TPlaybackSink& sink) { p.LivePress(now, sink); });
      return;
    }
    Ended &= ~mask; // a new press of it: a release from now on is its own
    Held |= mask;
    PointerX = x, PointerY = y;
    SDL_CaptureMouse(SDL_TRUE); // a drag goes on outside the window (refused when unfocused)
    Application.Recorder.MouseDown(button, float(x) / Units, float(y) / Units);
    form.MouseDown(button, Shift(), float(x) / Units, float(y) / Units);
  }

  void Release(TForm& form, Uint8 sdlButton, int x, int y) {
    TMouseButton button;
    if (!ButtonOf(sdlButton, button)) return;
    const Uint32 mask = SDL_BUTTON(sdlButton);
    if (Ended & mask) { // its press was already ended: this late release belongs to nothing
      Ended &= ~mask;
      return;
    }
    Held &= ~mask;
    GiveRelease(form, button, Shift(), x, y);
  }

  // The form learns of a release at (x, y), shift saying which buttons are still held; the capture
  // ends with the last one.
  void GiveRelease(TForm& form, TMouseButton button, TShiftState shift, int x, int y) {
    PointerX = x, PointerY = y;
    if (!Held) SDL_CaptureMouse(SDL_FALSE);
    Application.Recorder.MouseUp(button, float(x) / Units, float(y) / Units);
    form.MouseUp(button, shift, float(x) / Units, float(y) / Units);
  }

  // The window lost the pointer or the focus: whatever press is held ends, as its release would
  // end it (the dragged paddle glides home), without a click.
  void EndPress(TForm& form) {
    if (!Held && !form.Pressing()) return;
    Ended |= Held;
    Held = 0;
    SDL_CaptureMouse(SDL_FALSE);
    // Wayland tells no client where the pointer is once it left: the last place it was seen.
    const TPointerState p = OnX11 ? QueryPointer(Window) : TPointerState{PointerX, PointerY, 0};
    Application.Recorder.CancelPress(float(p.X) / Units, float(p.Y) / Units);
    form.CancelPress(float(p.X) / Units, float(p.Y) / Units);
  }

  // While a press is held, the pointer is read from the server after every batch of events: SDL
  // passes on moves outside the window only while it holds the capture (which it refuses to a
  // window without the keyboard focus), and a release outside can be lost with the capture. On
  // Wayland the compositor's implicit grab sends a pressed pointer's moves and release wherever it is.
  void FollowHeldPointer(TForm& form) {
    if (!Held || !OnX11) return;
    const TPointerState p = QueryPointer(Window);
    SDL_PumpEvents(); // whatever the server said before answering is now in SDL's queue
    SDL_Event pending;
    if (SDL_PeepEvents(&pending, 1, SDL_PEEKEVENT, SDL_MOUSEMOTION, SDL_MOUSEWHEEL) > 0) return;
    const bool captured = SDL_GetWindowFlags(Window) & SDL_WINDOW_MOUSE_CAPTURE;
    int w = 0, h = 0;
    SDL_GetWindowSize(Window, &w, &h);
    const bool outside = p.X < 0 || p.Y < 0 || p.X >= w || p.Y >= h;
    if (!captured && outside && (p.X != PointerX || p.Y != PointerY)) {
      PointerX = p.X, PointerY = p.Y;
      Application.Recorder.MouseMove(Shift(), float(p.X) / Units, float(p.Y) / Units);
      form.MouseMove(Shift(), float(p.X) / Units, float(p.Y) / Units);
    }
    for (Uint8 b : {Uint8(SDL_BUTTON_LEFT), Uint8(SDL_BUTTON_MIDDLE), Uint8(SDL_BUTTON_RIGHT)}) {
      const Uint32 mask = SDL_BUTTON(b);
      if (!(Held & mask) || (p.Buttons & mask)) continue;
      // Released, and SDL has not said so: the release is given as it happened, where it happened.
      TMouseButton button = TMouseButton::Left;
      ButtonOf(b, button);
      Held &= ~mask;
      Ended |= mask;
      GiveRelease(form, button, Shift(), p.X, p.Y);
    }
  }

  // The form hears when the window comes on screen or leaves it (hidden or minimised), told from
  // the window's flags after each window event, and when it gains or loses the focus.
  void TellWindowState(TForm& form, Uint8 event) {
    if (event == SDL_WINDOWEVENT_FOCUS_GAINED) TellForm(form, TWindowEvent::FocusGained);
    if (event == SDL_WINDOWEVENT_FOCUS_LOST) TellForm(form, TWindowEvent::FocusLost);
    if (Visible() == ToldVisible) return;
    ToldVisible = !ToldVisible;
    TellForm(form, ToldVisible ? TWindowEvent::Shown : TWindowEvent::Hidden);
  }

  void TellForm(TForm& form, TWindowEvent event) {
    Application.Recorder.Window(event);
    form.WindowStateChanged(event);
  }

  void ToggleFullScreen(bool on) {
    const bool is = SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (on == is) return;
    if (on) BeforeFullScreen = WindowedState();
    SDL_SetWindowFullscreen(Window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!on) RestoreWindowed(BeforeFullScreen);
  }

  // The window as full screen found it. SDL brings a window back at the last size it was given,
  // and no longer maximised: a maximised window came back at the design's size.
  struct TWindowed {
    bool Maximised = false;
    int X = 0, Y = 0, Width = 0, Height = 0;
  } BeforeFullScreen;
  // Its last place and size while neither maximised, minimised nor in full screen: where a window
  // made again is made, so that a restore brings it back there.
  TWindowed Normal;
  bool ThreadsPending = false; // it needs more drawing threads, and waits to be made again
  // Made again maximised or in full screen: the manager brings it back a pixel or so off the normal
  // place it was asked for, so it is put back there once restored and its size has settled.
  bool PlaceOnRestore = false;

  // Returns whether it moved the window.
  bool PlaceRestored() {
    if (!PlaceOnRestore || (SDL_GetWindowFlags(Window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN)) ||
        Maximised())
      return false;
    PlaceOnRestore = false;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(Window, &x, &y);
    SDL_GetWindowSize(Window, &w, &h);
    if ((x == Normal.X && y == Normal.Y) || w != Normal.Width || h != Normal.Height) return false;
    SDL_SetWindowPosition(Window, Normal.X, Normal.Y);
    return true;
  }

  // Called when the window moved, and when its size settled. A manager tells of a maximise after
  // the move and resize it makes for it: before the size settles, only a move at the normal size
  // (the window dragged by its title) is taken.
  void NoteNormal(bool settled) {
    if (PlaceOnRestore || (SDL_GetWindowFlags(Window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_FULLSCREEN)) ||
        Maximised())
      return;
    const TWindowed now = WindowedState();
    if (settled || (now.Width == Normal.Width && now.Height == Normal.Height)) Normal = now;
  }

  // Maximised, as the manager holds it where it says: SDL's flag is lost when a maximised window is
  // shown again after it was minimised.
  bool Maximised() const {
    const TManagedState managed = ManagedState(Window);
    return managed.Known ? managed.Maximised : bool(SDL_GetWindowFlags(Window) & SDL_WINDOW_MAXIMIZED);
  }

  TWindowed WindowedState() const {
    TWindowed w;
    w.Maximised = Maximised();
    SDL_GetWindowPosition(Window, &w.X, &w.Y);
    SDL_GetWindowSize(Window, &w.Width, &w.Height);
    return w;
  }

  void RestoreWindowed(const TWindowed& w) {
    if (w.Maximised) {
      SDL_MaximizeWindow(Window);
      return;
    }
    SDL_SetWindowSize(Window, w.Width, w.Height);
    SDL_SetWindowPosition(Window, w.X, w.Y);
  }

  // What a recorded run playing does with a live event; false when the event goes on as usual.
  bool DuringPlayback(TForm& form, const SDL_Event& e) {
    if (!Application.Playback.Active() || e.type == SDL_QUIT) return false;
    switch (e.type) {
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED) {
        Renderer->ForgetPixels();
        form.Invalidate();
      }
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_HIDDEN ||
          e.window.event == SDL_WINDOWEVENT_MINIMIZED)
        Application.Playback.LiveWindow(TWindowEvent::Hidden, MonotonicSeconds());
      return true;
    case SDL_KEYDOWN:
      if (e.key.repeat) return true;
      Live([&](TInputPlayback& p, double now, TPlaybackSink& sink) {
        p.LiveKey(KeyOf(e.key.keysym), now, sink);
      });
      // The window's own keys still do what they do.
      if (e.key.keysym.sym == SDLK_F11)
        ToggleFullScreen(!(SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN_DESKTOP));
      else if (e.key.keysym.sym == SDLK_ESCAPE)
        ToggleFullScreen(false);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
      if (const auto button = GamepadButtonOf(e.cbutton.button))
        Live(
            [&](TInputPlayback& p, double now, TPlaybackSink& sink) { p.LivePadButton(*button, now, sink); });
      return true;
    case SDL_KEYUP:
    case SDL_MOUSEMOTION:
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONUP:
      return true;
    default:
      return false; // presses (Press), releases and devices as usual
    }
  }

  void Dispatch(TForm& form, const SDL_Event& e, bool& quit) {
    if (DuringPlayback(form, e)) return;
    switch (e.type) {
    case SDL_QUIT:
      quit = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        UpdateSize(form);
        Trim.SizeChanged(MonotonicSeconds());
        Renderer->ForgetPixels(); // the buffers are made anew: the next frame is drawn whole
        form.Invalidate();
        break;
      case SDL_WINDOWEVENT_EXPOSED:
        Renderer->ForgetPixels(); // the window lost what was shown
        form.Invalidate();
        break;
      case SDL_WINDOWEVENT_MOVED: // the frame's size may only be known once the manager placed it
        UpdateSize(form);
        NoteNormal(false);
        break;
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
        form.Invalidate();
        break;
      case SDL_WINDOWEVENT_HIDDEN:
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_FOCUS_LOST:
        EndPress(form);
        break;
      default:
        break;
      }
      TellWindowState(form, e.window.event);
      break;
    case SDL_SYSWMEVENT:
      if (TServerButton b; ServerButton(e, Window, b)) {
        if (b.Pressed)
          Press(form, b.Button, b.X, b.Y);
        else
          Release(form, b.Button, b.X, b.Y);
      } else if (TakesPointerAway(e, Window)) {
        EndPress(form);
      }
      break;
    case SDL_KEYDOWN:
      // Full screen on the desktop's own mode: F11 toggles it, Escape leaves it.
      if (e.key.repeat) break;
      Application.Recorder.KeyDown(KeyOf(e.key.keysym));
      form.KeyDown(KeyOf(e.key.keysym));
      if (e.key.keysym.sym == SDLK_F11)
        ToggleFullScreen(!(SDL_GetWindowFlags(Window) & SDL_WINDOW_FULLSCREEN_DESKTOP));
      else if (e.key.keysym.sym == SDLK_ESCAPE)
        ToggleFullScreen(false);
      else if (e.key.keysym.sym > 0 && !(e.key.keysym.sym & SDLK_SCANCODE_MASK))
        form.KeyDown(char32_t(e.key.keysym.sym)); // a key that types a character
      break;
    case SDL_KEYUP:
      Application.Recorder.KeyUp(KeyOf(e.key.keysym));
      form.KeyUp(KeyOf(e.key.keysym));
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (!ButtonsFromX) Press(form, e.button.button, e.button.x, e.button.y);
      break;
    case SDL_MOUSEBUTTONUP:
      if (!ButtonsFromX) Release(form, e.button.button, e.button.x, e.button.y);
      break;
    case SDL_MOUSEMOTION:
      PointerX = e.motion.x, PointerY = e.motion.y;
      Application.Recorder.MouseMove(Shift(), float(e.motion.x) / Units, float(e.motion.y) / Units);
      form.MouseMove(Shift(), float(e.motion.x) / Units, float(e.motion.y) / Units);
      break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
      if (Gamepads) Gamepads->HandleEvent(e);
      if (Pads) Pads->HandleEvent(form, e);
      break;
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (Pads) Pads->HandleEvent(form, e, &Application.Recorder);
      break;
    default:
      break;
    }
  }
};

TSdlHost::TSdlHost(TProgramIdentity identity) : impl_(std::make_unique<TImpl>()) {
  impl_->Identity = std::move(identity);
  SetProgramName(impl_->Identity.Name);
  TApplication& app = impl_->Application;
  app.Random.Randomize(std::uint32_t(SDL_GetPerformanceCounter()));
  app.NumberFormat = TNumberFormat::FromUserLocale();
  app.ExeName = ExecutablePath(impl_->Identity.Name);
  app.ErrorBox = [this](const std::string& text) { impl_->ShowError(text); };
  app.Recorder.Enabled = true; // a match played in the window is kept

  impl_->Sensors.AddBackend(std::make_unique<TIioSensorBackend>());
  auto gamepads = std::make_unique<TSdlGamepadSensorBackend>();
  impl_->Gamepads = gamepads.get();
  impl_->Sensors.AddBackend(std::move(gamepads));
  app.Sensors = &impl_->Sensors;

  // Without a display named SDL would try one anyway, and its libraries say so in lines of their own.
  if (!ChooseVideoDriver(impl_->Identity.AppId)) { // before SDL starts its video
    PrintMessage("aucun écran où ouvrir la fenêtre (ni DISPLAY ni WAYLAND_DISPLAY n'est défini)");
    return;
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
    PrintMessage("aucun écran où ouvrir la fenêtre ne répond (" + DisplaysNamed() + ")");
    return;
  }
  // A driver chosen by the user may draw off screen: a game nobody can see.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "offscreen" || driver == "dummy") {
    PrintMessage("aucun écran où ouvrir la fenêtre : le pilote vidéo « " + driver + " » ne montre rien");
    return;
  }
  impl_->OnX11 = driver == "x11";
  impl_->Pads = std::make_unique<TSdlGamepads>();
  impl_->Ok = true;
}

TSdlHost::~TSdlHost() {
  impl_.reset();
  SDL_Quit();
}

TApplication& TSdlHost::Application() {
  return impl_->Application;
}
bool TSdlHost::Ok() const {
  return impl_->Ok;
}

int TSdlHost::Run(TForm& form) {
  if (!impl_->Ok) return 1;
  TApplication& app = impl_->Application;
  // A creation handler that fails is reported like any other; the window still opens.
  app.RunHandler([&] {
    if (form.OnCreate) form.OnCreate(&form);
  });
  // The window opens at the form's size; the driver loads with it. Where the window is never made
  // again for a larger size (not on X11), the count is the one for the whole screen it may fill.
  int width = int(form.ClientWidth()), height = int(form.ClientHeight());
  SDL_Rect screen{};
  if (!impl_->OnX11 && SDL_GetDisplayBounds(0, &screen) == 0)
    width = std::max(width, screen.w), height = std::max(height, screen.h);
  impl_->RendererThreads = LimitSoftwareRendererThreads(width, height);
  impl_->Audio = std::make_unique<TSdlAudioDevice>(app.Sound); // silent, not stopped, without one
  if (!impl_->OpenWindow()) return 1;
  // On a scaled X11 desktop the window opens larger than the form: the driver, loaded with the
  // window, loads again for that size before anything is drawn.
  if (impl_->RendererThreads != NoChosenThreads && impl_->Units != 1) {
    const int wanted = SoftwareRendererThreadsFor(impl_->WindowUnits(form.ClientWidth()),
                                                  impl_->WindowUnits(form.ClientHeight()));
    if (wanted > impl_->RendererThreads && !impl_->ReopenWithThreads(wanted)) return 1;
  }
  // From here on the options file is written off the timer's path.
  app.SettingsWriter.StartThread();
  impl_->Views = ViewsIn(form);
  impl_->Playback = std::make_unique<TFormPlayback>(app, form, impl_->Views,
                                                    [this, &form] { impl_->Paint(form, OnPresented); });
  SDL_SetWindowTitle(impl_->Window, form.Caption.c_str());
  SetWindowIdentity(impl_->Window, impl_->Identity);
  impl_->PlaceOpeningWindow();
  impl_->Normal = impl_->WindowedState(); // the manager may place it elsewhere: its move says so
  // The first picture shows the start-up animations under way, never the state they start from:
  // the window appears at the first timer event after which none waits out its delay.
  bool shown = false;
  auto showOnceStarted = [&] {
    if (shown || app.Clock.Delaying()) return;
    shown = true;
    SDL_ShowWindow(impl_->Window);
    impl_->UpdateSize(form);
  };
  showOnceStarted();
  impl_->UpdateSize(form);

  const Uint64 frequency = SDL_GetPerformanceFrequency();
  const Uint64 period = frequency * TAnimationClock::TimerPeriodMs / 1000;
  Uint64 due = SDL_GetPerformanceCounter() + period;
  bool quit = false;
  while (!quit) {
    // Sleep until the next timer event or the next input, whichever comes first.
    SDL_Event e;
    if (WaitEventUntil(due, e)) {
      impl_->Dispatch(form, e, quit);
      while (!quit && !form.CloseRequested() && SDL_PollEvent(&e))
        impl_->Dispatch(form, e, quit);
    }
    if (form.CloseRequested()) break;
    if (!app.Playback.Active()) impl_->FollowHeldPointer(form);
    app.ReportSettingsErrors();
    // A recorded run playing owns the clock and the frames, except while it is held.
    app.Playback.Run(MonotonicSeconds(), *impl_->Playback);
    const bool playing = app.Playback.Active() && !app.Playback.Held();
    if (impl_->Playing && !app.Playback.Active()) { // over: the form takes the window's size again
      impl_->UpdateSize(form);
      form.Invalidate();
    }
    impl_->Playing = app.Playback.Active();
    if (SDL_GetPerformanceCounter() >= due) {
      app.Recorder.Timer();
      if (!app.Playback.Active()) app.Clock.Tick();
      showOnceStarted();
      impl_->Sensors.Poll();
      const bool settled = impl_->Trim.Poll(MonotonicSeconds());
      if (settled && !impl_->PlaceRestored()) impl_->NoteNormal(true);
      if ((settled || impl_->ThreadsPending) && !impl_->FollowThreadsToSize(form)) return 1;
      due += period;
      // A timer that fell far behind starts again from now instead of firing a burst.
      if (SDL_GetPerformanceCounter() > due + period) due = SDL_GetPerformanceCounter() + period;
    }
    impl_->UpdateCursor(form);
    if (TSubBufferPresenter::TakeFailure()) { // a present failed: the window may lack a part
      impl_->Renderer->ForgetPixels();
      form.Invalidate();
    }
    if (form.NeedsPaint() && !playing) {
      impl_->Paint(form, OnPresented);
      // The first frame is out: the wait for the first tick is the time to load what comes next.
      if (!impl_->Prepared) impl_->Renderer->Prepare(form);
      impl_->Prepared = true;
    }
  }
  return 0;
}
