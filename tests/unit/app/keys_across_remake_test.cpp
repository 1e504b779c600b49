// The keys across a window made again, on the events SDL gives then: its release of every key as
// the old window goes, its press again of those still down once the new one has the focus (or the
// server's repeat of a held key), the keys kept for the new window. The form hears each key
// pressed once and released once.
#include "platform/app/keys_across_remake.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

SDL_KeyboardEvent Key(bool down, SDL_Scancode code) {
  SDL_KeyboardEvent k{};
  k.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  k.keysym.scancode = code;
  k.keysym.sym = SDLK_a + (code - SDL_SCANCODE_A);
  return k;
}
const SDL_KeyboardEvent MDown = Key(true, SDL_SCANCODE_M), MUp = Key(false, SDL_SCANCODE_M);
const SDL_KeyboardEvent PDown = Key(true, SDL_SCANCODE_P), PUp = Key(false, SDL_SCANCODE_P);

// What the form hears of a run of events: "+M" pressed, "-M" released.
struct THearing {
  TKeysAcrossRemake Keys;
  std::string Heard;
  void Feed(std::initializer_list<SDL_KeyboardEvent> events) {
    for (const SDL_KeyboardEvent& e : events)
      if (Keys.Pass(e)) Say(e.type == SDL_KEYDOWN, e.keysym.scancode);
  }
  void Settle(std::initializer_list<SDL_Scancode> down, std::vector<SDL_Scancode> queued = {}) {
    std::array<Uint8, SDL_NUM_SCANCODES> state{};
    for (SDL_Scancode c : down)
      state[c] = 1;
    for (const SDL_Keysym& k : Keys.Settle(state.data(), queued))
      Say(false, k.scancode);
  }
  void Say(bool down, SDL_Scancode code) {
    Heard += std::string(Heard.empty() ? "" : " ") + (down ? "+" : "-") + SDL_GetScancodeName(code);
  }
};

} // namespace

TEST(KeysAcrossRemake, AKeyHeldAcrossIsPressedOnceAndReleasedOnce) {
  struct TCase {
    const char* what;
    std::initializer_list<SDL_KeyboardEvent> after; // SDL's events once the window went
    std::initializer_list<SDL_Scancode> down;       // SDL's state once the new window settled in
    const char* heard;
  };
  const TCase cases[] = {
      {"held throughout: SDL lets it go and presses it again", {MUp, MDown}, {SDL_SCANCODE_M}, "+M"},
      {"released while the keys were kept for the new window", {MUp, MDown, MUp}, {}, "+M -M"},
      {"released while nobody read the old window", {MUp}, {}, "+M -M"},
      {"never let go by SDL", {}, {SDL_SCANCODE_M}, "+M"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    THearing form;
    form.Feed({MDown});
    form.Keys.WindowGone();
    form.Feed(c.after);
    form.Settle(c.down);
    EXPECT_EQ(form.Heard, c.heard);
    EXPECT_FALSE(form.Keys.Carrying());
    // From now on SDL's word is the form's.
    form.Heard.clear();
    if (c.down.size()) {
      form.Feed({MUp});
      EXPECT_EQ(form.Heard, "-M");
    } else {
      form.Feed({MDown, MUp});
      EXPECT_EQ(form.Heard, "+M -M");
    }
  }
}

TEST(KeysAcrossRemake, KeysPressedWhileTheWindowWasMadeAgainReachTheFormInOrder) {
  THearing form;
  form.Keys.WindowGone(); // nothing held
  form.Feed({PDown, PUp, MDown});
  form.Settle({SDL_SCANCODE_M});
  form.Feed({MUp});
  EXPECT_EQ(form.Heard, "+P -P +M -M");
}

TEST(KeysAcrossRemake, AHeldKeyWhosePressAgainIsStillQueuedStaysHeld) {
  THearing form;
  form.Feed({MDown, PDown});
  form.Keys.WindowGone();
  form.Feed({MUp, PUp});
  form.Settle({}, {SDL_SCANCODE_M}); // SDL's press of M again waits in its queue
  EXPECT_TRUE(form.Keys.Carrying());
  form.Feed({MDown});
  EXPECT_FALSE(form.Keys.Carrying());
  form.Feed({MUp});
  EXPECT_EQ(form.Heard, "+M +P -P -M");
}
