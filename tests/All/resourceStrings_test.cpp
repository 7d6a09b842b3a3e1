// Numbered text blocks: comments, blank lines, headers, item classes, defects.
#include "All/resourceStrings.h"

#include <gtest/gtest.h>

namespace {

// Feeds short sets of lines to LoadResourceStrings, which starts an item at each "number:" header
// and collects the lines below it as that item's text. This class exists to show that items are
// made of the class passed in. Other tests cover repeated numbers, input without items, stored
// text that must be refused and the rules for a single line.
class TSqlStatementDummy : public TResourceString {
  ZYL_CLASS(TSqlStatementDummy, TResourceString)
};

TEST(ResourceStrings, BlocksCommentsAndBlankLines) {
  TXStringList lines{"  // kop van het bestand",
                     "",
                     "1:",
                     "select * from klant",
                     "",
                     "2: //comment",
                     "select *",
                     "from norm // x",
                     "   ",
                     "3:",
                     "4 : met spatie",
                     "  where a = 'http://x' "};
  TResourceStringList list;
  LoadResourceStrings(lines, TSqlStatementDummy::StaticClass(), list);
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list[0]->ClassType(), TSqlStatementDummy::StaticClass());
  // The blank line below the statement is dropped, and each line that is kept ends in CRLF.
  EXPECT_EQ(list.FindById(1)->Text, "select * from klant\r\n");
  // Only the comment is cut off; the space before it stays.
  EXPECT_EQ(list.FindById(2)->Text, "select *\r\nfrom norm \r\n");
  EXPECT_EQ(list.FindById(3)->Text, "");                        // two headers in a row
  EXPECT_EQ(list.FindById(4)->Text, "  where a = 'http:\r\n");  // "//" cuts inside quotes too
  EXPECT_EQ(list.FindById(5), nullptr);
}

TEST(ResourceStrings, DuplicateNumbersFirstWinsAndEmptyInputGivesNothing) {
  TResourceStringList list;
  LoadResourceStrings(TXStringList{"7:", "a", "7:", "b"}, TResourceString::StaticClass(), list);
  EXPECT_EQ(list.FindById(7)->Text, "a\r\n");
  TResourceStringList empty;
  LoadResourceStrings(TXStringList{"", " // niets"}, TResourceString::StaticClass(), empty);
  EXPECT_TRUE(empty.IsEmpty());
}

TEST(ResourceStrings, DefectsOfTheStoredTextAreAssertions) {
  TResourceStringList list;
  // Text above the first header belongs to no number, so it is refused.
  EXPECT_THROW(
      LoadResourceStrings(TXStringList{"select 1", "1:"}, TResourceString::StaticClass(), list),
      EZylAssertion);
  EXPECT_THROW(LoadResourceStrings(TXStringList{"-1: x"}, TResourceString::StaticClass(), list),
               EZylAssertion);
  // A negative number is refused after a valid block as well, not only at the start.
  EXPECT_THROW(
      LoadResourceStrings(TXStringList{"1:", "a", "-2:"}, TResourceString::StaticClass(), list),
      EZylAssertion);
}

TEST(ResourceStrings, LineRules) {
  struct Case {
    const char* line;
    int id;
  };
  // The result -10 means "not a header". Spaces around the number and text after the colon are
  // allowed, but the number must be whole.
  for (const Case& c : {Case{"12: //update klant", 12}, Case{" 3 :x", 3}, Case{"abc: 1", -10},
                        Case{"12", -10}, Case{":", -10}, Case{"1.5:", -10}}) {
    EXPECT_EQ(ResourceLineId(c.line), c.id) << c.line;
    EXPECT_EQ(IsResourceHeader(c.line), c.id != -10) << c.line;
  }
  EXPECT_EQ(StripLineComment("a // b // c"), "a ");
  EXPECT_EQ(StripLineComment("zonder"), "zonder");
}

}  // namespace
