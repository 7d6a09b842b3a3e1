// TStringStack: a stack of texts (the names of open XML elements and the like).
#pragma once

#include <string>

#include "All/XStringList.h"

class TStringStack {
 public:
  void Push(const std::string& text) { lines_.Add(text); }
  // Removes and answers the top text; an empty stack raises Exception
  // "Pop van een lege stack".
  std::string Pop();
  int Count() const { return lines_.Count(); }
  bool IsEmpty() const { return lines_.IsEmpty(); }

 private:
  TXStringList lines_;  // top = last line
};
