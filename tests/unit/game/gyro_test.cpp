// Tilt steering through the game: when the sensor is switched, when it moves the paddle, by how much.
#include "game_harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace {

// Builds a whole game on the fake host, so a reading travels the full way: Plug sets it, Confirm
// presses OK to attach the sensor, and a match tick adds reading times sensitivity to the paddle's
// position. The folder is declared before the game because the game takes its path; destroyed
// last, it also outlives the game.
struct GyroFixture : ::testing::Test {
  TTempFolder folder; // OK saves the options there
  TGame game{folder.Path.string()};
  TfPrincipale& f = game.F();
  TFakeSensorBackend& sensor = game.Host.Sensor();

  void Confirm(bool tilt) {
    f.cbGyroActive->SetIsChecked(tilt);
    game.Host.Application().RunHandler([&] { f.btnOkClick(f.btnOk); });
  }
  // The position is set after the match's first tick, which already moves the paddle when a sensor
  // is attached. From (0, 15) there is room on both sides in a zone of -6.25 to 6.25 by 12 to 19.
  void StartMatch() {
    game.StartMatch();
    f.raquetteJoueur->Position.SetPoint({0, 15, 0.5f});
  }
  TPoint3 Paddle() { return f.raquetteJoueur->Position.Point(); }
};

} // namespace

// X adds its reading and Y subtracts it: one tick gives 0 + 0.1 * 2.5 = 0.25 and 15 + 0.1 * 2.5 =
// 15.25. After 41 ticks the sums would be 10.25 and 25.25, so both stop at the bounds.
TEST_F(GyroFixture, ReadingsTimesSensitivityMoveThePaddleEachTickWithinItsZone) {
  sensor.Plug(0.1, -0.1);
  f.tbGyroSensibilite->SetValue(2.5f);
  Confirm(true);
  StartMatch();
  game.RunTicks(1);
  EXPECT_FLOAT_EQ(Paddle().X, 0.25f);
  EXPECT_FLOAT_EQ(Paddle().Y, 15.25f);
  game.RunTicks(40);
  EXPECT_EQ(Paddle().X, 6.25f);
  EXPECT_EQ(Paddle().Y, 19);
}

TEST_F(GyroFixture, AStrongTiltReachesTheCornerInOneTick) {
  sensor.Plug(-3, 3);
  f.tbGyroSensibilite->SetValue(5);
  Confirm(true);
  StartMatch();
  game.RunTicks(1);
  EXPECT_EQ(Paddle(), (TPoint3{-6.25f, 12, 0.5f}));
}

TEST_F(GyroFixture, NothingMovesOutsideTheTicksOfAMatch) {
  sensor.Plug(1, 1);
  Confirm(true);
  f.raquetteJoueur->Position.SetPoint({0, 15, 0.5f});
  game.RunTicks(5); // home screen
  EXPECT_EQ(Paddle(), (TPoint3{0, 15, 0.5f}));
  StartMatch();
  game.Host.Application().RunHandler([&] { f.actOptionsExecute(f.btnOptions); });
  // Time is counted here, not ticks: with the loop paused, RunTicks would run on to its guard of
  // 100000 events.
  game.Wait(1000); // panel open: the loop is paused
  EXPECT_EQ(Paddle(), (TPoint3{0, 15, 0.5f}));
  // Set before OK resumes the loop, so that no match tick comes in between. The box is still
  // ticked, so it is the state that holds the paddle.
  f.jeu = 3;
  game.Host.Application().RunHandler([&] { f.btnOkClick(f.btnOk); });
  game.RunTicks(5); // result screen
  EXPECT_EQ(Paddle(), (TPoint3{0, 15, 0.5f}));
}

TEST_F(GyroFixture, TheSensorIsSwitchedOnlyByOk) {
  sensor.Plug(1, 0);
  StartMatch();
  f.cbGyroActive->SetIsChecked(true); // ticked, not confirmed
  game.RunTicks(3);
  EXPECT_EQ(Paddle().X, 0);
  game.Host.Application().RunHandler([&] { f.btnOkClick(f.btnOk); });
  game.RunTicks(1);
  const float moved = Paddle().X;
  EXPECT_FLOAT_EQ(moved, f.tbGyroSensibilite->Value());
  Confirm(false);
  game.RunTicks(3);
  EXPECT_EQ(Paddle().X, moved);
}

TEST_F(GyroFixture, WithoutASensorTheBoxStaysTickedAndNothingIsReported) {
  Confirm(true);
  StartMatch();
  game.RunTicks(5);
  EXPECT_FALSE(f.MotionSensor->Active());
  EXPECT_TRUE(f.cbGyroActive->IsChecked());
  EXPECT_TRUE(game.Host.Errors().empty());
  EXPECT_EQ(Paddle(), (TPoint3{0, 15, 0.5f}));
}

TEST_F(GyroFixture, ASensorThatIsInitialisingOrWithoutDataStillSteers) {
  for (TSensorState state : {TSensorState::Initializing, TSensorState::NoData, TSensorState::Added}) {
    // StartMatch puts the paddle back at X = 0 in each round, so the moves don't add up and one
    // tick gives 0.5 times the sensitivity.
    sensor.Plug(0.5, 0, state);
    Confirm(true);
    StartMatch();
    game.RunTicks(1);
    EXPECT_FLOAT_EQ(Paddle().X, 0.5f * f.tbGyroSensibilite->Value());
  }
}

TEST_F(GyroFixture, ARemovedSensorStopsSteeringAtOnceAndTheNextOkAttachesAgain) {
  sensor.Plug(0.5, 0);
  Confirm(true);
  StartMatch();
  game.RunTicks(1);
  const float x = Paddle().X;
  sensor.Unplug();
  game.RunTicks(3);
  EXPECT_EQ(Paddle().X, x);
  // The opposite sign makes a new attachment show: any steering by this reading would lower X.
  sensor.Plug(-0.5, 0);
  game.RunTicks(3);
  EXPECT_EQ(Paddle().X, x); // not attached until the next confirmation
  game.Host.Application().RunHandler([&] { f.btnOkClick(f.btnOk); });
  game.RunTicks(1);
  EXPECT_LT(Paddle().X, x);
}

TEST_F(GyroFixture, AReadingThatIsNotANumberMovesNothingOnItsAxis) {
  sensor.Plug(NAN, 0.2);
  Confirm(true);
  StartMatch();
  game.RunTicks(1);
  EXPECT_EQ(Paddle().X, 0);
  EXPECT_LT(Paddle().Y, 15);
  // A NaN stored in the position would survive every later addition, so X reaching its bound here
  // also shows that the first tick left a usable number.
  sensor.SetReadings(INFINITY, -INFINITY); // infinities are pushed against the bounds
  game.RunTicks(1);
  EXPECT_EQ(Paddle().X, 6.25f);
  EXPECT_EQ(Paddle().Y, 19);
}

TEST_F(GyroFixture, AServiceThatRefusesIsReportedOnOkAndTheGameStillResumes) {
  sensor.SetStartFailure("Accès refusé");
  StartMatch();
  // Opening the panel pauses the loop, so Pause being false at the end shows that OK carried on
  // past the failed start.
  game.Host.Application().RunHandler([&] { f.actOptionsExecute(f.btnOptions); });
  Confirm(true);
  ASSERT_EQ(game.Host.Errors().size(), 1u);
  EXPECT_EQ(game.Host.Errors()[0], "Accès refusé.");
  EXPECT_FALSE(f.aniBouclePrincipale->Pause);
}

// A saved "Activer" steers from the start when a sensor is there, with no confirmation; a saved
// "0", or no sensor, leaves the paddle to the pointer.
TEST(GyroAtStart, ASavedChoiceSteersFromTheFirstTickOfAMatch) {
  const struct {
    const char* gyroscope;
    bool plugged;
    bool steers;
  } cases[] = {{"1", true, true}, {"0", true, false}, {"1", false, false}};
  for (const auto& c : cases) {
    TTempFolder folder;
    std::ofstream(folder.Path / "options.ini", std::ios::binary)
        << "[OPTIONS]\r\nGyroscope=" << c.gyroscope << "\r\nGyroSensibilite=2\r\n";
    THeadlessHost host(folder.Path.string(), 1);
    // Plugged before Create, because the saved choice is applied during start-up and no OK follows
    // to attach the sensor later.
    if (c.plugged) host.Sensor().Plug(0.5, 0);
    TfPrincipale f(host.Application());
    host.Create(f);
    const std::string name = std::string("Gyroscope=") + c.gyroscope + (c.plugged ? ", plugged" : "");
    EXPECT_EQ(f.MotionSensor->Active(), c.steers) << name;
    EXPECT_TRUE(host.Errors().empty()) << name;

    host.Application().RunHandler([&] { f.actJouerExecute(f.btnPlay); });
    for (int event = 0; event < 1000 && !f.aniBouclePrincipale->Running(); ++event)
      host.TimerEvent(f);
    // 20 events are 200 ms, enough to outlast the loop's 0.1 s delay and leave some match ticks,
    // each worth 0.5 * 2 = 1 on X when steering.
    for (int event = 0; event < 20; ++event)
      host.TimerEvent(f);
    EXPECT_EQ(f.raquetteJoueur->Position.X() > 0, c.steers) << name;
  }
}
