// The norm book on a started demo session: it opens on substrate 1 in the
// time view; an unchanged time makes no user norm, a changed one does and
// "Herstel" puts it back; the edit dialog refuses what is no amount; the
// consumption view shows "geen" for a norm without consumption. The changed
// norm is still there after the session closed and started again. In
// data-entry mode the labels carry ids and the time view shows the formula.
#include "UI/normboek/normBookFormU.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>

#include <QApplication>
#include <cstdlib>
#include <optional>

#include "All/invoerModusAan.h"
#include "DataAccess/sessionInstallFixture.h"
#include "UI/kies/kiesBouwdeelFormsU.h"
#include "UI/programCloseDown.h"
#include "UI/uiTestSupport.h"
#include "classes/bewerkingU.h"
#include "classes/normBoekU.h"
#include "classes/normU.h"
#include "compon/SortGrid.h"

namespace {

class NormBookForm : public TSessionInstallTest {
 protected:
  NormBookForm() {
    TestApp();
    Create().Initialize();
  }
  std::vector<std::string> Meldingen() const { return ui->CallsOf("ShowMessage"); }
  TScriptedRunner runner;
};

}  // namespace

TEST_F(NormBookForm, ATimeNormIsChangedAndPutBack) {
  TnormBookForm form;
  TBaseNorm* programma = nullptr;
  std::string eerste;
  runner.Then([&](QDialog&) {
    ASSERT_NE(form.Ondergronden()->FirstChosen(), nullptr);
    EXPECT_EQ(form.Ondergronden()->FirstChosen()->GetID(), 1);
    EXPECT_EQ(form.Weergave(), nwNormtijd);
    EXPECT_EQ(form.grNormen->Col(), 2);
    EXPECT_EQ(form.grNormen->Row(), 1);
    // Find an editable time norm.
    for (int r = 1; r < form.grNormen->RowCount() && programma == nullptr; ++r)
      for (int c = 2; c < form.grNormen->ColCount() && programma == nullptr; ++c) {
        auto* n = dynamic_cast<TBaseNorm*>(form.grNormen->Objects(c, r));
        if (NormBewerkbaar(n, nwNormtijd) && !NormCelTekst(n, nwNormtijd).empty()) {
          form.grNormen->FocusCell(c, r, true);
          form.BeschrijfCel();
          programma = n;
        }
      }
    ASSERT_NE(programma, nullptr);
    eerste = form.grNormen->Cell(form.grNormen->Col(), form.grNormen->Row());
    const int gebruiker = ZylSession().GetNormBoek()->UserNormCount();
    // The same value: no user norm.
    form.actWijzigNorm->trigger();
    EXPECT_EQ(ZylSession().GetNormBoek()->UserNormCount(), gebruiker);
    // A new value: a user norm in the cell.
    form.actWijzigNorm->trigger();
    auto* user = dynamic_cast<TUserNorm*>(form.GekozenNorm());
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->GetTijd(), 125000);
    EXPECT_EQ(NormCelKleurVoorWeergave(user, nwNormtijd), GetNormKleur(TUserNorm::StaticClass()));
    EXPECT_TRUE(form.actHerstelNorm->isEnabled());
    form.actHerstelNorm->trigger();
    EXPECT_FALSE(Is<TUserNorm>(form.GekozenNorm()));
    EXPECT_EQ(form.grNormen->Cell(form.grNormen->Col(), form.grNormen->Row()), eerste);
    EXPECT_FALSE(form.actHerstelNorm->isEnabled());
    // Changed once more, kept for the next start.
    form.actWijzigNorm->trigger();
    if (const char* shot = std::getenv("ZYL_NORMBOEK_SHOT")) {
      form.resize(1100, 700);
      QApplication::processEvents();
      form.grab().save(QString::fromUtf8(shot));
    }
    form.Sluiten->trigger();
  });
  runner.Then([](QDialog& d) { static_cast<TbewerkNormForm&>(d).actOk->trigger(); });
  runner.Then([](QDialog& d) {
    auto& f = static_cast<TbewerkNormForm&>(d);
    f.edValue->setText(QStringLiteral("-3"));
    f.actOk->trigger();
    EXPECT_TRUE(f.isVisible());
    f.edValue->setText(QStringLiteral("12,5"));
    f.actOk->trigger();
  });
  // Typed and Enter: "Ok", with the focus in the value.
  runner.Then([](QDialog& d) {
    auto& f = static_cast<TbewerkNormForm&>(d);
    f.edValue->setFocus();
    QTest::keyClick(f.edValue, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f.edValue, QStringLiteral("7"));
    QTest::keyClick(f.edValue, Qt::Key_Return);
    EXPECT_FALSE(f.isVisible());
  });
  form.Execute();
  ASSERT_EQ(Meldingen().size(), 1u);
  EXPECT_EQ(Meldingen()[0], "De ingevulde moet groter dan 0 zijn");
  ASSERT_NE(programma, nullptr);
  TBewerking* bewerking = programma->GetBewerking();
  TBouwdeel* bouwdeel = programma->GetBouwdeel();
  TNamedIdObject* artikel = programma->GetArtikelSoort();
  const int bewerkingId = bewerking->GetID(), bouwdeelId = bouwdeel->GetID();
  const int artikelId = artikel != nullptr ? artikel->GetID() : -1;
  // Closed down and started again: the user norm is in the database.
  CloseDownAsTheProgramDoes();
  Create().Initialize();
  TnormBoek& boek = *ZylSession().GetNormBoek();
  TNamedIdObject* groep = nullptr;
  if (artikelId != -1)
    for (int i = 0; i < ZylSession().ArtikelGroepCount(); ++i)
      if (ZylSession().GetArtikelGroep(i)->GetID() == artikelId)
        groep = ZylSession().GetArtikelGroep(i);
  auto* norm =
      dynamic_cast<TNorm*>(boek.GetNorm(ZylSession().GetBewerkingById(bewerkingId),
                                        ZylSession().GetBouwdeelById(bouwdeelId), 0, groep));
  ASSERT_NE(norm, nullptr);
  EXPECT_TRUE(Is<TUserNorm>(norm));
  EXPECT_EQ(norm->GetTijd(), 70000);
}

TEST_F(NormBookForm, TheConsumptionViewShowsGeenAndCannotEditIt) {
  TnormBookForm form;
  runner.Then([&](QDialog&) {
    form.Ondergronden()->SelectByTag(8);  // glass
    form.rbVerbruik->click();
    EXPECT_EQ(form.Weergave(), nwVerbruik);
    bool gevonden = false;
    for (int r = 1; r < form.grNormen->RowCount() && !gevonden; ++r)
      for (int c = 2; c < form.grNormen->ColCount() && !gevonden; ++c)
        if (form.grNormen->Cell(c, r) == "geen") {
          form.grNormen->FocusCell(c, r, true);
          form.BeschrijfCel();
          gevonden = true;
        }
    // Sealing double glazing takes no consumption in the demo book.
    EXPECT_TRUE(gevonden);
    EXPECT_FALSE(form.actWijzigNorm->isEnabled());
    form.Sluiten->trigger();
  });
  form.Execute();
}

TEST_F(NormBookForm, DataEntryModeShowsIdsAndTheFormulaOfTheTimeView) {
  const std::string toegang = "sleutel-9042";
  for (bool aan : {false, true}) {
    SCOPED_TRACE(aan);
    std::optional<TInvoerModusAan> invoer;
    if (aan) {
      invoer.emplace(toegang);
      Create().Initialize();
    }
    TnormBookForm form;
    runner.Then([&](QDialog&) {
      auto* norm = dynamic_cast<TBaseNorm*>(form.grNormen->Objects(2, 1));
      ASSERT_NE(norm, nullptr);
      const TNamedIdObject* bewerking = norm->GetBewerking();
      EXPECT_EQ(form.lblBewerking->text().toStdString(),
                aan ? bewerking->GetName() + " " + std::to_string(bewerking->GetID())
                    : bewerking->GetName());
      EXPECT_EQ(form.lblFormule->isVisibleTo(&form), aan);
      form.rbArtikel->click();
      EXPECT_FALSE(form.lblFormule->isVisibleTo(&form));
      form.Sluiten->trigger();
    });
    form.Execute();
  }
  // The mode is a flag: its access text is never shown.
  for (const std::string& c : ui->calls)
    EXPECT_EQ(c.find(toegang), std::string::npos) << c;
}
