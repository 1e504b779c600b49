// The game's sound effects, made in code: each a short mono buffer at the mixer's rate, computed
// from the effect and a strength alone, so the same event always sounds the same.
#pragma once

#include "platform/audio/sound.h"

#include <cstddef>

enum class TSoundEffect {
  raquetteJoueur, // the puck turned by the player's paddle
  raquetteCPU,    // the same by the CPU's paddle
  bande,          // turned by a side wall
  butJoueur,      // the player scores
  butCPU,         // the CPU scores
  service,        // the puck appears
  victoire,       // the match is won
  defaite,        // the match is lost
  options,        // the options panel slides
  clic,           // a press on a button or an option control
  count           // not an effect: how many there are, so that the table's size can be checked
};
inline constexpr std::size_t SoundEffectCount = std::size_t(TSoundEffect::count);

// The effect as the platform starts it: its name as written in code and in the replay's dumps, and
// its recipe. A strength in [0, 1] (held there) sets the loudness and the pitch of the hits (paddles
// and walls); the other effects ignore it.
const TSound& SoundOf(TSoundEffect effect);
