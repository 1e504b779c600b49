// SDL's joysticks ask D-Bus about the session as they start; libdbus keeps what it allocates for
// the process's life, which the leak check would take for a leak of ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}
