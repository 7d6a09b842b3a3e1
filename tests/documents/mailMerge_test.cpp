// The merge pass and the release of merge marks: fields filled with text,
// rich text and pictures or left alone, captions that come only with their
// value, and only kept fields merged again.
#include "documents/mailMerge.h"

#include <QBuffer>
#include <QImage>
#include <QTextCursor>
#include <map>

#include "docDescribe.h"
#include "docTestApp.h"
#include "documents/ZylhufuRich.h"
#include "documents/rtfReader.h"
#include "documents/rtfWriter.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Builds a two-paragraph letter with six merge fields and runs the merge over it, then checks the
// resulting text, the marks left on the runs and the order in which the resolver was asked. Each
// test starts from a fresh letter, so a merge in one never shows in another. Resolve supplies the
// values and records every code it is asked for, while Fields reads back from the run formats what
// is still a field. The later tests read their own letters from RTF and repeat the merge after a
// save.
class MailMerge : public DocTest {
 protected:
  MailMerge() {
    PrepareDocument(doc_);
    QTextCursor c(&doc_);
    c.insertText("Geachte ", Plain());
    Field(c, "klantNaam", true);
    c.insertText(", factuur ", Plain());
    Field(c, "fctNummer", false);
    c.insertText(" van ", Plain());
    Field(c, "onbekend", false);
    c.insertBlock(QTextBlockFormat(), Plain());
    Field(c, "memo", false);
    c.insertText(" logo: ", Plain());
    Field(c, "logo", false);
    c.insertText(" leeg:", Plain());
    Field(c, "leeg", false);
  }
  static QTextCharFormat Plain() { return PlainCharFormat(); }
  // The field lives in the character format, not in the text: the «code» text is only a
  // placeholder, and a merge finds the field by its kind and code.
  static void Field(QTextCursor& c, const QString& code, bool bold) {
    QTextCharFormat f = Plain();
    if (bold) f.setFontWeight(QFont::Bold);
    SetField(f, TDocFieldKind::Merge, code);
    c.insertText(QStringLiteral("«%1»").arg(code), f);
  }
  // Five of the six codes get a value. "leeg" gets an empty text, which counts as filled, whereas
  // "onbekend" falls through to Unchanged and stays a field.
  TMergeValue Resolve(const QString& code) {
    asked_.push_back(code.toStdString());
    if (code == "klantNaam") return TMergeValue::Text("Jansen & Zn.");
    if (code == "fctNummer") return TMergeValue::Text("2024-0017");
    if (code == "memo") return TMergeValue::RichText("{\\rtf1 {\\b vet} memo}");
    if (code == "logo") return TMergeValue::Picture(RedPng(8, 4), 2304, 1152);
    if (code == "leeg") return TMergeValue::Text("");
    return TMergeValue::Unchanged();
  }
  // Goes by runs, so a field filled with an empty text has no run left and drops out of the list.
  std::vector<std::string> Fields() const {
    std::vector<std::string> fields;
    for (const TDocRun& run : DocumentRuns(doc_))
      if (FieldKindOf(run.format) == TDocFieldKind::Merge)
        fields.push_back(FieldCodeOf(run.format).toStdString() + "=" + run.text.toStdString() +
                         (IsFilledField(run.format) ? " (gevuld)" : ""));
    return fields;
  }
  QTextDocument doc_;
  std::vector<std::string> asked_;
};

TEST_F(MailMerge, FillsEveryFieldAsTheResolverSays) {
  EXPECT_EQ(MergeFields(doc_, [this](const QString& code) { return Resolve(code); }), 5);
  // The reverse of document order: the merge asks from the last field back to the first.
  EXPECT_THAT(asked_, ElementsAre("leeg", "logo", "memo", "onbekend", "fctNummer", "klantNaam"));
  EXPECT_EQ(doc_.toPlainText().toStdString(),
            "Geachte Jansen & Zn., factuur 2024-0017 van «onbekend»\nvet memo logo: \uFFFC leeg:");
  // Only text values keep a field mark. The rich text and the picture replace theirs, and "leeg"
  // has no text left to carry one.
  EXPECT_THAT(Fields(), ElementsAre("klantNaam=Jansen & Zn. (gevuld)",
                                    "fctNummer=2024-0017 (gevuld)", "onbekend=«onbekend»"));
  const std::string text = docdescribe::Describe(doc_);
  // The value takes over the bold of its field; klantNaam is the only field inserted bold.
  EXPECT_THAT(text, HasSubstr("run \"Jansen & Zn.\" {Arial 24hp b field1:klantNaam}"));
  EXPECT_THAT(text, HasSubstr("run \"vet\" {Arial 24hp b}"));
  EXPECT_THAT(text, HasSubstr(" 2304x1152\n"));
}

TEST_F(MailMerge, RichTextPicturesAreCarriedOver) {
  QTextDocument memo;
  PrepareDocument(memo);
  QTextCursor c(&memo);
  c.insertText("met plaatje ", PlainCharFormat());
  InsertPicture(c, RedPng(8, 4), 300, 150);
  const std::string rtf = WriteRtf(memo);
  MergeFields(doc_, [&](const QString& code) {
    return code == "memo" ? TMergeValue::RichText(rtf) : TMergeValue::Unchanged();
  });
  const std::string text = docdescribe::Describe(doc_);
  // Every other field is left Unchanged, so this picture can only come from the memo. Its byte
  // count must equal that of the PNG put in.
  EXPECT_THAT(text, HasSubstr(std::to_string(RedPng(8, 4).size()) + "B 300x150"));
}

TEST_F(MailMerge, AnUnreadableRichTextKeepsItsField) {
  EXPECT_THROW(MergeFields(doc_,
                           [](const QString& code) {
                             return code == "memo" ? TMergeValue::RichText("{\\rtf1 {")
                                                   : TMergeValue::Text("x");
                           }),
               ERtfError);
  // Since the merge runs backwards, "leeg" and "logo" are already filled when the memo throws, and
  // they stay filled.
  EXPECT_THAT(doc_.toPlainText().toStdString(), HasSubstr("«memo»"));
  EXPECT_THAT(doc_.toPlainText().toStdString(), HasSubstr("logo: x leeg:x"));
}

TEST_F(MailMerge, ReleasedMarksLeaveOnlyKeptFieldsForTheNextMerge) {
  MergeFields(doc_, [this](const QString& code) { return Resolve(code); });
  // The keep list holds the filled-in text, not the field code.
  const std::vector<QString> keep{"2024-0017"};
  ReleaseMergeMarks(doc_, &keep);
  // klantNaam keeps its text but is no longer a field. "onbekend" was never filled, so releasing
  // leaves it alone although it is not in the list.
  EXPECT_THAT(Fields(), ElementsAre("fctNummer=2024-0017 (gevuld)", "onbekend=«onbekend»"));
  // The kept field survives a save, and a second merge touches only it and the
  // field nobody filled.
  QTextDocument saved;
  ReadRtf(saved, WriteRtf(doc_));
  std::vector<std::string> asked;
  MergeFields(saved, [&](const QString& code) {
    asked.push_back(code.toStdString());
    return TMergeValue::Text("2024-0018");
  });
  EXPECT_THAT(asked, ElementsAre("onbekend", "fctNummer"));
  EXPECT_THAT(saved.toPlainText().toStdString(), HasSubstr("Jansen & Zn., factuur 2024-0018"));
  ReleaseMergeMarks(saved, nullptr);
  bool anyFilled = false;
  for (const TDocRun& run : DocumentRuns(saved))
    anyFilled |= IsFilledField(run.format);
  EXPECT_FALSE(anyFilled);
}

// A caption (\b) and a closing text (\f) of a field print only with a value,
// as a letter read from its template has them, also after it was saved.
TEST_F(MailMerge, ACaptionComesOnlyWithItsValue) {
  // The backslashes pass through C++, then RTF, then the field instruction. The last field's
  // caption thus ends up as tel. followed by a quote, and its closing text as a single quote.
  const std::string rtf =
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 "
      "{\\field{\\*\\fldinst MERGEFIELD tel \\\\b \"Telefoon \"}{\\fldrslt tel}}\\par "
      "over te maken{\\field{\\*\\fldinst MERGEFIELD reknr \\\\b \" op rekening \" "
      "\\\\* MERGEFORMAT}{\\fldrslt reknr}}.\\par "
      "{\\field{\\*\\fldinst MERGEFIELD naam \\\\f \",\"}{\\fldrslt naam}} "
      "{\\field{\\*\\fldinst MERGEFIELD \"contact tel\" \\\\b \"tel. \\\\\"\" \\\\f \"\\\\\"\"}"
      "{\\fldrslt x}}}";
  // at() throws on a code that is not in the map, so "contact tel" has to arrive as one code, with
  // its space and without its quotes.
  const std::map<QString, std::string> gevuld = {{"tel", "010-5550123"},
                                                 {"reknr", "NL91ABNA0417164300"},
                                                 {"naam", "Mevr. Bakker"},
                                                 {"contact tel", "06-1"}};
  const char* const vol =
      "Telefoon 010-5550123\nover te maken op rekening NL91ABNA0417164300.\n"
      "Mevr. Bakker, tel. \"06-1\"";
  for (const bool opgeslagen : {false, true}) {
    SCOPED_TRACE(opgeslagen ? "saved and read again" : "as read");
    QTextDocument brief;
    ReadRtf(brief, rtf);
    if (opgeslagen) {
      QTextDocument kopie;
      ReadRtf(kopie, WriteRtf(brief));
      ReadRtf(brief, WriteRtf(kopie));
    }
    // Copied before the merge below fills brief, so that the empty case starts from unfilled
    // fields.
    QTextDocument leeg;
    ReadRtf(leeg, WriteRtf(brief));
    MergeFields(brief, [&](const QString& code) { return TMergeValue::Text(gevuld.at(code)); });
    EXPECT_EQ(brief.toPlainText().toStdString(), vol);
    MergeFields(leeg, [](const QString&) { return TMergeValue::Text(""); });
    // The spaces around "op rekening" belong to the caption and vanish with it, leaving "maken."
    // intact. The last paragraph keeps just the space between its two fields.
    EXPECT_EQ(leeg.toPlainText().toStdString(), "\nover te maken.\n ");
  }
}

// One macro twice side by side stays two fields, as read and after it was
// saved: each is filled, none swallows the other.
TEST_F(MailMerge, OneMacroTwiceSideBySideStaysTwoFields) {
  // Both fields have the same code and look, with no text between them. QTextDocument joins
  // neighbouring text of equal format into one fragment, so something in their formats must differ
  // to keep them apart.
  const std::string rtf =
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 "
      "{\\field{\\*\\fldinst MERGEFIELD Datum}{\\fldrslt Datum}}"
      "{\\field{\\*\\fldinst MERGEFIELD Datum}{\\fldrslt Datum}}}";
  for (const bool opgeslagen : {false, true}) {
    SCOPED_TRACE(opgeslagen ? "saved and read again" : "as read");
    QTextDocument brief;
    ReadRtf(brief, rtf);
    if (opgeslagen) {
      QTextDocument kopie;
      ReadRtf(kopie, WriteRtf(brief));
      ReadRtf(brief, WriteRtf(kopie));
    }
    // Fields run together would give a count of 1 and a single "17-12".
    EXPECT_EQ(MergeFields(brief, [](const QString&) { return TMergeValue::Text("17-12"); }), 2);
    EXPECT_EQ(brief.toPlainText().toStdString(), "17-1217-12");
  }
}

}  // namespace
