// Rondelo: the entry point. Initialise the runtime, build the game's form, run it in its window.
#include "platform/app/sdl_host.h"
#include "principale.h"
#include "rondelo_identity.h"

int main() {
  TSdlHost host(RondeloIdentity()); // the runtime: seeded generator, number format, display
  // The game is portrait-only; desktop windows ignore orientation requests, so there is nothing to declare.
  TfPrincipale fPrincipale(host.Application());
  return host.Run(fPrincipale);
}
