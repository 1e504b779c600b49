// Reports drawing failures on stderr, each one once: a frame loop that hits the same broken shader or
// texture a hundred times a second must not flood the terminal. Knows nothing of what failed.
#pragma once

#include <set>
#include <string>

class TGlLog {
public:
  // Writes "<program>: what" on stderr the first time a given what is reported; later reports are dropped.
  void Once(const std::string& what);
  std::size_t Count() const { return seen_.size(); }

private:
  std::set<std::string> seen_;
};
