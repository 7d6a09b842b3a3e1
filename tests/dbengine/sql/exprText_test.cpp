// Character comparison of the expression language's text services.
#include "dbengine/sql/exprText.h"

#include <gtest/gtest.h>

namespace {

TEST(ExprText, CharsDifferComparesLettersByLocaleAndStrayBytesByValue) {
  const struct {
    std::string a, b;
    bool differ;
  } cases[] = {
      {"a", "A", false},                // language 0 ignores case
      {"\xC3\xA9", "\xC3\x89", false},  // é, É
      {"a", "b", true},
      {"ab", "ab", false},  // not single characters: the bytes decide
      {"ab", "aB", true},
      {"\xE9", "\xE9", false},     // the same stray byte
      {"\xE9", "\xEA", true},      // two different stray bytes
      {"\xE9", "\xC3\xA9", true},  // a stray byte is no letter é
      {"\xC3", "\xC3\xA9", true},  // a sequence cut short
  };
  for (const auto& c : cases)
    EXPECT_EQ(ExprCharsDiffer(0, 0, c.a, c.b), c.differ)
        << testing::PrintToString(c.a) << " " << testing::PrintToString(c.b);
}

}  // namespace
