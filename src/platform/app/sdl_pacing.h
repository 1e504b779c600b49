// Waiting in an SDL event loop for the next input or the next timer event, whichever comes first,
// without spinning and without waking late: SDL's own wait counts whole milliseconds, so the last
// stretch before the deadline is slept precisely instead. Knows nothing of forms or of the game.
#pragma once

#include <SDL.h>

// Returns true with an event in e as soon as one arrives before the performance-counter reading
// due; returns false at due (within the system's timer slack) or at once when due has passed.
bool WaitEventUntil(Uint64 due, SDL_Event& e);
