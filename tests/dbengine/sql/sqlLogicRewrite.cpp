// Restating a logic-test query in the dialect: a statement is walked clause by
// clause, its expressions read into small trees (standard SQL precedence) and
// printed again, fully parenthesised, with the two restatements applied.
#include "dbengine/sql/sqlLogicRewrite.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>

// Cuts the text into names, numbers, strings and punctuation. Each token keeps the offset of its
// first character, which RegroupUnionChain uses to copy parts of the original text. The upper-case
// form is there for keyword tests, while the text keeps the spelling as written.
std::vector<TSqlToken> TokenizeSql(const std::string& sql) {
  std::vector<TSqlToken> out;
  size_t i = 0;
  // Reading past the end gives 0, which is no letter, digit or quote, so the look-ahead below
  // needs no bounds checks. The cast to unsigned char is needed because the isxxx functions are
  // undefined for negative values.
  const auto at = [&](size_t k) { return static_cast<unsigned char>(k < sql.size() ? sql[k] : 0); };
  while (i < sql.size()) {
    const unsigned char c = at(i);
    if (std::isspace(c)) {
      ++i;
    } else if (std::isalpha(c) || c == '_') {
      size_t j = i;
      while (j < sql.size() && (std::isalnum(at(j)) || at(j) == '_'))
        ++j;
      std::string text = sql.substr(i, j - i), upper = text;
      for (char& ch : upper)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      out.push_back({TSqlToken::kName, text, upper, i});
      i = j;
    } else if (std::isdigit(c) || (c == '.' && std::isdigit(at(i + 1)))) {
      size_t j = i;
      // A sign belongs to the number only right after an e: 1E+5 is one token, but 1-2 is cut into
      // 1, - and 2.
      while (j < sql.size() &&
             (std::isdigit(at(j)) || at(j) == '.' || at(j) == 'e' || at(j) == 'E' ||
              ((at(j) == '+' || at(j) == '-') && j > i && (at(j - 1) == 'e' || at(j - 1) == 'E'))))
        ++j;
      out.push_back({TSqlToken::kNumber, sql.substr(i, j - i), sql.substr(i, j - i), i});
      i = j;
    } else if (c == '\'') {
      std::string s;
      size_t j = i + 1;
      for (; j < sql.size(); ++j) {
        if (sql[j] == '\'') {
          // A doubled quote stands for one quote inside the string, so 'it''s' is kept as it's.
          // Quoted doubles it again on printing.
          if (at(j + 1) == '\'') {
            s += '\'';
            ++j;
            continue;
          }
          break;
        }
        s += sql[j];
      }
      out.push_back({TSqlToken::kString, s, s, i});
      // Steps over the closing quote. A string without one runs to the end of the text, and i then
      // lies past the end, which ends the loop.
      i = j + 1;
    } else {
      std::string p(1, sql[i]);
      const std::string two = sql.substr(i, 2);
      // Operators of two characters must stay together, or the parser would see <= as < followed
      // by a stray =.
      if (two == "<=" || two == ">=" || two == "<>" || two == "!=" || two == "||" || two == "==")
        p = two;
      out.push_back({TSqlToken::kPunct, p, p, i});
      i += p.size();
    }
  }
  return out;
}

// The index may lie past the end, so callers can look ahead freely. String tokens are excluded
// because the literal 'SELECT' has the same upper text as the keyword. Punctuation matches too.
bool IsWord(const std::vector<TSqlToken>& t, size_t i, const char* upper) {
  return i < t.size() && t[i].kind != TSqlToken::kString && t[i].upper == upper;
}

// Expects the index of an opening parenthesis and counts the nested ones: for ( a ( b ) ) it gives
// the last token. Without a partner it returns t.size(), which callers detect by comparing with
// the end of their own range.
size_t ClosingParenthesis(const std::vector<TSqlToken>& t, size_t open) {
  int depth = 0;
  for (size_t i = open; i < t.size(); ++i) {
    if (t[i].kind != TSqlToken::kPunct) continue;
    if (t[i].text == "(") ++depth;
    if (t[i].text == ")" && --depth == 0) return i;
  }
  return t.size();
}

namespace {

// Thrown wherever the statement has a form that cannot be read or restated faithfully.
// UntypedValues and RestateQuery catch it and return nullopt, so a half-restated query does not
// get out.
struct TUnreadable {};

// One node of an expression. The order of args is fixed per kind: BETWEEN holds value, low and
// high; IN a list holds the operand and then the items; LIKE holds value and pattern; IN a
// sub-select holds just the operand, with the restated sub-select in text.
struct TNode {
  enum TKind {
    kNumber,
    kString,
    kNull,
    kBoolean,
    kColumn,
    kStar,
    kFunction,
    kCast,
    kUnary,
    kBinary,
    kBetween,
    kInList,
    kInSelect,
    kIsNull,
    kLike,
    kOpaque,  // CASE, EXISTS or a sub-select as a value: printed, never restated
  };
  TKind kind;
  std::string text;   // literal, operator or function name (upper case), CAST type, printed form
  std::string table;  // a column's qualifier
  // The NOT inside NOT BETWEEN, NOT IN, NOT LIKE and IS NOT NULL. A NOT in front of a condition is
  // a kUnary node instead.
  bool negated = false;
  bool distinct = false;
  std::vector<std::unique_ptr<TNode>> args;
};
using TNodePtr = std::unique_ptr<TNode>;

TNodePtr Make(TNode::TKind kind, std::string text = {}) {
  auto n = std::make_unique<TNode>();
  n->kind = kind;
  n->text = std::move(text);
  return n;
}

std::string Quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s)
    out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

// The condition that a value is NULL under standard SQL: never, always, or
// when a dialect condition holds.
struct TNullTest {
  // At most one of never and always is set, and the text in when counts only if both are false. A
  // default object therefore means a value that is not NULL.
  bool never = true;
  bool always = false;
  std::string when;
};

// NULL as soon as one of the two is, as for arithmetic and comparisons. The known cases are folded
// first, so an empty condition text is not pasted into the result.
TNullTest Either(const TNullTest& a, const TNullTest& b) {
  if (a.always || b.always) return {false, true, {}};
  if (a.never) return b;
  if (b.never) return a;
  return {false, false, "(" + a.when + " OR " + b.when + ")"};
}

// NULL only if both are, which is the rule for COALESCE.
TNullTest Both(const TNullTest& a, const TNullTest& b) {
  if (a.never || b.never) return {};
  if (a.always) return b;
  if (b.always) return a;
  return {false, false, "(" + a.when + " AND " + b.when + ")"};
}

// The dialect's constant conditions. And, Or and Not recognise them by their exact text, so a
// constant has to be built from these two and not spelled in another way.
const char* const kTrue = "(1 = 1)";
const char* const kFalse = "(1 = 0)";

// Joins two conditions and drops what is already decided: a false side makes the whole false and a
// true side disappears. This keeps queries over columns that cannot be NULL free of useless tests.
std::string And(const std::string& a, const std::string& b) {
  if (a == kFalse || b == kFalse) return kFalse;
  if (a == kTrue) return b;
  if (b == kTrue) return a;
  return "(" + a + " AND " + b + ")";
}

std::string Or(const std::string& a, const std::string& b) {
  if (a == kTrue || b == kTrue) return kTrue;
  if (a == kFalse) return b;
  if (b == kFalse) return a;
  return "(" + a + " OR " + b + ")";
}

// A condition that holds where the value is not NULL, combined with another.
std::string NotNullAnd(const TNullTest& n, const std::string& condition) {
  if (n.always) return kFalse;
  if (n.never) return condition;
  return And("(NOT " + n.when + ")", condition);
}

// Whether a value is NULL or not as a condition of the dialect.
std::string IsNull(const TNullTest& n) {
  return n.always ? kTrue : n.never ? kFalse : n.when;
}
std::string IsNotNull(const TNullTest& n) {
  return n.always ? kFalse : n.never ? kTrue : "(NOT " + n.when + ")";
}
std::string Not(const std::string& c) {
  return c == kTrue ? kFalse : c == kFalse ? kTrue : "(NOT " + c + ")";
}

// Walks a statement clause by clause and prints it again. Statement finds the clauses, Items and
// Condition have Expression build a tree for each expression, and Print, Truth or DialectTruth
// turn that tree into text. A sub-select goes back through Statement while the tree is being
// built.
class TRestater {
 public:
  TRestater(const std::vector<TSqlToken>& t, const TRestateOptions& o) : t_(t), o_(o) {}

  // A token run (a whole statement or a parenthesised part of one) restated.
  std::string Statement(size_t b, size_t e);
  // Called with each expression read (select items, conditions, ORDER BY and
  // GROUP BY items, at every depth), and whether it is the column of an IN
  // sub-select.
  std::function<void(const TNode&, bool)> onExpression;

 private:
  // References, not copies: the tokens and the options must outlive the restater.
  const std::vector<TSqlToken>& t_;
  const TRestateOptions& o_;
  // The window of the expression parser, which reads at pos_ and stops before end_. Statement and
  // its helpers walk with indexes of their own. Code that narrows end_ for a parenthesised part
  // has to put it back.
  size_t pos_ = 0;
  size_t end_ = 0;

  bool Word(const char* upper) const { return pos_ < end_ && IsWord(t_, pos_, upper); }
  bool Accept(const char* upper) {
    if (!Word(upper)) return false;
    ++pos_;
    return true;
  }
  void Expect(const char* upper) {
    if (!Accept(upper)) throw TUnreadable();
  }
  std::string TokenText(size_t i) const {
    return t_[i].kind == TSqlToken::kString ? Quoted(t_[i].text) : t_[i].text;
  }
  // Joins tokens with single spaces, leaving them out after a point or an opening parenthesis and
  // before a point, comma or closing parenthesis, so t, . and a become t.a again.
  static void Append(std::string& out, const std::string& piece) {
    if (!out.empty() && out.back() != '.' && piece != "." && piece != ")" && piece != "," &&
        out.back() != '(')
      out += ' ';
    out += piece;
  }
  size_t ClauseEnd(size_t i, size_t e) const;
  // inColumn: the select list of an IN sub-select.
  std::string Items(size_t b, size_t e, bool inColumn = false);
  // Set by ParseEquality just before it calls Statement, which reads and clears it at once.
  bool inSubSelect_ = false;  // the statement being read is an IN sub-select
  std::string Condition(size_t b, size_t e);
  TNodePtr Expression(size_t b, size_t e, size_t& stop);

  TNodePtr ParseOr();
  TNodePtr ParseAnd();
  TNodePtr ParseNot();
  TNodePtr ParseEquality();
  TNodePtr ParseRelational();
  TNodePtr ParseAdditive();
  TNodePtr ParseMultiplicative();
  TNodePtr ParseConcat();
  TNodePtr ParseUnary();
  TNodePtr ParsePrimary();
  TNodePtr ParseFunction(const std::string& name);
  std::string Nested(size_t open);  // "(...)" at open restated, pos_ after it

  bool Whole(const TNode& n) const;
  std::string Print(const TNode& n) const;
  TNullTest NullTest(const TNode& n) const;
  // Whether a column the expression reads (outside sub-selects) is NULL.
  TNullTest AnyColumnNull(const TNode& n) const;
  std::string Truth(const TNode& n, bool want) const;
  std::pair<std::string, std::string> Comparison(const TNode& l, const std::string& op,
                                                 const TNode& r) const;
  // Where the condition holds under the dialect's two-valued NULL rules.
  std::string DialectTruth(const TNode& n) const;
  std::string DialectComparison(const TNode& l, const std::string& op, const TNode& r) const;
  bool Text(const TNode& n) const;
  // Where an IN sub-select's rows hold a NULL: a NULL of the operand's kind
  // is in them under the dialect's rule that NULL = NULL.
  std::string HoldsNull(const TNode& in) const;
};

// The words that end a select list, a condition or a list of items. ASC, DESC and AS are not among
// them, so Items gets to see those and keeps them.
bool IsClauseWord(const TSqlToken& t) {
  static const char* const kWords[] = {"FROM",  "WHERE",  "GROUP",     "HAVING", "ORDER", "LIMIT",
                                       "UNION", "EXCEPT", "INTERSECT", "JOIN",   "LEFT",  "RIGHT",
                                       "INNER", "CROSS",  "NATURAL",   "FULL",   "USING", "ON"};
  if (t.kind != TSqlToken::kName) return false;
  for (const char* w : kWords)
    if (t.upper == w) return true;
  return false;
}

// Clause words count only at depth 0, so the FROM of a sub-select does not end the outer clause. A
// closing parenthesis without its opening one ends the clause as well.
size_t TRestater::ClauseEnd(size_t i, size_t e) const {
  int depth = 0;
  for (; i < e; ++i) {
    const TSqlToken& k = t_[i];
    if (k.kind == TSqlToken::kPunct && k.text == "(") ++depth;
    if (k.kind == TSqlToken::kPunct && k.text == ")" && --depth < 0) return i;
    if (depth == 0 && (IsClauseWord(k) || (k.kind == TSqlToken::kPunct && k.text == ";"))) return i;
  }
  return e;
}

std::string TRestater::Statement(size_t b, size_t e) {
  std::string out;
  size_t i = b;
  // Taken over and cleared before anything is read, otherwise a sub-select nested in this one
  // would be taken for the IN sub-select too.
  const bool inSubSelect = inSubSelect_;
  inSubSelect_ = false;
  while (i < e) {
    if (IsWord(t_, i, "SELECT")) {
      // After a UNION the second SELECT starts at a later index and is not reported as the column.
      const bool column = inSubSelect && i == b;  // the IN sub-select's own column
      Append(out, "SELECT");
      ++i;
      if (IsWord(t_, i, "DISTINCT") || IsWord(t_, i, "ALL")) Append(out, t_[i++].upper);
      const size_t j = ClauseEnd(i, e);
      Append(out, Items(i, j, column));
      i = j;
    } else if (IsWord(t_, i, "WHERE") || IsWord(t_, i, "HAVING") || IsWord(t_, i, "ON")) {
      Append(out, t_[i].upper);
      const size_t j = ClauseEnd(i + 1, e);
      Append(out, Condition(i + 1, j));
      i = j;
    } else if ((IsWord(t_, i, "ORDER") || IsWord(t_, i, "GROUP")) && IsWord(t_, i + 1, "BY")) {
      Append(out, t_[i].upper + " BY");
      const size_t j = ClauseEnd(i + 2, e);
      Append(out, Items(i + 2, j));
      i = j;
    } else if (t_[i].kind == TSqlToken::kPunct && t_[i].text == "(") {
      const size_t close = ClosingParenthesis(t_, i);
      // The partner lies outside this range or does not exist, so the part cannot be read as one
      // whole.
      if (close >= e) throw TUnreadable();
      Append(out, "(" + Statement(i + 1, close) + ")");
      i = close + 1;
    } else {
      // Everything else, such as table names, joins, UNION and LIMIT, is copied token by token.
      Append(out, TokenText(i++));
    }
  }
  return out;
}

// Comma-separated items: each an expression with what follows it (an alias,
// ASC or DESC) kept as written.
std::string TRestater::Items(size_t b, size_t e, bool inColumn) {
  std::string out;
  size_t i = b;
  while (i < e) {
    size_t stop = i;
    TNodePtr item = Expression(i, e, stop);
    if (onExpression) onExpression(*item, inColumn);
    std::string piece = Print(*item);
    int depth = 0;
    // Copies the rest of the item up to a comma at depth 0; a comma inside parentheses belongs to
    // the item.
    for (; stop < e; ++stop) {
      if (t_[stop].kind == TSqlToken::kPunct && t_[stop].text == "(") ++depth;
      if (t_[stop].kind == TSqlToken::kPunct && t_[stop].text == ")") --depth;
      if (depth == 0 && t_[stop].kind == TSqlToken::kPunct && t_[stop].text == ",") break;
      Append(piece, TokenText(stop));
    }
    Append(out, piece);
    if (stop < e) Append(out, ",");
    i = stop + 1;
  }
  return out;
}

std::string TRestater::Condition(size_t b, size_t e) {
  size_t stop = b;
  TNodePtr c = Expression(b, e, stop);
  // The condition has to use up its whole range. Leftover tokens mean the parser misjudged
  // something, and printing the tree alone would silently lose them.
  if (stop != e) throw TUnreadable();
  if (onExpression) onExpression(*c, false);
  // The three-valued form goes before the two-valued one if both are asked for. With neither, the
  // condition is printed with its own operators.
  const std::string condition = o_.threeValued ? Truth(*c, true)
                                : o_.twoValued ? DialectTruth(*c)
                                               : Print(*c);
  // Also shuts out the rows where a column in the condition is NULL, whichever form was chosen
  // above.
  return o_.withoutNull ? NotNullAnd(AnyColumnNull(*c), condition) : condition;
}

// Goes down through args. A sub-select is held as text and not as a node, so its columns are not
// seen here.
TNullTest TRestater::AnyColumnNull(const TNode& n) const {
  if (n.kind == TNode::kColumn) return NullTest(n);
  TNullTest t;
  for (const auto& a : n.args)
    t = Either(t, AnyColumnNull(*a));
  return t;
}

TNodePtr TRestater::Expression(size_t b, size_t e, size_t& stop) {
  // Saved because this is called in the middle of another expression: a sub-select inside a
  // condition comes back here through Statement. Without the restore the outer parser would go on
  // at the wrong token.
  const size_t savedPos = pos_, savedEnd = end_;
  pos_ = b;
  end_ = e;
  TNodePtr n = ParseOr();
  stop = pos_;
  pos_ = savedPos;
  end_ = savedEnd;
  return n;
}

TNodePtr Binary(const std::string& op, TNodePtr l, TNodePtr r) {
  TNodePtr n = Make(TNode::kBinary, op);
  n->args.push_back(std::move(l));
  n->args.push_back(std::move(r));
  return n;
}

// The lowest level of the precedence ladder. Each level reads its operands with the next tighter
// one and loops, which groups to the left: a OR b OR c becomes ((a OR b) OR c).
TNodePtr TRestater::ParseOr() {
  TNodePtr l = ParseAnd();
  while (Accept("OR"))
    l = Binary("OR", std::move(l), ParseAnd());
  return l;
}

TNodePtr TRestater::ParseAnd() {
  TNodePtr l = ParseNot();
  while (Accept("AND"))
    l = Binary("AND", std::move(l), ParseNot());
  return l;
}

// NOT binds looser than a comparison and tighter than AND, so NOT a = b AND c is read as (NOT (a =
// b)) AND c.
TNodePtr TRestater::ParseNot() {
  if (Accept("NOT")) {
    TNodePtr n = Make(TNode::kUnary, "NOT");
    n->args.push_back(ParseNot());
    return n;
  }
  return ParseEquality();
}

// Equality, IS, BETWEEN, LIKE and IN share one level. The loop takes the expression read so far as
// the left operand of the next operator, so a = b IS NULL tests the comparison.
TNodePtr TRestater::ParseEquality() {
  TNodePtr l = ParseRelational();
  for (;;) {
    if (pos_ >= end_) return l;
    const TSqlToken& k = t_[pos_];
    if (k.kind == TSqlToken::kPunct &&
        (k.text == "=" || k.text == "==" || k.text == "<>" || k.text == "!=")) {
      ++pos_;
      // Both spellings are brought to one, so later code needs to test only for = and <>.
      const std::string op = k.text == "==" ? "=" : k.text == "!=" ? "<>" : k.text;
      l = Binary(op, std::move(l), ParseRelational());
      continue;
    }
    if (Word("IS")) {
      ++pos_;
      TNodePtr n = Make(TNode::kIsNull);
      n->negated = Accept("NOT");
      if (!Accept("NULL")) throw TUnreadable();  // IS between two values
      n->args.push_back(std::move(l));
      l = std::move(n);
      continue;
    }
    if (Word("ISNULL") || Word("NOTNULL")) {
      TNodePtr n = Make(TNode::kIsNull);
      n->negated = Word("NOTNULL");
      ++pos_;
      n->args.push_back(std::move(l));
      l = std::move(n);
      continue;
    }
    // Remembered because a NOT may turn out not to belong to any operator of this level; it is
    // then handed back at the end of the loop.
    const size_t at = pos_;
    const bool negated = Accept("NOT");
    if (negated && Accept("NULL")) {
      TNodePtr n = Make(TNode::kIsNull);
      n->negated = true;
      n->args.push_back(std::move(l));
      l = std::move(n);
      continue;
    }
    if (Accept("BETWEEN")) {
      TNodePtr n = Make(TNode::kBetween);
      n->negated = negated;
      n->args.push_back(std::move(l));
      // The bounds are read below the level of AND. In a BETWEEN 1 AND 2 AND b = 3 the first AND
      // is thus the separator, and the second is left for ParseAnd.
      n->args.push_back(ParseRelational());
      Expect("AND");
      n->args.push_back(ParseRelational());
      l = std::move(n);
      continue;
    }
    if (Accept("LIKE")) {
      TNodePtr n = Make(TNode::kLike);
      n->negated = negated;
      n->args.push_back(std::move(l));
      n->args.push_back(ParseRelational());
      l = std::move(n);
      continue;
    }
    if (Accept("IN")) {
      if (pos_ >= end_ || t_[pos_].text != "(" || t_[pos_].kind != TSqlToken::kPunct)
        throw TUnreadable();  // IN a table
      const size_t close = ClosingParenthesis(t_, pos_);
      if (close >= end_) throw TUnreadable();
      if (IsWord(t_, pos_ + 1, "SELECT")) {
        // Must be set directly before Statement, which consumes it. The sub-select is restated
        // here already, so the node holds finished text.
        inSubSelect_ = true;
        TNodePtr n = Make(TNode::kInSelect, Statement(pos_ + 1, close));
        n->negated = negated;
        n->args.push_back(std::move(l));
        pos_ = close + 1;
        l = std::move(n);
        continue;
      }
      TNodePtr n = Make(TNode::kInList);
      n->negated = negated;
      n->args.push_back(std::move(l));
      ++pos_;
      const size_t savedEnd = end_;
      // Narrowed to the list, so that an item cannot read past the closing parenthesis.
      end_ = close;
      while (pos_ < end_) {
        n->args.push_back(ParseOr());
        if (pos_ < end_ && !(t_[pos_].kind == TSqlToken::kPunct && t_[pos_].text == ","))
          throw TUnreadable();
        if (pos_ < end_) ++pos_;
      }
      end_ = savedEnd;
      pos_ = close + 1;
      if (n->args.size() < 2) throw TUnreadable();  // IN ()
      l = std::move(n);
      continue;
    }
    pos_ = at;
    return l;
  }
}

TNodePtr TRestater::ParseRelational() {
  TNodePtr l = ParseAdditive();
  while (pos_ < end_ && t_[pos_].kind == TSqlToken::kPunct &&
         (t_[pos_].text == "<" || t_[pos_].text == ">" || t_[pos_].text == "<=" ||
          t_[pos_].text == ">=")) {
    const std::string op = t_[pos_++].text;
    l = Binary(op, std::move(l), ParseAdditive());
  }
  return l;
}

// Left grouping matters here: 10 - 4 - 3 must be (10 - 4) - 3 = 3 and not 10 - (4 - 3) = 9.
TNodePtr TRestater::ParseAdditive() {
  TNodePtr l = ParseMultiplicative();
  while (pos_ < end_ && t_[pos_].kind == TSqlToken::kPunct &&
         (t_[pos_].text == "+" || t_[pos_].text == "-")) {
    const std::string op = t_[pos_++].text;
    l = Binary(op, std::move(l), ParseMultiplicative());
  }
  return l;
}

TNodePtr TRestater::ParseMultiplicative() {
  TNodePtr l = ParseConcat();
  while (pos_ < end_ && t_[pos_].kind == TSqlToken::kPunct &&
         (t_[pos_].text == "*" || t_[pos_].text == "/" || t_[pos_].text == "%")) {
    const std::string op = t_[pos_++].text;
    l = Binary(op, std::move(l), ParseConcat());
  }
  return l;
}

// Concatenation binds tighter than multiplication in this ladder, so a * b || c is read as a * (b
// || c).
TNodePtr TRestater::ParseConcat() {
  TNodePtr l = ParseUnary();
  while (pos_ < end_ && t_[pos_].kind == TSqlToken::kPunct && t_[pos_].text == "||") {
    ++pos_;
    l = Binary("||", std::move(l), ParseUnary());
  }
  return l;
}

TNodePtr TRestater::ParseUnary() {
  if (pos_ < end_ && t_[pos_].kind == TSqlToken::kPunct &&
      (t_[pos_].text == "-" || t_[pos_].text == "+")) {
    TNodePtr n = Make(TNode::kUnary, t_[pos_++].text);
    n->args.push_back(ParseUnary());
    return n;
  }
  return ParsePrimary();
}

// For a part that is kept as text. It expects an opening parenthesis at open; the result includes
// both parentheses.
std::string TRestater::Nested(size_t open) {
  const size_t close = ClosingParenthesis(t_, open);
  if (close >= end_) throw TUnreadable();
  pos_ = close + 1;
  return "(" + Statement(open + 1, close) + ")";
}

TNodePtr TRestater::ParsePrimary() {
  if (pos_ >= end_) throw TUnreadable();
  const TSqlToken& k = t_[pos_];
  if (k.kind == TSqlToken::kNumber) {
    ++pos_;
    return Make(TNode::kNumber, k.text);
  }
  if (k.kind == TSqlToken::kString) {
    ++pos_;
    return Make(TNode::kString, k.text);
  }
  if (k.kind == TSqlToken::kPunct) {
    if (k.text == "*") {
      ++pos_;
      return Make(TNode::kStar);
    }
    if (k.text != "(") throw TUnreadable();
    if (IsWord(t_, pos_ + 1, "SELECT")) return Make(TNode::kOpaque, Nested(pos_));
    const size_t close = ClosingParenthesis(t_, pos_);
    if (close >= end_) throw TUnreadable();
    size_t stop = pos_;
    // The parentheses themselves are not kept, since the tree holds the grouping and Print writes
    // parentheses of its own.
    TNodePtr inner = Expression(pos_ + 1, close, stop);
    if (stop != close) throw TUnreadable();  // a row value
    pos_ = close + 1;
    return inner;
  }
  ++pos_;
  if (k.upper == "NULL") return Make(TNode::kNull);
  if (k.upper == "TRUE" || k.upper == "FALSE") return Make(TNode::kBoolean, k.upper);
  if (k.upper == "EXISTS") {
    if (pos_ >= end_ || t_[pos_].text != "(") throw TUnreadable();
    return Make(TNode::kOpaque, "EXISTS " + Nested(pos_));
  }
  if (k.upper == "CASE") {
    // Printed as written (with its sub-selects restated); CASE is no part of
    // the dialect, so nothing is restated through it.
    std::string text = "CASE";
    int depth = 1;
    while (pos_ < end_ && depth > 0) {
      // Counts nested CASE words, so the END of an inner CASE does not close the outer one.
      // Parenthesised parts go through Nested as a whole and do not touch the count.
      if (IsWord(t_, pos_, "CASE")) ++depth;
      if (IsWord(t_, pos_, "END")) --depth;
      if (t_[pos_].kind == TSqlToken::kPunct && t_[pos_].text == "(") {
        Append(text, Nested(pos_));
        continue;
      }
      Append(text, TokenText(pos_++));
    }
    if (depth > 0) throw TUnreadable();
    return Make(TNode::kOpaque, text);
  }
  // A name directly before a parenthesis is a function. Its name is passed in upper case, which is
  // how Whole, Text and NullTest compare it, while column names stay as written.
  if (pos_ < end_ && t_[pos_].kind == TSqlToken::kPunct && t_[pos_].text == "(")
    return ParseFunction(k.upper);
  if (pos_ < end_ && t_[pos_].kind == TSqlToken::kPunct && t_[pos_].text == ".") {
    ++pos_;
    if (pos_ >= end_) throw TUnreadable();
    const TSqlToken& c = t_[pos_++];
    TNodePtr n = Make(c.text == "*" ? TNode::kStar : TNode::kColumn, c.text);
    n->table = k.text;
    return n;
  }
  return Make(TNode::kColumn, k.text);
}

// Called with pos_ on the opening parenthesis. CAST has its own syntax: an expression, AS, and a
// type whose tokens are joined into the node's text. Other functions take a list, which may be
// empty.
TNodePtr TRestater::ParseFunction(const std::string& name) {
  const size_t close = ClosingParenthesis(t_, pos_);
  if (close >= end_) throw TUnreadable();
  ++pos_;
  const size_t savedEnd = end_;
  end_ = close;
  TNodePtr n = Make(name == "CAST" ? TNode::kCast : TNode::kFunction, name);
  if (name == "CAST") {
    n->args.push_back(ParseOr());
    Expect("AS");
    std::string type;
    while (pos_ < end_)
      Append(type, TokenText(pos_++));
    n->text = type;
  } else {
    n->distinct = Accept("DISTINCT");
    // ALL is the default for an aggregate, so it is read and dropped.
    if (!n->distinct) Accept("ALL");
    while (pos_ < end_) {
      n->args.push_back(ParseOr());
      if (pos_ < end_ && !(t_[pos_].kind == TSqlToken::kPunct && t_[pos_].text == ","))
        throw TUnreadable();
      if (pos_ < end_) ++pos_;
    }
  }
  end_ = savedEnd;
  pos_ = close + 1;
  return n;
}

// Whether the expression surely gives a whole number; in doubt it answers false. Print needs this
// to decide if a division is one of whole numbers: 7 / 2 qualifies, 7 / 2.0 does not.
bool TRestater::Whole(const TNode& n) const {
  switch (n.kind) {
    case TNode::kNumber:
      return n.text.find_first_of(".eE") == std::string::npos;
    case TNode::kColumn:
      return o_.wholeNumber && o_.wholeNumber(n.table, n.text);
    case TNode::kUnary:
      return n.text != "NOT" && Whole(*n.args[0]);
    case TNode::kBinary:
      // A quotient of whole numbers is whole only if Print also cuts it to one, which it does
      // under wholeDivision.
      if (n.text == "+" || n.text == "-" || n.text == "*" || n.text == "%" ||
          (n.text == "/" && o_.wholeDivision))
        return Whole(*n.args[0]) && Whole(*n.args[1]);
      return false;
    case TNode::kCast:
      return n.text == "INTEGER" || n.text == "INT";
    case TNode::kFunction:
      if (n.text == "COUNT") return true;
      if (n.text == "ABS" || n.text == "SUM" || n.text == "MIN" || n.text == "MAX" ||
          n.text == "COALESCE") {
        // NULL arguments are passed over, so COALESCE(NULL, 1) counts as whole. Without arguments
        // nothing is known and the answer is false.
        for (const auto& a : n.args)
          if (a->kind != TNode::kNull && !Whole(*a)) return false;
        return !n.args.empty();
      }
      return false;
    default:
      return false;
  }
}

// Writes the tree back with parentheses round every operator, so the result does not depend on the
// dialect's own precedence.
std::string TRestater::Print(const TNode& n) const {
  switch (n.kind) {
    case TNode::kNumber:
    case TNode::kBoolean:
    case TNode::kOpaque:
      return n.text;
    case TNode::kString:
      return Quoted(n.text);
    case TNode::kNull:
      return "NULL";
    case TNode::kColumn:
      return n.table.empty() ? n.text : n.table + "." + n.text;
    case TNode::kStar:
      return n.table.empty() ? "*" : n.table + ".*";
    case TNode::kCast:
      return "CAST(" + Print(*n.args[0]) + " AS " + n.text + ")";
    case TNode::kFunction: {
      std::string s = n.text + "(" + (n.distinct ? "DISTINCT " : "");
      for (size_t i = 0; i < n.args.size(); ++i)
        s += (i > 0 ? ", " : "") + Print(*n.args[i]);
      return s + ")";
    }
    case TNode::kUnary:
      // A sign puts its operand in parentheses: two minus signs print as -(-(5)), where -- would
      // begin a comment.
      return n.text == "NOT" ? "(NOT " + Print(*n.args[0]) + ")"
                             : n.text + "(" + Print(*n.args[0]) + ")";
    case TNode::kBinary: {
      const TNode& l = *n.args[0];
      const TNode& r = *n.args[1];
      // Whole-number division, restated: 7 / 2 prints as CAST((7 / 2) AS INTEGER). With a NULL
      // literal on either side the result is a typed NULL, because the literal alone has no type
      // to divide by.
      if (n.text == "/" && o_.wholeDivision && (Whole(l) || l.kind == TNode::kNull) &&
          (Whole(r) || r.kind == TNode::kNull)) {
        if (l.kind == TNode::kNull || r.kind == TNode::kNull) return "CAST(NULL AS INTEGER)";
        return "CAST((" + Print(l) + " / " + Print(r) + ") AS INTEGER)";
      }
      return "(" + Print(l) + " " + n.text + " " + Print(r) + ")";
    }
    case TNode::kBetween:
      return "(" + Print(*n.args[0]) + (n.negated ? " NOT" : "") + " BETWEEN " + Print(*n.args[1]) +
             " AND " + Print(*n.args[2]) + ")";
    case TNode::kInList: {
      std::string s = "(" + Print(*n.args[0]) + (n.negated ? " NOT" : "") + " IN (";
      for (size_t i = 1; i < n.args.size(); ++i)
        s += (i > 1 ? ", " : "") + Print(*n.args[i]);
      return s + "))";
    }
    case TNode::kInSelect:
      return "(" + Print(*n.args[0]) + (n.negated ? " NOT" : "") + " IN (" + n.text + "))";
    case TNode::kIsNull:
      return "(" + Print(*n.args[0]) + (n.negated ? " IS NOT NULL)" : " IS NULL)");
    case TNode::kLike:
      return "(" + Print(*n.args[0]) + (n.negated ? " NOT" : "") + " LIKE " + Print(*n.args[1]) +
             ")";
  }
  // Every kind returns above; this ends the function for the compiler.
  throw TUnreadable();
}

// Works out when a value is NULL by going down to its columns. Conditions, sub-selects and CASE
// used as values end in TUnreadable, since no simple test can be given for them.
TNullTest TRestater::NullTest(const TNode& n) const {
  switch (n.kind) {
    case TNode::kNumber:
    case TNode::kString:
    case TNode::kBoolean:
    case TNode::kStar:
      return {};
    case TNode::kNull:
      return {false, true, {}};
    case TNode::kColumn:
      // Without a callback every column is taken to be possibly NULL.
      if (o_.mayBeNull && !o_.mayBeNull(n.table, n.text)) return {};
      return {false, false, "(" + Print(n) + " IS NULL)"};
    case TNode::kCast:
    case TNode::kUnary:
      if (n.text == "NOT") throw TUnreadable();
      return NullTest(*n.args[0]);
    case TNode::kBinary: {
      if (n.text == "AND" || n.text == "OR" || n.text == "=" || n.text == "<>" || n.text == "<" ||
          n.text == ">" || n.text == "<=" || n.text == ">=")
        throw TUnreadable();  // a truth value used as a value
      TNullTest t = Either(NullTest(*n.args[0]), NullTest(*n.args[1]));
      // Dividing by zero gives NULL as well.
      const TNode& r = *n.args[1];
      // The test is left out only for a number literal with a digit other than 0. For a / b with
      // both columns nullable the result is (((a IS NULL) OR (b IS NULL)) OR (b = 0)).
      if ((n.text == "/" || n.text == "%") &&
          !(r.kind == TNode::kNumber && r.text.find_first_not_of("0.") != std::string::npos))
        t = Either(t, {false, false, "(" + Print(r) + " = 0)"});
      return t;
    }
    case TNode::kFunction: {
      if (n.text == "COUNT") return {};
      if (n.text == "COALESCE") {
        // Starts as always NULL, the neutral value for Both, so each argument can only narrow the
        // condition.
        TNullTest t{false, true, {}};
        for (const auto& a : n.args)
          t = Both(t, NullTest(*a));
        return t;
      }
      TNullTest t;
      for (const auto& a : n.args)
        t = Either(t, NullTest(*a));
      // An aggregate of values that may all be NULL is NULL for a group;
      // that is not a condition on a row.
      if (!t.never && (n.text == "SUM" || n.text == "MIN" || n.text == "MAX" || n.text == "AVG" ||
                       n.text == "TOTAL"))
        throw TUnreadable();
      return t;
    }
    default:
      throw TUnreadable();
  }
}

// Gives two conditions: where the comparison is true and where it is false. For a nullable a, a <
// 5 yields ((NOT (a IS NULL)) AND (a < 5)) and ((NOT (a IS NULL)) AND (NOT (a < 5))). Neither
// holds for a NULL, which is how unknown is expressed.
std::pair<std::string, std::string> TRestater::Comparison(const TNode& l, const std::string& op,
                                                          const TNode& r) const {
  const TNullTest n = Either(NullTest(l), NullTest(r));
  const std::string test = "(" + Print(l) + " " + op + " " + Print(r) + ")";
  return {NotNullAnd(n, test), NotNullAnd(n, "(NOT " + test + ")")};
}

// Where the condition is true (want) or false (!want) under three-valued
// logic, as a condition of the dialect that is never unknown.
std::string TRestater::Truth(const TNode& n, bool want) const {
  switch (n.kind) {
    case TNode::kUnary:
      if (n.text != "NOT") break;
      // A NOT is not printed: it only swaps which of the two outcomes is asked for. Unknown stays
      // outside both, as three-valued logic demands.
      return Truth(*n.args[0], !want);
    case TNode::kBinary:
      if (n.text == "AND" || n.text == "OR") {
        // Both sides must give the AND's truth; either side its falsity.
        const std::string l = Truth(*n.args[0], want), r = Truth(*n.args[1], want);
        return (n.text == "AND") == want ? And(l, r) : Or(l, r);
      }
      if (n.text == "=" || n.text == "<>" || n.text == "<" || n.text == ">" || n.text == "<=" ||
          n.text == ">=") {
        const auto c = Comparison(*n.args[0], n.text, *n.args[1]);
        return want ? c.first : c.second;
      }
      break;
    case TNode::kBetween: {
      // NOT BETWEEN is true where BETWEEN is false.
      const auto low = Comparison(*n.args[0], ">=", *n.args[1]);
      const auto high = Comparison(*n.args[0], "<=", *n.args[2]);
      // One failed bound is enough to make BETWEEN false, even if the other is NULL: 5 BETWEEN 10
      // AND NULL is false, so its NOT BETWEEN is true.
      return want != n.negated ? And(low.first, high.first) : Or(low.second, high.second);
    }
    case TNode::kInList: {
      // These start at the neutral values for Or and And. A NULL in the list adds nothing to any
      // but turns none into (1 = 0), so a NOT IN (1, NULL) holds for no row.
      std::string any = kFalse, none = kTrue;
      for (size_t i = 1; i < n.args.size(); ++i) {
        const auto c = Comparison(*n.args[0], "=", *n.args[i]);
        any = Or(any, c.first);
        none = And(none, c.second);
      }
      return want != n.negated ? any : none;
    }
    case TNode::kInSelect: {
      // NOT IN is true (IN false) only where the value is none of the
      // sub-select's and the sub-select holds no NULL.
      const TNullTest v = NullTest(*n.args[0]);
      const std::string in = "(" + Print(*n.args[0]) + " IN (" + n.text + "))";
      if (want != n.negated) return NotNullAnd(v, in);
      return NotNullAnd(v, And("(NOT " + in + ")", Not(HoldsNull(n))));
    }
    case TNode::kIsNull:
      // IS NULL is never unknown, so its false case is simply the opposite test and needs no
      // guard.
      if (want) return Print(n);
      return "(" + Print(*n.args[0]) + (n.negated ? " IS NULL)" : " IS NOT NULL)");
    case TNode::kLike: {
      const TNullTest t = Either(NullTest(*n.args[0]), NullTest(*n.args[1]));
      const std::string like = "(" + Print(*n.args[0]) + " LIKE " + Print(*n.args[1]) + ")";
      return NotNullAnd(t, want != n.negated ? like : "(NOT " + like + ")");
    }
    default:
      break;
  }
  // Reached by anything that is not a condition of a known form, such as a bare column, a boolean
  // literal or EXISTS.
  throw TUnreadable();
}

// Whether the value is text, judged by its form or by the callback for a column. MIN, MAX and
// COALESCE go by their first argument.
bool TRestater::Text(const TNode& n) const {
  switch (n.kind) {
    case TNode::kString:
      return true;
    case TNode::kColumn:
      return o_.text && o_.text(n.table, n.text);
    case TNode::kBinary:
      return n.text == "||";
    case TNode::kCast:
      return n.text.rfind("VARCHAR", 0) == 0 || n.text.rfind("CHAR", 0) == 0;
    case TNode::kFunction:
      return n.text == "UPPER" || n.text == "LOWER" || n.text == "SUBSTRING" || n.text == "TRIM" ||
             n.text == "REPLACE" ||
             ((n.text == "MIN" || n.text == "MAX" || n.text == "COALESCE") && !n.args.empty() &&
              Text(*n.args[0]));
    default:
      return false;
  }
}

// The NULL gets a type through CAST, text or number after the operand, so that it can be compared
// with the sub-select's column.
std::string TRestater::HoldsNull(const TNode& in) const {
  return "(CAST(NULL AS " + std::string(Text(*in.args[0]) ? "VARCHAR(250)" : "INTEGER") + ") IN (" +
         in.text + "))";
}

// = holds for two NULLs and for equal values, <> for one NULL and for
// unequal values; >= and <= for two NULLs (their zero values compare equal)
// and ordered values, > and < only for ordered values. A NULL text is
// ordered as the empty text, which cannot be written apart from NULL.
std::string TRestater::DialectComparison(const TNode& l, const std::string& op,
                                         const TNode& r) const {
  const TNullTest nl = NullTest(l), nr = NullTest(r);
  // Folds to false if either side cannot be NULL. For a = 5 just ((NOT (a IS NULL)) AND (a = 5))
  // is left.
  const std::string both = And(IsNull(nl), IsNull(nr));
  const std::string values =
      And(And(IsNotNull(nl), IsNotNull(nr)), "(" + Print(l) + " " + op + " " + Print(r) + ")");
  if (op == "=") return Or(both, values);
  // With a nullable a, a <> 5 becomes ((a IS NULL) OR ((NOT (a IS NULL)) AND (a <> 5))): here a
  // NULL row does qualify, unlike in Comparison.
  if (op == "<>")
    return Or(Or(And(IsNull(nl), IsNotNull(nr)), And(IsNotNull(nl), IsNull(nr))), values);
  // Refused because a NULL text sorts as the empty text, for which no separate condition can be
  // written. Two sides that cannot be NULL are no problem.
  if ((Text(l) || Text(r)) && !(nl.never && nr.never)) throw TUnreadable();
  return op == ">=" || op == "<=" ? Or(both, values) : values;
}

std::string TRestater::DialectTruth(const TNode& n) const {
  switch (n.kind) {
    case TNode::kUnary:
      if (n.text != "NOT") break;
      // In two-valued logic NOT is a plain negation, so no separate false case has to be carried
      // along as in Truth.
      return Not(DialectTruth(*n.args[0]));
    case TNode::kBinary:
      if (n.text == "AND") return And(DialectTruth(*n.args[0]), DialectTruth(*n.args[1]));
      if (n.text == "OR") return Or(DialectTruth(*n.args[0]), DialectTruth(*n.args[1]));
      if (n.text == "=" || n.text == "<>" || n.text == "<" || n.text == ">" || n.text == "<=" ||
          n.text == ">=")
        return DialectComparison(*n.args[0], n.text, *n.args[1]);
      break;
    case TNode::kBetween: {
      const std::string between = And(DialectComparison(*n.args[0], ">=", *n.args[1]),
                                      DialectComparison(*n.args[0], "<=", *n.args[2]));
      return n.negated ? Not(between) : between;
    }
    case TNode::kInList: {
      std::string any = kFalse;
      for (size_t i = 1; i < n.args.size(); ++i)
        any = Or(any, DialectComparison(*n.args[0], "=", *n.args[i]));
      return n.negated ? Not(any) : any;
    }
    case TNode::kInSelect: {
      // A value that is not NULL is in the sub-select's rows as in standard
      // SQL; a NULL one where they hold a NULL.
      const TNullTest v = NullTest(*n.args[0]);
      const std::string in =
          Or(And(IsNotNull(v), "(" + Print(*n.args[0]) + " IN (" + n.text + "))"),
             And(IsNull(v), HoldsNull(n)));
      return n.negated ? Not(in) : in;
    }
    case TNode::kIsNull:
      return Print(n);
    case TNode::kLike: {
      // LIKE holds only if neither side is NULL. The negation goes round the whole, so NOT LIKE is
      // true for a NULL.
      const std::string like = And(IsNotNull(Either(NullTest(*n.args[0]), NullTest(*n.args[1]))),
                                   "(" + Print(*n.args[0]) + " LIKE " + Print(*n.args[1]) + ")");
      return n.negated ? Not(like) : like;
    }
    default:
      break;
  }
  throw TUnreadable();
}

// A value without a type: the NULL literal, a sign before one, arithmetic
// with one.
bool Untyped(const TNode& n) {
  // A CAST is not looked into: CAST(NULL AS INTEGER) has a type. For an operator one untyped side
  // is enough, so a + NULL is untyped.
  if (n.kind == TNode::kNull) return true;
  if (n.kind == TNode::kUnary && n.text != "NOT") return Untyped(*n.args[0]);
  if (n.kind == TNode::kBinary && (n.text == "+" || n.text == "-" || n.text == "*" ||
                                   n.text == "/" || n.text == "%" || n.text == "||"))
    return Untyped(*n.args[0]) || Untyped(*n.args[1]);
  return false;
}

bool ReadsColumn(const TNode& n) {
  if (n.kind == TNode::kColumn) return true;
  for (const auto& a : n.args)
    if (ReadsColumn(*a)) return true;
  return false;
}

bool IsComparison(const TNode& n) {
  return n.kind == TNode::kBinary && (n.text == "=" || n.text == "<>" || n.text == "<" ||
                                      n.text == ">" || n.text == "<=" || n.text == ">=");
}

// Searches the whole tree for an operator whose deciding operand has no type. A sign is no such
// operator, but its operand is still searched.
bool UntypedLeftOperand(const TNode& n) {
  switch (n.kind) {
    case TNode::kUnary:
    case TNode::kBinary:
    case TNode::kBetween:
    case TNode::kInList:
    case TNode::kInSelect:
    case TNode::kIsNull:
    case TNode::kLike: {
      if (n.kind == TNode::kUnary && n.text != "NOT") break;
      // A comparison with a column only on its right is judged by that side: NULL = a passes,
      // while NULL = 1 is reported. IsComparison has to be tested first, since NOT and IS NULL
      // have no second operand.
      const bool turned = IsComparison(n) && !ReadsColumn(*n.args[0]) && ReadsColumn(*n.args[1]);
      if (Untyped(*n.args[turned ? 1 : 0])) return true;
      break;
    }
    default:
      break;
  }
  for (const auto& a : n.args)
    if (UntypedLeftOperand(*a)) return true;
  return false;
}

}  // namespace

// Runs the restater only for what it passes to onExpression; the text it produces is thrown away.
// The callback must be set before Statement starts, and a finding, once true, stays true for the
// rest of the statement.
std::optional<TUntypedValues> UntypedValues(const std::vector<TSqlToken>& t) {
  const TRestateOptions options;
  TUntypedValues found;
  try {
    TRestater r(t, options);
    r.onExpression = [&](const TNode& n, bool inColumn) {
      found.leftOperand = found.leftOperand || UntypedLeftOperand(n);
      found.inColumn = found.inColumn || (inColumn && Untyped(n));
    };
    r.Statement(0, t.size());
  } catch (const TUnreadable&) {
    return std::nullopt;
  }
  return found;
}

std::optional<std::string> RestateQuery(const std::string& sql, const TRestateOptions& options) {
  // A named variable, because the restater keeps a reference to the tokens.
  const std::vector<TSqlToken> t = TokenizeSql(sql);
  try {
    TRestater r(t, options);
    return r.Statement(0, t.size());
  } catch (const TUnreadable&) {
    return std::nullopt;
  }
}

// Turns a chain of mixed unions round, for an engine that groups from the right. A UNION B UNION
// ALL C becomes C UNION ALL B UNION A, which read from the right is C UNION ALL (B UNION A).
std::optional<std::string> RegroupUnionChain(const std::string& sql) {
  const std::vector<TSqlToken> t = TokenizeSql(sql);
  // The members at depth 0, each the text between two operators, and the
  // operators between them (true: UNION ALL).
  std::vector<std::pair<size_t, size_t>> members;  // token ranges
  std::vector<bool> all;
  // Start is the first token of the member being read; orderBy stays at t.size() if there is no
  // ORDER BY.
  size_t start = 0, orderBy = t.size();
  int depth = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i].kind == TSqlToken::kPunct && t[i].text == "(") ++depth;
    if (t[i].kind == TSqlToken::kPunct && t[i].text == ")") --depth;
    if (depth != 0) continue;
    // An ORDER BY at depth 0 belongs to the whole chain and not to the last member, so it is cut
    // off here and put back at the end.
    if (IsWord(t, i, "ORDER") && IsWord(t, i + 1, "BY")) {
      orderBy = i;
      break;
    }
    if (!IsWord(t, i, "UNION")) continue;
    members.emplace_back(start, i);
    all.push_back(IsWord(t, i + 1, "ALL"));
    start = all.back() ? i + 2 : i + 1;
  }
  members.emplace_back(start, orderBy);
  // With fewer than three members, or with the same operator throughout, the grouping does not
  // change the result and the query needs no rewriting.
  if (members.size() < 3 ||
      std::all_of(all.begin(), all.end(), [&](bool a) { return a == all[0]; }))
    return std::nullopt;
  const auto text = [&](size_t b, size_t e) {
    if (b >= e) return std::string();
    // A piece runs to the start of the token that follows it, so the original spelling and spacing
    // inside are kept; the blanks at its end are trimmed.
    const size_t to = e < t.size() ? t[e].at : sql.size();
    std::string piece = sql.substr(t[b].at, to - t[b].at);
    while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.back())))
      piece.pop_back();
    return piece;
  };
  // (((M1 x M2) y M3) ...) is (... (M3 y (M2 x M1))), both kinds of union
  // keeping the same rows whatever the order of their two sides.
  std::string out;
  // Counts down to member 0. The operator written after member m is the one that stood before it
  // in the original, all[m - 1].
  for (size_t m = members.size(); m-- > 0;) {
    out += text(members[m].first, members[m].second);
    if (m > 0) out += all[m - 1] ? " UNION ALL " : " UNION ";
  }
  if (orderBy < t.size()) out += " " + text(orderBy, t.size());
  return out;
}
