// The staff list through its preview: only the staff in service, a header
// and a row per member on the list's tab stops, a long place cut to its
// column; its PDF shows the rows; the staff macros go back afterwards.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QTextBlock>

#include "UI/printpreview/printPrevBasePersoneelFormU.h"
#include "documents/docTestApp.h"
#include "documents/rtfDocument.h"
#include "documents/sessieMacrosU.h"
#include "previewFixture.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The test puts staff members into the session, opens the preview through its form class and
// inspects the filled document from a step that runs while the window is open. That step also
// exports the PDF and closes the window, which lets the call return. The PDF text and the macro
// source are checked afterwards. The fixture's helper gives members the same details except for
// name, place and leaving date, the values the list has to treat differently.
class PersoneelLijst : public TPreviewTest {
 protected:
  Tpersoneel* Lid(const std::string& naam, const std::string& plaats, TDateTime uitDienst) {
    auto* p = new Tpersoneel(-1, true);
    p->SetName(naam);
    p->SetStraat("Laan 4");
    p->SetPostcode("3511 AB");
    p->SetPlaats(plaats);
    p->SetTelefoon("030-1234");
    p->SetSofinummer("123456782");
    p->SetInDienst(Today() - 400);
    p->SetUitDienst(uitDienst);
    ZylSession().AddPersoneel(p);
    return p;
  }
};

TEST_F(PersoneelLijst, OnlyStaffInServiceWithLongPlacesCut) {
  // An empty leaving date means still in service; the second member left ten days ago and must be
  // missing from the list.
  Lid("Jansen", "Nieuwerkerk aan den IJssel", EmptyDate);
  Lid("Vertrokken", "Ede", Today() - 10);
  TBrief* lijst = ZylSession().Brieven().FindBriefById(108);
  ASSERT_NE(lijst, nullptr);
  std::unique_ptr<TZylBaseForm> form = CreateFormOfClass(FindFormClass(2024), nullptr);
  auto& staf = dynamic_cast<TprintPrevPersoneelForm&>(*form);
  const std::string pdf = home / "personeel.pdf";
  runner.Then([&](QDialog&) {
    std::vector<QTextBlock> rijen;
    // Rows are recognised by their tabs, which leaves out the title. One header and one member
    // make two.
    for (QTextBlock b = staf.Document()->begin(); b.isValid(); b = b.next())
      if (b.text().contains('\t')) rijen.push_back(b);
    ASSERT_EQ(rijen.size(), 2u);
    EXPECT_EQ(rijen[0].text().toStdString(),
              "Naam\tStraat\tPostcode\tPlaats\tTelefoon\tMobiel\tSofi-nummer");
    const QStringList cellen = rijen[1].text().split('\t');
    ASSERT_EQ(cellen.size(), 7);
    EXPECT_EQ(cellen[0].toStdString(), "Jansen");
    EXPECT_TRUE(cellen[3].endsWith("...")) << cellen[3].toStdString();
    // Without its three dots the cell must be the beginning of the full place name.
    EXPECT_TRUE(QString("Nieuwerkerk aan den IJssel").startsWith(cellen[3].chopped(3)));
    EXPECT_EQ(cellen[6].toStdString(), "123456782");
    const std::vector<TTabStop> tabs = twips::TabStops(rijen[1].blockFormat());
    // Seven cells are separated by six tabs, hence six stops.
    ASSERT_EQ(tabs.size(), 6u);
    EXPECT_EQ(tabs[0].position, 3000);
    EXPECT_EQ(tabs[5].position, 10500);
    staf.ExportPdf(pdf);
    // With the change flag cleared, closing has nothing to ask about.
    staf.SetModified(false);
    staf.Actie("actSluit")->trigger();
  });
  EXPECT_EQ(dynamic_cast<TBriefVenster&>(staf).ExecuteBrief(*lijst, nullptr), mrOk);
  EXPECT_TRUE(runner.Done());
  TMacrohandler& macros = *SessionMacroHandler();
  // During the preview the staff macros may read from another object; after closing, the source
  // must be the handler's own again.
  EXPECT_EQ(macros.FindMacro("persNaam")->GetBron(), macros.GetPersoneel());

  // The "-" makes pdftotext write to standard output, where the helper picks the text up.
  const std::string tekst = PopplerTool("pdftotext", {QString::fromStdString(pdf), "-"});
  SCOPED_TRACE(tekst);
  EXPECT_THAT(tekst, HasSubstr("Overzicht personeel"));
  EXPECT_THAT(tekst, HasSubstr("Jansen"));
  EXPECT_THAT(tekst, HasSubstr("Sofi-nummer"));
  EXPECT_THAT(tekst, Not(HasSubstr("Vertrokken")));
}

}  // namespace
