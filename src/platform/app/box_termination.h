// A modal message box that a SIGTERM still ends. SDL turns SIGTERM into a quit event, which its
// event loop reads; but SDL shows a box in a child process of its own and waits for that child,
// so a session that logs out would wait on the box. While a TTerminableBox lives, SIGTERM ends the
// program at once (its default action), and a process forked meanwhile ends with it.
#pragma once

#include <csignal>

class TTerminableBox {
public:
  TTerminableBox();
  ~TTerminableBox();
  TTerminableBox(const TTerminableBox&) = delete;
  TTerminableBox& operator=(const TTerminableBox&) = delete;

private:
  struct sigaction previous_ {};
};
