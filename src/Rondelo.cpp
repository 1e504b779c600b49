// Rondelo: the entry point. Initialise the runtime, build the game's form, run it in its window.
#include "platform/app/sdl_host.h"
#include "principale.h"
#include "rondelo_icon.h"

int main() {
  // The runtime: seeded generator, number format, display; the app id is the desktop entry's name.
  TSdlHost host("org.example.Rondelo");
  host.Application().Icon = MakeRondeloIcon(128);
  // The game is portrait-only; desktop windows ignore orientation requests, so there is nothing to declare.
  TfPrincipale fPrincipale(host.Application());
  return host.Run(fPrincipale);
}
