// The message of the exception a call raises, for the data-layer tests.
#pragma once

#include <exception>
#include <functional>
#include <string>

// The message of the exception f raises; empty when none.
inline std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return std::string();
}
