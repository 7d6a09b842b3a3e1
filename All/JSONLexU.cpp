// The JSON lexer and the decoding of string escapes.
#include "All/JSONLexU.h"

#include "All/zylFormat.h"
#include "All/zylText.h"
#include "platform/utf8.h"

namespace {

// Splits a JSON text into tokens in one pass and decodes string escapes. Tokenize chooses by a
// token's first character, and the helpers take the rest through ReadChar, which moves the byte
// offset, column and read position together. A helper that fails fills the shared error text, and
// that ends the loop. String tokens keep their escapes as written: JSONUnescape runs once while
// reading, as a check, and again when the token's value is asked for.
const char* const kEindeTekst = "onverwacht einde van JSON-string";
const char* const kEindeTokens = "Onverwacht einde van de tokens bij het parsen van JSON";
const char* const kEindeNaBackslash = "Onverwacht einde na \\";
const char* const kEindeUnicode =
    "Onveracht einde: de unicode decoding (\\uXXXX) moet 4 hex-getallen bevatten.";
const char* const kExponent = "Na de e in een floatingpoint moeten getallen of een - komen";
const char* const kEindeNaBackslashUnescape =
    "Na de \\ wordt een karakter verwacht. Onverwacht einde van string";

// The value of a one-character hexadecimal digit; false for anything else.
bool HexDigit(std::string_view c, int& value) {
  // A multi-byte character comes in as a longer view and is no digit; the test also guards c[0]
  // against an empty view.
  if (c.size() != 1) return false;
  std::string message;
  value = HexDigitValue(static_cast<unsigned char>(c[0]), message);
  return message.empty();
}

std::string LexError(int readPosition) {
  return "Lex-fout in positie " + std::to_string(readPosition);
}

// Four hexadecimal digits at text[i..]; i moves past them.
bool ReadHex4(std::string_view text, size_t& i, char32_t& unit, std::string& error) {
  unit = 0;
  // i advances only past accepted digits, so after a failure it still points at the wrong
  // character.
  for (int k = 0; k < 4; ++k, ++i) {
    std::string_view c = utf8::CharView(text, i);
    int digit = 0;
    if (!HexDigit(c, digit)) {
      error = Format("incorrecte unicode codering: %s", SingleQuoted(UpperCaseText(c)));
      return false;
    }
    // Shifts the earlier digits up one hexadecimal place: "0041" goes 0, 0, 4, 65, the code of
    // "A".
    unit = unit * 16 + static_cast<char32_t>(digit);
  }
  return true;
}

bool IsHighSurrogate(char32_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLowSurrogate(char32_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

}  // namespace

// ---- Tokens ----

void TJSONLexToken::Value(std::string& value, std::string& error) const {
  JSONUnescape(text_, value, error);
}

std::string TJSONLexToken::PositionText() const {
  return Format("in rij %d, kolom %d", line_ + 1, column_ + 1);
}

// ---- Lexer ----

void TJSONLexer::Reset() {
  tokens_.Clear();
  line_ = 0;
  column_ = 0;
  readPosition_ = 1;
  byte_ = 0;
  nextToken_ = 0;
}

std::string TJSONLexer::PositionText() const {
  return Format("in rij %d en col %d", line_ + 1, column_ + 1);
}

TJSONLexToken* TJSONLexer::NextToken(std::string& error) {
  if (AtEndOfTokens()) {
    error = kEindeTokens;
    return nullptr;
  }
  return tokens_.Get(nextToken_++);
}

bool TJSONLexer::ReadChar(std::string_view& c, std::string& error) {
  if (AtEnd()) {
    error = kEindeTekst;
    return false;
  }
  const utf8::Decoded d = utf8::Decode(text_, byte_);
  // Nothing has moved yet, so readPosition_ in the message is the place of the bad character
  // itself.
  if (!d.valid) {
    error = Format("Ongeldige UTF-8-code in de JSON-tekst in positie %d", readPosition_);
    return false;
  }
  // c is a view into text_, not a copy, and is valid only as long as text_ is unchanged.
  c = std::string_view(text_).substr(byte_, d.size);
  byte_ += d.size;
  ++readPosition_;
  ++column_;
  return true;
}

void TJSONLexer::AddToken(TJSONLexToken* token) {
  // Callers add a token after reading its last character, so these are the end of the token: a
  // "true" that opens the text gets column 4 and position 5.
  token->line_ = line_;
  token->column_ = column_;
  token->position_ = readPosition_;
  token->lexer_ = this;
  tokens_.Add(token);
}

void TJSONLexer::Tokenize(std::string& error) {
  error.clear();
  Reset();
  // The limit is in bytes and is tested before any token is made; a text of exactly 1048576 bytes
  // still passes.
  if (text_.size() > MaxTextSize) {
    error = Format("De JSON-tekst is te groot: %d bytes, er worden ten hoogste %d bytes gelezen",
                   text_.size(), MaxTextSize);
    return;
  }
  std::string_view c;
  while (!AtEnd() && error.empty()) {
    if (!ReadChar(c, error)) return;
    // Outside strings JSON uses only ASCII, so a longer character is an error. The switch below
    // can then look at c[0] alone.
    if (c.size() != 1) {
      error = LexError(readPosition_);
      return;
    }
    switch (c[0]) {
      case '\t':
      case ' ':
        break;
      case '\r':
      case '\n': {
        // CR LF (or LF CR) is one line end; two equal ones are two.
        char next = PeekChar();
        if ((next == '\r' || next == '\n') && next != c[0]) ReadChar(c, error);
        ++line_;
        // Set after the reading, because ReadChar has counted the line end itself as a column.
        column_ = 0;
        break;
      }
      case '"':
        ReadString(error);
        break;
      case ',':
        AddToken(new TJSON_COMMA);
        break;
      case ':':
        AddToken(new TJSON_COLON);
        break;
      case '[':
        AddToken(new TJSON_LEFT_BRACKET);
        break;
      case ']':
        AddToken(new TJSON_RIGHT_BRACKET);
        break;
      case '{':
        AddToken(new TJSON_LEFT_ACCOLADE);
        break;
      case '}':
        AddToken(new TJSON_RIGHT_ACCOLADE);
        break;
      case 't':
        // One letter decides which word must follow. No separator is demanded after it:
        // "[truefalse]" yields two word tokens, and the parser refuses the second for want of a
        // comma.
        if (ExpectText("rue", error)) AddToken(new TJSON_TRUE);
        break;
      case 'f':
        if (ExpectText("alse", error)) AddToken(new TJSON_FALSE);
        break;
      case 'n':
        if (ExpectText("ull", error)) AddToken(new TJSON_NULL);
        break;
      default:
        if (c[0] == '-' || (c[0] >= '0' && c[0] <= '9'))
          ReadNumber(c[0], error);
        else
          error = LexError(readPosition_);
    }
  }
}

bool TJSONLexer::ExpectText(std::string_view expected, std::string& error) {
  std::string_view c;
  for (char e : expected) {
    if (!ReadChar(c, error)) return false;
    if (c != std::string_view(&e, 1)) {
      error = Format("Verwacht: %s, gevonden %s %s", SingleQuoted(std::string_view(&e, 1)),
                     SingleQuoted(c), PositionText());
      return false;
    }
  }
  return true;
}

bool TJSONLexer::ReadString(std::string& error) {
  std::string text;
  std::string_view c;
  for (;;) {
    if (!ReadChar(c, error)) return false;
    // Only a bare quote gets here; the quote of an escape has been consumed by ReadEscape together
    // with its backslash.
    if (c == "\"") break;
    if (c == "\\") {
      if (!ReadEscape(text, error)) return false;
    } else {
      text += c;
    }
  }
  // Decoding here finds a surrogate without its partner while the place in
  // the text is still known.
  std::string value, unescapeError;
  // The decoded value is dropped and only the error counts; the token gets the undecoded text.
  JSONUnescape(text, value, unescapeError);
  if (!unescapeError.empty()) {
    error = unescapeError + " " + PositionText();
    return false;
  }
  AddToken(new TJSON_STRING(std::move(text)));
  return true;
}

bool TJSONLexer::ReadEscape(std::string& text, std::string& error) {
  if (AtEnd()) {
    error = kEindeNaBackslash;
    return false;
  }
  std::string_view c;
  if (!ReadChar(c, error)) return false;
  if (c.size() != 1 || std::string_view("\"/\\bfnrtu").find(c[0]) == std::string_view::npos) {
    error = Format("Onbekend character %s na de \\ op" + PositionText(), c);
    return false;
  }
  // The escape is stored as written, backslash and letter, and JSONUnescape turns the two into one
  // character later.
  text += '\\';
  text += c;
  return c[0] == 'u' ? ReadUnicodeEscape(text, error) : true;
}

bool TJSONLexer::ReadUnicodeEscape(std::string& text, std::string& error) {
  std::string_view c;
  // Only the form is checked here. Whether a surrogate has its partner shows when ReadString
  // decodes the finished text.
  for (int k = 0; k < 4; ++k) {
    if (AtEnd()) {
      error = kEindeUnicode;
      return false;
    }
    if (!ReadChar(c, error)) return false;
    int digit = 0;
    if (!HexDigit(c, digit)) {
      error = Format("%s is geen hexadecimaal character " + PositionText(), SingleQuoted(c));
      return false;
    }
    text += c;
  }
  return true;
}

bool TJSONLexer::AppendDigits(std::string& text, std::string& error) {
  std::string_view c;
  // PeekDigit has seen an ASCII digit, so ReadChar does not fail here, and ReadNumber can ignore
  // the answer.
  while (PeekDigit()) {
    if (!ReadChar(c, error)) return false;
    text += c;
  }
  return true;
}

bool TJSONLexer::ReadNumber(char first, std::string& error) {
  const bool negative = first == '-';
  std::string_view c(&first, 1);
  if (negative) {
    // A sign must be followed by the number itself.
    if (!ReadChar(c, error)) return false;
    if (c != "." && !(c.size() == 1 && c[0] >= '0' && c[0] <= '9')) {
      error = LexError(readPosition_);
      return false;
    }
  }
  // text holds the number without its sign, which is put back when the token is made: "-12.5e3" is
  // gathered as "12.5e3".
  std::string text(c);
  bool fraction = c == ".";
  if (!fraction) {
    AppendDigits(text, error);
    if (PeekChar() == '.') {
      ReadChar(c, error);
      text += c;
      fraction = true;
    }
  }
  if (fraction) {
    AppendDigits(text, error);
    // A number that ends the text within its fraction cannot belong to a
    // complete document.
    if (AtEnd()) {
      error = kEindeTekst;
      return false;
    }
  }
  // PeekChar answers 0 at the end of the text, so these look-aheads need no end test of their own.
  if (PeekChar() == 'e' || PeekChar() == 'E') {
    ReadChar(c, error);
    text += c;
    if (PeekChar() == '-' || PeekChar() == '+') {
      ReadChar(c, error);
      text += c;
    }
    // At least one digit must follow the exponent letter and its sign: "1e" and "1e+" are refused.
    if (!PeekDigit()) {
      error = kExponent;
      return false;
    }
    AppendDigits(text, error);
  }
  AddToken(new TJSON_NUMBER(negative ? "-" + text : text));
  return true;
}

// ---- Unescaping ----

void JSONUnescape(std::string_view text, std::string& value, std::string& error) {
  value.clear();
  error.clear();
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i++];
    // Bytes are copied one by one. This keeps multi-byte characters whole, since in UTF-8 none of
    // their bytes equals a backslash.
    if (c != '\\') {
      value += c;
      continue;
    }
    if (i >= text.size()) {
      error = kEindeNaBackslashUnescape;
      return;
    }
    switch (text[i++]) {
      case '"':
        value += '"';
        break;
      case '/':
        value += '/';
        break;
      case '\\':
        value += '\\';
        break;
      case 'b':
        value += '\b';
        break;
      case 'f':
        value += '\f';
        break;
      case 'n':
        value += '\n';
        break;
      case 'r':
        value += '\r';
        break;
      case 't':
        value += '\t';
        break;
      case 'u': {
        const size_t start = i;
        char32_t unit;
        if (!ReadHex4(text, i, unit, error)) return;
        char32_t code = unit;
        // A surrogate is half of a pair and no character by itself, so either half alone is
        // refused below.
        bool paired = !IsHighSurrogate(unit) && !IsLowSurrogate(unit);
        if (IsHighSurrogate(unit) && i + 1 < text.size() && text[i] == '\\' && text[i + 1] == 'u') {
          // The second escape is read with its own index; i skips it only when it proves to be the
          // low half.
          size_t j = i + 2;
          char32_t low;
          if (!ReadHex4(text, j, low, error)) return;
          if (IsLowSurrogate(low)) {
            code = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
            paired = true;
            i = j;
          }
        }
        if (!paired) {
          error = Format("incorrecte unicode codering: losse surrogaat %s",
                         SingleQuoted("\\u" + std::string(text.substr(start, 4))));
          return;
        }
        utf8::Append(value, code);
        break;
      }
      // ReadString never lets such an escape into a token, so this is met only by text from
      // elsewhere.
      default:
        break;  // an unknown escape is dropped
    }
  }
}
