// One input of the RTF reader's fuzzer: bytes read as RTF (or plain text).
// A bounded message is an answer; what was read must write as RTF that reads
// back and writes the same again. Anything else escaping is a fault. Shared
// by the libFuzzer target and the test that replays the corpus.
#pragma once

#include <QGuiApplication>
#include <QTextDocument>
#include <cstdlib>
#include <string>
#include <string_view>

#include "documents/rtfReader.h"
#include "documents/rtfWriter.h"

namespace rtffuzz {

// Documents need a GUI application (fonts); offscreen, no window.
inline void EnsureApplication() {
  if (QGuiApplication::instance() != nullptr) return;
  static int argc = 1;
  static char name[] = "rtf_fuzz";
  static char* argv[] = {name, nullptr};
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  new QGuiApplication(argc, argv);
}

// Where two writes of one document part: the byte and both texts around it.
inline std::string DescribeDifference(const std::string& first, const std::string& second) {
  size_t at = 0;
  while (at < first.size() && at < second.size() && first[at] == second[at])
    ++at;
  const size_t from = at > 80 ? at - 80 : 0;
  return "the document changes when written a second time, at byte " + std::to_string(at) +
         "\nfirst:  " + first.substr(from, 200) + "\nsecond: " + second.substr(from, 200);
}

// Empty when the input ran clean; otherwise what went wrong. Crashes, leaks
// and undefined behaviour are the sanitizers' to report.
inline std::string RunRtfInput(std::string_view data) {
  EnsureApplication();
  QTextDocument doc;
  try {
    ReadRtf(doc, data);
  } catch (const ERtfError&) {
    return {};
  }
  const std::string written = WriteRtf(doc);
  QTextDocument back;
  try {
    ReadRtf(back, written);
  } catch (const ERtfError& e) {
    return std::string("our own output does not read: ") + e.what();
  }
  const std::string again = WriteRtf(back);
  return again == written ? std::string() : DescribeDifference(written, again);
}

}  // namespace rtffuzz
