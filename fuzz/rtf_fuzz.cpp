// libFuzzer target: arbitrary bytes through the RTF reader, and what it reads
// through the writer and the reader again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QEvent>

#include "fuzz/rtfFuzzHarness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rtffuzz::EnsureApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string fault =
      rtffuzz::RunRtfInput(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!fault.empty()) {
    std::fprintf(stderr, "rtf_fuzz: %s\n", fault.c_str());
    std::abort();
  }
  // There is no event loop here: the timers that trim Qt's font caches and
  // the deferred deletions run only when asked, and would look like growth.
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return 0;
}
