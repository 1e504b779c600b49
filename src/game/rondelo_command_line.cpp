// The command line's answers, in French as every text of the game.
#include "game/rondelo_command_line.h"

#ifndef RONDELO_VERSION
#error "RONDELO_VERSION comes from the build's project version"
#endif

// Turns the arguments into one TCommandLineAnswer and neither prints nor exits itself: the caller
// acts on the fields. An empty list returns the defaults, which run the game; otherwise RunGame
// goes off, the whole list is checked for unknown words, and the first argument picks between
// version and help. AnswerNotWritten builds the message for a caller that failed to write Out.
TCommandLineAnswer ReadCommandLine(const std::vector<std::string>& args, const std::string& optionsFile,
                                   const std::string& keptMatchFile) {
  TCommandLineAnswer answer;
  if (args.empty()) return answer;
  // From here on the program is to end, with Status still 0 unless an argument is refused.
  answer.RunGame = false;
  // One refused argument is enough to refuse them all, whatever else is asked.
  for (const std::string& a : args)
    if (a != "--help" && a != "--version") {
      // Out stays empty on a refusal, so "--version --foo" gives no version; the message names the
      // first unknown argument in the order given.
      answer.Status = 2;
      answer.Err = "rondelo : argument inconnu « " + a + " » (rondelo --help donne l'aide)\n";
      return answer;
    }
  // The list now holds nothing but the two known words, and the first decides: "--version --help"
  // gives the version, "--help --version" the help. The early return for an empty list is what
  // lets front() be read.
  if (args.front() == "--version") {
    answer.Out = "Rondelo " RONDELO_VERSION "\n";
    return answer;
  }
  // The adjacent literals join into one before the +, whose other side must be a std::string for
  // the sum to compile.
  answer.Out = "Utilisation : rondelo [--help | --version]\n"
               "Hockey sur table en 3D contre l'ordinateur ; le premier à 7 buts gagne.\n"
               "\n"
               "Options :\n"
               "  --help     affiche cette aide et quitte\n"
               "  --version  affiche le nom et la version du programme et quitte\n"
               "\n"
               "Touches :\n"
               "  glisser avec le bouton gauche  déplace votre raquette\n"
               "  flèches, Z Q S D (W A S D)     déplacent votre raquette\n"
               "  Espace ou Entrée               lance un match depuis l'accueil ou le résultat\n"
               "  O                              ouvre les options (OK quand elles sont ouvertes)\n"
               "  P ou Pause                     met le match en pause, ou le reprend\n"
               "  Espace ou un clic              reprend le match en pause\n"
               "  R                              sur le résultat : revoit le match (une touche l'arrête)\n"
               "  Tab, Maj+Tab                   dans les options : d'un réglage à l'autre\n"
               "  flèches                        dans les options : changent le réglage choisi\n"
               "  Espace, Entrée                 dans les options : coche la case, OK\n"
               "  M                              coupe le son ou le remet\n"
               "  F11                            plein écran, ou retour à la fenêtre\n"
               "  Échap                          quitte le plein écran\n"
               "  Ctrl+Q                         quitte le jeu aussitôt\n"
               "\n"
               "Manette :\n"
               "  stick gauche ou croix          déplace votre raquette\n"
               "  croix                          dans les options : d'un réglage à l'autre, le change\n"
               "  A                              lance un match ; OK dans les options\n"
               "  Start                          met le match en pause, ou le reprend\n"
               "  Back                           ouvre les options (OK quand elles sont ouvertes)\n"
               "  Y                              sur le résultat : revoit le match (B l'arrête)\n"
               "\n"
               "Le match se met en pause quand la fenêtre est réduite ou perd le focus.\n"
               "\n"
               "Fichier des options : " +
               optionsFile + "\n";
  if (!keptMatchFile.empty())
    answer.Out += "Dernière partie (rondelo-replay la rejoue) : " + keptMatchFile + "\n";
  return answer;
}

// Ends in a newline like the other messages, so it can be written as it stands.
std::string AnswerNotWritten(const std::string& cause) {
  return "rondelo : la réponse n'a pas pu être écrite sur la sortie standard (" + cause + ")\n";
}
