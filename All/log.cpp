// String-list logger and dummy logger.
#include "All/log.h"

void TBaseStrLiLogger::Log(const std::string& text) {
  auto emit = [this](const std::string& line) {
    Lines().Add(line);
    if (TLogger* a = AttachedLogger()) a->Log(line);
  };
  if (text.empty()) {
    emit("");
    return;
  }
  size_t start = 0;
  while (start < text.size()) {
    size_t br = text.find_first_of("\r\n", start);
    if (br == std::string::npos) {
      emit(text.substr(start));
      break;
    }
    emit(text.substr(start, br - start));
    start = br + ((text[br] == '\r' && br + 1 < text.size() && text[br + 1] == '\n') ? 2 : 1);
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
