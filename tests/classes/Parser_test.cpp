// The formula evaluator: grammar, precedence, numbers, functions, the error
// codes and positions, and the variable collector.
#include "classes/Parser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

struct Case {
  const char* expr;
  long double value;  // expected when ok
  bool parseError;    // ParseError after Parse
  int tokenError;     // expected TokenError
  int position = -1;  // expected Position after an error (-1: not checked)
};

std::map<std::string, long double> Vars() {
  return {{"H", 1.5L}, {"B", 2}, {"a", 7}, {"b", 3}, {"c", 2}};
}

void ParseWith(TMathParser& p, const std::string& expr) {
  auto vars = Vars();
  p.OnGetVar = [vars](TMathParser&, const std::string& name, long double& v) {
    auto it = vars.find(name);
    if (it == vars.end()) return false;
    v = it->second;
    return true;
  };
  p.SetExpression(expr);
  p.Parse();
}

class ParserCases : public ::testing::TestWithParam<Case> {};

TEST_P(ParserCases, Evaluates) {
  const Case& c = GetParam();
  TMathParser p;
  ParseWith(p, c.expr);
  EXPECT_EQ(p.ParseError, c.parseError) << c.expr;
  EXPECT_EQ(p.TokenError, c.tokenError) << c.expr;
  if (!c.parseError) {
    EXPECT_NEAR(static_cast<double>(p.ParseValue), static_cast<double>(c.value), 1e-12) << c.expr;
  } else {
    EXPECT_EQ(p.ParseValue, 0) << c.expr;
  }
  if (c.position >= 0) {
    EXPECT_EQ(p.Position, c.position) << c.expr;
  }
}

const Case kCases[] = {
    // precedence and associativity
    {"2 * (H + B)", 7, false, 0},
    {"1 + 2 * 3", 7, false, 0},
    {"10 - 4 - 3", 3, false, 0},
    {"8 / 2 / 2", 2, false, 0},
    {"2 ^ 3 ^ 2", 512, false, 0},
    {"2 ^ 0.5", std::sqrt(2.0L), false, 0},
    {"-2 * 3", -6, false, 0},
    // power refuses a base that is not positive, also under a unary minus
    {"(0 - 2) ^ 2", 0, true, 0},
    {"- 2 ^ 2", 0, true, 0},
    {"2 ^ 20000", 0, true, 0},
    // MOD: only after the first factor of a term, sign of the left operand
    {"7 MOD 3", 1, false, 0},
    {"- 7 MOD 3", -1, false, 0},
    {"7 mod 0", 0, true, 0},
    {"a MOD b * c", 2, false, 0},
    {"a * b MOD c", 0, true, 4, 7},
    {"7.6 MOD 3", 2, false, 0},  // operands rounded first: 8 MOD 3
    // division by zero is refused, not an error code
    {"1 / 0", 0, true, 0},
    // functions, case-insensitive, with their refusals
    {"abs(0 - 2)", 2, false, 0},
    {"SQR(3)", 9, false, 0},
    {"SQRT(0 - 1)", 0, true, 0},
    {"ROUND(2.5)", 2, false, 0},
    {"ROUND(3.5)", 4, false, 0},
    {"ROUND(2000000000)", 0, true, 0},
    {"TRUNC(0 - 2.7)", -2, false, 0},
    {"LN(0)", 0, true, 0},
    {"EXP(11357)", 0, true, 0},
    {"Cos(0) + Sin(0) + Atan(0)", 1, false, 0},
    {"sqr + 1", 0, true, 5, 5},  // a function name is never a variable
    // numbers
    {"1E5", 100000, false, 0},
    {"2.5e-1 * 4", 1, false, 0},
    {".5 * 2", 1, false, 0},
    {"1 + .", 1, false, 0},    // a lone "." inside is 0
    {".", 0, true, 3, 1},      // but opening the expression it is no number
    {"1.2.3", 0, true, 4, 4},  // the first number stops at the second "."
    {"1E", 0, true, 7},
    {"1E+ 2", 0, true, 7},
    {"1E9999", 0, true, 7},  // too large for an extended value
    // syntax errors point at the offending token
    {"--1", 0, true, 3, 2},
    {"+1", 0, true, 3, 1},
    {"1 +", 0, true, 3, 4},
    {"2 3", 0, true, 4, 3},
    {"(1 + 2", 0, true, 6, 7},
    {"SIN 1", 0, true, 5, 5},
    {"X + 1", 0, true, 3, 1},  // unknown variable: a bad token
    {"1 # 2", 0, true, 4, 3},
    {"", 0, true, 3},
    // "!" ends the parse as refused
    {"!", 0, true, 0},
    {"1 + !", 0, true, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, ParserCases, ::testing::ValuesIn(kCases));

std::string Nested(int depth) {
  return std::string(depth, '(') + "1" + std::string(depth, ')');
}

TEST(MathParser, StackHoldsThirteenOpenParenthesesButNotFourteen) {
  TMathParser p;
  ParseWith(p, Nested(13));
  EXPECT_FALSE(p.ParseError);
  EXPECT_EQ(p.ParseValue, 1);
  ParseWith(p, Nested(14));
  EXPECT_TRUE(p.ParseError);
  EXPECT_EQ(p.TokenError, TMathParser::ErrParserStack);
}

TEST(MathParser, ErrorCallbackGetsTheCodeAndParseRestartsClean) {
  TMathParser p;
  int reported = -1;
  p.OnParseError = [&](TMathParser&, int code) { reported = code; };
  ParseWith(p, "2 3");
  EXPECT_EQ(reported, 4);
  reported = -1;
  ParseWith(p, "2 + 3");
  EXPECT_EQ(reported, -1);
  EXPECT_FALSE(p.ParseError);
  EXPECT_EQ(p.TokenError, 0);
  EXPECT_EQ(p.ParseValue, 5);
}

TEST(MathParser, ExpressionIsCutAt255Characters) {
  TMathParser p;
  std::string expr = "1" + std::string(253, ' ') + "+2";  // "+" is character 255
  ParseWith(p, expr);
  EXPECT_EQ(p.GetExpression().size(), 255u);
  EXPECT_EQ(p.TokenError, TMathParser::ErrExpression);  // "1 +" with the 2 cut off
}

TEST(ZylParser, CollectsEachVariableOnceInOrderOfFirstUse) {
  TZylParser p;
  p.SetExpression("2 * (H + B) / HA + h * ABS(b)");
  ASSERT_EQ(p.VariableCount(), 3);
  EXPECT_EQ(p.GetVariable(0), "H");
  EXPECT_EQ(p.GetVariable(1), "B");
  EXPECT_EQ(p.GetVariable(2), "HA");
}

TEST(ZylParser, RestoresTheCallerCallbackAndRecollectsANewText) {
  TZylParser p;
  bool callerAsked = false;
  p.OnGetVar = [&](TMathParser&, const std::string&, long double& v) {
    callerAsked = true;
    v = 4;
    return true;
  };
  p.SetExpression("L * L");
  EXPECT_EQ(p.VariableCount(), 1);
  EXPECT_FALSE(callerAsked);
  p.Parse();
  EXPECT_TRUE(callerAsked);
  EXPECT_EQ(p.ParseValue, 16);

  p.SetExpression("EXTL + EXTLA");
  ASSERT_EQ(p.VariableCount(), 2);
  EXPECT_EQ(p.GetVariable(1), "EXTLA");
}

TEST(ZylParser, VariablesBeforeASyntaxErrorAreStillListed) {
  TZylParser p;
  p.SetExpression("H * B )");
  EXPECT_EQ(p.VariableCount(), 2);
}

}  // namespace
