// The main of every test program. It puts the environment's locale in force
// as Qt does when the program starts, so the tests run under LC_ALL=nl_NL.UTF-8
// see a Dutch desktop's numbers (a decimal comma in printf and strtod).
#include <gmock/gmock.h>

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (std::setlocale(LC_ALL, "") == nullptr) {
    // A locale that is asked for but missing would leave the tests in the C
    // locale and hide what they are run to find.
    std::fprintf(stderr, "test: the locale named by the environment cannot be set:");
    for (char** variable = environ; *variable != nullptr; ++variable)
      if (std::strncmp(*variable, "LC_", 3) == 0 || std::strncmp(*variable, "LANG=", 5) == 0)
        std::fprintf(stderr, " %s", *variable);
    std::fprintf(stderr, "\ntest: generate it (scripts/setup) or run under another locale\n");
    return 2;
  }
  testing::InitGoogleMock(&argc, argv);
  return RUN_ALL_TESTS();
}
