// The JSON tree, the parser that builds it from tokens and the path look-ups.
#include "All/JSONu.h"

#include <limits>

#include "All/zylFormat.h"
#include "All/zylMoney.h"
#include "All/zylText.h"

namespace {

// Builds a tree of JSON nodes from the lexer's tokens, compares trees, writes them as text and
// finds nodes by path. Parse first tokenizes the whole text, then sets the root and fills it
// through ParseComposed, ParseArray and ParseObject, which call each other for nested values.
// Scalar nodes and pairs point at tokens owned by the lexer, so the lexer must outlive the tree.
// Parent links lead from a node through its list or pair up to the parser and are set whenever a
// node is placed. Faults in the text come back as a message, and the part of the tree already
// built stays.
std::string DecodedText(const TJSONLexToken* token) {
  std::string value, error;
  if (token != nullptr) token->Value(value, error);
  return value;
}

// The texts of a list's nodes joined by "," between the brackets.
std::string JoinedNodes(char open, const TTypedList& nodes, char close) {
  std::string text(1, open);
  for (int i = 0; i < nodes.Count(); ++i) {
    if (i > 0) text += ',';
    text += static_cast<const TJSONParseBase*>(nodes.Get(i))->AsText();
  }
  return text + close;
}

// Equal counts, then the nodes pairwise in order up to the first difference.
void CompareNodes(const char* kind, const TJSONParseBase& a, const TTypedList& nodesA,
                  const TJSONParseBase& b, const TTypedList& nodesB, std::string& message) {
  // Equal counts also keep the index within nodesB in the loop below.
  if (nodesA.Count() != nodesB.Count()) {
    message =
        Format("In %s %s zijn er %d elementen in %s %s zijn er %d", kind, DoubleQuoted(a.AsText()),
               nodesA.Count(), kind, DoubleQuoted(b.AsText()), nodesB.Count());
    return;
  }
  for (int i = 0; i < nodesA.Count() && message.empty(); ++i)
    static_cast<const TJSONParseBase*>(nodesA.Get(i))
        ->Compare(*static_cast<const TJSONParseBase*>(nodesB.Get(i)), message);
}

}  // namespace

// ---- Nodes ----

void SetJSONParent(TJSONParseBase* node, TObject* parent) {
  ZYL_ASSERT(node != nullptr);
  // A node that was its own parent would keep GetParser climbing forever.
  ZYL_ASSERT(parent != nullptr && parent != node, "Ongeldige parent van een JSON-knoop");
  node->parent_ = parent;
}

TJSONParser* GetParser(const TJSONParseBase* node) {
  // An array element climbs to its list, from there to the array node, and so on up to the parser.
  // A list is no node and names its owner by ParentNode, hence the separate branch. A tree that
  // hangs under no parser ends in nullptr.
  TObject* p = node != nullptr ? node->Parent() : nullptr;
  while (p != nullptr) {
    if (Is<TJSONParser>(p)) return static_cast<TJSONParser*>(p);
    if (Is<TJSONParseBase>(p))
      p = static_cast<TJSONParseBase*>(p)->Parent();
    else if (Is<TTypedListWithParent>(p))
      p = static_cast<TTypedListWithParent*>(p)->ParentNode();
    else
      return nullptr;
  }
  return nullptr;
}

void TJSONParseBase::Compare(const TJSONParseBase& other, std::string& message) const {
  message.clear();
  // The overrides call this first and go on only without a message: equal classes are what makes
  // their static_cast of other valid.
  if (ClassType() != other.ClassType())
    message = Format("Het eerste element %s is van class %s, het tweede element %s is van class %s",
                     SingleQuoted(AsText()), SingleQuoted(ClassName()),
                     SingleQuoted(other.AsText()), SingleQuoted(other.ClassName()));
}

TJSONParseValue::~TJSONParseValue() {
  // A token without a lexer was made apart and belongs to this node; the others are left to their
  // lexer. The test reads the token, so a lexer's tokens must still exist when the node goes.
  if (token_ != nullptr && token_->Lexer() == nullptr) delete token_;
}

void TJSONParseValue::Compare(const TJSONParseBase& other, std::string& message) const {
  TJSONParseBase::Compare(other, message);
  if (message.empty()) CompareValue(static_cast<const TJSONParseValue&>(other), message);
}

void TJSONParseValue::CompareValue(const TJSONParseValue& other, std::string& message) const {
  message.clear();
  // The written texts are compared here, not their meaning: 1 and 1.0 count as different.
  if (AsText() != other.AsText())
    message =
        Format("Het eerste element  %s heeft waarde %s, het tweede element %s heeft waarde %s",
               SingleQuoted(ClassName()), SingleQuoted(AsText()), SingleQuoted(other.ClassName()),
               SingleQuoted(other.AsText()));
}

std::string TJSONParseValue::AsText() const {
  return token_ != nullptr ? token_->AsText() : std::string();
}

std::string TJSONParseString::AsText() const {
  // Puts back the quotes that the lexer left out of the token's text; the escapes are still as
  // written.
  return DoubleQuoted(TJSONParseValue::AsText());
}

std::string TJSONParseString::Value() const {
  return DecodedText(Token());
}

TObject* TTypedListWithParent::Add(TObject* obj) {
  // Tested before the list changes, so a refused node has not been added.
  ZYL_ASSERT(parentNode_ != nullptr, "Een lijst van JSON-knopen zonder knoop");
  TTypedList::Add(obj);
  // The parent is the list and not the array or object around it; GetParser counts on this.
  SetJSONParent(static_cast<TJSONParseBase*>(obj), this);
  return obj;
}

void TTypedListWithParent::Insert(int index, TObject* obj) {
  TTypedList::Insert(index, obj);
  SetJSONParent(static_cast<TJSONParseBase*>(obj), this);
}

void TTypedListWithParent::Put(int index, TObject* obj) {
  // The new node needs its link as much as an added one, or a climb from it would not reach the
  // parser.
  TTypedList::Put(index, obj);
  SetJSONParent(static_cast<TJSONParseBase*>(obj), this);
}

void TJSONParseArray::Compare(const TJSONParseBase& other, std::string& message) const {
  TJSONParseBase::Compare(other, message);
  if (!message.empty()) return;
  CompareNodes("array", *this, elements_, other,
               static_cast<const TJSONParseArray&>(other).elements_, message);
}

std::string TJSONParseArray::AsText() const {
  return JoinedNodes('[', elements_, ']');
}

TJSONParseBase* TJSONParseArray::AddElement(std::unique_ptr<TJSONParseBase> node) {
  ZYL_ASSERT(node != nullptr);
  // release hands the node to the list; the pointer returned is for use, not for deleting.
  return elements_.Add(node.release());
}

TJSONParseKeyValue::TJSONParseKeyValue(TJSONLexToken* keyToken,
                                       std::unique_ptr<TJSONParseBase> value)
    : keyToken_(keyToken), value_(std::move(value)) {
  // An empty key ("") is valid JSON, so only a missing key token is refused.
  ZYL_ASSERT(keyToken_ != nullptr, "Een JSON-paar zonder key");
  ZYL_ASSERT(value_ != nullptr, "Een JSON-paar zonder waarde");
  // The value hangs directly under the pair, without a list between them.
  SetJSONParent(value_.get(), this);
}

void TJSONParseKeyValue::Compare(const TJSONParseBase& other, std::string& message) const {
  TJSONParseBase::Compare(other, message);
  if (!message.empty()) return;
  const auto& pair = static_cast<const TJSONParseKeyValue&>(other);
  const std::string key = keyToken_ ? keyToken_->Text() : "";
  const std::string otherKey = pair.keyToken_ ? pair.keyToken_->Text() : "";
  if (key != otherKey) {
    message =
        Format("De key in een object is %s maar is %s", SingleQuoted(key), SingleQuoted(otherKey));
    return;
  }
  if (value_ && pair.value_) value_->Compare(*pair.value_, message);
}

std::string TJSONParseKeyValue::AsText() const {
  return DoubleQuoted(keyToken_ ? keyToken_->Text() : "") + ":" +
         (value_ ? value_->AsText() : std::string());
}

std::string TJSONParseKeyValue::Key() const {
  return DecodedText(keyToken_);
}

void TJSONParseObject::Compare(const TJSONParseBase& other, std::string& message) const {
  TJSONParseBase::Compare(other, message);
  if (!message.empty()) return;
  // The order of the pairs counts: {"a":1,"b":2} and {"b":2,"a":1} differ at the first key.
  CompareNodes("object", *this, pairs_, other, static_cast<const TJSONParseObject&>(other).pairs_,
               message);
}

std::string TJSONParseObject::AsText() const {
  return JoinedNodes('{', pairs_, '}');
}

TJSONParseBase* TJSONParseObject::FindProperty(std::string_view key) const {
  // keyIndex_ maps a decoded key to the place of its pair in pairs_, so the key asked for must be
  // decoded too.
  auto it = keyIndex_.find(std::string(key));
  return it == keyIndex_.end() ? nullptr : GetPair(it->second)->GetValue();
}

void TJSONParseObject::SetKeyValue(TJSONLexToken* keyToken, std::unique_ptr<TJSONParseBase> value) {
  auto* pair = new TJSONParseKeyValue(keyToken, std::move(value));
  // PairCount is taken before the pair is added and so is the index it will get. For a known key
  // try_emplace changes nothing and answers the existing entry.
  auto [it, isNew] = keyIndex_.try_emplace(pair->Key(), PairCount());
  if (isNew) {
    pairs_.Add(pair);
  } else {
    // The last value of a repeated key wins but keeps the first one's place: {"a":1,"b":2,"a":3}
    // becomes a:3, b:2. Deleting and inserting at the same index leaves the other entries of
    // keyIndex_ right.
    pairs_.Delete(it->second);
    pairs_.Insert(it->second, pair);
  }
}

int IndexOfKey(const TJSONParseKeyValueList& pairs, std::string_view key) {
  // Compares decoded keys one after another and answers the first match.
  for (int i = 0; i < pairs.Count(); ++i)
    if (pairs.Get(i)->Key() == key) return i;
  return -1;
}

std::unique_ptr<TJSONParseBase> createParseValueByToken(TJSONLexToken* token) {
  if (Is<TJSON_STRING>(token)) return std::make_unique<TJSONParseString>(token);
  if (Is<TJSON_NULL>(token)) return std::make_unique<TJSONParseNull>(token);
  if (Is<TJSON_NUMBER>(token)) return std::make_unique<TJSONParseNumber>(token);
  if (Is<TJSON_TRUE>(token)) return std::make_unique<TJSONParseTrue>(token);
  if (Is<TJSON_FALSE>(token)) return std::make_unique<TJSONParseFalse>(token);
  // Arrays and objects start empty and without a token; ParseComposed fills them afterwards.
  if (Is<TJSON_LEFT_BRACKET>(token)) return std::make_unique<TJSONParseArray>();
  if (Is<TJSON_LEFT_ACCOLADE>(token)) return std::make_unique<TJSONParseObject>();
  // Commas, colons and closing brackets start no value and end up here, as with "[,]"; Parse turns
  // the exception into its message.
  throw EJSONParseError("Error in createParseValueByToken");
}

// ---- Paths ----

TJSONParseBase* findNode(TJSONParseBase* node, std::string_view path, std::string& error) {
  error.clear();
  while (node != nullptr) {
    if (path.empty()) return node;
    const bool isArray = Is<TJSONParseArray>(node);
    const bool isObject = Is<TJSONParseObject>(node);
    // The opening mark may already be gone, because the object step removes it along with the key.
    // For ".items[2].name" the path left is "2].name" after items, then ".name" after the index,
    // then nothing.
    if ((path[0] == '[' && isArray) || (path[0] == '.' && isObject)) path.remove_prefix(1);

    if (isArray) {
      size_t digits = 0;
      int64_t index = 0;
      while (digits < path.size() && path[digits] >= '0' && path[digits] <= '9') {
        index = index * 10 + (path[digits++] - '0');
        // Tested after each digit, so index stays at or below 21474836479 and cannot overflow its
        // 64 bits, however long the row of digits.
        if (index > std::numeric_limits<int32_t>::max()) break;
      }
      if (digits == 0 || index > std::numeric_limits<int32_t>::max()) {
        error = "fout tijdens het inlezen van de arrayindex in findNode";
        return nullptr;
      }
      path.remove_prefix(digits);
      if (path.empty() || path[0] != ']') {
        error = "Verwacht wordt ]";
        return nullptr;
      }
      path.remove_prefix(1);
      auto* array = static_cast<TJSONParseArray*>(node);
      if (index >= array->Count()) {
        error = Format("Index is %d, terwijl maximaal %d is toegestaan", index, array->Count() - 1);
        return nullptr;
      }
      node = array->GetElement(static_cast<int>(index));
    } else if (isObject) {
      // The key ends at the first "." or "[", so a property with one of these in its name cannot
      // be reached by a path.
      const size_t end = path.find_first_of(".[");
      const std::string_view key = path.substr(0, end);
      TJSONParseBase* value = static_cast<TJSONParseObject*>(node)->FindProperty(key);
      if (value == nullptr) {
        error = Format("Kan property %s niet vinden in object", SingleQuoted(key));
        return nullptr;
      }
      // Takes the mark behind the key as well; without a mark the path becomes empty and the next
      // round answers the value.
      path.remove_prefix(end == std::string_view::npos ? path.size() : end + 1);
      node = value;
    } else {
      return nullptr;
    }
  }
  return nullptr;
}

// ---- Parser ----

TJSONParser::TJSONParser() : lexer_(std::make_unique<TJSONLexer>()) {}

TJSONParser::~TJSONParser() {
  // The tree goes first: destroying a scalar node reads its token, which the lexer owns.
  root_.reset();
  lexer_.reset();
}

void TJSONParser::SetText(std::string text) {
  lexer_->SetText(std::move(text));
}

void TJSONParser::SetRoot(std::unique_ptr<TJSONParseBase> root) {
  ZYL_ASSERT(root_ == nullptr, "Een TJSONParser leest maar een tekst");
  root_ = std::move(root);
  SetJSONParent(root_.get(), this);
}

void TJSONParser::Parse(std::string& error) {
  // Tested before Tokenize, which clears the tokens that an existing tree would still point at.
  ZYL_ASSERT(root_ == nullptr, "Een TJSONParser leest maar een tekst");
  lexer_->Tokenize(error);
  if (!error.empty()) return;
  if (lexer_->TokenCount() == 0) {
    error = "Er is niks te parsen";
    return;
  }
  TJSONLexToken* first = lexer_->GetToken(0);
  // Only an array or object may be the root; a text like 42 gives a token but is refused here.
  if (!Is<TJSON_LEFT_BRACKET>(first) && !Is<TJSON_LEFT_ACCOLADE>(first)) {
    error = Format("Een JSON waarde moet met een [ of een { beginnen en niet met %s",
                   SingleQuoted(first->AsText()));
    return;
  }
  // NextToken also consumes the opening bracket, so parsing goes on with the first token inside
  // it.
  SetRoot(createParseValueByToken(lexer_->NextToken(error)));
  // A token that starts no value raises deep inside; the caller gets it as
  // the parse's message like every other fault of the text.
  try {
    ParseComposed(root_.get(), 1, error);
  } catch (const EJSONParseError& e) {
    error = e.Message();
  }
}

void TJSONParser::ParseComposed(TJSONParseBase* node, int depth, std::string& error) {
  // Bounds the recursion, which would otherwise follow the text's nesting and could exhaust the
  // stack. The test precedes the choice of type, so a scalar counts as a level too: "[[1]]"
  // reaches depth 3.
  if (depth > MaxDepth) {
    error = Format("De JSON-tekst is te diep genest: meer dan %d niveaus", MaxDepth);
    return;
  }
  if (Is<TJSONParseArray>(node))
    ParseArray(static_cast<TJSONParseArray*>(node), depth, error);
  else if (Is<TJSONParseObject>(node))
    ParseObject(static_cast<TJSONParseObject*>(node), depth, error);
}

void TJSONParser::ParseArray(TJSONParseArray* array, int depth, std::string& error) {
  if (lexer_->AtEndOfTokens()) {
    error = "Onverwacht einde bij het analyseren van een een array";
    return;
  }
  for (;;) {
    TJSONLexToken* token = lexer_->NextToken(error);
    // A closing bracket right away makes an empty array; for a missing token NextToken has already
    // set the message.
    if (token == nullptr || Is<TJSON_RIGHT_BRACKET>(token)) return;
    if (Is<TJSON_COLON>(token) || Is<TJSON_RIGHT_ACCOLADE>(token)) {
      error = Format("Niet verwachte waarde: %s", SingleQuoted(token->AsText()));
      return;
    }
    // The element joins the tree before it is filled, so it has its parent and its owner even when
    // the parsing below it fails.
    TJSONParseBase* element = array->AddElement(createParseValueByToken(token));
    ParseComposed(element, depth + 1, error);
    if (!error.empty()) return;

    token = lexer_->NextToken(error);
    if (token != nullptr && Is<TJSON_RIGHT_BRACKET>(token)) return;
    // A missing token gets this message as well, in place of the one from NextToken.
    if (token == nullptr || !Is<TJSON_COMMA>(token)) {
      error = "Verwacht een , of een ]";
      return;
    }
  }
}

void TJSONParser::ParseObject(TJSONParseObject* object, int depth, std::string& error) {
  if (lexer_->AtEndOfTokens()) {
    error = "Onverwacht einde van de te parsen string bij het lezen van een JSONObject";
    return;
  }
  for (;;) {
    TJSONLexToken* token = lexer_->NextToken(error);
    if (token == nullptr || Is<TJSON_RIGHT_ACCOLADE>(token)) return;
    if (!Is<TJSON_STRING>(token)) {
      error = "Onverwacht token: " + SingleQuoted(token->AsText());
      return;
    }
    // Kept aside, as token moves on to the colon and the value while the pair still needs its key.
    TJSONLexToken* key = token;
    token = lexer_->NextToken(error);
    if (token == nullptr) return;
    if (!Is<TJSON_COLON>(token)) {
      error = "Er wordt een : verwacht, maar er komt " + token->AsText();
      return;
    }
    token = lexer_->NextToken(error);
    if (token == nullptr) return;
    std::unique_ptr<TJSONParseBase> value = createParseValueByToken(token);
    // Fetched before the move empties value; the node itself stays where it is in memory, so the
    // pointer remains good for ParseComposed.
    TJSONParseBase* node = value.get();
    object->SetKeyValue(key, std::move(value));
    ParseComposed(node, depth + 1, error);
    if (!error.empty()) return;

    token = lexer_->NextToken(error);
    if (token == nullptr || Is<TJSON_RIGHT_ACCOLADE>(token)) return;
    if (!Is<TJSON_COMMA>(token)) {
      error = "Er wordt een , (komma) verwacht, maar er staat: " + token->AsText() + " " +
              Parenthesized(token->ClassName()) + " " + token->PositionText();
      return;
    }
  }
}

TJSONParseBase* TJSONParser::FindPath(std::string_view path, std::string& error) const {
  error.clear();
  // findNode would answer the root for an empty path; here an empty path is an error.
  if (path.empty()) {
    error = "Lege zoekstring";
    return nullptr;
  }
  if (root_ == nullptr) {
    error = "Lege parser";
    return nullptr;
  }
  return findNode(root_.get(), path, error);
}

void TJSONParser::GetString(std::string_view path, std::string& error, std::string& value) const {
  value.clear();
  // When no node is found value stays empty, so an empty string by itself does not tell a failure
  // from an empty JSON string.
  if (TJSONParseBase* node = FindPath(path, error)) value = node->Value();
}

int32_t TJSONParser::GetInt(std::string_view path, std::string& error) const {
  std::string value;
  GetString(path, error, value);
  // -1 can also be a real value, so callers must look at error to know whether the reading
  // succeeded.
  if (!error.empty()) return -1;
  try {
    return StrToInt(value);
  } catch (const EConvertError& e) {
    error = e.Message();
    return -1;
  }
}

bool TJSONParser::GetBool(std::string_view path, std::string& error) const {
  std::string value;
  GetString(path, error, value);
  if (!error.empty()) return false;
  // The value's text decides, so the JSON string "true" is accepted as well.
  if (value == "true") return true;
  // Any other text answers false too, but with a message; only an empty error marks a real false.
  if (value != "false") error = "In de JSON is " + DoubleQuoted(value) + " niet true of false";
  return false;
}
