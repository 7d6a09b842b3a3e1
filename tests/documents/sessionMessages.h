// A session user interface that keeps the messages shown, for the scope of
// a test.
#pragma once

#include <string>
#include <vector>

#include "classes/ports/baseSessionUIu.h"

class TDocMessagesUI : public TBaseSessionUI {
 public:
  TDocMessagesUI() : previous_(gSessionUI) { gSessionUI = this; }
  ~TDocMessagesUI() override { gSessionUI = previous_; }
  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  std::vector<std::string> messages;

 private:
  TBaseSessionUI* previous_;
};
