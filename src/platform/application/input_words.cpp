/*
 * Translates gamepad axes and buttons to script words and back by scanning two constant tables
 * from the top. Both directions of a kind share one table, so a row added there serves writer and
 * reader alike, and a word written for a value reads back as that value.
 */
#include "platform/application/input_words.h"

#include <utility>

namespace {

// No word and no axis may appear twice: the scans stop at the first match, so a duplicate would
// break the round trip.
const std::pair<const char*, TGamepadAxis> AxisWords[] = {{"leftx", TGamepadAxis::LeftX},
                                                          {"lefty", TGamepadAxis::LeftY},
                                                          {"rightx", TGamepadAxis::RightX},
                                                          {"righty", TGamepadAxis::RightY}};

const std::pair<const char*, TGamepadButton> ButtonWords[] = {{"a", TGamepadButton::A},
                                                              {"b", TGamepadButton::B},
                                                              {"x", TGamepadButton::X},
                                                              {"y", TGamepadButton::Y},
                                                              {"start", TGamepadButton::Start},
                                                              {"back", TGamepadButton::Back},
                                                              {"dpup", TGamepadButton::DpadUp},
                                                              {"dpdown", TGamepadButton::DpadDown},
                                                              {"dpleft", TGamepadButton::DpadLeft},
                                                              {"dpright", TGamepadButton::DpadRight}};

} // namespace

const char* GamepadAxisWord(TGamepadAxis axis) {
  for (const auto& [word, a] : AxisWords)
    if (a == axis) return word;
  // A value without a row ends here; callers must test for null before making a std::string of it.
  return nullptr;
}

std::optional<TGamepadAxis> GamepadAxisOfWord(const std::string& word) {
  // The std::string operand makes this compare characters, not pointers, and case counts: "LeftX"
  // finds nothing.
  for (const auto& [w, axis] : AxisWords)
    if (word == w) return axis;
  return std::nullopt;
}

const char* GamepadButtonWord(TGamepadButton button) {
  for (const auto& [word, b] : ButtonWords)
    if (b == button) return word;
  return nullptr;
}

std::optional<TGamepadButton> GamepadButtonOfWord(const std::string& word) {
  for (const auto& [w, button] : ButtonWords)
    if (word == w) return button;
  return std::nullopt;
}
