// The pad's words in the scripts: each axis and button the scripts name reads back as itself, the
// buttons without a word have none, and a word of no button names nothing.
#include "platform/application/input_words.h"

#include <gtest/gtest.h>

TEST(InputWords, EachWordReadsBackAsWhatItNames) {
  for (int i = 0; i < GamepadAxisCount; ++i) {
    const TGamepadAxis axis = TGamepadAxis(i);
    ASSERT_NE(GamepadAxisWord(axis), nullptr);
    EXPECT_EQ(GamepadAxisOfWord(GamepadAxisWord(axis)), axis);
  }
  int worded = 0;
  for (int i = 0; i <= int(TGamepadButton::DpadRight); ++i) {
    const TGamepadButton button = TGamepadButton(i);
    if (const char* word = GamepadButtonWord(button)) {
      ++worded;
      EXPECT_EQ(GamepadButtonOfWord(word), button) << word;
    }
  }
  EXPECT_EQ(worded, 10); // a b x y start back and the d-pad's four
  EXPECT_EQ(GamepadButtonWord(TGamepadButton::LeftShoulder), nullptr);
  EXPECT_FALSE(GamepadButtonOfWord("A").has_value()); // the words are lower case
  EXPECT_FALSE(GamepadAxisOfWord("leftz").has_value());
}
