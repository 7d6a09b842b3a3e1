// The function table: every function operator code leads to exactly one entry,
// and the parser's name and the checker's and evaluator's code agree.
#include "dbengine/sql/exprFunctions.h"

#include <gtest/gtest.h>

#include <set>

#include "dbengine/sql/exprToken.h"

namespace {

TEST(ExpressionFunctions, NamesAndCodesFindTheSameEntry) {
  // Every operator code a function token can carry, variants included.
  std::set<int> functionCodes;
  for (int code = eoSum; code <= eoAvg; ++code)
    functionCodes.insert(code);
  for (int code = eoUpper; code <= eoLower; ++code)
    functionCodes.insert(code);
  for (int code = eoSubstring; code <= eoIdentCurrent; ++code)
    functionCodes.insert(code);
  std::set<const TExprFunction*> entries;
  for (int code = 0; code < 256; ++code) {
    const TExprFunction* f = FunctionOfCode(static_cast<uint8_t>(code));
    EXPECT_EQ(f != nullptr, functionCodes.count(code) == 1) << code;
    if (f == nullptr) continue;
    entries.insert(f);
    EXPECT_TRUE(code >= f->OpCode && code <= f->LastOpCode) << code;
    EXPECT_EQ(FunctionNamed(f->Name), f) << f->Name;
    EXPECT_TRUE(f->ReadArguments && f->CheckTypes && f->Evaluate) << f->Name;
  }
  EXPECT_EQ(entries.size(), 25u);
  EXPECT_EQ(FunctionOfCode(eoTrimTrailing), FunctionNamed("trim"));
  EXPECT_EQ(FunctionOfCode(eoExtractSecond), FunctionNamed("Extract"));
  EXPECT_EQ(FunctionNamed("CURRENT_DATE"), nullptr);  // a value, not a function
  EXPECT_EQ(FunctionNamed("UPPERX"), nullptr);
}

}  // namespace
