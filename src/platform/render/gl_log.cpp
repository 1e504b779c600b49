// Once-only failure reports.
#include "platform/render/gl_log.h"

#include "platform/core/messages.h"

// Lets the set's insert result decide whether a message is printed.
void TGlLog::Once(const std::string& what) {
  if (!seen_.insert(what).second) return;
  PrintMessage(what);
}
