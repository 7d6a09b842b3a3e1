// The JSON reader's lexer: turns a whole JSON text into a list of tokens, and
// decodes the escapes of string tokens. The text is UTF-8; lines, columns and
// positions count characters. Failures are Dutch messages in an out parameter.
// Not thread-safe: a lexer is used by one thread at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "All/TypedLi.h"
#include "All/zylBase.h"

class TJSONLexer;

class TJSONLexToken : public TObject {
  ZYL_CLASS(TJSONLexToken, TObject)
 public:
  TJSONLexToken() = default;
  explicit TJSONLexToken(std::string text) : text_(std::move(text)) {}

  // The characters as they stand in the input; a string's escapes stay
  // undecoded and its quotes are left out.
  virtual std::string AsText() const { return text_; }
  // The text decoded by JSONUnescape.
  virtual void Value(std::string& value, std::string& error) const;
  // "in rij %d, kolom %d" of the token's end.
  std::string PositionText() const;

  const std::string& Text() const { return text_; }
  // Line ends passed before the token's end (0-based).
  int Line() const { return line_; }
  // Characters consumed on that line up to the token's end (0-based).
  int Column() const { return column_; }
  // 1-based read position just after the token's last character.
  int Position() const { return position_; }
  // The lexer that made the token and owns it; nullptr for a token made apart.
  TJSONLexer* Lexer() const { return lexer_; }

 private:
  friend class TJSONLexer;
  std::string text_;
  int line_ = 0;
  int column_ = 0;
  int position_ = 0;
  TJSONLexer* lexer_ = nullptr;
};

class TJSON_STRING : public TJSONLexToken {
  ZYL_CLASS(TJSON_STRING, TJSONLexToken)
 public:
  TJSON_STRING() = default;
  explicit TJSON_STRING(std::string text) : TJSONLexToken(std::move(text)) {}
};

class TJSON_NUMBER : public TJSONLexToken {
  ZYL_CLASS(TJSON_NUMBER, TJSONLexToken)
 public:
  TJSON_NUMBER() = default;
  explicit TJSON_NUMBER(std::string text) : TJSONLexToken(std::move(text)) {}
};

#define ZYL_JSON_FIXED_TOKEN(Name, Text) \
  class Name : public TJSONLexToken {    \
    ZYL_CLASS(Name, TJSONLexToken)       \
   public:                               \
    Name() : TJSONLexToken(Text) {}      \
  };
ZYL_JSON_FIXED_TOKEN(TJSON_LEFT_BRACKET, "[")
ZYL_JSON_FIXED_TOKEN(TJSON_RIGHT_BRACKET, "]")
ZYL_JSON_FIXED_TOKEN(TJSON_LEFT_ACCOLADE, "{")
ZYL_JSON_FIXED_TOKEN(TJSON_RIGHT_ACCOLADE, "}")
ZYL_JSON_FIXED_TOKEN(TJSON_COLON, ":")
ZYL_JSON_FIXED_TOKEN(TJSON_COMMA, ",")
ZYL_JSON_FIXED_TOKEN(TJSON_TRUE, "true")
ZYL_JSON_FIXED_TOKEN(TJSON_FALSE, "false")
ZYL_JSON_FIXED_TOKEN(TJSON_NULL, "null")
#undef ZYL_JSON_FIXED_TOKEN

ZYL_DECLARE_LISTS(TJSONLexToken)

class TJSONLexer : public TObject {
  ZYL_CLASS(TJSONLexer, TObject)
 public:
  // Texts are answers from the network: longer ones are refused rather than
  // turned into millions of tokens.
  static constexpr size_t MaxTextSize = size_t{1} << 20;

  TJSONLexer() = default;

  void SetText(std::string text) { text_ = std::move(text); }
  const std::string& Text() const { return text_; }

  // Resets, then reads the whole text into tokens; stops at the first error.
  void Tokenize(std::string& error);
  // The next token; nullptr and a message when none is left.
  TJSONLexToken* NextToken(std::string& error);
  // No tokens, line 0, column 0, read position 1, next token 0.
  void Reset();

  int TokenCount() const { return tokens_.Count(); }
  TJSONLexToken* GetToken(int index) const { return tokens_.Get(index); }
  bool AtEnd() const { return byte_ >= text_.size(); }
  bool AtEndOfTokens() const { return nextToken_ >= tokens_.Count(); }
  // "in rij %d en col %d" of the read position.
  std::string PositionText() const;

  int Line() const { return line_; }
  int Column() const { return column_; }
  int ReadPosition() const { return readPosition_; }

 private:
  bool ReadChar(std::string_view& c, std::string& error);
  // The next byte without consuming it; 0 at the end of the text.
  char PeekChar() const { return AtEnd() ? '\0' : text_[byte_]; }
  bool PeekDigit() const { return PeekChar() >= '0' && PeekChar() <= '9'; }
  void AddToken(TJSONLexToken* token);
  bool ExpectText(std::string_view expected, std::string& error);
  bool ReadString(std::string& error);
  bool ReadEscape(std::string& text, std::string& error);
  bool ReadUnicodeEscape(std::string& text, std::string& error);
  bool ReadNumber(char first, std::string& error);
  bool AppendDigits(std::string& text, std::string& error);

  int line_ = 0;
  int column_ = 0;
  std::string text_;
  TJSONLexTokenListO tokens_;
  int readPosition_ = 1;  // in characters, 1-based
  size_t byte_ = 0;       // the same place in bytes
  int nextToken_ = 0;
};

// Decodes the escapes of a string token's text into UTF-8 (\uXXXX included,
// surrogate pairs joined). On an error the value decoded so far remains.
void JSONUnescape(std::string_view text, std::string& value, std::string& error);
