// TXStringList: stream layout, text and key=value lines, sorted lists, files.
#include "All/XStringList.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "All/zylStream.h"
#include "common/tempFolder.h"

namespace {

using Bytes = std::vector<uint8_t>;

TEST(XStringList, StreamLayout) {
  TMemoryStream s;
  TXStringList{"", "ab"}.SaveToStream(s);
  // A four-byte count, low byte first, then for each string a four-byte length and its bytes
  // without a terminator. The empty string is just its length 0.
  EXPECT_EQ(s.Bytes(), (Bytes{2, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 'a', 'b'}));
  // Saving leaves the position at the end of the stream, so it must be rewound before loading.
  s.SetPosition(0);
  TXStringList l{"x"};
  l.LoadFromStream(s);  // appends
  EXPECT_EQ(l.ToVector(), (std::vector<std::string>{"x", "", "ab"}));
}

TEST(XStringList, LoadingOddCountsAndShortStreams) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> expected;
  };
  // A count of -1 loads as no strings, while a length of -2 still yields one entry, an empty one.
  // The explicit sizes are needed because the data contains zero bytes.
  const Case cases[] = {
      {"negative count", std::string("\xFF\xFF\xFF\xFF", 4), {}},
      {"negative length", std::string("\x01\x00\x00\x00\xFE\xFF\xFF\xFF", 8), {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMemoryStream s(c.bytes);
    TXStringList l;
    l.LoadFromStream(s);
    EXPECT_EQ(l.ToVector(), c.expected);
  }
  // Promises 5 bytes and holds 3. The literal is split because the letters abc are hex digits and
  // would otherwise be taken into the \x00 escape.
  TMemoryStream cut(
      std::string("\x01\x00\x00\x00\x05\x00\x00\x00"
                  "abc",
                  11));
  EXPECT_THROW(TXStringList().LoadFromStream(cut), EStreamError);
}

TEST(XStringList, TextReadsAnyLineBreakAndWritesCrLf) {
  TXStringList l;
  l.SetText("a\r\nb\nc\rd\r\n\r\ne");
  EXPECT_EQ(l.ToVector(), (std::vector<std::string>{"a", "b", "c", "d", "", "e"}));
  // Each line gets a CR LF, the last one too, so a trailing empty string survives as a second line
  // break.
  EXPECT_EQ(TXStringList({"a", ""}).Text(), "a\r\n\r\n");
  l.SetText("");
  EXPECT_TRUE(l.IsEmpty());
}

TEST(XStringList, KeyValueLines) {
  TXStringList l{"EMAIL=info@x.nl", "geen is", "URL=a=b"};
  EXPECT_EQ(l.Values("email"), "info@x.nl");
  EXPECT_EQ(l.Values("URL"), "a=b");
  EXPECT_EQ(l.Values("geen is"), "");
  EXPECT_EQ(l.Names(2), "URL");
  EXPECT_EQ(l.Names(1), "");
  // The name is matched without regard to case, but the whole line is rewritten, so it takes the
  // caller's spelling: URL becomes url.
  l.SetValues("url", "c");
  EXPECT_EQ(l[2], "url=c");
  l.SetValues("NIEUW", "1");
  EXPECT_EQ(l.IndexOfName("nieuw"), 3);
  // Setting an empty value removes the line. Three lines plus NIEUW minus EMAIL leaves 3.
  l.SetValues("EMAIL", "");
  EXPECT_EQ(l.IndexOfName("EMAIL"), -1);
  EXPECT_EQ(l.Count(), 3);
}

TEST(XStringList, CaseAndSortedLists) {
  TXStringList l{"Beta", "alfa"};
  EXPECT_EQ(l.IndexOf("BETA"), 0);
  l.SetCaseSensitive(true);
  EXPECT_EQ(l.IndexOf("BETA"), -1);
  l.SetCaseSensitive(false);

  // Switching sorting on also reorders the strings already present. From here Add chooses the
  // position, which is why Put and Insert at a given index raise an error further on.
  l.SetSorted(true);
  EXPECT_EQ(l.ToVector(), (std::vector<std::string>{"alfa", "Beta"}));
  EXPECT_EQ(l.Add("ALFA"), 0);  // dupIgnore answers the existing entry
  EXPECT_EQ(l.Count(), 2);
  EXPECT_EQ(l.Add("gamma"), 2);
  EXPECT_EQ(l.IndexOf("GAMMA"), 2);
  l.SetDuplicates(dupError);
  EXPECT_THROW(l.Add("beta"), EListError);
  l.SetDuplicates(dupAccept);
  l.Add("beta");
  EXPECT_EQ(l.Count(), 4);
  EXPECT_THROW(l.Put(0, "z"), EListError);
  EXPECT_THROW(l.Insert(0, "z"), EListError);
  int index = -1;
  EXPECT_FALSE(l.Find("b", index));
  // On a miss, Find reports where the string would go: "b" comes after alfa and before both
  // spellings of beta, so 1.
  EXPECT_EQ(index, 1);
}

TEST(XStringList, ObjectsTravelWithTheirStrings) {
  TObject a, b;
  TXStringList l;
  l.AddObject("b", &b);
  l.AddObject("a", &a);
  l.Sort();
  EXPECT_EQ(l.Objects(0), &a);
  EXPECT_EQ(l.IndexOfObject(&b), 1);
  // The operands are swapped to sort descending; the objects must move along with their strings.
  l.CustomSort([](const std::string& x, const std::string& y) { return y.compare(x); });
  EXPECT_EQ(l[0], "b");
  EXPECT_EQ(l.Objects(0), &b);
}

TEST(XStringList, TextFilesSkipByteOrderMark) {
  TTempFolder tmp;
  const std::string file = tmp / "a.txt";
  TMemoryStream(
      "\xEF\xBB\xBF"
      "één\r\ntwee")
      .SaveToFile(file);
  TXStringList l{"weg"};
  l.LoadFromFile(file);  // replaces
  EXPECT_EQ(l.ToVector(), (std::vector<std::string>{"één", "twee"}));
  l.SaveToFile(file);
  TMemoryStream m;
  m.LoadFromFile(file);
  // The byte order mark is dropped on loading and not written back, and the last line gains the
  // line break it lacked.
  EXPECT_EQ(m.DataString(), "één\r\ntwee\r\n");
}

}  // namespace
