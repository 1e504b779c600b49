// One seeded player, two ways of steering: the pointer, which puts the paddle where the player looks at
// once, and the held arrow keys. Against the default CPU the keys must hold their own: a player who
// uses them loses no more than the same player with the mouse. The player reacts late, once the puck
// is well into its half: there the keys' pace decides. (At a constant key pace of the zone in 0.6 s,
// this player let in 9 goals over the five matches, 35-9; with the pointer and with the keys' run-up
// to their top pace, none.)
#include "game_harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace {

enum class TSteering { Pointer, Keys };

struct TResult {
  int joueur = 0, cpu = 0;
};

// Where the puck will cross the player's paddle line, its bounces off the side walls foreseen; the
// middle while it heads away.
float Target(TfPrincipale& f) {
  const TPoint3 P = f.dmyPalet->Position.Point();
  const TPoint3 D = f.dmyPalet->Position.DefaultValue().Normalize();
  if (!(D.Y > 0) || !(P.Y > 6)) return std::nanf(""); // it sees the puck once on its own half
  const double wall = (double(f.cubeBande->Width()) - double(f.dmyPalet->Width())) / 2;
  double x = P.X + D.X * (18.0 - P.Y) / D.Y;
  // Fold the straight path back into the table between its walls.
  const double period = 4 * wall;
  x = std::fmod(x + wall, period);
  if (x < 0) x += period;
  x = x < 2 * wall ? x - wall : 3 * wall - x;
  // A little to the side, so the puck leaves at an angle the CPU does not foresee.
  return float(x + (x > 0 ? -0.8 : 0.8));
}

// One match to its end, steered from what the game shows each 10 ms.
TResult Match(std::uint32_t seed, TSteering steering) {
  TGame g("/nonexistent-rondelo-folder/", seed);
  TfPrincipale& f = g.F();
  g.StartMatch();
  float px = 0, py = 0;
  g.PixelOf({0, 19, 0.5f}, px, py);
  if (steering == TSteering::Pointer) g.Press(px, py);
  unsigned held = 0;
  float goal = 0;
  for (int event = 0; event < 200000 && f.jeu == TfPrincipale::JeuMatch; ++event) {
    const float seen = Target(f), at = f.raquetteJoueur->Position.X();
    if (!std::isnan(seen)) goal = seen;
    if (steering == TSteering::Pointer) {
      float x = 0, y = 0;
      g.PixelOf({goal, 19, 0.5f}, x, y);
      g.Move(x, py); // a mouse reports more often than the game ticks
      g.Move(x, py);
    } else {
      // Held while the paddle is off by more than a tap's move, let go once it is there.
      unsigned want = 0;
      if (goal > at + 0.15f) want = TfPrincipale::DirectionDroite;
      if (goal < at - 0.15f) want = TfPrincipale::DirectionGauche;
      if (want != held) {
        if (held) f.DirectionJoueur(held, false);
        if (want) f.DirectionJoueur(want, true);
        held = want;
      }
    }
    g.Event();
  }
  return {f.scoreJoueur, f.scoreCPU};
}

TEST(KeyPlayer, HoldsTheDefaultCpuAtLeastAsWellAsWithThePointer) {
  TResult pointer, keys;
  for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    const TResult p = Match(seed, TSteering::Pointer), k = Match(seed, TSteering::Keys);
    std::printf("seed %u: pointer %d-%d, keys %d-%d\n", seed, p.joueur, p.cpu, k.joueur, k.cpu);
    pointer.joueur += p.joueur, pointer.cpu += p.cpu;
    keys.joueur += k.joueur, keys.cpu += k.cpu;
  }
  std::printf("in all: pointer %d-%d, keys %d-%d\n", pointer.joueur, pointer.cpu, keys.joueur, keys.cpu);
  EXPECT_LE(keys.cpu, pointer.cpu);
  EXPECT_GE(keys.joueur - keys.cpu, pointer.joueur - pointer.cpu);
}

} // namespace
