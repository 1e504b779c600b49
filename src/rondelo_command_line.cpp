// The command line's answers, in French as every text of the game.
#include "rondelo_command_line.h"

#ifndef RONDELO_VERSION
#error "RONDELO_VERSION comes from the build's project version"
#endif

// With no arguments the default answer goes back untouched. Otherwise RunGame is false, and the
// caller gets either text in Out, or status 2 with a message in Err.
TCommandLineAnswer ReadCommandLine(const std::vector<std::string>& args, const std::string& optionsFile) {
  TCommandLineAnswer answer;
  if (args.empty()) return answer;
  answer.RunGame = false;
  // One refused argument is enough to refuse them all, whatever else is asked.
  for (const std::string& a : args)
    if (a != "--help" && a != "--version") {
      // The first unknown argument is the one named: "--version --foo" prints no version, only the
      // refusal of --foo.
      answer.Status = 2;
      answer.Err = "rondelo : argument inconnu « " + a + " » (rondelo --help donne l'aide)\n";
      return answer;
    }
  // Once all are known, the first argument alone decides: "--version --help" gives the version,
  // "--help --version" the help.
  if (args.front() == "--version") {
    // Adjacent literals are joined at compile time, so RONDELO_VERSION must be defined as a quoted
    // string.
    answer.Out = "Rondelo " RONDELO_VERSION "\n";
    return answer;
  }
  answer.Out = "Utilisation : rondelo [--help | --version]\n"
               "Hockey sur table en 3D contre l'ordinateur ; le premier à 7 buts gagne.\n"
               "\n"
               "Options :\n"
               "  --help     affiche cette aide et quitte\n"
               "  --version  affiche le nom et la version du programme et quitte\n"
               "\n"
               "Touches :\n"
               "  glisser avec le bouton gauche  déplace votre raquette\n"
               "  F11                            plein écran, ou retour à la fenêtre\n"
               "  Échap                          quitte le plein écran\n"
               "  M                              coupe le son ou le remet\n"
               "\n"
               "Fichier des options : " +
               optionsFile + "\n";
  return answer;
}
