// The JSON reader: lexer tokens and messages, escapes, parser messages, path
// look-ups with typed getters, comparison, and bad input that must not crash.
#include "All/JSONu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs one text through a parser of its own, since a parser accepts a single Parse, and returns
// the message; an empty result means the text was accepted.
std::string ParseError(const std::string& text) {
  TJSONParser parser;
  parser.SetText(text);
  std::string error;
  parser.Parse(error);
  return error;
}

// substr(6) drops the "TJSON_" of the class name, so a TJSON_NUMBER holding 42 is listed as
// "NUMBER(42) ". The space follows every token, the last one included, so expected lists end in a
// space.
std::string TokenList(TJSONLexer& lexer) {
  std::string list;
  for (int i = 0; i < lexer.TokenCount(); ++i)
    list += lexer.GetToken(i)->ClassName().substr(6) + "(" + lexer.GetToken(i)->AsText() + ") ";
  return list;
}

TEST(JSONLexer, Tokens) {
  struct Case {
    const char* text;
    const char* tokens;
  };
  // The lexer checks no grammar, so two literals may touch. A string token keeps its escapes
  // undecoded. The brackets after 1. and -.5 matter: a plain fraction that runs to the end of the
  // text is an error, as "[1.5" in the Errors test shows, while a number with an exponent may end
  // it.
  const Case cases[] = {
      {R"({"a":[1,-2.5,true,false,null]})",
       "LEFT_ACCOLADE({) STRING(a) COLON(:) LEFT_BRACKET([) NUMBER(1) COMMA(,) NUMBER(-2.5) "
       "COMMA(,) TRUE(true) COMMA(,) FALSE(false) COMMA(,) NULL(null) RIGHT_BRACKET(]) "
       "RIGHT_ACCOLADE(}) "},
      {"truefalse", "TRUE(true) FALSE(false) "},
      {R"(["a\"b\u00E9"])", R"(LEFT_BRACKET([) STRING(a\"b\u00E9) RIGHT_BRACKET(]) )"},
      // Exponents and signs as JSON writes them; 007, 1. and -.5 stay accepted.
      {"1e5 1.5E+5 2e-3 -3 -0.5E2",
       "NUMBER(1e5) NUMBER(1.5E+5) NUMBER(2e-3) NUMBER(-3) NUMBER(-0.5E2) "},
      {"007 1.] -.5]", "NUMBER(007) NUMBER(1.) RIGHT_BRACKET(]) NUMBER(-.5) RIGHT_BRACKET(]) "},
      {R"("")", "STRING() "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TJSONLexer lexer;
    lexer.SetText(c.text);
    std::string error;
    lexer.Tokenize(error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(TokenList(lexer), c.tokens);
  }
}

TEST(JSONLexer, PositionsCountCharactersAndLines) {
  TJSONLexer lexer;
  // Characters and bytes differ here: the letter in the string is one character in two bytes.
  lexer.SetText("[\"\xc3\xa9\",\r\n 1,\n\n2]");
  std::string error;
  lexer.Tokenize(error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(lexer.TokenCount(), 7);
  const TJSONLexToken* s = lexer.GetToken(1);
  EXPECT_EQ(s->Line(), 0);
  EXPECT_EQ(s->Column(), 4);    // [ " é " consumed
  // Positions count from 1 and give the next character to read: four characters are consumed, so
  // 5; counted in bytes it would be 6.
  EXPECT_EQ(s->Position(), 5);  // characters, not bytes
  EXPECT_EQ(s->Lexer(), &lexer);
  EXPECT_EQ(lexer.GetToken(3)->Line(), 1);  // CR LF is one line end
  EXPECT_EQ(lexer.GetToken(3)->Column(), 2);
  EXPECT_EQ(lexer.GetToken(5)->Line(), 3);  // two LFs are two
  EXPECT_EQ(lexer.GetToken(5)->PositionText(), "in rij 4, kolom 2");

  EXPECT_EQ(lexer.NextToken(error)->AsText(), "[");
  for (int i = 1; i < 7; ++i)
    lexer.NextToken(error);
  EXPECT_TRUE(lexer.AtEndOfTokens());
  EXPECT_EQ(lexer.NextToken(error), nullptr);
  EXPECT_EQ(error, "Onverwacht einde van de tokens bij het parsen van JSON");

  lexer.Reset();
  EXPECT_EQ(lexer.TokenCount(), 0);
  EXPECT_EQ(lexer.ReadPosition(), 1);
}

TEST(JSONLexer, Errors) {
  struct Case {
    std::string text;
    std::string error;
  };
  // Messages are compared whole. For an unexpected character the position is the one after it: in
  // "[\nx" the x is character 3 and the message says 4. For invalid UTF-8 it is the bad sequence's
  // own place, 3 after the bracket and the quote. Lone surrogates are reported with the column
  // after the closing quote, and of two the first is named. The last text is two brackets over the
  // limit: 1048576 + 2 = 1048578.
  const Case cases[] = {
      {R"(["\x"])", R"(Onbekend character x na de \ opin rij 1 en col 5)"},
      {"[\nx", "Lex-fout in positie 4"},
      {"[\xc3\xa9]", "Lex-fout in positie 3"},
      {"[-x]", "Lex-fout in positie 4"},
      {"[--1]", "Lex-fout in positie 4"},
      {"[tru", "onverwacht einde van JSON-string"},
      {"[trux]", "Verwacht: 'e', gevonden 'x' in rij 1 en col 6"},
      {"[nul", "onverwacht einde van JSON-string"},
      {R"(["abc)", "onverwacht einde van JSON-string"},
      {R"(["\)", R"(Onverwacht einde na \)"},
      {R"(["\u12)",
       R"(Onveracht einde: de unicode decoding (\uXXXX) moet 4 hex-getallen bevatten.)"},
      {R"(["\u12G4"])", "'G' is geen hexadecimaal character in rij 1 en col 8"},
      {"[1.", "onverwacht einde van JSON-string"},
      {"[1.5", "onverwacht einde van JSON-string"},
      {"[1e", "Na de e in een floatingpoint moeten getallen of een - komen"},
      {"[1.5e-]", "Na de e in een floatingpoint moeten getallen of een - komen"},
      {"[1E+]", "Na de e in een floatingpoint moeten getallen of een - komen"},
      {"[-", "onverwacht einde van JSON-string"},
      {R"(["\uD800"])",
       R"(incorrecte unicode codering: losse surrogaat '\uD800' in rij 1 en col 10)"},
      {R"(["\uDE00\uD83D"])",
       R"(incorrecte unicode codering: losse surrogaat '\uDE00' in rij 1 en col 16)"},
      {"[\"\xff\"]", "Ongeldige UTF-8-code in de JSON-tekst in positie 3"},
      {"[\"\xc3", "Ongeldige UTF-8-code in de JSON-tekst in positie 3"},
      {"[\"\xed\xa0\x80\"]", "Ongeldige UTF-8-code in de JSON-tekst in positie 3"},  // a surrogate
      {"[" + std::string(TJSONLexer::MaxTextSize, ' ') + "]",
       "De JSON-tekst is te groot: 1048578 bytes, er worden ten hoogste 1048576 bytes gelezen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    TJSONLexer lexer;
    lexer.SetText(c.text);
    std::string error;
    lexer.Tokenize(error);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(ParseError(c.text), c.error);  // Parse answers the lexer's message
  }
}

TEST(JSONLexer, Unescape) {
  struct Case {
    std::string text;
    std::string value;
    std::string error;
  };
  const Case cases[] = {
      {R"(a\u00e9b)",
       "a\xc3\xa9"
       "b",
       ""},
      {R"(\u20AC)", "\xe2\x82\xac", ""},
      {R"(\uD83D\uDE00!)", "\xf0\x9f\x98\x80!", ""},
      {R"(\u0041\u0000)", std::string("A\0", 2), ""},
      {R"(\"\/\\\n\r\t\b\f)", "\"/\\\n\r\t\b\f", ""},
      {R"(a\qb)", "ab", ""},  // an unknown escape is dropped
      {R"(abc\)", "abc", R"(Na de \ wordt een karakter verwacht. Onverwacht einde van string)"},
      {R"(x\u12g4)", "x", "incorrecte unicode codering: 'G'"},
      {R"(x\u12)", "x", "incorrecte unicode codering: ''"},
      {R"(\uD83Dx)", "", R"(incorrecte unicode codering: losse surrogaat '\uD83D')"},
      {R"(\uD83D\u0041)", "", R"(incorrecte unicode codering: losse surrogaat '\uD83D')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string value, error;
    JSONUnescape(c.text, value, error);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(error, c.error);
  }
}

TEST(JSONParser, Messages) {
  struct Case {
    std::string text;
    std::string error;
  };
  // A comma after the last element or pair is accepted, but not one in place of the first element.
  // Nesting may reach 256 levels; the 257th gives its message before the absent closing brackets
  // do. Three hundred braces never get that deep, because a key must follow a brace and the second
  // brace already stops the parse. In the komma case ten characters are consumed up to the quote
  // after b, so the column is 11.
  const Case cases[] = {
      {"{}", ""},
      {"[]", ""},
      {"[1,2,]", ""},
      {R"({"a":1,})", ""},
      {"[1] [2", ""},  // nothing after the root's end is looked at
      {"5", "Een JSON waarde moet met een [ of een { beginnen en niet met '5'"},
      {R"("s")", "Een JSON waarde moet met een [ of een { beginnen en niet met 's'"},
      {"true", "Een JSON waarde moet met een [ of een { beginnen en niet met 'true'"},
      {"", "Er is niks te parsen"},
      {" \r\n\t", "Er is niks te parsen"},
      {"[1 2]", "Verwacht een , of een ]"},
      {"[1", "Verwacht een , of een ]"},
      {"[1,", "Onverwacht einde van de tokens bij het parsen van JSON"},
      {"[", "Onverwacht einde bij het analyseren van een een array"},
      {"[:]", "Niet verwachte waarde: ':'"},
      {"[}", "Niet verwachte waarde: '}'"},
      {"{1:2}", "Onverwacht token: '1'"},
      {"[{", "Onverwacht einde van de te parsen string bij het lezen van een JSONObject"},
      {R"({"a" 1})", "Er wordt een : verwacht, maar er komt 1"},
      {R"({"a")", "Onverwacht einde van de tokens bij het parsen van JSON"},
      {R"({"a":1 "b":2})",
       "Er wordt een , (komma) verwacht, maar er staat: b (TJSON_STRING) in rij 1, kolom 11"},
      {R"({"a":[1})", "Verwacht een , of een ]"},
      {"[,]", "Error in createParseValueByToken"},
      {R"({"a":})", "Error in createParseValueByToken"},
      {std::string(256, '[') + std::string(256, ']'), ""},
      {std::string(257, '['), "De JSON-tekst is te diep genest: meer dan 256 niveaus"},
      {"[" + std::string(300, '{'), "Onverwacht token: '{'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    EXPECT_EQ(ParseError(c.text), c.error);
  }
}

TEST(JSONParser, TreeTextAndRepeatedKeys) {
  TJSONParser parser;
  parser.SetText(R"( { "a" : 1 , "b":[ 1e5, -3, "x\"y", null, {}, [] ], "a": 2 } )");
  std::string error;
  parser.Parse(error);
  ASSERT_EQ(error, "");
  auto* root = static_cast<TJSONParseObject*>(parser.Root());
  ASSERT_TRUE(Is<TJSONParseObject>(root));
  // The text is written without spaces, with numbers and string escapes as they stood: 1e5 is not
  // turned into 100000. Value(), checked further down, gives the decoded string instead.
  EXPECT_EQ(root->AsText(), R"({"a":2,"b":[1e5,-3,"x\"y",null,{},[]]})");
  EXPECT_EQ(root->PairCount(), 2);  // the repeated key keeps its place, takes the last value
  EXPECT_EQ(root->GetPair(0)->Key(), "a");
  EXPECT_EQ(IndexOfKey(root->Pairs(), "b"), 1);
  EXPECT_EQ(IndexOfKey(root->Pairs(), "c"), -1);
  EXPECT_EQ(root->FindProperty("a")->AsText(), "2");

  // Parents lead from every node up to the parser.
  auto* b = static_cast<TJSONParseArray*>(root->FindProperty("b"));
  EXPECT_EQ(b->Count(), 6);
  EXPECT_TRUE(Is<TJSONParseString>(b->GetElement(2)));
  EXPECT_EQ(b->GetElement(2)->Value(), "x\"y");
  EXPECT_EQ(b->GetElement(3)->Value(), "null");
  EXPECT_EQ(GetParser(b->GetElement(4)), &parser);
  EXPECT_EQ(GetParser(root), &parser);
  EXPECT_THROW(parser.Parse(error), EZylAssertion);  // a parser parses one text
}

TEST(JSONParser, PathLookups) {
  TJSONParser parser;
  std::string error;
  EXPECT_EQ(parser.FindPath("a", error), nullptr);
  EXPECT_EQ(error, "Lege parser");
  parser.SetText(R"({"a":[10,{"b":"x"}],"t":true,"f":false,"big":12345678901,"e":"\u20ac",)"
                 R"("k.y":1,"":"leeg","n":-3})");
  parser.Parse(error);
  ASSERT_EQ(error, "");

  struct Case {
    const char* path;
    std::string value;
    std::string error;
  };
  // One dot at the start or end of a path is ignored. A node that is no string yields its text. A
  // dot separates names, so the key "k.y" cannot be reached. An index on an object is looked up as
  // a property with an empty name, which the inner object lacks. An index too large for an integer
  // gives the same message as one that is no number.
  const Case strings[] = {
      {"a[1].b", "x", ""},
      {"a[1]", R"({"b":"x"})", ""},
      {"a", R"([10,{"b":"x"}])", ""},
      {"a.", R"([10,{"b":"x"}])", ""},
      {".a[0]", "10", ""},
      {"e", "\xe2\x82\xac", ""},
      {"a[0].x", "", ""},  // runs past a simple value: nothing found, nothing reported
      {"", "", "Lege zoekstring"},
      {"a[2]", "", "Index is 2, terwijl maximaal 1 is toegestaan"},
      {"c", "", "Kan property 'c' niet vinden in object"},
      {"k.y", "", "Kan property 'k' niet vinden in object"},
      {"a[x]", "", "fout tijdens het inlezen van de arrayindex in findNode"},
      {"a[99999999999]", "", "fout tijdens het inlezen van de arrayindex in findNode"},
      {"a[0", "", "Verwacht wordt ]"},
      {"a[1][0]", "", "Kan property '' niet vinden in object"},
  };
  for (const Case& c : strings) {
    SCOPED_TRACE(c.path);
    // Starting from "old" shows that a look-up without a result empties the value.
    std::string value = "old";
    parser.GetString(c.path, error, value);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(error, c.error);
  }

  EXPECT_EQ(parser.GetInt("a[0]", error), 10);
  // The last case above left a message in error, so this shows that a successful look-up clears
  // it.
  EXPECT_EQ(error, "");
  EXPECT_EQ(parser.GetInt("n", error), -3);
  EXPECT_EQ(error, "");
  // A failure answers -1, which could also be a stored value; only error tells them apart.
  EXPECT_EQ(parser.GetInt("a[1].b", error), -1);
  EXPECT_EQ(error, "'x' is not a valid integer value");
  // 12345678901 is a valid JSON number but lies above the 32-bit limit of 2147483647.
  EXPECT_EQ(parser.GetInt("big", error), -1);
  EXPECT_EQ(error, "'12345678901' is not a valid integer value");
  EXPECT_EQ(parser.GetInt("c", error), -1);
  EXPECT_EQ(error, "Kan property 'c' niet vinden in object");

  EXPECT_TRUE(parser.GetBool("t", error));
  EXPECT_EQ(error, "");
  EXPECT_FALSE(parser.GetBool("f", error));
  EXPECT_EQ(error, "");
  EXPECT_FALSE(parser.GetBool("a[0]", error));
  EXPECT_EQ(error, R"(In de JSON is "10" niet true of false)");
  EXPECT_FALSE(parser.GetBool("c", error));
  EXPECT_EQ(error, "Kan property 'c' niet vinden in object");

  // An empty key is valid JSON; only a path cannot name it.
  auto* root = static_cast<TJSONParseObject*>(parser.Root());
  EXPECT_EQ(root->FindProperty("")->Value(), "leeg");

  TJSONParser arrays;
  arrays.SetText("[[1,2],[3]]");
  arrays.Parse(error);
  EXPECT_EQ(arrays.GetInt("[0][1]", error), 2);
  EXPECT_EQ(arrays.GetInt("[1][0]", error), 3);
  // A path may leave out its first opening bracket: "1][0]" finds the same 3 as "[1][0]".
  EXPECT_EQ(arrays.GetInt("1][0]", error), 3);
}

TEST(JSONParser, Compare) {
  struct Case {
    const char* a;
    const char* b;
    std::string message;
  };
  // Differing counts are reported even where the shared elements match, as for [1] against [1,2].
  // Pairs are compared by place, not by key, so the same pairs in another order differ. true and
  // false are separate classes and so differ by class, not by value.
  const Case cases[] = {
      {R"({"a":[1,"x",true,null]})", R"({"a":[1,"x",true,null]})", ""},
      {"[1]", "[2]",
       "Het eerste element  'TJSONParseNumber' heeft waarde '1', het tweede element "
       "'TJSONParseNumber' heeft waarde '2'"},
      {"[1]", R"(["1"])",
       R"(Het eerste element '1' is van class 'TJSONParseNumber', het tweede element '"1"' is van )"
       "class 'TJSONParseString'"},
      {"[true]", "[false]",
       "Het eerste element 'true' is van class 'TJSONParseTrue', het tweede element 'false' is "
       "van class 'TJSONParseFalse'"},
      {"[1]", "[1,2]", R"(In array "[1]" zijn er 1 elementen in array "[1,2]" zijn er 2)"},
      {R"({"a":1})", "{}", R"(In object "{"a":1}" zijn er 1 elementen in object "{}" zijn er 0)"},
      {R"({"a":1,"b":2})", R"({"b":2,"a":1})", "De key in een object is 'a' maar is 'b'"},
      {R"({"a":[1]})", R"({"a":[5]})",
       "Het eerste element  'TJSONParseNumber' heeft waarde '1', het tweede element "
       "'TJSONParseNumber' heeft waarde '5'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
    TJSONParser a, b;
    std::string error, message;
    a.SetText(c.a);
    a.Parse(error);
    b.SetText(c.b);
    b.Parse(error);
    a.Root()->Compare(*b.Root(), message);
    EXPECT_EQ(message, c.message);
  }
}

TEST(JSONParser, NodesMadeApart) {
  // A token without a lexer belongs to the node that holds it.
  auto value = createParseValueByToken(new TJSON_NUMBER("42"));
  EXPECT_EQ(value->AsText(), "42");
  TJSON_COMMA comma;
  // A comma is no value and is refused. It is a local object here, so the call must leave it
  // undeleted when it throws.
  EXPECT_THROW(createParseValueByToken(&comma), EJSONParseError);

  TJSONParseArray array;
  // The array takes the node over through the move; the returned pointer owns nothing and is
  // usable as long as the array holds the node.
  TJSONParseBase* element = array.AddElement(std::move(value));
  EXPECT_EQ(GetParser(element), nullptr);
  EXPECT_EQ(array.AsText(), "[42]");
  // A node that were its own parent would make the walk upwards endless.
  EXPECT_THROW(SetJSONParent(element, element), EZylAssertion);
}

// Every prefix of a document, and every byte swapped for a troublesome one,
// must give a message or a tree: never a crash or a read past the text (the
// sanitizer build checks the latter).
TEST(JSONParser, DamagedInputNeverCrashes) {
  const std::string doc =
      R"({"message":"Nieuwe versie \u20AC \uD83D\uDE00","messageShowTime":5,"needsUpdate":true,)"
      R"("updateUrl":"http:\/\/x\/y","list":[1.5e3,-2,null,[{}],{"a":[false]}]})";
  // These bytes upset different things: strings, escapes, the structure, numbers, and the
  // encoding, with a UTF-8 lead byte that lacks its continuation and 0xFF, which UTF-8 never uses.
  const char bad[] = {'\0', '"', '\\', '[', '{', ',', ':', '-', 'e', '\xc3', '\xff'};
  int parsed = 0;
  // n also takes the full length: the prefix is then the whole document, and the size test below
  // keeps the swap from writing past its last byte.
  for (size_t n = 0; n <= doc.size(); ++n) {
    if (ParseError(doc.substr(0, n)).empty()) ++parsed;
    for (char b : bad) {
      std::string damaged = doc;
      if (n < doc.size()) damaged[n] = b;
      // The answer is not looked at, because some swaps leave valid JSON, such as an e for a
      // letter of the message.
      ParseError(damaged);
    }
  }
  // The root's brace closes with the last byte, so every shorter prefix is incomplete.
  EXPECT_EQ(parsed, 1);  // only the whole document is complete

  TJSONParser parser;
  parser.SetText(doc);
  std::string error;
  parser.Parse(error);
  ASSERT_EQ(error, "");
  std::string message;
  parser.GetString("message", error, message);
  EXPECT_EQ(message, "Nieuwe versie \xe2\x82\xac \xf0\x9f\x98\x80");
  parser.GetString("updateUrl", error, message);
  EXPECT_EQ(message, "http://x/y");
  EXPECT_TRUE(parser.GetBool("needsUpdate", error));
  EXPECT_EQ(parser.GetInt("messageShowTime", error), 5);
}

}  // namespace
