#include "platform/app/box_termination.h"

#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t boxUp = 0;
volatile pid_t boxOwner = 0;

// In the child of a fork made while a box is up (the box's own process): it gets SIGKILL when the
// thread that forked it ends, and ends at once if that already happened.
void TieChildToOwner() {
  if (!boxUp) return;
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != boxOwner) _exit(1);
}

} // namespace

TTerminableBox::TTerminableBox() {
  static const bool tied = pthread_atfork(nullptr, nullptr, TieChildToOwner) == 0;
  (void)tied;
  boxOwner = getpid();
  boxUp = 1;
  struct sigaction ends {};
  ends.sa_handler = SIG_DFL;
  sigemptyset(&ends.sa_mask);
  sigaction(SIGTERM, &ends, &previousTerm_);
  sigaction(SIGINT, &ends, &previousInt_);
}

TTerminableBox::~TTerminableBox() {
  sigaction(SIGINT, &previousInt_, nullptr);
  sigaction(SIGTERM, &previousTerm_, nullptr);
  boxUp = 0;
}
