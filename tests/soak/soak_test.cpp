// Long play: the real game window on the headless host for a million main-loop ticks under a storm of
// seeded random input (pointer presses, moves and drags, option changes, sensor readings, the options
// panel, play and home), checking after every timer event that the game's state stays sane and that
// the game goes on. The seed is printed; the same seed replays the same run, event for event.
// RONDELO_SOAK_SEED and RONDELO_SOAK_TICKS override the seed and the length for exploring.
#include "../unit/game/game_harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <limits>
#include <random>
#include <sstream>
#include <string>

namespace {

constexpr std::uint32_t DefaultSeed = 203; // found the puck carried off to infinity at top speed
constexpr long long DefaultTicks = 1'000'000;
// Timer events without a tick while the panel is closed before the game counts as stuck: the goal
// sequence (two 0.5 s fades) needs about a hundred.
constexpr int StuckAfterEvents = 3000;
// Timer events the options panel may stay open before the run confirms it, so the loop is not
// paused for ever; random clicks on its OK button usually come first.
constexpr int PanelOpenAtMost = 2000;
constexpr std::size_t ActionsKept = 40; // the tail of the run shown with a failure
constexpr std::size_t TicksKept = 16;   // the last ticks' puck states, shown with a failure

// A number from the environment, or the fallback when unset or unreadable.
unsigned long long FromEnvironment(const char* name, unsigned long long fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  return *end == '\0' ? value : fallback;
}

bool Finite(const TPoint3& p) {
  return std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z);
}

std::string Text(const TPoint3& p) {
  std::ostringstream o;
  o.precision(9);
  o << "(" << p.X << ", " << p.Y << ", " << p.Z << ")";
  return o.str();
}

class TSoak {
public:
  TSoak(std::uint32_t seed, const std::string& folder)
      : game_(folder, seed), random_(seed), cpu_(&game_.CPUPaddle()) {
    TfPrincipale& f = game_.F();
    f.SetInnerSize(345, 540);
    // The farthest puck centre a paddle at the side wall still touches: 8.5 with the design's sizes.
    const float paddleX = (f.cubeBande->Width() - f.raquetteJoueur->Width()) / 2;
    sideReach_ = std::max(7.5f, paddleX + (f.raquetteJoueur->Width() + f.dmyPalet->Width()) / 2);
    game_.RunTicks(1);
  }

  // Runs until the main loop has ticked ticks times; the first broken invariant as text, or "".
  std::string Run(long long ticks) {
    while (game_.Ticks < ticks) {
      Act();
      const long long before = game_.Ticks;
      game_.Event();
      ++events_;
      if (game_.Ticks != before) allowance_ = std::max(allowance_, game_.F().vitesse);
      if (std::string broken = Check(game_.Ticks != before); !broken.empty()) return Report(broken);
    }
    return "";
  }

  long long Events() const { return events_; }
  int Matches() const { return matches_; }
  int Finished() const { return finished_; }
  long long Goals() const { return goals_; }
  float Furthest() const { return furthest_; }
  // Match ticks with the sensor steering, with the speed bar at its maximum, during a paddle drag.
  long long SteeredTicks() const { return steeredTicks_; }
  long long FastestTicks() const { return fastestTicks_; }
  long long DraggedTicks() const { return draggedTicks_; }

private:
  // --- Random input -------------------------------------------------------------------------------

  int Draw(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random_); }
  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random_); }

  // A slider value anywhere in its range, both ends exactly now and then.
  float SliderValue(float lo, float hi) {
    const int pick = Draw(10);
    if (pick == 0) return lo;
    if (pick == 1) return hi;
    return Uniform(lo, hi);
  }

  // Accelerations in g: ordinary tilts, huge ones, and what a broken driver may hand over.
  double Reading() {
    static const double odd[] = {std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(),
                                 0.0,
                                 -0.0,
                                 1e300,
                                 -1e-310};
    if (Draw(4) == 0) return odd[Draw(int(std::size(odd)))];
    return Uniform(-2, 2);
  }

  void Note(std::string action) {
    actions_.push_back("event " + std::to_string(events_) + " tick " + std::to_string(game_.Ticks) + ": " +
                       action);
    if (actions_.size() > ActionsKept) actions_.pop_front();
  }

  void Pointer(const char* what, float x, float y, TPointerButton b) {
    Note(std::string(what) + (b == TPointerButton::Right ? " right " : " left ") + std::to_string(x) + " " +
         std::to_string(y));
  }

  void PressAt(float x, float y, TPointerButton b) {
    Pointer("press", x, y, b);
    held_ = b;
    holding_ = true;
    game_.Press(x, y, b);
  }

  void ReleaseAt(float x, float y) {
    Pointer("release", x, y, held_);
    holding_ = false;
    game_.Release(x, y, held_);
  }

  // At most one input per timer event (a tick of the box may come with its OK), most events none:
  // play must get time to happen.
  void Act() {
    TfPrincipale& f = game_.F();
    TGame& g = game_;

    if (dragLeft_ > 0) { // a drag of the player's paddle in progress
      float x = 0, y = 0;
      g.PixelOf(f.raquetteJoueur->Position.Point(), x, y);
      x += Uniform(-60, 60);
      y += Uniform(-60, 60);
      if (--dragLeft_ == 0) {
        ReleaseAt(x, y);
      } else {
        g.Move(x, y);
      }
      return;
    }
    if (f.aniBouclePrincipale->Pause && ++panelOpen_ > PanelOpenAtMost) {
      Note("btnOkClick (panel open too long)");
      g.Host.Application().RunHandler([&] { f.btnOkClick(f.btnOk); });
    }
    if (!f.aniBouclePrincipale->Pause) panelOpen_ = 0;

    // Out of 10000 timer events, about: 40 presses or releases, 200 moves, 20 paddle drags, 20 option
    // changes, 50 sensor changes, 3 panel openings, 3 OKs, 1 play and 1 click home; and while the
    // panel is open 100 more OKs, on the result screen 130 more clicks home, at home 50 more plays:
    // most ticks are then match ticks.
    const int u = Draw(10000);
    const bool over = f.jeu == 3 || f.jeu == 4;
    const float x = Uniform(-5, 350), y = Uniform(-5, 545); // a little outside the window too
    if (u < 40) {
      if (holding_) {
        ReleaseAt(x, y);
      } else {
        PressAt(x, y, Draw(4) == 0 ? TPointerButton::Right : TPointerButton::Left);
      }
    } else if (u < 240) {
      g.Move(x, y);
    } else if (u < 260) {
      if (holding_) return;
      float px = 0, py = 0;
      g.PixelOf(f.raquetteJoueur->Position.Point(), px, py);
      PressAt(px, py, TPointerButton::Left);
      dragLeft_ = 1 + Draw(150);
    } else if (u < 280) {
      ChangeOption();
    } else if (u < 330) {
      ChangeSensor();
    } else if (u < 333) {
      Note("actOptionsExecute");
      g.Host.Application().RunHandler([&] { f.actOptionsExecute(f.btnOptions); });
    } else if (u < 336 || (u >= 9900 && f.aniBouclePrincipale->Pause)) {
      Note("btnOkClick");
      g.Host.Application().RunHandler([&] { f.btnOkClick(f.btnOk); });
    } else if (u < 337 || (u >= 9950 && f.jeu == 1)) {
      Note("actJouerExecute");
      g.Host.Application().RunHandler([&] { f.actJouerExecute(f.btnPlay); });
    } else if (u < 338 || (u >= 9870 && over)) {
      HomeClick();
    }
    g.Host.FrameIfAsked(f);
  }

  void ChangeOption() {
    TfPrincipale& f = game_.F();
    switch (Draw(5)) {
    case 0: {
      const float v = SliderValue(1, 3);
      Note("tbVitesse " + std::to_string(v));
      f.tbVitesse->SetValue(v);
      break;
    }
    case 1: {
      const float v = SliderValue(0.5f, 1);
      Note("tbForceIA " + std::to_string(v));
      f.tbForceIA->SetValue(v);
      break;
    }
    case 2: {
      const float v = SliderValue(1, 5);
      Note("tbGyroSensibilite " + std::to_string(v));
      f.tbGyroSensibilite->SetValue(v);
      break;
    }
    case 3: {
      const int item = Draw(3);
      Note("cbMultisample " + std::to_string(item));
      f.cbMultisample->SetItemIndex(item);
      break;
    }
    default: {
      const bool checked = !f.cbGyroActive->IsChecked();
      Note(std::string("cbGyroActive ") + (checked ? "1" : "0"));
      game_.Host.Application().RunHandler([&] { f.cbGyroActive->SetIsChecked(checked); });
      if (Draw(2) == 0) { // and confirms it, which switches the sensor
        Note("btnOkClick");
        game_.Host.Application().RunHandler([&] { f.btnOkClick(f.btnOk); });
      }
      break;
    }
    }
  }

  void ChangeSensor() {
    static const TSensorState states[] = {
        TSensorState::Added,  TSensorState::Removed,      TSensorState::Initializing, TSensorState::Ready,
        TSensorState::NoData, TSensorState::AccessDenied, TSensorState::Error};
    TFakeSensorBackend& sensor = game_.Host.Sensor();
    const double ax = Reading(), ay = Reading();
    const TSensorState state = Draw(3) == 0 ? states[Draw(int(std::size(states)))] : TSensorState::Ready;
    game_.Host.Application().RunHandler([&] {
      // Mostly new readings: a sensor that is there and steering is the interesting case.
      const int pick = Draw(64);
      if (pick < 4 || !sensor.Listed()) {
        Note("sensor plug " + std::to_string(ax) + " " + std::to_string(ay) + " state " +
             std::to_string(int(state)));
        sensor.Plug(ax, ay, state);
      } else if (pick < 56) {
        Note("sensor readings " + std::to_string(ax) + " " + std::to_string(ay));
        sensor.SetReadings(ax, ay);
      } else if (pick < 63) {
        Note("sensor state " + std::to_string(int(state)));
        sensor.SetState(state);
      } else {
        Note("sensor unplug");
        sensor.Unplug();
      }
    });
  }

  void HomeClick() {
    TfPrincipale& f = game_.F();
    switch (Draw(3)) {
    case 0:
      Note("affichage3DClick");
      game_.Host.Application().RunHandler([&] { f.affichage3DClick(f.affichage3D); });
      break;
    case 1:
      Note("bordDroitClick");
      game_.Host.Application().RunHandler([&] { f.bordDroitClick(f.base); });
      break;
    default: {
      float x = 0, y = 0;
      game_.PixelOf({0, 0, 0}, x, y);
      if (holding_) ReleaseAt(x, y);
      Pointer("click", x, y, TPointerButton::Left);
      game_.Click(x, y);
      break;
    }
    }
  }

  // --- The invariants -----------------------------------------------------------------------------

  std::string Check(bool ticked) {
    TfPrincipale& f = game_.F();
    const TPoint3 puck = f.dmyPalet->Position.Point();
    const TPoint3 direction = f.dmyPalet->Position.DefaultValue();
    const TPoint3 player = f.raquetteJoueur->Position.Point();
    const TPoint3 cpu = cpu_->Position.Point();

    // Nothing infinite either: a puck at infinity is out of every rule's reach and the match freezes.
    if (!Finite(puck)) return "puck position " + Text(puck);
    if (!Finite(direction)) return "puck direction " + Text(direction);
    if (!Finite(player)) return "player's paddle " + Text(player);
    if (!Finite(cpu)) return "CPU's paddle " + Text(cpu);
    if (f.jeu < 1 || f.jeu > 4) return "jeu " + std::to_string(f.jeu);
    if (f.scoreJoueur < 0 || f.scoreJoueur > 7 || f.scoreCPU < 0 || f.scoreCPU > 7)
      return "scores " + std::to_string(f.scoreJoueur) + "-" + std::to_string(f.scoreCPU);
    if (!(player.X >= -6.25f && player.X <= 6.25f && player.Y >= 12 && player.Y <= 19))
      return "player's paddle out of its zone " + Text(player);
    if (!(cpu.X >= -6.25f && cpu.X <= 6.25f)) return "CPU's paddle off its line " + Text(cpu);

    // The puck's centre: within the half-extents, or out by no more than the steps taken since it was
    // last inside (a wall turns it back on the next step, a goal stops the loop). Across the table the
    // reach is wider: a paddle against the side wall still touches a puck that is out, and a shallow
    // rebound there sends it one more step outward before the wall turns it.
    const bool inside = std::fabs(puck.X) <= 7.5f && std::fabs(puck.Y) <= 20;
    if (inside) allowance_ = ticked ? f.vitesse : 0;
    if (!inside && f.aniBouclePrincipale->Running()) {
      furthest_ = std::max(furthest_, std::fabs(puck.X) - 7.5f - allowance_);
      if (!(std::fabs(puck.X) <= sideReach_ + allowance_ && std::fabs(puck.Y) <= 20 + allowance_))
        return "puck " + Text(puck) + " beyond the table by more than a step of " +
               std::to_string(allowance_);
    }

    if (!game_.Host.Errors().empty()) return "error box: " + game_.Host.Errors().front();

    // The game goes on: with the panel closed, the main loop ticks again within a bound.
    idle_ = ticked || f.aniBouclePrincipale->Pause ? 0 : idle_ + 1;
    if (idle_ > StuckAfterEvents) return "no tick for " + std::to_string(idle_) + " timer events";

    if (ticked) {
      Count(f);
      recent_[std::size_t(game_.Ticks) % TicksKept] = {game_.Ticks, puck, direction, f.vitesse};
    }
    return "";
  }

  // Figures for the log: a match starts when the scores fall back (or a first match begins).
  void Count(const TfPrincipale& f) {
    const long long points = f.scoreJoueur + f.scoreCPU;
    if (points > lastPoints_) goals_ += points - lastPoints_;
    if (f.jeu == 2 && (points < lastPoints_ || !wasPlaying_)) ++matches_;
    wasPlaying_ = f.jeu == 2;
    lastPoints_ = points;
    const bool over = f.jeu == 3 || f.jeu == 4;
    if (over && !wasOver_) ++finished_;
    wasOver_ = over;
    if (f.jeu != 2) return;
    if (f.MotionSensor && f.MotionSensor->Active()) ++steeredTicks_;
    if (f.tbVitesse->Value() == f.tbVitesse->Max()) ++fastestTicks_;
    if (dragLeft_ > 0) ++draggedTicks_;
  }

  std::string Report(const std::string& broken) {
    const TfPrincipale& f = game_.F();
    std::ostringstream o;
    o << broken << "\n  at timer event " << events_ << ", tick " << game_.Ticks << "; jeu " << f.jeu
      << ", score " << f.scoreJoueur << "-" << f.scoreCPU << ", vitesse " << f.vitesse << ", tbVitesse "
      << f.tbVitesse->Value() << ", puck " << Text(f.dmyPalet->Position.Point()) << " heading "
      << Text(f.dmyPalet->Position.DefaultValue()) << ", player " << Text(f.raquetteJoueur->Position.Point())
      << ", CPU " << Text(cpu_->Position.Point()) << "\n  last inputs:\n";
    for (const std::string& a : actions_)
      o << "    " << a << "\n";
    o << "  last ticks:\n";
    for (std::size_t i = 1; i <= TicksKept; ++i) {
      const TTickState& t =
          recent_[std::size_t(static_cast<unsigned long long>(game_.Ticks) + i) % TicksKept];
      if (t.Tick > 0)
        o << "    tick " << t.Tick << ": puck " << Text(t.Puck) << " heading " << Text(t.Direction)
          << " step " << t.Step << "\n";
    }
    return o.str();
  }

  struct TTickState {
    long long Tick = 0;
    TPoint3 Puck, Direction;
    float Step = 0;
  };

  TGame game_;
  std::mt19937 random_;
  TTickState recent_[TicksKept];
  TObject3D* cpu_;
  std::deque<std::string> actions_;
  long long events_ = 0;
  int dragLeft_ = 0;
  int panelOpen_ = 0;
  bool holding_ = false;
  TPointerButton held_ = TPointerButton::Left;
  float allowance_ = 0; // the largest step since the puck was last inside the half-extents
  float sideReach_ = 7.5f;
  float furthest_ = 0; // how far past the side bound plus a step the puck's centre went, for the log
  int idle_ = 0;
  long long lastPoints_ = 0, goals_ = 0;
  int matches_ = 0, finished_ = 0;
  long long steeredTicks_ = 0, fastestTicks_ = 0, draggedTicks_ = 0;
  bool wasOver_ = false, wasPlaying_ = false;
};

} // namespace

TEST(Soak, AMillionTicksOfRandomPlayKeepTheGameSane) {
  const auto seed = std::uint32_t(FromEnvironment("RONDELO_SOAK_SEED", DefaultSeed));
  const auto ticks = static_cast<long long>(FromEnvironment("RONDELO_SOAK_TICKS", DefaultTicks));
  std::printf("soak: seed %u, %lld ticks (RONDELO_SOAK_SEED=%u replays this run)\n", unsigned(seed), ticks,
              unsigned(seed));
  TTempFolder folder; // OK saves the options here, as beside the executable
  TSoak soak(seed, folder.Path.string());

  const auto start = std::chrono::steady_clock::now();
  const std::string broken = soak.Run(ticks);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("soak: %lld timer events, %d matches started, %d finished, %lld goals, the puck %.2f past the "
              "side bound plus a step at most, %.1f s\n",
              soak.Events(), soak.Matches(), soak.Finished(), soak.Goals(), double(soak.Furthest()), seconds);
  std::printf("soak: match ticks steered by the sensor %lld, at the fastest speed %lld, during a drag %lld\n",
              soak.SteeredTicks(), soak.FastestTicks(), soak.DraggedTicks());
  EXPECT_EQ(broken, "") << "seed " << seed;
}
