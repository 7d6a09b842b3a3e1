// String-list logger and dummy logger.
#include "All/log.h"

// Splits each logged text into lines and stores them in the list that the descendant's Lines()
// supplies, passing every line on to the attached logger as it goes.
void TBaseStrLiLogger::Log(const std::string& text) {
  TXStringList lines;
  lines.SetText(text);
  // LogEmptyLine depends on this: a text that yields no lines still logs one.
  if (lines.IsEmpty()) lines.Add("");
  for (int i = 0; i < lines.Count(); ++i) {
    Lines().Add(lines[i]);
    if (TLogger* a = AttachedLogger()) a->Log(lines[i]);
  }
}

void TBaseStrLiLogger::CopyLinesTo(TXStringList& strings) const {
  strings.Assign(Lines());
}
void TBaseStrLiLogger::AddLinesTo(TXStringList& strings) const {
  strings.Assign(Lines());
}
void TBaseStrLiLogger::ClearLines() {
  Lines().Clear();
}

std::unique_ptr<TStrLiLogger> NewStrLiLogger() {
  return std::make_unique<TStrLiLogger>();
}
std::unique_ptr<TdummyLogger> NewDummyLogger() {
  return std::make_unique<TdummyLogger>();
}
