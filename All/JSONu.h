// The JSON reader: a parser that builds a tree of nodes from the lexer's
// tokens, and look-ups of single values by a path such as a.b[2].c. Failures
// are Dutch messages in an out parameter; an empty message means success.
// Not thread-safe: a parser and its tree are used by one thread at a time.
//
//   TJSONParser parser;
//   parser.SetText(answer);
//   std::string error;
//   parser.Parse(error);
//   if (error.empty()) bool needsUpdate = parser.GetBool("needsUpdate", error);
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "All/JSONLexU.h"
#include "All/TypedLi.h"
#include "All/zylBase.h"

class TJSONParser;

// Raised by createParseValueByToken for a token that starts no value; Parse
// answers it as its message.
class EJSONParseError : public Exception {
  using Exception::Exception;
};

class TJSONParseBase : public TObject {
  ZYL_CLASS(TJSONParseBase, TObject)
 public:
  // An empty message when the other node is equal: same classes, same texts,
  // same element counts and pair keys in the same order.
  virtual void Compare(const TJSONParseBase& other, std::string& message) const;
  // The node as JSON text, without blanks or line breaks.
  virtual std::string AsText() const = 0;
  virtual std::string Value() const { return AsText(); }

  // The node, node list or parser that holds this node.
  TObject* Parent() const { return parent_; }

 private:
  friend void SetJSONParent(TJSONParseBase* node, TObject* parent);
  TObject* parent_ = nullptr;
};

// Sets the node's parent; a nil parent or the node itself is a programming error.
void SetJSONParent(TJSONParseBase* node, TObject* parent);
// The parser at the top of the node's chain of parents; nullptr when none.
TJSONParser* GetParser(const TJSONParseBase* node);

class TJSONParseValue : public TJSONParseBase {
  ZYL_CLASS(TJSONParseValue, TJSONParseBase)
 public:
  TJSONParseValue() = default;
  // The token stays the lexer's; a token without a lexer becomes the node's.
  explicit TJSONParseValue(TJSONLexToken* token) : token_(token) {}
  ~TJSONParseValue() override;
  TJSONParseValue(const TJSONParseValue&) = delete;
  TJSONParseValue& operator=(const TJSONParseValue&) = delete;

  void Compare(const TJSONParseBase& other, std::string& message) const override;
  virtual void CompareValue(const TJSONParseValue& other, std::string& message) const;
  std::string AsText() const override;
  TJSONLexToken* Token() const { return token_; }

 private:
  TJSONLexToken* token_ = nullptr;
};

class TJSONParseString : public TJSONParseValue {
  ZYL_CLASS(TJSONParseString, TJSONParseValue)
 public:
  using TJSONParseValue::TJSONParseValue;
  TJSONParseString() = default;
  // The text in double quotes, escapes as they stood.
  std::string AsText() const override;
  // The decoded text.
  std::string Value() const override;
};

class TJSONParseNumber : public TJSONParseValue {
  ZYL_CLASS(TJSONParseNumber, TJSONParseValue)
 public:
  using TJSONParseValue::TJSONParseValue;
  TJSONParseNumber() = default;
};

class TJSONParseNull : public TJSONParseValue {
  ZYL_CLASS(TJSONParseNull, TJSONParseValue)
 public:
  using TJSONParseValue::TJSONParseValue;
  TJSONParseNull() = default;
};

class TJSONParseBoolean : public TJSONParseValue {
  ZYL_CLASS(TJSONParseBoolean, TJSONParseValue)
 public:
  using TJSONParseValue::TJSONParseValue;
  TJSONParseBoolean() = default;
  virtual bool AsBoolean() const = 0;
};

class TJSONParseTrue : public TJSONParseBoolean {
  ZYL_CLASS(TJSONParseTrue, TJSONParseBoolean)
 public:
  using TJSONParseBoolean::TJSONParseBoolean;
  TJSONParseTrue() = default;
  bool AsBoolean() const override { return true; }
};

class TJSONParseFalse : public TJSONParseBoolean {
  ZYL_CLASS(TJSONParseFalse, TJSONParseBoolean)
 public:
  using TJSONParseBoolean::TJSONParseBoolean;
  TJSONParseFalse() = default;
  bool AsBoolean() const override { return false; }
};

class TJSONParseComposed : public TJSONParseBase {
  ZYL_CLASS(TJSONParseComposed, TJSONParseBase)
};

// A typed list that knows the node holding it; what is added gets the list as
// its parent.
class TTypedListWithParent : public TTypedList {
  ZYL_CLASS(TTypedListWithParent, TTypedList)
 public:
  TObject* Add(TObject* obj) override;
  void Insert(int index, TObject* obj) override;
  void Put(int index, TObject* obj) override;

  TJSONParseBase* ParentNode() const { return parentNode_; }
  void SetParentNode(TJSONParseBase* node) { parentNode_ = node; }

 private:
  TJSONParseBase* parentNode_ = nullptr;
};

ZYL_DECLARE_LISTS_FROM(TJSONParseBase, TTypedListWithParent)

class TJSONParseKeyValue : public TJSONParseComposed {
  ZYL_CLASS(TJSONParseKeyValue, TJSONParseComposed)
 public:
  TJSONParseKeyValue() = default;
  // The key token stays the lexer's; the pair takes the value over.
  TJSONParseKeyValue(TJSONLexToken* keyToken, std::unique_ptr<TJSONParseBase> value);

  void Compare(const TJSONParseBase& other, std::string& message) const override;
  std::string AsText() const override;

  TJSONLexToken* KeyToken() const { return keyToken_; }
  // The decoded key.
  std::string Key() const;
  TJSONParseBase* GetValue() const { return value_.get(); }

 private:
  TJSONLexToken* keyToken_ = nullptr;
  std::unique_ptr<TJSONParseBase> value_;
};

ZYL_DECLARE_LISTS_FROM(TJSONParseKeyValue, TTypedListWithParent)

class TJSONParseArray : public TJSONParseComposed {
  ZYL_CLASS(TJSONParseArray, TJSONParseComposed)
 public:
  TJSONParseArray() { elements_.SetParentNode(this); }

  void Compare(const TJSONParseBase& other, std::string& message) const override;
  std::string AsText() const override;

  int Count() const { return elements_.Count(); }
  TJSONParseBase* GetElement(int index) const { return elements_.Get(index); }
  // The array takes the node over; answers it.
  TJSONParseBase* AddElement(std::unique_ptr<TJSONParseBase> node);

 private:
  TJSONParseBaseListO elements_;
};

class TJSONParseObject : public TJSONParseComposed {
  ZYL_CLASS(TJSONParseObject, TJSONParseComposed)
 public:
  TJSONParseObject() { pairs_.SetParentNode(this); }

  void Compare(const TJSONParseBase& other, std::string& message) const override;
  std::string AsText() const override;

  int PairCount() const { return pairs_.Count(); }
  const TJSONParseKeyValueList& Pairs() const { return pairs_; }
  TJSONParseKeyValue* GetPair(int index) const { return pairs_.Get(index); }
  // The value of the pair whose decoded key equals the key (case-sensitive).
  TJSONParseBase* FindProperty(std::string_view key) const;
  // A repeated key keeps the place of its first pair and takes the new value.
  void SetKeyValue(TJSONLexToken* keyToken, std::unique_ptr<TJSONParseBase> value);

 private:
  TJSONParseKeyValueListO pairs_;
  // Decoded key -> index of its pair, so that a large object parses in linear
  // time.
  std::unordered_map<std::string, int> keyIndex_;
};

// Index of the first pair whose decoded key equals the key; -1 when none.
int IndexOfKey(const TJSONParseKeyValueList& pairs, std::string_view key);

// The node for a value's first token; an empty array or object for "[" or
// "{". Any other token raises EJSONParseError.
std::unique_ptr<TJSONParseBase> createParseValueByToken(TJSONLexToken* token);

// Follows a path downward from a node: "a.b[2].c", "[0].name", "[0][1]". A
// path that runs past a simple value finds nothing and reports nothing.
TJSONParseBase* findNode(TJSONParseBase* node, std::string_view path, std::string& error);

class TJSONParser : public TObject {
  ZYL_CLASS(TJSONParser, TObject)
 public:
  // Deeper documents are refused: every level costs stack in parsing,
  // printing, comparing and freeing the tree.
  static constexpr int MaxDepth = 256;

  TJSONParser();
  ~TJSONParser() override;
  TJSONParser(const TJSONParser&) = delete;
  TJSONParser& operator=(const TJSONParser&) = delete;

  void SetText(std::string text);
  // Tokenizes and builds the tree; a parser parses one text.
  void Parse(std::string& error);

  TJSONParseBase* FindPath(std::string_view path, std::string& error) const;
  // The found node's Value; empty when nothing is found.
  void GetString(std::string_view path, std::string& error, std::string& value) const;
  // -1 on any error, the conversion's message included.
  int32_t GetInt(std::string_view path, std::string& error) const;
  // "true" or "false" exactly; anything else answers false and a message.
  bool GetBool(std::string_view path, std::string& error) const;

  const TJSONLexer& Lexer() const { return *lexer_; }
  TJSONParseBase* Root() const { return root_.get(); }

 private:
  void SetRoot(std::unique_ptr<TJSONParseBase> root);
  void ParseArray(TJSONParseArray* array, int depth, std::string& error);
  void ParseObject(TJSONParseObject* object, int depth, std::string& error);
  // Parses "[" or "{" one level deeper than its container.
  void ParseComposed(TJSONParseBase* node, int depth, std::string& error);

  // Declared in this order so that the tree goes before the tokens it uses.
  std::unique_ptr<TJSONLexer> lexer_;
  std::unique_ptr<TJSONParseBase> root_;
};
