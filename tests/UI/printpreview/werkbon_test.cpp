// The crew's work orders on the demo project: the staff chosen among the
// shown ones in service, the two fill-in tables read back from the RTF with
// their rows, texts and cell widths, the refusals before any preview, a
// template without a marker or a macro list without the macro; the extended
// work order's hours times the asked percentage in every row and total,
// its question (bad text, a remembered 0 or out-of-bounds value, cancel) and
// its refusal of a quick calculation.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextTable>

#include "All/zylDates.h"
#include "All/zylValidate.h"
#include "UI/baseForms/baseKiesIdObjectenFormU.h"
#include "UI/printpreview/core/emailSenderU.h"
#include "UI/printpreview/core/werkbonOpbouwU.h"
#include "UI/printpreview/printPrevBaseWerkbonFormU.h"
#include "UI/printpreview/printPrevWerkbonUitgebreidFormU.h"
#include "UI/relaties/relatiesRegistratieU.h"
#include "classes/calcU.h"
#include "classes/memento/memento.h"
#include "classes/personeelU.h"
#include "classes/projectdeelU.h"
#include "classes/systeemU.h"
#include "documents/rtfReader.h"
#include "documents/rtfWriter.h"
#include "previewFixture.h"

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Builds one RTF merge field: the starred destination holds the instruction with the code, and
// fldrslt holds the result text a plain reader would show, here just "x". The merge has to replace
// the field as a whole.
std::string WerkbonVeld(const char* code) {
  return std::string("{\\field{\\*\\fldinst MERGEFIELD ") + code + "}{\\fldrslt x}}";
}

// Puts body between a first line "Werkbon" and a last line "Einde". The page is 11906 twips wide
// with side margins of 1418, which leaves 9070 for text. The first test computes its column widths
// from the same numbers, so change them together. The body must end its own paragraphs, since
// "Einde" follows it directly.
std::string WerkbonSjabloon(const std::string& body) {
  return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}"
         "\\paperw11906\\paperh16838\\margl1418\\margr1418\\f0\\fs20 Werkbon\\par " +
         body + "Einde\\par}";
}

// One table as read back: widths in twips, cell texts by row and then column, and whether the
// first heading cell starts in a bold font.
struct TGelezenTabel {
  int rijen = 0, kolommen = 0;
  std::vector<int> breedtes;
  std::vector<std::vector<std::string>> cellen;
  bool kopVet = false;
};

// The tables of the document written as RTF and read back.
std::vector<TGelezenTabel> WerkbonTabellenUitRtf(const QTextDocument& doc) {
  // Going through the writer and the reader means the tests see what survives in the RTF, not what
  // the document holds in memory.
  QTextDocument terug;
  ReadRtf(terug, WriteRtf(doc));
  std::vector<TGelezenTabel> tabellen;
  // The iterator yields blocks as well as frames. For a plain block currentFrame() is null, so the
  // cast gives null and the block is skipped. Only tables directly under the root frame are
  // collected.
  for (auto it = terug.rootFrame()->begin(); !it.atEnd(); ++it) {
    auto* table = qobject_cast<QTextTable*>(it.currentFrame());
    if (table == nullptr) continue;
    TGelezenTabel t;
    t.rijen = table->rows();
    t.kolommen = table->columns();
    for (const QTextLength& l : table->format().columnWidthConstraints())
      t.breedtes.push_back(twips::FromFormat(l.rawValue()));
    for (int r = 0; r < t.rijen; ++r) {
      t.cellen.emplace_back();
      for (int c = 0; c < t.kolommen; ++c) {
        const QTextTableCell cel = table->cellAt(r, c);
        QTextCursor k = cel.firstCursorPosition();
        k.setPosition(cel.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        t.cellen.back().push_back(k.selectedText().toStdString());
      }
    }
    // An empty first cell has no fragment to dereference, so the atEnd() check must come first;
    // the heading then counts as not bold.
    const QTextBlock kop = table->cellAt(0, 0).firstCursorPosition().block();
    t.kopVet =
        !kop.begin().atEnd() && kop.begin().fragment().charFormat().fontWeight() >= QFont::DemiBold;
    tabellen.push_back(t);
  }
  return tabellen;
}

std::vector<std::string> WerkbonAlineas(const QTextDocument& doc) {
  std::vector<std::string> alineas;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    alineas.push_back(b.text().toStdString());
  return alineas;
}

// A work order whose macro list lacks the staff-lines macro.
class TWerkbonZonderPersoneelMacro : public TprintPrevWerkbonForm {
 public:
  using TprintPrevWerkbonForm::TprintPrevWerkbonForm;
  void PrepareMacros() override {
    TprintPrevWerkbonForm::PrepareMacros();
    // The base class has to fill the list first. Counting down keeps the remaining indexes right
    // when Delete moves later macros forward.
    for (int i = Macros().Count() - 1; i >= 0; --i)
      if (Macros().Get(i)->InheritsFrom(TWerkbonPersoneelRegelsMacro::StaticClass()))
        Macros().Delete(i);
  }
};

// Fixture for a work order run from start to end. A test queues one handler per expected dialog on
// the runner, in the order in which the dialogs open: the chooser with Kies, then the preview
// inside Toon. Toon executes the form, and the handlers leave what they saw in the fields below
// for the test to check.
class WorkOrder : public TPreviewTest {
 protected:
  WorkOrder() {
    RegisterRelatieForms();
    // The demo's own staff member is hidden: only these are candidates.
    for (Tpersoneel* p : ZylSession().Personeel())
      p->SetVisible(false);
    // Only Schilder and Blijver should be offered: 9002 is hidden and 9003 left service yesterday,
    // while the leaving date of 9004 is still 30 days ahead and 9001 has none.
    Personeel(9001, "Schilder", true, EmptyDate);
    Personeel(9002, "Verborgen", false, EmptyDate);
    Personeel(9003, "Vertrokken", true, Today() - 1);
    Personeel(9004, "Blijver", true, Today() + 30);
    letter.SetName("Werkbon");
    // The staff marker stands on both sides of the article marker, so three tables are expected,
    // with the staff at index 0 and 2 and the articles at index 1.
    SetSjabloon(WerkbonVeld("WerkbonPersoneelregels") + "\\par " +
                WerkbonVeld("WerkbonArtikelRegels") + "\\par " +
                WerkbonVeld("WerkbonPersoneelregels") + "\\par ");
  }
  void Personeel(int id, const std::string& naam, bool zichtbaar, TDateTime uitDienst) {
    auto* p = new Tpersoneel(id, zichtbaar);
    p->SetName(naam);
    p->SetUitDienst(uitDienst);
    p->SetEmail(naam + "@voorbeeld.nl");
    ZylSession().Personeel().Add(p);
  }
  // May be called again within a test; the next preview then works from the new template. The
  // second text is a nearly empty RTF document.
  void SetSjabloon(const std::string& body) {
    letter.SetTeksten({WerkbonSjabloon(body), "{\\rtf1\\ansi \\par}"});
  }
  // The chooser: its offered names are kept; the names given are chosen
  // and it is closed with OK (cancelled when kies is false).
  void Kies(std::vector<std::string> namen, bool kies = true) {
    // The names are captured by value because the handler runs later, inside Toon, when the
    // arguments of Kies no longer exist.
    runner.Then([this, namen, kies](QDialog& d) {
      auto* kiezer = dynamic_cast<TKiesIDobjectenForm*>(&d);
      // A failing ASSERT here leaves only the handler; the test itself goes on.
      ASSERT_NE(kiezer, nullptr);
      titel = kiezer->windowTitle().toStdString();
      aangeboden.clear();
      for (int i = 0; i < kiezer->lbLeft->count(); ++i)
        aangeboden.push_back(kiezer->lbLeft->item(i)->text().toStdString());
      // Each item is set explicitly, to false as well, so a selection the chooser made by itself
      // can't slip through. A name that isn't offered is ignored here, so check aangeboden if that
      // matters. The button click then moves the selection across.
      for (int i = 0; i < kiezer->lbLeft->count(); ++i)
        kiezer->lbLeft->item(i)->setSelected(std::find(namen.begin(), namen.end(), aangeboden[i]) !=
                                             namen.end());
      kiezer->btnRightClick();
      if (kies)
        kiezer->SluitenExecute();
      else
        kiezer->AfbrekenExecute();
    });
  }
  // Shows the preview; its document is read while it is shown.
  template <class Form>
  int Toon(Form& form, bool verwachtVoorbeeld = true) {
    // Pass false when the form should refuse. No preview handler is queued then, and a leftover
    // one would make a later runner.Done() check fail.
    if (verwachtVoorbeeld)
      runner.Then([this, &form](QDialog&) {
        // Capturing the form by reference is sound because the handler runs within form.Execute
        // below. The tables and paragraphs are replaced at each preview, but ontvangers is only
        // added to, and after a refusal all three still hold the values of the previous preview.
        tabellen = WerkbonTabellenUitRtf(*form.Document());
        alineas = WerkbonAlineas(*form.Document());
        form.PrepareEmail(home / "werkbon.pdf");
        for (const auto& rij : form.EmailSender()->ShownRows())
          ontvangers.push_back(rij->naam);
        // The modified flag is cleared before the close action is triggered, so the preview closes
        // as an unchanged document.
        form.SetModified(false);
        form.Actie("actSluit")->trigger();
      });
    return form.Execute(project.get(), &letter);
  }
  // Gives the shown messages that begin with one of four known openings; rfind with position 0
  // matches only at the start. Other messages are dropped, so a refusal with a new opening must be
  // added here, or the IsEmpty checks won't notice it. Messages pile up over all previews of one
  // test.
  std::vector<std::string> Meldingen() const {
    std::vector<std::string> eigen;
    for (const std::string& m : ui->CallsOf("ShowMessage"))
      if (m.rfind("U moet", 0) == 0 || m.rfind("Kan ", 0) == 0 ||
          m.rfind("Een uitgebreide", 0) == 0 || m.rfind("Het percentage", 0) == 0)
        eigen.push_back(m);
    return eigen;
  }

  TWerkbonBrief letter;
  std::string titel;
  std::vector<std::string> aangeboden;
  std::vector<TGelezenTabel> tabellen;
  std::vector<std::string> alineas;
  std::vector<std::string> ontvangers;
};

TEST_F(WorkOrder, TablesOfTheChosenStaffAndArticleLinesReadBackFromTheRtf) {
  Kies({"Schilder", "Blijver"});
  TprintPrevWerkbonForm form;
  EXPECT_EQ(Toon(form), mrOk);
  EXPECT_EQ(titel, "Kies personeel voor de werkbon");
  // Hidden and out-of-service staff are never offered.
  EXPECT_THAT(aangeboden, ElementsAre("Schilder", "Blijver"));
  EXPECT_THAT(Meldingen(), IsEmpty());

  // In numbers: 11906 - 2836 = 9070 twips of text width, less 2000 for the name column is 7070,
  // and a seventh of that is 1010. The table has five such day columns, so it is 7050 wide and
  // doesn't fill the line.
  const int dag = (11906 - 2 * 1418 - 2000) / 7;
  ASSERT_EQ(tabellen.size(), 3u);
  // Both staff tables must come out the same, which shows that a marker used twice is filled in
  // twice.
  for (int i : {0, 2}) {
    SCOPED_TRACE(i);
    const TGelezenTabel& t = tabellen[i];
    EXPECT_EQ(t.rijen, 3);
    EXPECT_EQ(t.kolommen, 6);
    EXPECT_THAT(t.breedtes, ElementsAre(2000, dag, dag, dag, dag, dag));
    EXPECT_THAT(t.cellen[0],
                ElementsAre("NAAM", "MAANDAG", "DINSDAG", "WOENSDAG", "DONDERDAG", "VRIJDAG"));
    EXPECT_TRUE(t.kopVet);
    EXPECT_EQ(t.cellen[1][0], "Schilder");
    EXPECT_EQ(t.cellen[2][0], "Blijver");
    // Every day cell is an empty line to write on.
    EXPECT_EQ(t.cellen[1][3], "\u2028");
  }
  const TGelezenTabel& artikelen = tabellen[1];
  // One heading row and 24 lines to fill in.
  EXPECT_EQ(artikelen.rijen, 25);
  EXPECT_EQ(artikelen.kolommen, 3);
  EXPECT_THAT(artikelen.breedtes, ElementsAre(1000, 1100, 6300));
  EXPECT_THAT(artikelen.cellen[0], ElementsAre("AANTAL", "EENHEID", "ARTIKEL"));
  // In an empty article line only the first cell holds a line break; the other two cells are
  // really empty.
  EXPECT_THAT(artikelen.cellen[24], ElementsAre("\u2028", "", ""));
  // No marker is left.
  for (const std::string& a : alineas) {
    // The paragraphs come from the shown document and include those inside table cells, so a
    // marker left in a cell is found too.
    EXPECT_EQ(a.find("&XXXXX&"), std::string::npos);
    EXPECT_EQ(a.find("&####&"), std::string::npos);
  }
  // The chosen staff are the mail's recipients.
  EXPECT_THAT(ontvangers, Contains("Schilder"));
  EXPECT_THAT(ontvangers, Contains("Blijver"));
}

TEST_F(WorkOrder, RefusalsEndWithCancelBeforeAnyPreview) {
  {
    SCOPED_TRACE("cancelled chooser");
    Kies({"Schilder"}, false);
    TprintPrevWerkbonForm form;
    // Cancelling is the user's own choice, so it ends without a message, unlike the two refusals
    // below.
    EXPECT_EQ(Toon(form, false), mrCancel);
    EXPECT_THAT(Meldingen(), IsEmpty());
  }
  {
    SCOPED_TRACE("nobody chosen");
    Kies({});
    TprintPrevWerkbonForm form;
    EXPECT_EQ(Toon(form, false), mrCancel);
    EXPECT_THAT(Meldingen(), ElementsAre("U moet minstens één personeelslid kiezen"));
  }
  {
    SCOPED_TRACE("no visible staff");
    // Vertrokken keeps its visible flag but is out of service, and must not count as available
    // staff. No chooser is queued here, because the refusal has to come before it would open.
    for (Tpersoneel* p : ZylSession().Personeel())
      if (p->GetName() != "Vertrokken") p->SetVisible(false);
    TprintPrevWerkbonForm form;
    EXPECT_EQ(Toon(form, false), mrCancel);
    // The first message is still the one from the block above; only the second belongs to this
    // case.
    EXPECT_THAT(Meldingen(),
                ElementsAre("U moet minstens één personeelslid kiezen",
                            "U moet minimaal 1 zichtbaar personeelslid aangemaakt hebben"));
  }
  // Confirms that both queued choosers really opened.
  EXPECT_TRUE(runner.Done());
}

TEST_F(WorkOrder, MissingMarkerOrMacroLeavesThatTableOut) {
  {
    SCOPED_TRACE("template without the article marker");
    SetSjabloon(WerkbonVeld("WerkbonPersoneelregels") + "\\par ");
    Kies({"Schilder"});
    TprintPrevWerkbonForm form;
    EXPECT_EQ(Toon(form), mrOk);
    // A template may leave out the article marker: that table is simply not made, and no message
    // is shown.
    ASSERT_EQ(tabellen.size(), 1u);
    EXPECT_EQ(tabellen[0].kolommen, 6);
    EXPECT_THAT(Meldingen(), IsEmpty());
  }
  {
    SCOPED_TRACE("macro list without the staff macro");
    SetSjabloon(WerkbonVeld("WerkbonPersoneelregels") + "\\par " +
                WerkbonVeld("WerkbonArtikelRegels") + "\\par ");
    Kies({"Schilder"});
    TWerkbonZonderPersoneelMacro form;
    EXPECT_EQ(Toon(form), mrOk);
    ASSERT_EQ(tabellen.size(), 1u);
    EXPECT_EQ(tabellen[0].kolommen, 3);
    // A missing staff macro is reported, but the preview still opens and the article table is
    // still filled in.
    EXPECT_THAT(Meldingen(),
                ElementsAre("Kan personeelregels-markering niet uit macro's herleiden"));
  }
}

TEST_F(WorkOrder, SiteNotesArePlainProjectPreviewsOfTheDemoTemplates) {
  // For these numbers only the registration of a form class is checked; the loop below opens three
  // of them.
  for (int id : {2009, 2010, 2011, 2021, 2025, 2028, 1097}) {
    SCOPED_TRACE(id);
    EXPECT_NE(FindFormClass(id), nullptr);
  }
  // No staff are asked: the preview is the only dialog.
  for (int id : {2010, 2011, 2025}) {
    SCOPED_TRACE(id);
    TBrief* demo = ZylSession().Brieven().FindBriefById(id);
    ASSERT_NE(demo, nullptr);
    // The form is made from its number alone, as an unknown type. It is run through TBriefVenster,
    // and the handler sees it as a project preview; that cast is to a reference, so a wrong type
    // throws instead of giving null.
    std::unique_ptr<TZylBaseForm> form = CreateFormOfClass(FindFormClass(id), nullptr);
    auto* venster = dynamic_cast<TBriefVenster*>(form.get());
    ASSERT_NE(venster, nullptr);
    std::string tekst;
    runner.Then([&](QDialog&) {
      auto& voorbeeld = dynamic_cast<TprintPrevBasePrjForm&>(*form);
      tekst = voorbeeld.Document()->toPlainText().toStdString();
      voorbeeld.SetModified(false);
      voorbeeld.Actie("actSluit")->trigger();
    });
    EXPECT_EQ(venster->ExecuteBrief(*demo, project.get()), mrOk);
    EXPECT_TRUE(runner.Done());
    EXPECT_THAT(tekst, HasSubstr(project->GetCode()));
    EXPECT_THAT(tekst, HasSubstr("Akkoord opdrachtgever"));
    // Finding this word in the plain text would mean that a field instruction ended up in the
    // letter as text.
    EXPECT_EQ(tekst.find("MERGEFIELD"), std::string::npos);
  }
  EXPECT_THAT(Meldingen(), IsEmpty());
}

// ---- The extended work order ----

class ExtendedWorkOrder : public WorkOrder {
 protected:
  // Replaces the template of the base fixture but keeps its staff. calc points into the current
  // project, so a test that assigns another project must fetch it again before using it.
  ExtendedWorkOrder() {
    SetSjabloon(WerkbonVeld("WerkbonOfferteInfo") + "\\par ");
    calc = static_cast<TCalc*>(project->GetCalc());
  }
  // The question: each text typed over what the field shows and confirmed
  // with Enter (it must still be open), the shown text kept first; cancelled
  // when the last text is null.
  void Vraag(std::vector<const char*> teksten) {
    // Queue this after Kies, since the staff are chosen before the percentage is asked.
    runner.Then([this, teksten](QDialog& d) {
      auto* vraag = dynamic_cast<TaskUrenPercentageForm*>(&d);
      ASSERT_NE(vraag, nullptr);
      vraagTitel = vraag->windowTitle().toStdString();
      QLineEdit* veld = vraag->PercEdit();
      voorgesteld = veld->text().toStdString();
      // The field must have the focus as soon as the question opens, so the user can type at once.
      EXPECT_EQ(vraag->focusWidget(), veld);
      for (const char* tekst : teksten) {
        if (tekst == nullptr) {
          vraag->CancelAction()->trigger();
          return;
        }
        // This check runs before each text, so from the second one on it proves that the previous
        // answer was refused and the question stayed open.
        ASSERT_TRUE(vraag->isVisible()) << tekst;
        // Select all and delete first clear the proposed text. For an empty text nothing is typed
        // after that, so Enter confirms an empty field.
        QTest::keyClick(veld, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(veld, Qt::Key_Delete);
        QTest::keyClicks(veld, QString::fromUtf8(tekst));
        QTest::keyClick(veld, Qt::Key_Return);
      }
    });
  }
  // Stores a percentage as if an earlier question had been answered with it, through a question
  // form that is never shown. It writes the list directly, so values the question itself would not
  // propose can be stored too.
  void Onthoud(float percentage) {
    TaskUrenPercentageForm vraag;
    vraag.LoadSettings();
    SetMementoFloatList(*vraag.Memento(), 1, TFloatList{percentage});
  }
  // Compares whole paragraphs, so tabs and spaces must match exactly.
  static bool Heeft(const std::vector<std::string>& alineas, const std::string& tekst) {
    return std::find(alineas.begin(), alineas.end(), tekst) != alineas.end();
  }

  TCalc* calc = nullptr;
  std::string vraagTitel, voorgesteld;
};

TEST_F(ExtendedWorkOrder, HoursTimesThePercentageInEveryRowAndTotal) {
  Kies({"Schilder"});
  Vraag({"120"});
  TprintPrevWerkbonUitgebreidForm form;
  EXPECT_EQ(Toon(form), mrOk);
  EXPECT_EQ(vraagTitel, "Uren verhogen/verlagen");
  EXPECT_DOUBLE_EQ(form.UrenFactor(), 1.2);
  // The minutes are multiplied before they are turned into text, so 50 minutes must be shown as
  // 60. Totals are scaled from their own unrounded minutes, not added up from the row texts.
  auto tijd = [](double minuten) { return MinutesToHMText(minuten * 1.2); };
  int regels = 0;
  for (int h = 0; h < calc->HoofdProjectdeelCount(); ++h) {
    THoofdProjectdeel* hoofd = calc->GetHoofdProjectdeel(h);
    for (int d = 0; d < hoofd->ProjectdeelCount(); ++d) {
      auto* deel = static_cast<Tprojectdeel*>(hoofd->GetProjectdeel(d));
      for (int r = 0; r < deel->RegelCount(); ++r) {
        TProjectDeelRegel* regel = deel->GetRegel(r);
        std::string aantal, omtrek, oppervlak;
        // The count is filled in by the call but isn't part of the expected row, which holds name,
        // perimeter, area and time.
        regel->AfmetingenAsStrings(aantal, omtrek, oppervlak);
        EXPECT_TRUE(Heeft(alineas, regel->GetName() + "\t" + omtrek + "\t" + oppervlak + "\t" +
                                       tijd(regel->GetTijd(1))))
            << regel->GetName();
        ++regels;
      }
      EXPECT_TRUE(
          Heeft(alineas, "Totale tijd voor " + deel->GetName() + "\t" + tijd(deel->GetTijd(1))));
    }
    EXPECT_TRUE(
        Heeft(alineas, "Totale tijd voor " + hoofd->GetName() + "\t" + tijd(hoofd->GetTijd(1))));
  }
  // Without at least one line the loops above would check nothing and still pass.
  ASSERT_GT(regels, 0);
  // The space before the tab belongs to the expected text.
  EXPECT_TRUE(Heeft(alineas, "Totale tijd voor hele calculatie \t" + tijd(calc->GetTijd(1))));
  EXPECT_TRUE(Heeft(alineas, "Bouwdeel\tm\tm2\turen"));
  EXPECT_TRUE(Heeft(alineas, "Systeembeschrijvingen"));
  // The work order's own tables are not in this template.
  EXPECT_THAT(tabellen, IsEmpty());
}

TEST_F(ExtendedWorkOrder, OneMainPartGetsNoMainPartTotal) {
  project = MaakDemoProject(ZylSession(), 1, 1, 1);
  // The pointer from the constructor belongs to the replaced project, so it is fetched again.
  calc = static_cast<TCalc*>(project->GetCalc());
  Kies({"Schilder"});
  // With 100 percent the factor is 1, so the times can be compared without scaling.
  Vraag({"100"});
  TprintPrevWerkbonUitgebreidForm form;
  EXPECT_EQ(Toon(form), mrOk);
  THoofdProjectdeel* hoofd = calc->GetHoofdProjectdeel(0);
  // This relies on the main part and its only part having different names; with the same name and
  // time, this check and the next would contradict each other.
  EXPECT_FALSE(Heeft(
      alineas, "Totale tijd voor " + hoofd->GetName() + "\t" + MinutesToHMText(hoofd->GetTijd(1))));
  EXPECT_TRUE(Heeft(alineas, "Totale tijd voor " + hoofd->GetProjectdeel(0)->GetName() + "\t" +
                                 MinutesToHMText(hoofd->GetProjectdeel(0)->GetTijd(1))));
  EXPECT_TRUE(
      Heeft(alineas, "Totale tijd voor hele calculatie \t" + MinutesToHMText(calc->GetTijd(1))));
}

TEST_F(ExtendedWorkOrder, TheQuestionChecksItsTextAndProposesWhatWasRemembered) {
  struct Geval {
    float onthouden;
    // A remembered 0 gives the default 100, 20000 is cut to 10000 and -5000 is raised to -1000. A
    // value within bounds is proposed as it is, with a decimal comma.
    const char* voorgesteld;
  } gevallen[] = {{0, "100"}, {20000, "10000"}, {-5000, "-1000"}, {112.5f, "112,5"}};
  for (const Geval& g : gevallen) {
    SCOPED_TRACE(g.voorgesteld);
    // Needed in every round, since the previous round's answer of 110 has been remembered in the
    // meantime.
    Onthoud(g.onthouden);
    Kies({"Schilder"});
    Vraag({"110"});
    TprintPrevWerkbonUitgebreidForm form;
    EXPECT_EQ(Toon(form), mrOk);
    EXPECT_EQ(voorgesteld, g.voorgesteld);
  }
  // A text that is no number keeps the question open; the answer is
  // remembered for the next one.
  Kies({"Schilder"});
  // The first two texts are refused with a message each; 90 is accepted and gives the factor 0.9.
  Vraag({"12a", "", "90"});
  TprintPrevWerkbonUitgebreidForm form;
  EXPECT_EQ(Toon(form), mrOk);
  EXPECT_DOUBLE_EQ(form.UrenFactor(), 0.9);
  EXPECT_THAT(Meldingen(), ElementsAre("Het percentage is niet geldig: " + CheckFloatText("12a"),
                                       "Het percentage is niet geldig: " + CheckFloatText("")));
  Kies({"Schilder"});
  Vraag({nullptr});
  TprintPrevWerkbonUitgebreidForm volgende;
  // Cancelled: no preview is shown and the answer is cancel.
  EXPECT_EQ(Toon(volgende, false), mrCancel);
  // Proves that the accepted 90 was remembered, and not one of the refused texts.
  EXPECT_EQ(voorgesteld, "90");
  EXPECT_TRUE(runner.Done());
}

TEST_F(ExtendedWorkOrder, AQuickCalculationIsRefused) {
  // Neither a chooser nor a question is queued: the refusal must come before both. calc still
  // points to the earlier project and isn't used here.
  project = MaakSnelDemoProject(ZylSession(), 1);
  TprintPrevWerkbonUitgebreidForm form;
  EXPECT_EQ(Toon(form, false), mrCancel);
  EXPECT_THAT(Meldingen(), ElementsAre(kWerkbonUitgebreidSnelCalc));
  EXPECT_TRUE(runner.Done());
}

}  // namespace
