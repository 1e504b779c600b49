// The start-up failure box. Its title names what is missing too, so that the box says it at a glance
// in a task bar.
#include "platform/app/startup_failure.h"

#include "platform/app/box_termination.h"

#include <SDL.h>

void ShowMissingOpenGlBox(const std::string& caption) {
  const std::string title = caption + " : OpenGL 3.3 manquant";
  const std::string text = caption + " ne peut pas démarrer : il lui faut OpenGL 3.3,\n"
                                     "que le pilote graphique de cet ordinateur n'offre pas.\n\n"
                                     "Installez un pilote graphique plus récent, puis relancez le jeu.";
  const TTerminableBox terminable;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}
