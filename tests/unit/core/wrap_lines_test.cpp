// Long lines broken for the error box, at spaces and path separators, never wider than asked.
#include "platform/core/wrap_lines.h"

#include "platform/core/utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

namespace {

TEST(WrapLines, BreaksAtSpacesAndSeparators) {
  const struct {
    const char* Name;
    std::string Text;
    std::size_t Width;
    std::string Expected;
  } cases[] = {
      {"short lines stay", "Erreur\nà la ligne", 10, "Erreur\nà la ligne"},
      {"at the last space that fits", "le fichier ne peut pas", 12, "le fichier\nne peut pas"},
      {"after a separator", "/home/joueur/options.ini", 14, "/home/joueur/\noptions.ini"},
      {"a word longer than the line", "abcdefghij", 4, "abcd\nefgh\nij"},
      {"accents count once", "ééééé ééééé", 5, "ééééé\nééééé"},
      {"spaces at a break go", "un    deux", 5, "un\ndeux"},
      {"each line of several", "aa bb\ncc dd ee", 5, "aa bb\ncc dd\nee"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WrapLines(c.Text, c.Width), c.Expected) << c.Name;
}

// A message as the game shows it, with a path of 4,000 characters: every line fits, and nothing but
// the breaks and the spaces at them is lost.
TEST(WrapLines, ALongPathFitsAndKeepsItsCharacters) {
  std::string path = "/tmp";
  while (path.size() < 4000)
    path += "/dossier-très-long-numéro-" + std::to_string(path.size());
  const std::string text = "Le fichier " + path + " ne peut pas être écrit : Aucun espace disponible";
  const std::string wrapped = WrapLines(text, 60);
  std::istringstream lines(wrapped);
  std::string line, joined;
  int count = 0;
  while (std::getline(lines, line)) {
    EXPECT_LE(DecodeUtf8(line).size(), 60u) << line;
    joined += line;
    ++count;
  }
  EXPECT_GT(count, 60);
  std::string withoutSpaces = text, wrappedWithoutSpaces = joined;
  std::erase(withoutSpaces, ' ');
  std::erase(wrappedWithoutSpaces, ' ');
  EXPECT_EQ(wrappedWithoutSpaces, withoutSpaces);
}

// Held to a number of lines, the message keeps its beginning and its end, an ellipsis between.
TEST(WrapLines, ALongMessageKeepsItsEndsWithinTheLines) {
  EXPECT_EQ(WrapLines("a b c d e f g", 1, 5), "a\nb\n\u2026\nf\ng");
  EXPECT_EQ(WrapLines("a b c d e f g", 1, 4), "a\n\u2026\nf\ng");
  EXPECT_EQ(WrapLines("a b c", 1, 3), "a\nb\nc");
  std::string path = "/tmp";
  while (path.size() < 4000)
    path += "/dossier";
  const std::string wrapped =
      WrapLines("Le fichier " + path + " est plein : Aucun espace disponible", 60, 24);
  EXPECT_EQ(std::count(wrapped.begin(), wrapped.end(), '\n'), 23);
  EXPECT_EQ(wrapped.rfind("Le fichier /tmp/dossier", 0), 0u);
  EXPECT_EQ(wrapped.substr(wrapped.size() - 10), "disponible");
}

} // namespace
