// The real game window on a headless host, for tests: timer events of exactly 10 ms, headless frames
// (render events still fire), a tick counter, and the objects start-up makes without fields.
#pragma once

#include "platform/application/headless_host.h"
#include "platform/scene/camera.h"
#include "game/principale.h"
#include "game/rondelo_identity.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

// A fresh folder under /tmp standing for the executable's folder, removed with everything in it.
struct TTempFolder {
  std::filesystem::path Path;
  TTempFolder() {
    char pattern[] = "/tmp/rondelo-test-XXXXXX";
    Path = ::mkdtemp(pattern);
  }
  ~TTempFolder() {
    std::error_code ec;
    std::filesystem::permissions(Path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ec);
    std::filesystem::remove_all(Path, ec);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;
};

struct TGame {
  THeadlessHost Host;
  std::unique_ptr<TfPrincipale> Form;
  long long Ticks = 0; // main-loop ticks so far

  explicit TGame(const std::string& exeFolder = "/nonexistent-rondelo-folder/", std::uint32_t seed = 12345)
      : Host(exeFolder, seed, RondeloName), Form(std::make_unique<TfPrincipale>(Host.Application())) {
    Form->OuterWidth = 345;
    Form->OuterHeight = 540;
    THandler tick = Form->aniBouclePrincipale->OnProcess;
    Form->aniBouclePrincipale->OnProcess = [this, tick](TNode* s) {
      ++Ticks;
      tick(s);
    };
    Host.Create(*Form);
  }

  TfPrincipale& F() { return *Form; }
  TObject3D& CPUPaddle() { return *Form->CPUPaddle(); }

  void Event() { Host.TimerEvent(*Form); }
  void Wait(int ms) {
    for (int t = 0; t < ms; t += 10)
      Event();
  }
  // Timer events until the main loop has ticked n more times (bounded).
  void RunTicks(long long n) {
    const long long goal = Ticks + n;
    for (int guard = 0; Ticks < goal && guard < 100000; ++guard)
      Event();
  }
  // Runs timer events until pred holds; false if it never does within the bound.
  template <class Pred> bool Until(Pred pred, int maxEvents = 100000) {
    for (int i = 0; i < maxEvents; ++i) {
      if (pred()) return true;
      Event();
    }
    return pred();
  }
  void Play() {
    Host.Application().RunHandler([&] { Form->actJouerExecute(Form->btnPlay); });
    Host.FrameIfAsked(*Form);
  }
  void Frame() { Form->affichage3D->RenderFrame(nullptr); }
  // A match under way: the first tick seen, play pressed, and the tick that shows the puck and
  // brings the table to rest.
  void StartMatch() {
    RunTicks(1);
    Play();
    RunTicks(1);
  }

  // The client pixel where a point of the table group's frame is seen.
  void PixelOf(const TPoint3& tablePoint, float& x, float& y) {
    const TPointD w =
        Form->dmyPrincipal->AbsoluteMatrix().TransformD({tablePoint.X, tablePoint.Y, tablePoint.Z});
    double px = 0, py = 0;
    TViewCamera::Project({float(w.X), float(w.Y), float(w.Z)}, Form->affichage3D->Width(),
                         Form->affichage3D->Height(), px, py, Form->affichage3D->NarrowestAspect);
    x = float(px);
    y = float(py);
  }

  // Pointer events as the window delivers them, each followed by the frame it asked for.
  void Press(float x, float y, TPointerButton b = TPointerButton::Left) {
    held_ |= Flag(b);
    Form->MouseDown(b, held_, x, y);
    Host.FrameIfAsked(*Form);
  }
  void Move(float x, float y) {
    Form->MouseMove(held_, x, y);
    Host.FrameIfAsked(*Form);
  }
  void Release(float x, float y, TPointerButton b = TPointerButton::Left) {
    held_ &= ~Flag(b);
    Form->MouseUp(b, held_, x, y);
    Host.FrameIfAsked(*Form);
  }
  void Click(float x, float y) {
    Press(x, y);
    Release(x, y);
  }

private:
  static THeldInputs Flag(TPointerButton b) {
    return b == TPointerButton::Left    ? HeldLeftButton
           : b == TPointerButton::Right ? HeldRightButton
                                        : HeldMiddleButton;
  }
  THeldInputs held_ = 0;
};
