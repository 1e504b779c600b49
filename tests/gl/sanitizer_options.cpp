// The GL tests run under AddressSanitizer, but not its leak check: the GL driver that SDL loads
// keeps allocations for the process's life and is unloaded before the check runs, so its leaks come
// with no usable stack and cannot be told from ours. (A bare SDL window with a GL context already
// "leaks" about 8 KB.) ASAN_OPTIONS in the environment still overrides this.
extern "C" const char* __asan_default_options() {
  return "detect_leaks=0";
}
