// The functions of the expression language, each described once: its name, how
// its arguments are written, its type rule and its evaluator. The parser finds a
// function by name, the type checker and the evaluator by the operator code the
// parser gave the token, so adding or mending a function touches only its entry
// and its routines in exprFunctions.cpp. The table is constant and shared by
// every thread; the routines work on trees owned by their caller.
#pragma once

#include <cstdint>
#include <string_view>

class TExpToken;
class TExpressionParser;
struct TTypeCheckSettings;
struct TEvalContext;

struct TExprFunction {
  const char* Name;    // the keyword, and the function's name in messages
  uint8_t OpCode;      // the code the parser gives the token
  uint8_t LastOpCode;  // the reader may pick a variant up to this code (TRIM, EXTRACT)
  bool Aggregate;      // SUM, RUNSUM, COUNT, MIN, MAX, AVG
  uint8_t ParsedType;  // the token's type from the parser until the checker types it
  // Reads the arguments: starts at the name, ends after the closing parenthesis.
  void (*ReadArguments)(TExpressionParser& parser, TExpToken* token, uint32_t flags,
                        const TExprFunction& function);
  // Checks the arguments (typing them first) and types the token.
  void (*CheckTypes)(const TTypeCheckSettings& settings, TExpToken* token,
                     const TExprFunction& function);
  // Writes the value for the context's row into result, a copy of the token.
  void (*Evaluate)(const TExpToken* token, TExpToken* result, const TEvalContext& context);
};

// The function written as name, nil for any other name. Aggregate names are
// compared as names (case folded, as AggregateCodeOfName does), the others as
// keywords (ASCII letters without regard to case).
const TExprFunction* FunctionNamed(std::string_view name);
// The function an operator code belongs to, nil when it is no function's.
const TExprFunction* FunctionOfCode(uint8_t opCode);
