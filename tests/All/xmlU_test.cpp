// The XML writer pieces: replacement table, stack of open elements, writer.
#include "All/xmlU.h"

#include <gtest/gtest.h>

namespace {

// Turns text into XML in three cooperating pieces: a converter replaces special characters, a
// stack remembers the names of the open elements, and the writer uses both to put indented tags
// into a memory stream. An element is closed by popping its name, so opening and closing must
// balance. The tests compare the complete output, including spaces and line ends.
TEST(XmlCharConverter, ReplacesSpecialCharactersOnlyWhenActive) {
  TXmlCharConverter conv;
  EXPECT_EQ(conv.Convert("a<b & \"c\" 'é'>"), "a&lt;b &amp; &quot;c&quot; &apos;é&apos;&gt;");
  conv.SetEntry('x', "[x]");
  EXPECT_EQ(conv.Convert("xx"), "[x][x]");
  // A replacement of eleven characters is refused, while the three of "[x]" fit.
  EXPECT_THROW(conv.SetEntry('y', "12345678901"), EZylAssertion);
  conv.SetActive(false);
  EXPECT_EQ(conv.Convert("<x>"), "<x>");
}

TEST(StringStack, PopsInReverseAndRefusesAnEmptyPop) {
  TStringStack stack;
  stack.Push("a");
  stack.Push("b");
  EXPECT_EQ(stack.Pop(), "b");
  EXPECT_EQ(stack.Pop(), "a");
  EXPECT_TRUE(stack.IsEmpty());
  try {
    stack.Pop();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Pop van een lege stack");
  }
}

// The writer is built from the other three members, and members are initialised in order of
// declaration, so w has to stay last.
class XmlWriterTest : public ::testing::Test {
 protected:
  TXmlCharConverter conv;
  TMemoryStream out;
  TStringStack open;
  TXmlWriter w{conv, out, open};
};

TEST_F(XmlWriterTest, NestedElementsWithAttributesAndIndentation) {
  w.OpenElementWith("prj", {"id", "oms"}, {"7", "a&b"});
  w.OpenPlainElement("prjdl");
  w.WriteFmt("%d", 5);
  w.Write("");
  w.CloseElement();
  w.CloseElement();
  // Each level indents by one space and tag lines end in CR LF. Text from WriteFmt gets neither,
  // so "5" runs straight into the indentation of the closing tag.
  EXPECT_EQ(w.GetText(),
            " <prj id = \"7\" oms = \"a&amp;b\">\r\n"
            "  <prjdl>\r\n"
            "5"
            "  </prjdl>\r\n"
            " </prj>\r\n");
  // Reading the text back must leave the stream at its end, where further writing belongs.
  EXPECT_EQ(out.Position(), out.Size());
  EXPECT_THROW(w.OpenElementWith("x", {"a"}, {}), EZylAssertion);
}

TEST_F(XmlWriterTest, ClosingWithNothingOpenWritesNothing) {
  EXPECT_THROW(w.CloseElement(), Exception);
  // The pop fails before a closing tag is written, so the output stays empty.
  EXPECT_EQ(w.GetText(), "");
}

TEST_F(XmlWriterTest, CDataKeepsTextWholeAndCannotBeEndedEarly) {
  w.WriteCDataText("<b>€</b>");
  // The sequence that ends a section is split over two: the first holds "a]]" and the second ">b".
  // A reader joins them to the original text.
  w.WriteCDataText("a]]>b");
  EXPECT_EQ(w.GetText(),
            "<![CDATA[<b>€</b>]]>\r\n"
            "<![CDATA[a]]]]><![CDATA[>b]]>\r\n");
}

}  // namespace
