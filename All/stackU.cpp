// TStringStack: push and pop over a string list.
#include "All/stackU.h"

std::string TStringStack::Pop() {
  if (lines_.IsEmpty()) throw Exception("Pop van een lege stack");
  std::string top = lines_[lines_.Count() - 1];
  lines_.Delete(lines_.Count() - 1);
  return top;
}
