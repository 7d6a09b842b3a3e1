// Records the session's messages and beeps instead of showing them, and is
// the session's user interface while it lives; questions are not expected.
#pragma once

#include <string>
#include <vector>

#include "classes/ports/baseSessionUIu.h"

class TRecordingUI : public TBaseSessionUI {
 public:
  TRecordingUI() : previous_(gSessionUI) { gSessionUI = this; }
  ~TRecordingUI() override { gSessionUI = previous_; }
  TRecordingUI(const TRecordingUI&) = delete;
  TRecordingUI& operator=(const TRecordingUI&) = delete;
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  void SystemBeep() override { ++beeps; }
  std::vector<std::string> messages;
  int beeps = 0;

 private:
  TBaseSessionUI* previous_;
};
