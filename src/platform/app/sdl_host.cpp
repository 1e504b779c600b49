// The SDL event loop: timer events every 10 ms from the monotonic counter, pointer and window
// events dispatched one at a time, one frame after anything changed, sleeping in between.
#include "platform/app/sdl_host.h"

#include "platform/app/box_termination.h"
#include "platform/app/keys_across_remake.h"
#include "platform/app/renderer_threads.h"
#include "platform/app/sdl_audio_device.h"
#include "platform/app/sdl_gamepad_sensors.h"
#include "platform/app/sdl_gamepads.h"
#include "platform/app/sdl_pacing.h"
#include "platform/app/size_settle.h"
#include "platform/app/memory_trim.h"
#include "platform/app/sdl_painting.h"
#include "platform/app/sdl_pointer.h"
#include "platform/app/sdl_window.h"
#include "platform/app/sub_buffer_presenter.h"
#include "platform/app/video_driver.h"
#include "platform/app/window_identity.h"
#include "platform/app/x11_window.h"
#include "platform/core/messages.h"
#include "platform/core/wrap_lines.h"
#include "platform/application/settings_folder.h"
#include "platform/controls/gamepad_sticks.h"
#include "platform/sensors/iio_sensors.h"
#include "platform/sensors/sensor_service.h"

#include <SDL.h>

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

TKeyEvent KeyOf(const SDL_Keysym& key) {
  const bool types = key.sym > 0 && !(key.sym & SDLK_SCANCODE_MASK);
  return {SDL_GetKeyName(key.sym), int(key.scancode), types ? char32_t(key.sym) : U'\0'};
}

} // namespace

// A recorded run's events, to the form in place of live input. draw draws a frame in the window.
// Quick: everything left played at once (the playback stopped), its frames only traversed and its
// sounds unheard.
class TFormPlayback final : public TPlaybackSink {
public:
  TFormPlayback(TProgramServices& app, TWindowRoot& form, std::function<void()> draw)
      : app_(app), form_(form), draw_(std::move(draw)) {}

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
    unseen_.RecordFrame(form_, {0, 0, false});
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
  void MouseDown(TPointerButton button, THeldInputs held, float x, float y) override {
    form_.MouseDown(button, held, x, y);
  }
  void MouseUp(TPointerButton button, THeldInputs held, float x, float y) override {
    form_.MouseUp(button, held, x, y);
  }
  void MouseMove(THeldInputs held, float x, float y) override { form_.MouseMove(held, x, y); }
  void CancelPress(float x, float y) override { form_.CancelPress(x, y); }
  void PadAxis(TGamepadAxis axis, float reading) override { sticks_.Read(form_, axis, reading); }
  void PadHeard(TGamepadAxis axis, float value) override { sticks_.Heard(axis, value); }
  void PadButton(TGamepadButton button, bool down) override {
    if (down)
      form_.GamepadButtonDown(button);
    else
      form_.GamepadButtonUp(button);
  }
  void Window(TWindowEvent event) override { form_.WindowStateChanged(event); }
  void Resize(float w, float h, int ow, int oh) override { form_.Resize(w, h, ow, oh); }

private:
  TProgramServices& app_;
  TWindowRoot& form_;
  TFrameRecorder unseen_; // its frames are only traversed
  std::function<void()> draw_;
  TGamepadSticks sticks_;
  bool quick_ = false, muted_ = false, wasOn_ = true;
};

struct TSdlHost::TImpl {
  TProgramIdentity Identity;
  TSensorService Sensors;
  TSdlGamepadSensorBackend* Gamepads = nullptr;
  TProgramServices Application{MonotonicSeconds};
  std::unique_ptr<TSdlAudioDevice> Audio; // the sound's output, when a device opened
  std::unique_ptr<TSdlGamepads> Pads;     // the gamepads as input, from the start
  // The window and what lives with it, from the start on a display that answers.
  std::unique_ptr<TSdlWindow> Window;
  std::unique_ptr<TSdlPainting> Painting;
  std::unique_ptr<TSdlPointerSeat> Seat;
  std::unique_ptr<TSdlPointer> Pointer;
  std::unique_ptr<TFormPlayback> Playback; // the form's, for a recorded run played again
  bool Playing = false;                    // it played at the last turn of the loop
  TSizeSettle Settle;
  bool OnX11 = false; // SDL's video driver is X11's (else Wayland's: no server to ask)
  bool Ok = false;
  bool ThreadsPending = false; // it needs more drawing threads, and waits to be made again
  // The keys while the window is made again: taken meanwhile and given to the new window, and those
  // the form held kept held once. Gone: SDL's event that marks, in its queue, where the old window went.
  // HeldUntil: when the keys are let go should the new window not take the focus; SettleAt: when
  // SDL has read the keys kept for it and reconciled its own with the server's.
  TKeyboardHold KeyHold;
  TKeysAcrossRemake Keys;
  Uint32 Gone = SDL_RegisterEvents(1);
  double KeysHeldUntil = 0, KeysSettleAt = 0;

  ~TImpl() {
    if (Window) Window->Close();
  }

  // The window's parts, once SDL's video runs. The window's renderer, presenter and cursors are
  // made with each window (it is made again for more drawing threads) and go before it.
  void Start(bool onX11) {
    OnX11 = onX11;
    Window = std::make_unique<TSdlWindow>(Identity, onX11);
    Painting = std::make_unique<TSdlPainting>(*Window);
    Seat = std::make_unique<TSdlPointerSeat>([this] { return Window->Handle(); });
    Pointer = std::make_unique<TSdlPointer>(*Seat, Application.Recorder, onX11);
    Pointer->PressTaken = [this] {
      if (!Application.Playback.Active()) return false;
      Live([](TInputPlayback& p, double now, TPlaybackSink& sink) { p.LivePress(now, sink); });
      return true;
    };
    Window->OnOpened = [this] {
      Seat->MakeCursors();
      Pointer->SetUnits(Window->Units());
      Pointer->SetButtonsFromServer(ButtonsFromServer(Window->Handle()));
      Painting->Open();
      return true;
    };
    Window->OnClosing = [this] {
      Painting->Close();
      Seat->FreeCursors();
    };
  }

  // The software renderer draws with the threads it loaded with. When the window's size has settled
  // at one that needs more to draw a frame that changes everywhere inside a tick (the window
  // maximised or in full screen), the window is made again with the driver loading anew with more:
  // the same place, size and state, the same form. Not while nobody sees it (it would come back
  // shown) nor while a button is held (a drag of the paddle, or of the window's corner by the
  // manager, would stop there): it waits, and is checked again every tick. Returns false when it
  // could not be made again.
  bool FollowThreadsToSize(TWindowRoot& form) {
    ThreadsPending = false;
    const int wanted = Window->ThreadsWanted();
    if (!wanted) return true;
    ThreadsPending = !Window->Visible() || Pointer->ServerHoldsButton();
    return ThreadsPending || RemakeWindow(form, wanted);
  }

  bool RemakeWindow(TWindowRoot& form, int threads) {
    // Keys pressed from now on are kept for the new window (on X11, unless another client holds the
    // keyboard), when the window has the focus: another window's keys are not ours to take. Those
    // pressed before go to the form, not with the old window.
    if (SDL_GetWindowFlags(Window->Handle()) & SDL_WINDOW_INPUT_FOCUS) KeyHold.Take(Window->Handle());
    SDL_PumpEvents();
    if (Gone != Uint32(-1)) {
      SDL_Event gone{};
      gone.type = Gone;
      SDL_PushEvent(&gone);
    }
    Pointer->EndPress(form); // the press's window is going
    if (!Window->Remake(threads)) return false;
    KeysHeldUntil = MonotonicSeconds() + KeysHeldSeconds;
    Pointer->CursorForgotten();
    TellSize(form);
    Settle.SizeChanged(MonotonicSeconds());
    form.Invalidate();
    return true;
  }

  // The longest the keyboard waits for the new window to take the focus, and the time SDL is given
  // to read the keys kept for it and to press again those still down.
  static constexpr double KeysHeldSeconds = 1.0, KeysSettleSeconds = 0.25;

  // The new window has the focus, or did not take it in time: the keys kept go to it.
  void LetKeysGo() {
    KeyHold.Let(Window->Handle());
    KeysHeldUntil = 0;
    KeysSettleAt = MonotonicSeconds() + KeysSettleSeconds;
  }

  // Once a batch of events is through: the keys let go in time, and those the form held across
  // that are up now released.
  void FollowKeysAcross(TWindowRoot& form) {
    if (KeysHeldUntil != 0 && MonotonicSeconds() >= KeysHeldUntil) LetKeysGo();
    if (KeysSettleAt == 0 || MonotonicSeconds() < KeysSettleAt) return;
    KeysSettleAt = 0;
    std::vector<SDL_Scancode> queued;
    SDL_Event pending[64];
    const int n = SDL_PeepEvents(pending, 64, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN);
    for (int i = 0; i < n; ++i)
      queued.push_back(pending[i].key.keysym.scancode);
    for (const SDL_Keysym& key : Keys.Settle(SDL_GetKeyboardState(nullptr), queued))
      if (!Application.Playback.Active()) KeyUp(form, key);
  }

  void KeyUp(TWindowRoot& form, const SDL_Keysym& key) {
    Application.Recorder.KeyUp(KeyOf(key));
    form.KeyUp(KeyOf(key));
  }

  void TellSize(TWindowRoot& form) { Window->TellSize(form, Application.Recorder); }

  void Paint(TWindowRoot& form, const std::function<void()>& presented) {
    Painting->Paint(
        form, Application.Recorder, [&] { TellSize(form); }, presented);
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

  // Live input while a recorded run plays: it holds the run, lets it go or stops it, and reaches
  // the form no further. Stopping plays the rest at once.
  template <class F> void Live(F&& f) {
    Playback->BeginQuick();
    f(Application.Playback, MonotonicSeconds(), *Playback);
    Playback->EndQuick();
  }

  // The window's own keys: F11 toggles full screen on the desktop's own mode, Escape leaves it.
  void WindowKey(SDL_Keycode sym) {
    if (sym == SDLK_F11)
      Window->SetFullScreen(!Window->FullScreen());
    else if (sym == SDLK_ESCAPE)
      Window->SetFullScreen(false);
  }

  // What a recorded run playing does with a live event; false when the event goes on as usual.
  bool DuringPlayback(TWindowRoot& form, const SDL_Event& e) {
    if (!Application.Playback.Active() || e.type == SDL_QUIT) return false;
    switch (e.type) {
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED) {
        Painting->ForgetPixels();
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
      WindowKey(e.key.keysym.sym); // the window's own keys still do what they do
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
      return false; // presses (the pointer's PressTaken), releases and devices as usual
    }
  }

  void Dispatch(TWindowRoot& form, const SDL_Event& e, bool& quit) {
    if (e.type == Gone) {
      Keys.WindowGone();
      return;
    }
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && KeysHeldUntil != 0)
      LetKeysGo();
    if (DuringPlayback(form, e)) return;
    switch (e.type) {
    case SDL_QUIT:
      quit = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        TellSize(form);
        Settle.SizeChanged(MonotonicSeconds());
        Painting->ForgetPixels(); // the buffers are made anew: the next frame is drawn whole
        form.Invalidate();
        break;
      case SDL_WINDOWEVENT_EXPOSED:
        Painting->ForgetPixels(); // the window lost what was shown
        form.Invalidate();
        break;
      case SDL_WINDOWEVENT_MOVED: // the frame's size may only be known once the manager placed it
        TellSize(form);
        Window->NoteNormal(false);
        break;
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
        form.Invalidate();
        break;
      default:
        break;
      }
      Pointer->HandleEvent(form, e); // hidden, minimised or unfocused: the press ends
      Window->TellState(form, Application.Recorder, e.window.event);
      break;
    case SDL_KEYDOWN:
      if (e.key.repeat || !Keys.Pass(e.key)) break;
      Application.Recorder.KeyDown(KeyOf(e.key.keysym));
      form.KeyDown(KeyOf(e.key.keysym));
      if (e.key.keysym.sym == SDLK_F11 || e.key.keysym.sym == SDLK_ESCAPE)
        WindowKey(e.key.keysym.sym);
      else if (e.key.keysym.sym > 0 && !(e.key.keysym.sym & SDLK_SCANCODE_MASK))
        form.KeyDown(char32_t(e.key.keysym.sym)); // a key that types a character
      break;
    case SDL_KEYUP:
      if (Keys.Pass(e.key)) KeyUp(form, e.key.keysym);
      break;
    case SDL_SYSWMEVENT:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
      Pointer->HandleEvent(form, e);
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
  TProgramServices& app = impl_->Application;
  app.Random.Reseed(std::uint32_t(SDL_GetPerformanceCounter()));
  app.NumberFormat = TNumberFormat::FromUserLocale();
  app.ProgramPath = ExecutablePath(impl_->Identity.Name);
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
  impl_->Start(driver == "x11");
  impl_->Pads = std::make_unique<TSdlGamepads>();
  impl_->Ok = true;
}

TSdlHost::~TSdlHost() {
  impl_.reset();
  SDL_Quit();
}

TProgramServices& TSdlHost::Application() {
  return impl_->Application;
}
bool TSdlHost::Ok() const {
  return impl_->Ok;
}

int TSdlHost::Run(TWindowRoot& form) {
  if (!impl_->Ok) return 1;
  TProgramServices& app = impl_->Application;
  // A creation handler that fails is reported like any other; the window still opens.
  app.RunHandler([&] {
    if (form.OnCreate) form.OnCreate(&form);
  });
  // The window opens at the form's size; the driver loads with it. Where the window is never made again for a
  // larger size (not on X11), the count is the one for the whole screen it may fill.
  TSdlWindow& window = *impl_->Window;
  int width = int(form.InnerWidth()), height = int(form.InnerHeight());
  SDL_Rect screen{};
  if (!impl_->OnX11 && SDL_GetDisplayBounds(0, &screen) == 0)
    width = std::max(width, screen.w), height = std::max(height, screen.h);
  const int threads = LimitSoftwareRendererThreads(width, height);
  impl_->Audio = std::make_unique<TSdlAudioDevice>(app.Sound); // silent, not stopped, without one
  if (!window.Open(threads)) return 1;
  // On a scaled X11 desktop the window opens larger than the form: the driver, loaded with the
  // window, loads again for that size before anything is drawn.
  if (window.Threads() != NoChosenThreads && window.Units() != 1) {
    const int wanted = SoftwareRendererThreadsFor(window.WindowUnits(form.InnerWidth()),
                                                  window.WindowUnits(form.InnerHeight()));
    if (wanted > window.Threads() && !window.ReopenWithThreads(wanted)) return 1;
  }
  // From here on the options file is written off the timer's path.
  app.SettingsWriter.StartThread();
  impl_->Playback =
      std::make_unique<TFormPlayback>(app, form, [this, &form] { impl_->Paint(form, OnPresented); });
  SDL_SetWindowTitle(window.Handle(), form.Caption.c_str());
  SetWindowIdentity(window.Handle(), impl_->Identity);
  window.PlaceOpening();
  window.NoteOpeningPlace(); // the manager may place it elsewhere: its move says so
  // The first picture shows the start-up animations under way, never the state they start from:
  // the window appears at the first timer event after which none waits out its delay.
  bool shown = false;
  auto showOnceStarted = [&] {
    if (shown || app.Clock.Delaying()) return;
    shown = true;
    SDL_ShowWindow(window.Handle());
    impl_->TellSize(form);
  };
  showOnceStarted();
  impl_->TellSize(form);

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
    if (!app.Playback.Active()) impl_->Pointer->FollowHeld(form);
    impl_->FollowKeysAcross(form);
    app.ReportSettingsErrors();
    // A recorded run playing owns the clock and the frames, except while it is held.
    app.Playback.Run(MonotonicSeconds(), *impl_->Playback);
    const bool playing = app.Playback.Active() && !app.Playback.Held();
    if (impl_->Playing && !app.Playback.Active()) { // over: the form takes the window's size again
      impl_->TellSize(form);
      form.Invalidate();
    }
    impl_->Playing = app.Playback.Active();
    if (SDL_GetPerformanceCounter() >= due) {
      app.Recorder.Timer();
      if (!app.Playback.Active()) app.Clock.Tick();
      showOnceStarted();
      impl_->Sensors.Poll();
      const bool settled = impl_->Settle.Poll(MonotonicSeconds());
      if (settled) ReturnFreeMemory();
      if (settled && !window.PlaceRestored()) window.NoteNormal(true);
      if ((settled || impl_->ThreadsPending) && !impl_->FollowThreadsToSize(form)) return 1;
      due += period;
      // A timer that fell far behind starts again from now instead of firing a burst.
      if (SDL_GetPerformanceCounter() > due + period) due = SDL_GetPerformanceCounter() + period;
    }
    impl_->Pointer->UpdateCursor(form);
    if (TSubBufferPresenter::TakeFailure()) { // a present failed: the window may lack a part
      impl_->Painting->ForgetPixels();
      form.Invalidate();
    }
    if (form.NeedsPaint() && !playing) {
      impl_->Paint(form, OnPresented);
      // The first frame is out: the wait for the first tick is the time to load what comes next.
      impl_->Painting->PrepareOnce(form);
    }
  }
  return 0;
}
