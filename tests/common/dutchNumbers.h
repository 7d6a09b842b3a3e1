// A Dutch desktop's numbers for one test: LC_NUMERIC nl_NL.UTF-8, so printf
// writes and strtod reads a decimal comma, as in the program once Qt has set
// the user's locale. The previous numeric locale comes back at the end of the
// scope. Without the locale the test fails (scripts/setup generates it):
// passing in the C locale would prove nothing.
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

class TDutchNumbers {
 public:
  TDutchNumbers() {
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    saved_ = current != nullptr ? current : "C";
    if (std::setlocale(LC_NUMERIC, "nl_NL.UTF-8") == nullptr)
      ADD_FAILURE() << "the locale nl_NL.UTF-8 is missing; scripts/setup generates it";
    else if (std::strcmp(std::localeconv()->decimal_point, ",") != 0)
      ADD_FAILURE() << "nl_NL.UTF-8 does not give a decimal comma";
  }
  ~TDutchNumbers() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
  TDutchNumbers(const TDutchNumbers&) = delete;
  TDutchNumbers& operator=(const TDutchNumbers&) = delete;

 private:
  std::string saved_;
};
