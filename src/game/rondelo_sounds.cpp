// The effects, each a sum of a few decaying partials or a little filtered noise, shaped by short
// envelopes: soft attacks so nothing clicks, quick decays so a hundred a match do not tire.
#include "game/rondelo_sounds.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr double Rate = SoundSampleRate;

// A fixed noise sequence of our own: the game's generator is part of the rules and never drawn here.
class TNoise {
public:
  double Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return double(state_ >> 8) / double(1u << 23) - 1.0; // in [-1, 1)
  }

private:
  std::uint32_t state_ = 0x2545f491u;
};

std::size_t Samples(double seconds) {
  return std::size_t(seconds * Rate);
}

// A linear rise over attack seconds, then exp(-t / decay); the last 5 ms fade to zero so the
// buffer ends in silence however long the decay.
double Envelope(double t, double attack, double decay, double length) {
  const double rise = attack > 0 ? std::min(1.0, t / attack) : 1.0;
  const double tail = std::clamp((length - t) / 0.005, 0.0, 1.0);
  return rise * std::exp(-std::max(0.0, t - attack) / decay) * tail;
}

// A struck body: a fundamental and two inharmonic partials, the upper ones dying faster, over a
// two-millisecond burst of noise for the contact.
std::vector<float> Knock(double frequency, double decay, double gain, double noise) {
  const double length = decay * 5;
  std::vector<float> out(Samples(length));
  TNoise n;
  double low = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / Rate;
    const double e = Envelope(t, 0.0008, decay, length);
    const double tone = std::sin(2 * Pi * frequency * t) +
                        0.4 * std::exp(-t / (decay * 0.4)) * std::sin(2 * Pi * frequency * 2.76 * t) +
                        0.2 * std::exp(-t / (decay * 0.25)) * std::sin(2 * Pi * frequency * 5.4 * t);
    low += 0.3 * (n.Next() - low); // a gentle low-pass: a thud, not a hiss
    const double burst = noise * low * Envelope(t, 0.0003, 0.002, length);
    out[i] = float(gain * (0.7 * e * tone + burst));
  }
  return out;
}

struct TNote {
  double Frequency, Start, Length;
};

// Soft bell-like notes: a sine and its octave, each note decaying over its own length.
std::vector<float> Notes(std::initializer_list<TNote> notes, double gain) {
  double end = 0;
  for (const TNote& note : notes)
    end = std::max(end, note.Start + note.Length);
  std::vector<float> out(Samples(end));
  for (const TNote& note : notes) {
    const std::size_t first = Samples(note.Start), count = Samples(note.Length);
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
      const double t = double(i) / Rate;
      const double e = Envelope(t, 0.006, note.Length * 0.35, note.Length);
      const double tone =
          std::sin(2 * Pi * note.Frequency * t) + 0.25 * std::sin(4 * Pi * note.Frequency * t);
      out[first + i] += float(gain * e * tone);
    }
  }
  return out;
}

// A rising chirp for the serve.
std::vector<float> Chirp() {
  const double length = 0.09;
  std::vector<float> out(Samples(length));
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / Rate;
    phase += 2 * Pi * (700 + 500 * t / length) / Rate;
    out[i] = float(0.35 * Envelope(t, 0.003, 0.03, length) * std::sin(phase));
  }
  return out;
}

// A breath of band-passed noise, quick to swell and slower to fade: the panel sliding.
std::vector<float> Whoosh() {
  const double length = 0.3;
  std::vector<float> out(Samples(length));
  TNoise n;
  double a = 0, b = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / Rate;
    const double cut = 0.04 + 0.06 * t / length; // the band climbs as the panel moves
    a += cut * (n.Next() - a);
    b += cut * (a - b);
    out[i] = float(2.0 * Envelope(t, 0.012, 0.07, length) * (a - b));
  }
  return out;
}

// A tiny tick: a high sine gone in a few milliseconds.
std::vector<float> Tick() {
  const double length = 0.02;
  std::vector<float> out(Samples(length));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / Rate;
    out[i] = float(0.3 * Envelope(t, 0.0003, 0.002, length) * std::sin(2 * Pi * 2200 * t));
  }
  return out;
}

// A hit's strength, held in [0, 1], sets its loudness and its pitch.
double Held(float strength) {
  return std::isnan(strength) ? 0.0 : std::clamp(double(strength), 0.0, 1.0);
}
double Loud(float strength) {
  return 0.45 + 0.55 * Held(strength);
}
double Pitch(float strength) {
  return 1 + 0.25 * Held(strength);
}

std::vector<float> RaquetteJoueur(float strength) {
  return Knock(520 * Pitch(strength), 0.022, Loud(strength), 0.5);
}
std::vector<float> RaquetteCPU(float strength) {
  return Knock(400 * Pitch(strength), 0.022, Loud(strength), 0.5);
}
std::vector<float> Bande(float strength) {
  return Knock(190 * Pitch(strength), 0.018, 0.8 * Loud(strength), 0.9);
}
std::vector<float> ButJoueur(float) { // a rising major arpeggio
  return Notes({{523.25, 0, 0.16}, {659.25, 0.08, 0.16}, {783.99, 0.16, 0.3}}, 0.3);
}
std::vector<float> ButCPU(float) { // two falling notes
  return Notes({{392.0, 0, 0.18}, {293.66, 0.12, 0.34}}, 0.3);
}
std::vector<float> Service(float) {
  return Chirp();
}
std::vector<float> Victoire(float) { // up the major chord to the octave, the last note held
  return Notes({{523.25, 0, 0.2}, {659.25, 0.12, 0.2}, {783.99, 0.24, 0.2}, {1046.5, 0.36, 0.7}}, 0.28);
}
std::vector<float> Defaite(float) { // down the minor chord, slowly
  return Notes({{392.0, 0, 0.35}, {311.13, 0.25, 0.35}, {261.63, 0.5, 0.7}}, 0.3);
}
std::vector<float> Options(float) {
  return Whoosh();
}
std::vector<float> Clic(float) {
  return Tick();
}

// Every effect, in the order of TSoundEffect: the compiler holds the table to the enum.
struct TEffectRow {
  TSoundEffect Effect;
  TSound Sound;
};
constexpr TEffectRow Effects[] = {{TSoundEffect::raquetteJoueur, {"raquetteJoueur", RaquetteJoueur}},
                                  {TSoundEffect::raquetteCPU, {"raquetteCPU", RaquetteCPU}},
                                  {TSoundEffect::bande, {"bande", Bande}},
                                  {TSoundEffect::butJoueur, {"butJoueur", ButJoueur}},
                                  {TSoundEffect::butCPU, {"butCPU", ButCPU}},
                                  {TSoundEffect::service, {"service", Service}},
                                  {TSoundEffect::victoire, {"victoire", Victoire}},
                                  {TSoundEffect::defaite, {"defaite", Defaite}},
                                  {TSoundEffect::options, {"options", Options}},
                                  {TSoundEffect::clic, {"clic", Clic}}};

constexpr bool EveryEffectInItsRow() {
  for (std::size_t i = 0; i < std::size(Effects); ++i)
    if (Effects[i].Effect != TSoundEffect(i) || !Effects[i].Sound.Make || Effects[i].Sound.Name.empty())
      return false;
  return true;
}
static_assert(std::size(Effects) == SoundEffectCount, "one row for every sound effect");
static_assert(EveryEffectInItsRow(), "each row in its effect's place, with a name and a recipe");

} // namespace

const TSound& SoundOf(TSoundEffect effect) {
  return Effects[std::size_t(effect)].Sound;
}
