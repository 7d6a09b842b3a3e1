// Text-index words: the keys a record's text and memo fields give under the
// default stop words and character sets, their upkeep through modify and
// delete, the TEXTSEARCH and TEXTOCCURS answers, and stored settings that run
// over more than one page.
#include <gtest/gtest.h>

#include <set>

#include "dbengine/cursorFixture.h"
#include "kluis/kluisTableMaintenance.h"

namespace {

// Id (primary key), Descr (text-indexed), Notes (text-indexed memo).
struct TTextTable {
  // A null stopWords leaves hasStopWords unset, so the table is created with the engine's default
  // list; a given list is stored with the table and read back through GetStopWords.
  explicit TTextTable(const std::vector<std::string>* stopWords = nullptr) {
    TTableCreateArgs a;
    a.fields = {MakeField("Id", kdtInteger), MakeField("Descr", kdtString, 120),
                MakeField("Notes", kdtBlob, 0, kstMemo)};
    a.indexes = {MakeIndex("", {1})};
    // Slots count from 0 but field numbers from 1: Descr is 2 and Notes is 3, the same numbers
    // that IndexWords puts before each word.
    a.textIndex.SetKeyFieldNumber(0, 2);
    a.textIndex.SetKeyFieldNumber(1, 3);
    if (stopWords != nullptr) {
      a.hasStopWords = true;
      a.stopWords = *stopWords;
    }
    f.Create("Texts", a);
  }
  TCursorFixture f;
};

// The words of the text index as "field:WORD", walked through its keys.
std::multiset<std::string> IndexWords(TDataCursor& c) {
  // The caller's index is put back at the end, because the tests go on with FindKey by Id on the
  // same cursor after this walk.
  const int keep = c.ActiveIndex();
  c.SetIndexNumber(kIndexText);
  std::multiset<std::string> words;
  std::vector<uint8_t> key(c.GetBookmarkSize());
  c.SetToBegin();
  while (c.GetNextRecord(nullptr)) {
    c.GetBookmark(key.data());
    // In the bookmark the word starts at byte 3 and takes at most 61 bytes; strnlen bounds the
    // read, since a word filling all 61 need not end in a zero byte.
    const std::string word(reinterpret_cast<const char*>(key.data() + 3),
                           strnlen(reinterpret_cast<const char*>(key.data() + 3), 61));
    // The field number is stored high byte first: bytes 0 and 2 give 0 * 256 + 2, so "2:".
    words.insert(std::to_string(key[1] * 256 + key[2]) + ":" + word);
  }
  c.SetIndexNumber(keep);
  return words;
}

void Append(TDataCursor& c, int id, const std::string& descr, const std::string& memo = "") {
  TRow r(c);
  r.Init();
  r.SetInt(1, id);
  r.SetText(2, descr);
  // The memo has to be written into the row's buffer before AppendRecord, which takes its words
  // into the index; with an empty text the BLOB is never opened.
  if (!memo.empty()) {
    c.OpenBlob(3, r.data(), {.engineOwned = true, .mode = bomWrite});
    c.PutBlob(3, r.data(), false, uint32_t(memo.size()), memo.data(), 0);
  }
  c.AppendRecord(r.data());
}

TEST(KluisTextIndex, WordsOfATextAsKeys) {
  struct TCase {
    std::string text;
    std::multiset<std::string> words;
  };
  const std::string seventy(70, 'w');
  // Stop words give no key, a hyphen or asterisk parts words while an apostrophe just drops out,
  // 70 letters are cut to 61, and a word repeated within one record gives a single key.
  const std::vector<TCase> cases = {
      {"The cat, the hat", {"2:CAT", "2:HAT"}},
      {seventy, {"2:" + std::string(61, 'W')}},
      {"well-known don't", {"2:WELL", "2:KNOWN", "2:DONT"}},
      {"a*b car car", {"2:B", "2:CAR"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    // A new table for each case keeps the words of the one before out of the comparison.
    TTextTable t;
    TDataCursor& cur = t.f.Open("Texts");
    Append(cur, 1, c.text);
    EXPECT_EQ(IndexWords(cur), c.words);
  }
}

TEST(KluisTextIndex, KeysFollowModifyAndDelete) {
  TTextTable t;
  TDataCursor& c = t.f.Open("Texts");
  Append(c, 1, "red car", "alpha beta");
  Append(c, 2, "green car");
  // CAR is expected twice because each of the two records has its own key for it; a plain set
  // would hide a lost one.
  EXPECT_EQ(IndexWords(c), (std::multiset<std::string>{"2:RED", "2:CAR", "2:GREEN", "2:CAR",
                                                       "3:ALPHA", "3:BETA"}));
  TRow r(c);
  r.SetInt(1, 1);
  ASSERT_TRUE(c.FindKey(r.data(), r.data(), {.fieldCount = 1}));
  // The buffer held only the Id for the search; reading the whole row into it makes the modify
  // start from the stored values.
  ASSERT_TRUE(c.GetCurrentRecord(r.data(), true));
  r.SetText(2, "blue car");
  c.OpenBlob(3, r.data(), {.engineOwned = true, .mode = bomWrite});
  // Emptied first, so that nothing of "alpha beta" remains: ALPHA must leave the index, BETA stay
  // and GAMMA come in.
  c.TruncateBlob(3, r.data(), false, 0);
  c.PutBlob(3, r.data(), false, 10, "beta gamma", 0);
  c.ModifyRecord(r.data());
  EXPECT_EQ(IndexWords(c), (std::multiset<std::string>{"2:BLUE", "2:CAR", "2:GREEN", "2:CAR",
                                                       "3:BETA", "3:GAMMA"}));
  r.SetInt(1, 1);
  ASSERT_TRUE(c.FindKey(r.data(), r.data(), {.fieldCount = 1}));
  c.DeleteRecord(r.data());
  EXPECT_EQ(IndexWords(c), (std::multiset<std::string>{"2:GREEN", "2:CAR"}));
}

// A memo left open and changed for one record buffer gives its words to
// that record only, not to another record posted meanwhile.
TEST(KluisTextIndex, AnotherRecordsOpenMemoStaysOut) {
  TTextTable t;
  TDataCursor& c = t.f.Open("Texts");
  TRow pending(c);
  pending.Init();
  pending.SetInt(1, 1);
  // This memo stays open on the cursor while another row is appended and modified through it,
  // until pending itself is posted.
  c.OpenBlob(3, pending.data(), {.mode = bomWrite});
  c.PutBlob(3, pending.data(), false, 11, "stray words", 0);
  Append(c, 2, "green car");
  EXPECT_EQ(IndexWords(c), (std::multiset<std::string>{"2:GREEN", "2:CAR"}));
  TRow r(c);
  r.SetInt(1, 2);
  ASSERT_TRUE(c.FindKey(r.data(), r.data(), {.fieldCount = 1}));
  ASSERT_TRUE(c.GetCurrentRecord(r.data(), true));
  r.SetText(2, "blue car");
  c.ModifyRecord(r.data());
  EXPECT_EQ(IndexWords(c), (std::multiset<std::string>{"2:BLUE", "2:CAR"}));
  // Only now do the memo's words get their keys, under the record they were written for.
  c.AppendRecord(pending.data());
  EXPECT_EQ(IndexWords(c), (std::multiset<std::string>{"2:BLUE", "2:CAR", "3:STRAY", "3:WORDS"}));
}

TEST(KluisTextIndex, SearchAndOccurrences) {
  TTextTable t;
  TDataCursor& c = t.f.Open("Texts");
  EXPECT_TRUE(c.TextContainsWords(2, "dat*", "A Database of parts"));
  // The asterisk stands for the end of a word only: "dat*" finds Database, "base*" does not.
  EXPECT_FALSE(c.TextContainsWords(2, "base*", "A Database of parts"));
  // A search of nothing but stop words asks for no word at all, so any text satisfies it.
  EXPECT_TRUE(c.TextContainsWords(2, "the of and", "nothing alike"));
  EXPECT_TRUE(c.TextContainsWords(2, "PARTS database", "A Database of parts"));
  EXPECT_FALSE(c.TextContainsWords(2, "parts wheels", "A Database of parts"));
  EXPECT_EQ(c.CountTextOccurrences(2, "car", "car, a red car and a CAR"), 3);
  EXPECT_EQ(c.CountTextOccurrences(2, "ca*", "car cat dog cab"), 3);
  // Four words in the text give three entries: both forms of "the" are counted together under the
  // first spelling, and here the stop word is kept.
  const std::vector<TTextWord> words = c.SplitTextWords("The cat, the hat", false);
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[2].word, "The");
  EXPECT_EQ(words[2].count, 2);
}

TEST(KluisTextIndex, StopWordsOverMorePagesReadBack) {
  std::vector<std::string> stops;
  // Numbers from 1000 to 1599 all have four digits, so the 600 words differ and sort as text in
  // number order.
  for (int i = 0; i < 600; ++i)
    stops.push_back("STOPWORD" + std::to_string(1000 + i));
  TTextTable t(&stops);
  TDataCursor& c = t.f.Open("Texts");
  std::vector<std::string> back = c.GetStopWords();
  std::sort(stops.begin(), stops.end());
  EXPECT_EQ(back, stops);
  EXPECT_GT(c.Table()->IndexFile().GetNextPage(), 2);  // more than one settings page
  // The lower-case stopword1001 matches its upper-case entry and is left out, while every other
  // word gets a key.
  Append(c, 1, "stopword1001 stays out but this one not");
  EXPECT_EQ(IndexWords(c),
            (std::multiset<std::string>{"2:STAYS", "2:OUT", "2:BUT", "2:THIS", "2:ONE", "2:NOT"}));
}

}  // namespace
