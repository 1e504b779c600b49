// A modal message box that a SIGTERM or a SIGINT still ends. SDL turns both into a quit event,
// which its event loop reads; but SDL shows a box in a child process of its own and waits for that
// child, so a session that logs out (or a Ctrl+C in the terminal) would wait on the box. While a
// TTerminableBox lives, both end the program at once (their default action), and a process forked
// meanwhile ends with it.
#pragma once

#include <csignal>

class TTerminableBox {
public:
  TTerminableBox();
  ~TTerminableBox();
  TTerminableBox(const TTerminableBox&) = delete;
  TTerminableBox& operator=(const TTerminableBox&) = delete;

private:
  struct sigaction previousTerm_ {
  }, previousInt_{};
};
