// The copy dialogs and the wizard's step forms on their own, offscreen, with
// the user's part scripted: the what-to-copy ticks, the copy target's keys
// and memory, the price rows, and the steps' own rules.
#include <gtest/gtest.h>

#include <QRadioButton>
#include <QtTest/QTest>

#include "UI/baseForms/ZoekFormU.h"
#include "UI/chosePrjDeelFormU.h"
#include "UI/uiTestSupport.h"
#include "UI/whatToCopyFormU.h"
#include "UI/wizard/ChoseWerkMateriaalKindFormU.h"
#include "UI/wizard/KiesProjectFormU.h"
#include "UI/wizard/WantProjectCopyFormU.h"
#include "UI/wizard/choseWhatToCopyPrijzenFormU.h"
#include "UI/wizard/werkadresformU.h"
#include "classes/projectdeelU.h"
#include "compon/SortGrid.h"
#include "compon/recordingUI.h"

namespace {

// The forms' session, with the beep switched on.
class TWizardFormSession : public TFormsSession {
 public:
  bool BeepEnabled() override { return true; }
};

class WizardFormen : public ::testing::Test {
 protected:
  WizardFormen() { TestApp(); }
  TWizardFormSession session;
  TRecordingUI ui;
  TScriptedRunner runner;
};

// The items of the boxes that are ticked, as a set.
uint8_t AangevinktIn(const TbaseWhatToCopyForm& f) {
  uint8_t set = 0;
  for (QCheckBox* box : f.CheckBoxes())
    if (box->isChecked()) set |= static_cast<uint8_t>(1u << box->property("item").toInt());
  return set;
}

}  // namespace

TEST_F(WizardFormen, WhatToCopyTicksByTheRuleAndAnswersOfferedItemsOnly) {
  TwhatToCopyForm f;
  uint8_t gekozen = 0xFF;
  // Measurements and surcharges only: neither carries the other, and the
  // answer never holds a level that was not offered.
  runner.Then([](QDialog& d) {
    auto& w = static_cast<TwhatToCopyForm&>(d);
    ASSERT_EQ(w.CheckBoxes().size(), 2u);
    EXPECT_EQ(w.CheckBoxes()[0]->text().toStdString(), "Meetstaat");
    EXPECT_EQ(w.CheckBoxes()[1]->text().toStdString(), "Toeslagen op project(delen)");
    w.CheckBoxOf(3)->click();
    EXPECT_FALSE(w.CheckBoxOf(3)->isChecked());
    EXPECT_TRUE(w.CheckBoxOf(5)->isChecked());
    w.CheckBoxOf(3)->click();
    w.ActOkExecute();
  });
  EXPECT_EQ(f.Execute("Wat kopiëren?", "Wat wilt u kopiëren?", 0x28, gekozen), 1);
  EXPECT_EQ(gekozen, 0x28);

  // All offered: unticking the main part drops the four levels below it;
  // ticking the operations again brings back the three above.
  runner.Then([](QDialog& d) {
    auto& w = static_cast<TwhatToCopyForm&>(d);
    ASSERT_EQ(w.CheckBoxes().size(), 6u);
    EXPECT_EQ(AangevinktIn(w), 0x3F);
    EXPECT_EQ(w.lblProject->text().toStdString(), "Kies <b>dit</b>");
    w.CheckBoxOf(0)->click();
    EXPECT_EQ(AangevinktIn(w), 0x20);
    w.CheckBoxOf(4)->click();
    EXPECT_EQ(AangevinktIn(w), 0x37);
    w.afbrekenExecute();
  });
  EXPECT_EQ(f.Execute("Wat kopiëren?", "Kies <b>dit</b>", 0x3F, gekozen), 2);
  EXPECT_TRUE(f.Cancelled());

  // Nothing offered: no box, the height kept, nothing chosen.
  const int hoogte = f.height();
  runner.Then([hoogte](QDialog& d) {
    auto& w = static_cast<TwhatToCopyForm&>(d);
    EXPECT_TRUE(w.CheckBoxes().empty());
    EXPECT_EQ(w.height(), hoogte);
    w.ActOkExecute();
  });
  EXPECT_EQ(f.Execute("Wat kopiëren?", "Wat wilt u kopiëren?", 0, gekozen), 1);
  EXPECT_EQ(gekozen, 0);
  EXPECT_EQ(QueryStepState(&f), srNone);
}

TEST_F(WizardFormen, CopyTargetSkipsInvalidTargetsAndRemembersTheChoice) {
  // Two main parts with a part each; a part is copied, so main parts are the
  // valid targets.
  THoofdProjectdeel h0(-1, true), h1(-1, true);
  h0.SetName("Woning");
  h1.SetName("Garage");
  auto* p0 = new Tprojectdeel(-1, true);
  auto* p1 = new Tprojectdeel(-1, true);
  p0->SetName("Kozijnen \"voor\"");
  p1->SetName("Deuren");
  h0.AddProjectdeel(p0, false);
  h1.AddProjectdeel(p1, false);
  // Ids for the remembered target, once the parts are in.
  h0.SetID(10);
  h1.SetID(11);
  const std::vector<TCalcElt*> kandidaten = {&h0, p0, &h1, p1};
  TChosePrjdeelForm f;
  runner.Then([&](QDialog& d) {
    auto& c = static_cast<TChosePrjdeelForm&>(d);
    EXPECT_EQ(c.windowTitle().toStdString(), "Kopiëren van projectdeel");
    EXPECT_EQ(c.lblWaarde[0]->text().toStdString(), "Woning");
    EXPECT_EQ(c.lblWaarde[1]->text().toStdString(), "Kozijnen \"voor\"");
    EXPECT_TRUE(c.lblWaarde[2]->isHidden());
    EXPECT_NE(c.wpTargetHelp->text().toStdString().find(
                  "Selecteer hieronder het hoofdprojectdeel waarin het projectdeel "
                  "\"Kozijnen \"voor\"\" gekopiëerd moet worden"),
              std::string::npos);
    // Nothing remembered: the element's own owner.
    EXPECT_EQ(c.GetGekozen(), &h0);
    QTest::keyClick(c.lbPrjdelen, Qt::Key_Down);
    EXPECT_EQ(c.GetGekozen(), &h1);
    QTest::keyClick(c.lbPrjdelen, Qt::Key_Down);
    EXPECT_EQ(c.GetGekozen(), &h1);
    QTest::keyClick(c.lbPrjdelen, Qt::Key_Up);
    EXPECT_EQ(c.GetGekozen(), &h0);
    // A click on a part moves to the next main part below it, with a beep.
    const QRect rij = c.lbPrjdelen->visualItemRect(c.lbPrjdelen->item(1));
    QTest::mouseClick(c.lbPrjdelen->viewport(), Qt::LeftButton, {}, rij.center());
    EXPECT_EQ(c.GetGekozen(), &h1);
    EXPECT_EQ(ui.beeps, 1);
    c.actOkExecute();
  });
  ASSERT_EQ(f.Execute(p0, kandidaten), 1);
  EXPECT_EQ(f.GetGekozen(), &h1);
  // The choice is remembered for the next copy.
  runner.Then([&](QDialog& d) {
    EXPECT_EQ(static_cast<TChosePrjdeelForm&>(d).GetGekozen(), &h1);
    static_cast<TChosePrjdeelForm&>(d).actCancelExecute();
  });
  EXPECT_EQ(f.Execute(p0, kandidaten), 2);
  // A remembered target that is no candidate now: the owner again.
  runner.Then([&](QDialog& d) {
    EXPECT_EQ(static_cast<TChosePrjdeelForm&>(d).GetGekozen(), &h0);
    static_cast<TChosePrjdeelForm&>(d).actOkExecute();
  });
  EXPECT_EQ(f.Execute(p0, {&h0, p0}), 1);
}

TEST_F(WizardFormen, PriceRowsInTheirOrderAndTheChoiceKeptOnBack) {
  TProject bron;
  bron.SetBtwPerc(9 * MoneyScale);
  TProjectPrijzenStandardPrijzen vergelijking;
  vergelijking.AddVerschil(VerschilNormTijden, "Schuren: 0,5 in plaats van 0,4");
  vergelijking.AddVerschil(VerschilBtw, "BTW");
  vergelijking.AddVerschil(VerschilBouwplaatsFactoren, "Bouwplaatsfactoren: 21 in plaats van 0");
  TchoseWhatToCopyPrijsItemsForm f;
  TVerschilSoorten items = VerschilBit(VerschilNormTijden);
  runner.Then([&](QDialog& d) {
    auto& p = static_cast<TchoseWhatToCopyPrijsItemsForm&>(d);
    ASSERT_EQ(p.Rijen().size(), 3u);
    EXPECT_EQ(p.Rijen()[0].item, VerschilBtw);
    EXPECT_EQ(p.Rijen()[0].bron->text().toStdString(), "BTW project 9%");
    EXPECT_EQ(p.Rijen()[0].uitleg, nullptr);
    EXPECT_TRUE(p.Rijen()[0].standaard->isChecked());
    EXPECT_EQ(p.Rijen()[1].item, VerschilNormTijden);
    EXPECT_TRUE(p.Rijen()[1].bron->isChecked());
    ASSERT_NE(p.Rijen()[1].uitleg, nullptr);
    EXPECT_EQ(p.Rijen()[2].item, VerschilBouwplaatsFactoren);
    // The last row wholly visible above the buttons.
    EXPECT_LE(p.Rijen()[2].paneel->mapTo(&p, QPoint(0, 30)).y(),
              p.btnVolgende->mapTo(&p, QPoint(0, 0)).y());
    p.Rijen()[0].bron->setChecked(true);
    p.Rijen()[2].uitleg->click();
    p.VorigeExecute();
  });
  // "?" explains the site factors in the text window.
  runner.Then([](QDialog& d) {
    auto& info = static_cast<TBigInfoForm&>(d);
    EXPECT_EQ(info.Memo->toPlainText().toStdString(), "Bouwplaatsfactoren: 21 in plaats van 0");
    info.btnOk->click();
  });
  EXPECT_EQ(f.Execute(&vergelijking, bron, items), 1);
  EXPECT_EQ(QueryStepState(&f), srBack);
  EXPECT_EQ(items, VerschilBit(VerschilBtw) | VerschilBit(VerschilNormTijden));
  // "Afbreken": nothing kept.
  runner.Then(
      [](QDialog& d) { static_cast<TchoseWhatToCopyPrijsItemsForm&>(d).AfbrekenExecute(); });
  EXPECT_EQ(f.Execute(&vergelijking, bron, items), 2);
  EXPECT_EQ(items, 0);
}

TEST_F(WizardFormen, KindStepWithoutAKindTicksNoneAndAnExplanationTicksItsKind) {
  TChoseWerkmateriaalKindForm f;
  int kind = 3;
  runner.Then([](QDialog& d) {
    auto& k = static_cast<TChoseWerkmateriaalKindForm&>(d);
    EXPECT_FALSE(k.rbFull->isChecked() || k.rbUren->isChecked() ||
                 k.rbPrijsPerEenheid->isChecked());
    k.VolgendeExecute();
  });
  EXPECT_EQ(f.Execute("Stap 3. Kies het soort calculatie", kind), 1);
  EXPECT_EQ(kind, 3);
  runner.Then([](QDialog& d) {
    auto& k = static_cast<TChoseWerkmateriaalKindForm&>(d);
    EXPECT_TRUE(k.rbFull->isChecked());
    QTest::mouseClick(k.Uitleg(2), Qt::LeftButton);
    EXPECT_TRUE(k.rbPrijsPerEenheid->isChecked());
    EXPECT_FALSE(k.rbFull->isChecked());
    k.VorigeExecute();
  });
  kind = 0;
  EXPECT_EQ(f.Execute("Stap 3. Kies het soort calculatie", kind), 1);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(QueryStepState(&f), srBack);
}

TEST_F(WizardFormen, WorkAddressKeepsItsTextsFillsFromTheCustomerAndChecksTheEmail) {
  auto klant = TKlant::CreateNew();
  klant->SetName("Jansen");
  klant->SetStraat("Dorpsweg 2");
  klant->SetPlaats("Ede");
  klant->SetTelefoon("0318-123456");
  klant->SetEmail("jansen@example.nl");
  TwerkAdresForm f;
  TWerkAdresGegevens g;
  runner.Then([](QDialog& d) {
    auto& w = static_cast<TwerkAdresForm&>(d);
    w.Edit(TwerkAdresForm::Omschrijving)->setText("Schuur");
    w.Edit(TwerkAdresForm::ContactEmail)->setText("geen-apenstaartje");
    w.VolgendeExecute();
    EXPECT_TRUE(w.isVisible());
    // Enter moves on to the next edit and goes no further.
    w.Edit(TwerkAdresForm::Straat)->setFocus();
    QTest::keyClick(w.Edit(TwerkAdresForm::Straat), Qt::Key_Return);
    EXPECT_TRUE(w.isVisible());
    w.Edit(TwerkAdresForm::ContactEmail)->clear();
    w.VolgendeExecute();
  });
  EXPECT_EQ(f.Execute("Stap 2. Vul werkadres en projectomschrijving in.", klant.get(), g), 1);
  // "Volgende" refused the address, and so did leaving the field it went to.
  EXPECT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(g.omschrijving, "Schuur");
  // Back at the step: the texts are kept; "Vul met klant" overwrites the
  // address, phone and contact fields only.
  runner.Then([](QDialog& d) {
    auto& w = static_cast<TwerkAdresForm&>(d);
    EXPECT_EQ(w.Edit(TwerkAdresForm::Omschrijving)->text().toStdString(), "Schuur");
    w.Edit(TwerkAdresForm::Straat)->setText("Oud adres");
    w.btnVulMetKlant->click();
    w.VolgendeExecute();
  });
  EXPECT_EQ(f.Execute("Stap 2. Vul werkadres en projectomschrijving in.", klant.get(), g), 1);
  EXPECT_EQ(g.adres.straat, "Dorpsweg 2");
  EXPECT_EQ(g.adres.plaats, "Ede");
  EXPECT_EQ(g.telefoon, "0318-123456");
  EXPECT_EQ(g.contactNaam, "Jansen");
  EXPECT_EQ(g.contactTel, "0318-123456");
  EXPECT_EQ(g.contactEmail, "jansen@example.nl");
  EXPECT_EQ(g.omschrijving, "Schuur");
}

// A step of choices opens on the choice made, not on "Afbreken" (the bottom
// row stands first in the tab order), and Enter there goes on.
TEST_F(WizardFormen, AStepOfChoicesOpensOnTheChosenOneAndEnterGoesOn) {
  const auto opDeKeuze = [this](QRadioButton* TChoseWerkmateriaalKindForm::*verwacht) {
    runner.Then([verwacht](QDialog& d) {
      auto& k = static_cast<TChoseWerkmateriaalKindForm&>(d);
      QWidget* focus = k.focusWidget();
      EXPECT_EQ(focus, k.*verwacht);
      if (focus != nullptr) QTest::keyClick(focus, Qt::Key_Return);
      EXPECT_FALSE(k.isVisible());
    });
  };
  TChoseWerkmateriaalKindForm soort;
  for (int kind : {0, 2}) {
    SCOPED_TRACE(kind);
    opDeKeuze(kind == 0 ? &TChoseWerkmateriaalKindForm::rbFull
                        : &TChoseWerkmateriaalKindForm::rbPrijsPerEenheid);
    int gekozen = kind;
    EXPECT_EQ(soort.Execute("Stap 3. Kies het soort calculatie", gekozen), 1);
    EXPECT_EQ(QueryStepState(&soort), srNext);
    EXPECT_EQ(gekozen, kind);
  }
  TwantProjectCopyForm kopie;
  runner.Then([](QDialog& d) {
    auto& k = static_cast<TwantProjectCopyForm&>(d);
    QWidget* focus = k.focusWidget();
    EXPECT_TRUE(focus == k.rbWantCopy || focus == k.rbDontWantCopy);
    EXPECT_TRUE(static_cast<QRadioButton*>(focus)->isChecked());
    if (focus != nullptr) QTest::keyClick(focus, Qt::Key_Return);
  });
  EXPECT_EQ(kopie.Execute("Stap 4"), 1);
  EXPECT_EQ(QueryStepState(&kopie), srNext);
}

// The step opens on its first field: what the user types goes into the
// street (a space typed on a focused button would have cancelled the step).
TEST_F(WizardFormen, WorkAddressOpensOnTheStreetSoTypingFillsIt) {
  TwerkAdresForm f;
  TWerkAdresGegevens g;
  runner.Then([](QDialog& d) {
    auto& w = static_cast<TwerkAdresForm&>(d);
    QWidget* typed = w.focusWidget();
    EXPECT_EQ(typed, w.Edit(TwerkAdresForm::Straat));
    if (typed != nullptr) QTest::keyClicks(typed, "Kerkweg 2");
    EXPECT_TRUE(w.isVisible());
    w.VolgendeExecute();
  });
  EXPECT_EQ(f.Execute("Stap 2. Vul werkadres en projectomschrijving in.", nullptr, g), 1);
  EXPECT_EQ(g.adres.straat, "Kerkweg 2");
}

// The phones and the e-mail address are checked where they are typed, by the
// rules of the customer and staff windows: a refused text gives the message
// and the last text taken back; one typed but not left stops "Volgende".
TEST_F(WizardFormen, WorkAddressChecksPhonesAndEmailWhereTyped) {
  TwerkAdresForm f;
  TWerkAdresGegevens g;
  runner.Then([&](QDialog& d) {
    auto& w = static_cast<TwerkAdresForm&>(d);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto typ = [](QLineEdit* e, const char* tekst, bool verlaat = true) {
      e->setFocus();
      QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(e, QString::fromUtf8(tekst));
      if (verlaat) QTest::keyClick(e, Qt::Key_Tab);
    };
    const struct {
      TwerkAdresForm::TVeld veld;
      const char* goed;
      const char* fout;
      const char* melding;
    } velden[] = {
        {TwerkAdresForm::Telefoon, "030-1234567", "abc-def", "is geen telefoonnummer"},
        // Longer than its column holds: refused whole, its first part being
        // another number or address.
        {TwerkAdresForm::Telefoon, "030-1234567", "0032 2 123 45 67",
         "Het telefoonnummer '0032 2 123 45 67' is te lang: er passen hoogstens 15 tekens in"},
        {TwerkAdresForm::ContactTel, "+31 6 1234 5678", "06 12x", "is geen telefoonnummer"},
        {TwerkAdresForm::ContactTel, "+31 6 1234 5678", "+49 (0)641 123 45 67 89",
         "is te lang: er passen hoogstens 20 tekens in"},
        {TwerkAdresForm::ContactEmail, "piet@voorbeeld.nl", "piet@@voorbeeld", "precies één @"},
        {TwerkAdresForm::ContactEmail, "piet@voorbeeld.nl",
         "uitvoering.en.planning.schilderwerk@woningcorporatie.de",
         "is te lang: er passen hoogstens 50 tekens in"},
    };
    for (const auto& v : velden) {
      QLineEdit* e = w.Edit(v.veld);
      const size_t voor = ui.messages.size();
      typ(e, v.fout);
      ASSERT_EQ(ui.messages.size(), voor + 1) << v.fout;
      EXPECT_NE(ui.messages.back().find(v.melding), std::string::npos) << ui.messages.back();
      EXPECT_EQ(e->text().toStdString(), v.fout);  // stays, to be mended
      typ(e, v.goed);
      EXPECT_EQ(ui.messages.size(), voor + 1) << v.goed;
    }
    QLineEdit* tel = w.Edit(TwerkAdresForm::Telefoon);
    typ(tel, "030#123", false);
    const size_t voor = ui.messages.size();
    w.VolgendeExecute();
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(ui.messages.size(), voor + 1);
    EXPECT_NE(ui.messages.back().find("is geen telefoonnummer"), std::string::npos);
    typ(tel, "0318-123456", false);
    w.VolgendeExecute();
  });
  EXPECT_EQ(f.Execute("Stap 2. Vul werkadres en projectomschrijving in.", nullptr, g), 1);
  EXPECT_EQ(g.telefoon, "0318-123456");
  EXPECT_EQ(g.contactTel, "+31 6 1234 5678");
  EXPECT_EQ(g.contactEmail, "piet@voorbeeld.nl");
}

TEST_F(WizardFormen, ChooseProjectWithoutSummariesAndWantCopyRemembers) {
  TKiesProjectForm kies;
  TprojectNotOpenListO geen;
  runner.Then([](QDialog& d) {
    auto& k = static_cast<TKiesProjectForm&>(d);
    EXPECT_EQ(k.grProjecten->RowCount(), 2);
    EXPECT_EQ(k.grProjecten->Cells(0, 0), "code");
    EXPECT_EQ(k.grProjecten->Cells(4, 0), "in archief");
    k.VolgendeExecute();
  });
  EXPECT_EQ(kies.Execute("Stap 5. Kies het project waarvan gekopieerd moet worden", geen), 1);
  EXPECT_EQ(kies.GetChosen(), nullptr);
  // With summaries: one row each, the search bar finds and selects a row.
  TprojectNotOpenListO lijst;
  for (const char* naam : {"Woning Jansen", "Schuur Bakker"}) {
    auto* s = new TprojectNotOpen(lijst.Count() + 1, true);
    s->SetName(naam);
    s->SetCode(std::string("P") + std::to_string(lijst.Count() + 1));
    s->klantNaam = "klant";
    s->inArchief = lijst.Count() == 1;
    lijst.Add(s);
  }
  runner.Then([&](QDialog& d) {
    auto& k = static_cast<TKiesProjectForm&>(d);
    EXPECT_EQ(k.grProjecten->RowCount(), 3);
    QTest::keyClicks(k.Zoek()->edSearch, "schuur");
    QTest::mouseClick(k.Zoek()->ZoekBtn, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_NE(k.GetChosen(), nullptr);
    EXPECT_EQ(k.GetChosen()->GetName(), "Schuur Bakker");
    EXPECT_EQ(k.grProjecten->Cells(4, k.grProjecten->Row()), "Ja");
    k.VolgendeExecute();
  });
  EXPECT_EQ(kies.Execute("Stap 5. Kies het project waarvan gekopieerd moet worden", lijst), 1);
  EXPECT_EQ(kies.GetChosen(), lijst.Get(1));

  TwantProjectCopyForm wil;
  runner.Then([](QDialog& d) {
    auto& w = static_cast<TwantProjectCopyForm&>(d);
    EXPECT_TRUE(w.rbWantCopy->isChecked());
    w.rbDontWantCopy->setChecked(true);
    w.VolgendeExecute();
  });
  EXPECT_EQ(wil.Execute("Stap 4: Wilt u iets kopiëren van eerdere projecten?"), 1);
  EXPECT_FALSE(wil.WantsCopy());
  runner.Then([](QDialog& d) {
    EXPECT_TRUE(static_cast<TwantProjectCopyForm&>(d).rbDontWantCopy->isChecked());
    static_cast<TwantProjectCopyForm&>(d).AfbrekenExecute();
  });
  EXPECT_EQ(wil.Execute("Stap 4: Wilt u iets kopiëren van eerdere projecten?"), 2);
}
