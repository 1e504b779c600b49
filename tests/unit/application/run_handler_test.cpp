// Every event handler runs through the application's RunHandler, whoever raises the event: what it
// throws is shown once in the error box with a full stop, the rest of that handler is abandoned,
// and the program goes on (a window whose creation handler fails still opens and ticks).
#include "platform/application/headless_host.h"
#include "platform/controls/window_root.h"
#include "platform/core/error.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct TSmallWindow {
  THeadlessHost Host{"/nonexistent-rondelo-folder/", 1};
  TWindowRoot Form{Host.Application().Clock, Host.Application()};
  TRectangle* Button = Form.Add<TRectangle>("Button");
  TFloatAnimation* Loop = Form.Add<TFloatAnimation>("Loop");
  int After = 0; // statements reached after a throw: must stay 0
  int Ticks = 0;

  TSmallWindow() {
    Form.SetInnerSize(100, 100);
    Button->SetBounds(0, 0, 100, 100);
    Loop->Loop = true;
    Loop->Duration = 0.1;
    Loop->OnProcess = [this](TNode*) { ++Ticks; };
  }
};

void Fail(const char* what) {
  throw TPlatformError(what);
}

} // namespace

TEST(RunHandler, AThrowingHandlerIsReportedAndTheProgramGoesOn) {
  const struct {
    const char* Event;
    std::function<void(TSmallWindow&)> Arm, Raise;
  } cases[] = {
      {"the window's creation",
       [](TSmallWindow& w) { w.Form.OnCreate = [&w](TNode*) { Fail("creation"), ++w.After; }; },
       [](TSmallWindow& w) { w.Host.Create(w.Form); }},
      {"a click", [](TSmallWindow& w) { w.Button->OnClick = [&w](TNode*) { Fail("a click"), ++w.After; }; },
       [](TSmallWindow& w) {
         w.Form.MouseDown(TPointerButton::Left, HeldLeftButton, 50, 50);
         w.Form.MouseUp(TPointerButton::Left, 0, 50, 50);
       }},
      {"an animation's tick",
       [](TSmallWindow& w) {
         w.Loop->OnProcess = [&w](TNode*) {
           ++w.Ticks;
           if (w.Ticks == 2) Fail("a tick"), ++w.After;
         };
       },
       [](TSmallWindow& w) {
         w.Loop->Start();
         for (int i = 0; i < 20 && w.Ticks < 2; ++i)
           w.Host.TimerEvent(w.Form);
       }},
      {"a resize", [](TSmallWindow& w) { w.Form.OnResize = [&w](TNode*) { Fail("a resize"), ++w.After; }; },
       [](TSmallWindow& w) { w.Form.Resize(200, 100, 200, 100); }},
  };
  for (const auto& c : cases) {
    TSmallWindow w;
    c.Arm(w);
    c.Raise(w);
    EXPECT_EQ(w.After, 0) << c.Event;
    ASSERT_EQ(w.Host.Errors().size(), 1u) << c.Event;
    EXPECT_EQ(w.Host.Errors()[0].back(), '.') << c.Event;
    // The program goes on: the window's animations tick.
    w.Loop->Start();
    const int before = w.Ticks;
    for (int i = 0; i < 30; ++i)
      w.Host.TimerEvent(w.Form);
    EXPECT_GT(w.Ticks, before) << c.Event;
  }
}
