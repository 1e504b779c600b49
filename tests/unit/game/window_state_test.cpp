// The window's state as the headless host gives it to the form: shown once it first appears, then
// hidden, shown, the focus lost or gained as the windowing system says; a press held ends without
// a click when the window is hidden or loses the focus; a hidden window's frames are not drawn, and
// a match waits.
#include "game_harness.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TWindowEvents {
  std::vector<TWindowEvent> Heard;
  explicit TWindowEvents(TWindowRoot& form) {
    form.OnWindowEvent = [this](TNode*, TWindowEvent e) { Heard.push_back(e); };
  }
};

} // namespace

TEST(WindowState, TheFormHearsTheWindowAppearOnceThenEachChange) {
  TGame game; // its start-up animations wait out a delay: the window is not on screen yet
  TfPrincipale& form = game.F();
  THeadlessHost& host = game.Host;
  TWindowEvents events(form);
  EXPECT_FALSE(host.Shown());
  game.Wait(50);
  EXPECT_TRUE(events.Heard.empty());
  game.Wait(200);
  ASSERT_TRUE(host.Shown());
  using V = std::vector<TWindowEvent>;
  EXPECT_EQ(events.Heard, V{TWindowEvent::Shown});

  host.WindowEvent(form, TWindowEvent::FocusLost, 0, 0);
  host.WindowEvent(form, TWindowEvent::Hidden, 0, 0);
  EXPECT_FALSE(host.Shown());
  host.WindowEvent(form, TWindowEvent::Shown, 0, 0);
  host.WindowEvent(form, TWindowEvent::FocusGained, 0, 0);
  EXPECT_TRUE(host.Shown());
  EXPECT_EQ(events.Heard, V({TWindowEvent::Shown, TWindowEvent::FocusLost, TWindowEvent::Hidden,
                             TWindowEvent::Shown, TWindowEvent::FocusGained}));
}

TEST(WindowState, APressHeldEndsWithoutAClickWhenTheWindowIsHiddenOrLosesTheFocus) {
  for (const TWindowEvent e : {TWindowEvent::Hidden, TWindowEvent::FocusLost, TWindowEvent::FocusGained}) {
    TGame game;
    game.Wait(200);
    TfPrincipale& f = game.F();
    const TRect r = f.btnOptions->AbsoluteRect();
    const float x = (r.Left + r.Right) / 2, y = (r.Top + r.Bottom) / 2;
    game.Press(x, y);
    game.Host.WindowEvent(f, e, x, y);
    EXPECT_EQ(f.Pressing(), e == TWindowEvent::FocusGained);
    game.Release(x, y);
    game.Wait(1000);
    // The gear's click opens the panel; a press that ended first opens nothing.
    EXPECT_EQ(f.layOptions->Visible(), e == TWindowEvent::FocusGained) << int(e);
  }
}

// Hidden, the window draws nothing; the home screen's rules run on, while a match waits for the
// player (the pause's own tests say how).
TEST(WindowState, AHiddenWindowsFramesAreNotDrawnAndOnlyAMatchWaits) {
  for (const bool match : {false, true}) {
    TGame game;
    int painted = 0;
    game.Host.Painter = [&](TWindowRoot& form) {
      ++painted;
      form.Painted();
    };
    if (match)
      game.StartMatch();
    else
      game.Wait(200);
    ASSERT_GT(painted, 0);
    game.Host.WindowEvent(game.F(), TWindowEvent::Hidden, 0, 0);
    painted = 0;
    const long long ticks = game.Ticks;
    game.Wait(500);
    EXPECT_EQ(painted, 0);
    if (match)
      EXPECT_EQ(game.Ticks, ticks);
    else
      EXPECT_GT(game.Ticks, ticks + 40);
    game.Host.WindowEvent(game.F(), TWindowEvent::Shown, 0, 0);
    game.Wait(100);
    EXPECT_EQ(game.F().Pauses(), match ? unsigned(TfPrincipale::PauseJoueur) : 0u);
    if (match) // back, it shows the pause card, and nothing else changes
      EXPECT_TRUE(game.F().CartePause->Visible());
    else
      EXPECT_GT(painted, 0);
  }
}
