// Expression evaluator of the dimension formulas. The grammar, its states and
// its reductions are fixed: stored catalogue formulas were written against
// exactly this precedence (unary minus above "^", MOD only after the first
// factor of a term), so the tables below are not to be "improved".
#include "classes/Parser.h"

#include <charconv>
#include <cmath>

#include "All/zylBase.h"
#include "All/zylText.h"
#include "platform/scopeGuard.h"

namespace {

// Function names are recognised here and evaluated by name under rule 16 of Reduce, so the two
// must stay in step: a name added only here would parse and yield 0 without an error.
const char* const kFunctions[] = {"ABS",   "ATAN", "COS",  "EXP", "LN",
                                  "ROUND", "SIN",  "SQRT", "SQR", "TRUNC"};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
// Only ASCII letters count, so an accented letter ends an identifier and becomes a bad token of
// its own.
bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsIdentChar(char c) {
  return IsLetter(c) || IsDigit(c) || c == '_';
}

std::string UpperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// States in which the next token must begin an operand: the start, after an opening parenthesis,
// and after a binary operator. State 5, after a unary minus, is left out because it takes no
// second minus, so "--2" is an error.
bool IsOperandState(uint8_t s) {
  switch (s) {
    case 0:
    case 9:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 20:
    case 40:
      return true;
    default:
      return false;
  }
}

// The range of a 64-bit integer, as extended values.
constexpr long double kInt64Low = -9223372036854775808.0L;
// The first value above the range, so tests against it must use "<", while the low bound itself
// still fits and is tested with ">=".
constexpr long double kInt64High = 9223372036854775808.0L;

}  // namespace

// Text beyond the maximum length is cut off silently. Nothing is evaluated until Parse is called.
void TMathParser::SetExpression(const std::string& text) {
  expression_ = text.substr(0, kMaxExpressionLength);
}

bool TMathParser::IsFunc(const std::string& upperName) const {
  for (const char* f : kFunctions)
    if (upperName == f) return true;
  return false;
}

// Steps Position back over the token just read, so that it points at the offender: in "2+*3"
// Position is 4 after reading "*" and becomes 3. At the end of the text tokenLen_ is 0 and
// Position stays put.
void TMathParser::SetTokenError(uint8_t code) {
  TokenError = code;
  Position -= tokenLen_;
}

// Reads the number that starts at Position into current_; false (with the
// error set) when its text does not convert.
bool TMathParser::ReadNumber() {
  const std::string& s = expression_;
  const int n = static_cast<int>(s.size());
  const int start = Position;  // 1-based
  int i = start - 1;
  bool dot = false;
  int mantissaDigits = 0;
  while (i < n && (IsDigit(s[i]) || (s[i] == '.' && !dot))) {
    if (s[i] == '.')
      dot = true;
    else
      ++mantissaDigits;
    ++i;
  }
  bool negativeExponent = false;
  int exponentDigits = -1;  // -1: no exponent
  if (i < n && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
      negativeExponent = s[i] == '-';
      ++i;
    }
    exponentDigits = 0;
    // At most four exponent digits are taken. In "1E12345" the number is 1E1234 and the 5 becomes
    // a token of its own, which Parse then rejects for want of an operator.
    while (i < n && IsDigit(s[i]) && exponentDigits < 4) {
      ++exponentDigits;
      ++i;
    }
  }
  tokenLen_ = i - (start - 1);
  if (exponentDigits == 0) {
    // "E" without digits: the conversion stops where the digits should be.
    ParseError = true;
    TokenError = ErrInvalidNum;
    Position = i + 1;
    return false;
  }
  if (mantissaDigits == 0 && start == 1) {
    // A lone "." opening the expression is no number at all.
    Position += tokenLen_;
    current_.type = tkBad;
    return true;
  }
  // Stays 0 when a point without digits stands later in the expression, so "2+." evaluates to 2.
  long double value = 0;
  if (mantissaDigits > 0) {
    // The conversion wants a digit before the point.
    std::string text;
    if (s[start - 1] == '.') text.push_back('0');
    text.append(s, start - 1, tokenLen_);
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, ec] = std::from_chars(first, last, value);
    // Only underflow is forgiven: "1E-9999" reads as 0, while "1E9999" falls through to the error
    // branch.
    if (ec == std::errc::result_out_of_range && negativeExponent) {
      value = 0;  // too small for an extended value
    } else if (ec != std::errc() || end != last || !std::isfinite(value)) {
      ParseError = true;
      TokenError = ErrInvalidNum;
      Position = start + static_cast<int>(end - first);
      return false;
    }
  }
  Position += tokenLen_;
  current_.type = tkNum;
  current_.value = value;
  return true;
}

// Reads one token into current_ and moves Position past it. Only blanks are skipped; a tab is a
// bad token. Variables are replaced by their values here, so the grammar sees just numbers.
TMathParser::TokenType TMathParser::NextToken() {
  current_ = TokenRec{};
  tokenLen_ = 0;
  const std::string& s = expression_;
  const int n = static_cast<int>(s.size());
  while (Position <= n && s[Position - 1] == ' ')
    ++Position;
  if (Position > n) {
    current_.type = tkEol;
    return tkEol;
  }
  const char c = s[Position - 1];
  if (IsDigit(c) || c == '.') {
    if (!ReadNumber()) current_.type = tkBad;
    return current_.type;
  }
  if (IsLetter(c)) {
    int i = Position - 1;
    while (i < n && IsIdentChar(s[i]))
      ++i;
    tokenLen_ = i - (Position - 1);
    const std::string name = s.substr(Position - 1, tokenLen_);
    const std::string upper = UpperAscii(name);
    Position += tokenLen_;
    // Function names and MOD are tested first, in upper case, so a variable with such a name never
    // reaches OnGetVar. The handler receives the name as it was typed.
    if (IsFunc(upper)) {
      current_.type = tkFunc;
      current_.funcName = upper;
    } else if (upper == "MOD") {
      current_.type = tkMod;
    } else {
      long double value = 0;
      if (OnGetVar && OnGetVar(*this, name, value)) {
        current_.type = tkNum;
        current_.value = value;
      } else {
        current_.type = tkBad;
      }
    }
    return current_.type;
  }
  tokenLen_ = 1;
  ++Position;
  switch (c) {
    case '(':
      current_.type = tkOParen;
      break;
    case ')':
      current_.type = tkCParen;
      break;
    case '*':
      current_.type = tkTimes;
      break;
    case '+':
      current_.type = tkPlus;
      break;
    case '-':
      current_.type = tkMinus;
      break;
    case '/':
      current_.type = tkDivide;
      break;
    case '^':
      current_.type = tkExpo;
      break;
    case '!':
      current_.type = tkErr;
      break;
    default:
      current_.type = tkBad;
      break;
  }
  return current_.type;
}

// On a full stack the token is dropped and TokenError set, which ends the loop in Parse.
void TMathParser::Push(const TokenRec& token) {
  // The start state is not counted against the stack's size.
  if (static_cast<int>(stack_.size()) - 1 >= kStackSize) {
    TokenError = ErrParserStack;
    return;
  }
  stack_.push_back(token);
}

TMathParser::TokenRec TMathParser::Pop() {
  // The start state at the bottom must survive, since GotoState reads the top of the stack after
  // each reduction's pops.
  ZYL_ASSERT(stack_.size() > 1, "parser stack underflow");
  TokenRec t = std::move(stack_.back());
  stack_.pop_back();
  return t;
}

// The token must be pushed before the next one is read, because NextToken overwrites current_.
// After a failed push nothing more is read, so the stack error is not replaced by another.
void TMathParser::Shift(uint8_t state) {
  current_.state = state;
  Push(current_);
  if (TokenError == ErrNone) NextToken();
}

// Gives the state that follows a reduction, from the symbol the rule produces and the state
// uncovered by the pops. The letters E, T, F, G, H and A run from the loosest binding to the
// tightest. A pair missing from the table means that it and Parse disagree, hence the exception.
uint8_t TMathParser::GotoState(int rule) const {
  const uint8_t s = stack_.back().state;
  switch (rule) {
    case 1:
    case 2:
    case 3:  // E
      if (s == 0) return 1;
      if (s == 9) return 19;
      if (s == 20) return 28;
      break;
    case 4:
    case 5:
    case 6:  // T
      if (s == 0 || s == 9 || s == 20) return 2;
      if (s == 12) return 21;
      if (s == 13) return 22;
      break;
    case 7:
    case 8:
    case 100:  // F
      if (s == 0 || s == 9 || s == 12 || s == 13 || s == 20) return 3;
      if (s == 14) return 23;
      if (s == 15) return 24;
      if (s == 16) return 25;
      if (s == 40) return 80;
      break;
    case 9:
    case 10:  // G
      if (IsOperandState(s)) return 4;
      break;
    case 12:  // H
      if (s == 5) return 17;
      if (IsOperandState(s)) return 6;
      break;
    case 14:
    case 15:
    case 16:  // A
      return 8;
  }
  throw Exception("Bad token state");
}

// Pops a rule's right-hand side, last symbol first, and pushes the result. Arithmetic failures set
// only ParseError, so parsing continues and a later syntax error is still found and reported.
void TMathParser::Reduce(int rule) {
  TokenRec r;
  switch (rule) {
    case 1: {
      TokenRec t = Pop();
      Pop();
      TokenRec e = Pop();
      r.value = e.value + t.value;
      break;
    }
    case 2: {
      TokenRec t = Pop();
      Pop();
      TokenRec e = Pop();
      r.value = e.value - t.value;
      break;
    }
    case 4: {
      TokenRec f = Pop();
      Pop();
      TokenRec t = Pop();
      r.value = t.value * f.value;
      break;
    }
    case 5: {
      TokenRec f = Pop();
      Pop();
      TokenRec t = Pop();
      if (f.value == 0)
        ParseError = true;
      else
        r.value = t.value / f.value;
      break;
    }
    case 7: {
      TokenRec f = Pop();
      Pop();
      TokenRec g = Pop();
      // The power is computed through the logarithm, so a zero or negative base is refused. Unary
      // minus binds tighter, which makes "-2^2" a power of -2 and therefore an error.
      if (g.value <= 0) {
        ParseError = true;
      } else {
        const long double x = f.value * std::log(g.value);
        // Tests the exponent before calling exp: 10^5000 gives x of about 11513 and is refused.
        if (x < -11356 || x > 11356)
          ParseError = true;
        else
          r.value = std::exp(x);
      }
      break;
    }
    case 9: {
      TokenRec h = Pop();
      Pop();
      r.value = -h.value;
      break;
    }
    // These rules only lift a value to the next grammar level, such as a factor that becomes a
    // term; the new state makes the difference.
    case 3:
    case 6:
    case 8:
    case 10:
    case 12:
    case 15:
      r.value = Pop().value;
      break;
    case 14: {
      Pop();
      TokenRec e = Pop();
      Pop();
      r.value = e.value;
      break;
    }
    case 16: {
      Pop();
      const long double x = Pop().value;
      Pop();
      const std::string func = Pop().funcName;
      long double v = 0;
      bool refused = false;
      if (func == "ABS") {
        v = std::fabs(x);
      } else if (func == "ATAN") {
        v = std::atan(x);
      } else if (func == "COS") {
        refused = x < -9e18L || x > 9e18L;
        if (!refused) v = std::cos(x);
      } else if (func == "EXP") {
        refused = x < -11356 || x > 11356;
        if (!refused) v = std::exp(x);
      } else if (func == "LN") {
        refused = x <= 0;
        if (!refused) v = std::log(x);
      } else if (func == "ROUND") {
        refused = x < -1e9L || x > 1e9L;
        if (!refused) v = std::nearbyint(x);  // halves to even
      } else if (func == "SIN") {
        refused = x < -9e18L || x > 9e18L;
        if (!refused) v = std::sin(x);
      } else if (func == "SQRT") {
        refused = x < 0;
        if (!refused) v = std::sqrt(x);
      } else if (func == "SQR") {
        refused = x < -1e2466L || x > 1e2466L;
        if (!refused) v = x * x;
      } else if (func == "TRUNC") {
        refused = x < -1e9L || x > 1e9L;
        if (!refused) v = std::trunc(x);
      }
      if (refused) ParseError = true;
      r.value = v;
      break;
    }
    case 100: {
      TokenRec right = Pop();
      Pop();
      TokenRec left = Pop();
      // Both operands are rounded to whole numbers first, so a divisor of 0.4 becomes 0 and is
      // refused. The result takes the sign of the left operand: -7 MOD 3 is -1.
      const long double a = std::nearbyint(left.value);
      const long double b = std::nearbyint(right.value);
      // The range test is negated as a whole so that NaN, which fails every comparison, is refused
      // too.
      if (!(a >= kInt64Low && a < kInt64High && b >= kInt64Low && b < kInt64High) || b == 0) {
        ParseError = true;
      } else {
        const int64_t ia = static_cast<int64_t>(a);
        const int64_t ib = static_cast<int64_t>(b);
        // Any number modulo -1 is 0; computing it would overflow for the lowest 64-bit value.
        r.value = ib == -1 ? 0 : static_cast<long double>(ia % ib);
      }
      break;
    }
    default:
      throw Exception("Invalid reduction");
  }
  r.state = GotoState(rule);
  Push(r);
}

// Shift-reduce loop: the state on top of the stack and the current token choose between shifting
// the token and reducing finished symbols. In "2+3*4" state 21 holds the 3, sees "*" and shifts;
// 3*4 is reduced to 12 first, and the end of the text then triggers the addition, giving 14.
void TMathParser::Parse() {
  Position = 1;
  stack_.clear();
  TokenError = ErrNone;
  ParseError = false;
  stack_.push_back(TokenRec{});  // start state 0
  NextToken();
  bool accepted = false;
  while (!accepted && TokenError == ErrNone) {
    const uint8_t state = stack_.back().state;
    const TokenType t = current_.type;
    if (IsOperandState(state)) {
      switch (t) {
        case tkMinus:
          Shift(5);
          break;
        case tkOParen:
          Shift(9);
          break;
        case tkNum:
          Shift(10);
          break;
        case tkFunc:
          Shift(11);
          break;
        // An exclamation mark where an operand is due ends the parse as failed at once, without a
        // TokenError, so OnParseError is not called.
        case tkErr:
          ParseError = true;
          accepted = true;
          break;
        default:
          SetTokenError(ErrExpression);
      }
      continue;
    }
    switch (state) {
      case 1:
        if (t == tkEol)
          accepted = true;
        else if (t == tkPlus)
          Shift(12);
        else if (t == tkMinus)
          Shift(13);
        else
          SetTokenError(ErrOperator);
        break;
      case 2:
      case 21:
      case 22:
        if (t == tkTimes)
          Shift(14);
        else if (t == tkDivide)
          Shift(15);
        else
          Reduce(state == 2 ? 3 : state == 21 ? 1 : 2);
        break;
      // MOD is accepted only here, before a factor becomes a term: "7 MOD 4*2" is 3*2 = 6, but
      // "2*7 MOD 4" ends in an operator error. A chain works from left to right.
      case 3:
        if (t == tkMod)
          Shift(40);
        else
          Reduce(6);
        break;
      // The right side of "^" is itself a whole factor, so powers group from the right: 2^3^2 is
      // 2^9.
      case 4:
        if (t == tkExpo)
          Shift(16);
        else
          Reduce(8);
        break;
      case 5:
        if (t == tkNum)
          Shift(10);
        else if (t == tkFunc)
          Shift(11);
        else if (t == tkOParen)
          Shift(9);
        else
          SetTokenError(ErrExpression);
        break;
      case 6:
        Reduce(10);
        break;
      case 8:
        Reduce(12);
        break;
      case 10:
        Reduce(15);
        break;
      case 17:
        Reduce(9);
        break;
      case 23:
        Reduce(4);
        break;
      case 24:
        Reduce(5);
        break;
      case 25:
        Reduce(7);
        break;
      case 27:
        Reduce(14);
        break;
      case 29:
        Reduce(16);
        break;
      case 80:
        Reduce(100);
        break;
      case 11:
        if (t == tkOParen)
          Shift(20);
        else
          SetTokenError(ErrOpenParen);
        break;
      case 19:
      case 28:
        if (t == tkPlus)
          Shift(12);
        else if (t == tkMinus)
          Shift(13);
        else if (t == tkCParen)
          Shift(state == 19 ? 27 : 29);
        else
          SetTokenError(ErrOpCloseParen);
        break;
      default:
        throw Exception("Bad token state");
    }
  }
  // The handler is called for syntax, number and stack errors, not for arithmetic ones. It runs
  // before ParseValue is reset, so it still sees the previous result there.
  if (TokenError != ErrNone && OnParseError) OnParseError(*this, TokenError);
  if (ParseError || TokenError != ErrNone) {
    ParseError = true;
    ParseValue = 0;
  } else {
    ParseValue = stack_.back().value;
  }
}

void TZylParser::SetExpression(const std::string& text) {
  // Compares with the text as cut, since that is what is stored; otherwise an overlong formula
  // would count as changed each time and its variables be collected again.
  if (text.substr(0, kMaxExpressionLength) == expression_) return;
  TMathParser::SetExpression(text);
  collected_ = false;
}

// Runs a full Parse with a handler that records each new name and answers 1. Names differing only
// in case count once, in the first spelling: "a*B+A" gives a and B. A division by zero, as in
// "1/(a-b)", does not stop the collecting, but a syntax error does. ParseValue, ParseError and
// Position are overwritten, so the real value needs a new Parse.
void TZylParser::CollectVariables() {
  TGetVarEvent saved = OnGetVar;
  OnGetVar = [this](TMathParser&, const std::string& name, long double& value) {
    value = 1.0L;
    const std::string trimmed = TrimText(name);
    const std::string upper = UpperAscii(trimmed);
    for (const std::string& v : variables_)
      if (UpperAscii(v) == upper) return true;
    variables_.push_back(trimmed);
    return true;
  };
  variables_.clear();
  // Set before parsing, so a faulty formula is not parsed again on each query.
  collected_ = true;
  // Puts the caller's handler back even when Parse throws.
  auto restoreGetVar = platform::OnExit([&] { OnGetVar = std::move(saved); });
  Parse();
}

// The index counts from 0 in order of first appearance. The reference holds only until the
// variables are collected again.
const std::string& TZylParser::GetVariable(int i) {
  if (!collected_) CollectVariables();
  ZYL_ASSERT(i >= 0 && i < static_cast<int>(variables_.size()), "variable index out of range");
  return variables_[i];
}

int TZylParser::VariableCount() {
  if (!collected_) CollectVariables();
  return static_cast<int>(variables_.size());
}
