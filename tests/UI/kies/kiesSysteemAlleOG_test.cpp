// The all-substrates system chooser beside the calculation editor: a click
// on a line's system cell applies the chooser's system to the line, a line
// of another substrate is refused with a warning.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "All/widgets/zylComponents.h"
#include "UI/calc/calcFormU.h"
#include "UI/kies/kiesRegistratieU.h"
#include "UI/kies/kiesSysteemAlleOGU.h"
#include "UI/uiTestSupport.h"
#include "calcDemoFixture.h"
#include "classes/bewerkingU.h"
#include "classes/concrArtikelU.h"
#include "classes/systeemU.h"
#include "compon/SortGrid.h"
#include "recordingSessionUI.h"

// Answers the article question with the given article.
class TAlleOGArtikelUI : public TRecordingSessionUI {
 public:
  int KiesArtikel(const std::vector<std::string>& caption, TObject* object, bool flag,
                  TIdList& lijst, TObject* bouwdeel) override {
    TRecordingSessionUI::KiesArtikel(caption, object, flag, lijst, bouwdeel);
    return mrOk;
  }
  TArtikel* GetGekozenArtikel() override { return artikel; }
  TArtikel* artikel = nullptr;
};

class KiesSysteemAlleOG : public TCalcDemoTest {
 protected:
  KiesSysteemAlleOG() {
    TestApp();
    RegisterKiesForms();
    ui.calls.clear();
  }
  static void VerwerkAlleOG() {
    for (int i = 0; i < 5; ++i)
      QApplication::processEvents();
  }
  static std::vector<TBewerking*> BewerkingenVan(TProjectDeelRegel* regel) {
    std::vector<TBewerking*> out;
    for (int i = 0; i < regel->BewerkingCount(); ++i)
      out.push_back(regel->GetBewerking(i)->GetBewerking());
    return out;
  }
  TScriptedRunner runner;
};

TEST_F(KiesSysteemAlleOG, AClickOnTheSystemCellAppliesTheChosenSystem) {
  TProjectDeelRegel* regel = Regel(0, 0, 0);
  Tondergrond* ondergrond = regel->GetBouwdeel()->GetOndergrond();
  // A second system on the line's substrate, of one operation of it.
  auto* eigen = new TSysteem(950, true);
  eigen->SetCode("O950");
  eigen->SetOndergrond(ondergrond);
  auto* sb = new TSysteemBewerking();
  sb->SetBewerking(regel->GetBewerking(0)->GetBewerking());
  eigen->AddSysteemBewerking(sb, false);
  catalogus.AddSysteem(eigen);
  // A line of another substrate, made for the test.
  Tondergrond* ander = nullptr;
  TBouwdeel* anderDeel = nullptr;
  for (int i = 0; i < catalogus.BouwdeelCount() && anderDeel == nullptr; ++i)
    if (catalogus.GetBouwdeel(i)->GetOndergrond() != ondergrond &&
        catalogus.GetBouwdeel(i)->GetOndergrond() != nullptr) {
      anderDeel = catalogus.GetBouwdeel(i);
      ander = anderDeel->GetOndergrond();
    }
  ASSERT_NE(anderDeel, nullptr);

  runner.Then([&](QDialog& dialog) {
    auto& calcForm = dynamic_cast<TbaseCalcForm&>(dialog);
    calcForm.SelecteerRijObject(regel);
    calcForm.UpdateActions();
    ASSERT_TRUE(calcForm.Actie("actKiesSysteem")->isEnabled());
    calcForm.Actie("actKiesSysteem")->trigger();
    VerwerkAlleOG();
    auto* kiezer = FindChildOfClass<TkiesSysteemAlleOndergrondenForm>(&calcForm);
    ASSERT_NE(kiezer, nullptr);
    EXPECT_TRUE(kiezer->isVisible());
    EXPECT_EQ(calcForm.SysteemKiezer(), kiezer);
    EXPECT_FALSE(calcForm.Actie("actKiesSysteem")->isEnabled());  // one at a time
    EXPECT_EQ(kiezer->Ondergrond(), ondergrond);
    EXPECT_EQ(kiezer->cbOndergrond->currentText().toStdString(), ondergrond->GetName());
    for (int i = 0; i < kiezer->cbOndergrond->count(); ++i)
      EXPECT_NE(kiezer->cbOndergrond->itemText(i).toStdString(), "Glas");
    EXPECT_EQ(kiezer->cbOndergrond->itemText(0).toStdString(), "Alle");
    // The grid has the focus, and gets it back after a substrate is chosen.
    EXPECT_TRUE(kiezer->grSystemen->hasFocus());
    kiezer->cbOndergrond->setFocus();
    emit kiezer->cbOndergrond->activated(kiezer->cbOndergrond->currentIndex());
    VerwerkAlleOG();
    EXPECT_TRUE(kiezer->grSystemen->hasFocus());

    // The chooser tells the editor its current system.
    int rij = -1;
    for (int r = 1; r < kiezer->grSystemen->RowCount(); ++r)
      if (kiezer->grSystemen->GetRowObject(r) == eigen) rij = r;
    ASSERT_GT(rij, 0);
    kiezer->grSystemen->SetRow(rij);
    VerwerkAlleOG();
    EXPECT_EQ(calcForm.GekozenSysteem(), "O950");

    // Applied to the line with a click on its system cell: its operations go.
    TAlleOGArtikelUI artikelUI;
    artikelUI.artikel = regel->GetBewerking(1)->GetConcrArtikel()->GetArtikel();
    artikelUI.answers["VraagBewerkingenKopie"] = 0;
    // A real click on the line's yellow cell.
    const QRect cel =
        calcForm.Grid()->CellRect(calcForm.Kolommen().GridKolom(ckSysteem), calcForm.RijVan(regel));
    ASSERT_FALSE(cel.isEmpty());
    QTest::mouseClick(calcForm.Grid()->viewport(), Qt::LeftButton, Qt::NoModifier, cel.center());
    VerwerkAlleOG();
    EXPECT_EQ(artikelUI.CallsOf("VraagBewerkingenKopie").size(), 1u);
    EXPECT_EQ(BewerkingenVan(regel), std::vector<TBewerking*>{sb->GetBewerking()});
    EXPECT_EQ(regel->GetBewerking(0)->GetSysteem(), eigen);

    // A line of another substrate: the warning, and the line stays.
    const int voor = calc->ElementCount();
    calcForm.SelecteerRijObject(regel);
    calcForm.AddChosenBouwdelen(false, {anderDeel->GetID()});
    ASSERT_EQ(calc->ElementCount(), voor + 1);
    auto* anderRegel = dynamic_cast<TProjectDeelRegel*>(Deel(0, 0)->GetRegelElt(1));
    ASSERT_NE(anderRegel, nullptr);
    ASSERT_EQ(anderRegel->GetBouwdeel(), anderDeel);
    artikelUI.calls.clear();
    calcForm.PasGekozenSysteemToe(calcForm.RijVan(anderRegel));
    VerwerkAlleOG();
    EXPECT_EQ(anderRegel->BewerkingCount(), 0);
    EXPECT_EQ(artikelUI.CallsOf("ShowMessage"),
              std::vector<std::string>{"Bouwdeel " + anderDeel->GetName() + " heeft ondergrond " +
                                       ander->GetName() +
                                       ",\r\nterwijl het systeem O950 bedoeld "
                                       "is voor ondergrond " +
                                       ondergrond->GetName()});

    // "Alle" lists every system; "Sluit" ends the choice.
    kiezer->KiesOndergrond(nullptr);
    EXPECT_EQ(kiezer->grSystemen->RowCount(), catalogus.SysteemCount() + 1);
    kiezer->btnSluit->click();
    VerwerkAlleOG();
    EXPECT_EQ(calcForm.SysteemKiezer(), nullptr);
    EXPECT_EQ(calcForm.GekozenSysteem(), "");
    EXPECT_TRUE(calcForm.Actie("actKiesSysteem")->isEnabled());
    dialog.done(mrOk);
  });
  TcalcForm form;
  form.Execute(false, nullptr, -1, calc);
}
