// The names the replay's key commands take, and the events they stand for; the pad's words are the
// platform's own (input_words.h).
#pragma once

#include "platform/application/input_words.h"
#include "platform/controls/input_events.h"

#include <optional>
#include <string>

// The key SDL calls name ("m", "Space", "F11") as the real host gives it: SDL's own spelling of the
// name, its place on a US keyboard, the character it types (0 for none, and for Escape, which the
// real host keeps for leaving full screen). Nothing for a name SDL does not know.
std::optional<TKeyEvent> KeyNamed(const std::string& name);
