// The supplier window on a started demo session: new, copy and edits saved
// as the user leaves, deletions held back until confirmed (and dropped by
// "Afbreken"), the standard supplier refused, what the held-back deletion
// does with a supplier and its articles, and the data-entry mode's ids and
// program suppliers.
#include "UI/relaties/producentenFormU.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "All/invoerModusAan.h"
#include "All/log.h"
#include "DataAccess/producentenUpdateU.h"
#include "DataAccess/sessionInstallFixture.h"
#include "UI/baseForms/formProgressInfoU.h"
#include "UI/relaties/contactPersoonFormU.h"
#include "UI/uiTestSupport.h"
#include "classes/artikelU.h"
#include "compon/SortGrid.h"

namespace {

// Fixture for the tests of the supplier window. Its constructor calls TestApp before it starts the
// session. A step queued with runner.Then runs while Execute or a nested dialog is open, so the
// steps are queued before Execute is called.
class ProducentenForm : public TSessionInstallTest {
 protected:
  ProducentenForm() {
    TestApp();
    Create().Initialize();
  }
  // Stores a supplier of the user's own and puts it in the session. Origin and name are set before
  // savenew so that they are part of what is stored. release() keeps the object alive after this
  // function, because the session's list goes on using the pointer that is also returned here.
  Tproducent* EigenProducent(const std::string& naam) {
    auto p = std::make_unique<Tproducent>(-1, true);
    p->SetOrigin(OriginGebruiker);
    p->SetName(naam);
    p->savenew();
    p->SetNeedsSaving(false);
    Tproducent* raw = p.release();
    ZylSession().AddProducent(raw);
    return raw;
  }
  // Walks the session's list and gives the first supplier with exactly this name, or nullptr. The
  // tests search again after Create().Initialize() instead of using a pointer from the earlier
  // session.
  Tproducent* SessieProducent(const std::string& naam) {
    for (Tproducent* p : ZylSession().Producenten())
      if (p->GetName() == naam) return p;
    return nullptr;
  }
  // The same search among the window's own copies. Edits and deletions work on these copies first,
  // so a name can be gone here while SessieProducent still finds it.
  Tproducent* Kopie(TProducentenForm& f, const std::string& naam) {
    for (Tproducent* p : f.Kopieen())
      if (p->GetName() == naam) return p;
    return nullptr;
  }
  std::vector<std::string> Meldingen() const { return ui->CallsOf("ShowMessage"); }
  TScriptedRunner runner;
};

}  // namespace

TEST_F(ProducentenForm, NewCopiedAndEditedSuppliersAreSavedOnClose) {
  Tproducent* kwast = SessieProducent("Verfmakerij De Kwast");
  ASSERT_NE(kwast, nullptr);
  TProducentenForm form;
  // The e-mail is typed and then the selection moves twice, to the copy and to the new supplier.
  // The edit must survive both moves without a separate save.
  runner.Then([&](QDialog&) {
    form.SelectCopy(Kopie(form, "Verfmakerij De Kwast"));
    form.edEmail->setText(QStringLiteral("verkoop@dekwast.invalid"));
    form.KopieerFabrikant->trigger();
    // The name is already taken, so the copy gets " (2)" behind it.
    EXPECT_EQ(form.CurrentCopy()->GetName(), "Verfmakerij De Kwast (2)");
    form.NieuwFabrikant->trigger();
    form.edNaam->setText(QStringLiteral("Lakhuis"));
    form.Sluit->trigger();
  });
  EXPECT_EQ(form.Execute(nullptr, false), 1);
  // This pointer was taken before the window opened, so the edit has to reach the existing session
  // object, not a replacement for it.
  EXPECT_EQ(kwast->GetEmail(), "verkoop@dekwast.invalid");
  for (const char* naam : {"Verfmakerij De Kwast (2)", "Lakhuis"}) {
    Tproducent* p = SessieProducent(naam);
    ASSERT_NE(p, nullptr) << naam;
    // An id of -1 is what a supplier is constructed with before it is stored, so any other id
    // shows that saving gave it one.
    EXPECT_NE(p->GetID(), -1) << naam;
    EXPECT_TRUE(p->IsUserItem()) << naam;
  }
  // Read again from the database.
  Create().Initialize();
  ASSERT_NE(SessieProducent("Lakhuis"), nullptr);
  EXPECT_EQ(SessieProducent("Verfmakerij De Kwast")->GetEmail(), "verkoop@dekwast.invalid");
}

TEST_F(ProducentenForm, DeletionsWaitForTheConfirmationAndAfbrekenDropsThem) {
  EigenProducent("Lakhuis");
  // This supplier is added without savenew, so it exists in the session only.
  auto* standaard = new Tproducent(4, true);
  standaard->SetName("Standaard");
  ZylSession().AddProducent(standaard);
  // "Afbreken": nothing deleted, no edit kept.
  {
    TProducentenForm form;
    runner.Then([&](QDialog&) {
      form.SelectCopy(Kopie(form, "Standaard"));
      form.VerwijderFabrikant->trigger();
      // A new supplier goes without a question.
      form.NieuwFabrikant->trigger();
      // Counted after the new supplier was added, so one less means that the new one has left the
      // copies at once, without waiting for the window to close.
      const int voor = form.Kopieen().Count();
      form.VerwijderFabrikant->trigger();
      EXPECT_EQ(form.Kopieen().Count(), voor - 1);
      // No articles: marked without the list.
      form.SelectCopy(Kopie(form, "Lakhuis"));
      form.VerwijderFabrikant->trigger();
      // A marked supplier leaves the copies right away, while the session keeps it until the
      // deletion is confirmed. That is why it is still found after "Afbreken".
      EXPECT_EQ(Kopie(form, "Lakhuis"), nullptr);
      EXPECT_TRUE(form.GetModified());
      form.Afbreken->trigger();
    });
    form.Execute(nullptr, false);
  }
  // Three deletions were tried and only one message may come: the refusal for the standard
  // supplier. The other two go silently.
  ASSERT_EQ(Meldingen().size(), 1u) << Meldingen()[0];
  // rfind with position 0 finds the text only at the very start, so this checks how the message
  // begins and leaves the rest of it open.
  EXPECT_EQ(Meldingen()[0].rfind("U kunt de standaardfabrikant niet wissen.", 0), 0u)
      << Meldingen()[0];
  ASSERT_NE(SessieProducent("Lakhuis"), nullptr);

  // Confirmed while saving: the supplier is gone from the session and the
  // database.
  ui->answers["Waarschuw"] = mrYes;
  {
    TProducentenForm form;
    runner.Then([&](QDialog&) {
      form.SelectCopy(Kopie(form, "Lakhuis"));
      form.VerwijderFabrikant->trigger();
      form.Sluit->trigger();
    });
    form.Execute(nullptr, false);
  }
  EXPECT_EQ(SessieProducent("Lakhuis"), nullptr);
  // The question comes once, on closing, and not at the moment of marking.
  ASSERT_EQ(ui->CallsOf("Waarschuw").size(), 1u);
  EXPECT_EQ(ui->CallsOf("Waarschuw")[0].rfind(
                "Fabrikanten gewijzigd|U heeft fabrikanten gewist.\nFabrikanten definitief "
                "verwijderen J/N?",
                0),
            0u);
  ZylSession().Producenten().Remove(standaard);
  Create().Initialize();
  // Looked up once more in a newly started session, since the check above only proves that the
  // supplier left the list in memory.
  EXPECT_EQ(SessieProducent("Lakhuis"), nullptr);
}

TEST_F(ProducentenForm, TheUpdaterDeletesAnUnusedUserSupplierAndHidesTheOthers) {
  TProgressInfo progress;
  TdummyLogger logger;
  // The updater is given the addresses of the progress and logger objects. They are declared
  // before it and so are destroyed after it.
  TproducentenUpdater updater(ZylSession(), &progress, &logger);
  Tproducent* eigen = EigenProducent("Lakhuis");
  Tproducent* kwast = SessieProducent("Verfmakerij De Kwast");
  TArtikelList vanKwast;
  ZylSession().GetArtikelenVanProducent(kwast, true, vanKwast);
  // Without this guard the comparison of the two counts below could pass as 0 against 0.
  ASSERT_GT(vanKwast.Count(), 0);
  // Result 1 is for a supplier that can really be deleted: the user's own, with no articles
  // attached.
  EXPECT_EQ(updater.MarkDelete(*eigen), 1);
  // The program's supplier, with articles of the program: hidden.
  EXPECT_EQ(updater.MarkDelete(*kwast), 2);
  TArtikelList gemarkeerd;
  updater.GetPendingArtikelen(&gemarkeerd);
  // Lakhuis has no articles, so the pending ones must be exactly as many as De Kwast has, although
  // two suppliers are marked.
  EXPECT_EQ(gemarkeerd.Count(), vanKwast.Count());
  EXPECT_TRUE(updater.HasPending());
  EXPECT_TRUE(updater.HasStoredToDelete());
}

TEST_F(ProducentenForm, TheContactPersonIsEditedOnACloneAndKeptUnlessCancelled) {
  TProducentenForm form;
  // Three steps are queued and each dialog that opens takes the next one. The first drives the
  // supplier window, and each trigger of ToonContactPersoonInfo returns only after the contact
  // window has run its own step, so the checks behind it see the result.
  runner.Then([&](QDialog&) {
    form.SelectCopy(Kopie(form, "Verfmakerij De Kwast"));
    form.ToonContactPersoonInfo->trigger();
    EXPECT_EQ(form.edContactPersoon->text().toStdString(), "Piet Kwast");
    form.ToonContactPersoonInfo->trigger();
    // The second visit typed "Anders" and cancelled, so the field still has the text from the
    // first visit.
    EXPECT_EQ(form.edContactPersoon->text().toStdString(), "Piet Kwast");
    form.Sluit->trigger();
  });
  runner.Then([](QDialog& d) {
    // A cast to a reference throws std::bad_cast when another kind of dialog has opened, so the
    // step cannot go on with the wrong window.
    auto& c = dynamic_cast<TContactPersoonForm&>(d);
    EXPECT_EQ(c.windowTitle().toStdString(), "Contactpersoon bij fabrikant Verfmakerij De Kwast");
    c.edVoorvoegsel->setText(QStringLiteral("Piet"));
    c.edNaam->setText(QStringLiteral("Kwast"));
    c.Sluit->trigger();
  });
  runner.Then([](QDialog& d) {
    auto& c = dynamic_cast<TContactPersoonForm&>(d);
    c.edNaam->setText(QStringLiteral("Anders"));
    c.Afbreken->trigger();
  });
  form.Execute(nullptr, false);
  // GetName holds only the surname field. The "Piet Kwast" in the supplier window is the prefix
  // and the name joined.
  EXPECT_EQ(SessieProducent("Verfmakerij De Kwast")->GetContactPersoon()->GetName(), "Kwast");
}

TEST_F(ProducentenForm, DataEntryModeShowsIdsAndMakesProgramSuppliers) {
  const std::string toegang = "sleutel-5120";
  // The fixture has already started a session without the mode, so the session is started again
  // once this object exists. It lives until the end of the test and so covers the window as well.
  TInvoerModusAan invoer(toegang);
  Create().Initialize();
  const int kwastId = SessieProducent("Verfmakerij De Kwast")->GetID();
  TProducentenForm form;
  runner.Then([&](QDialog&) {
    form.SelectCopy(Kopie(form, "Verfmakerij De Kwast"));
    // In this mode the name cell reads as the name, a space and the id.
    EXPECT_EQ(form.grFabrikanten->Cell(0, form.grFabrikanten->Row()),
              "Verfmakerij De Kwast " + std::to_string(kwastId));
    form.NieuwFabrikant->trigger();
    form.edNaam->setText(QStringLiteral("Lakhuis"));
    // The same action makes a user item when the mode is off, as the first test of this fixture
    // checks after closing.
    EXPECT_TRUE(form.CurrentCopy()->IsProgramItem());
    form.Sluit->trigger();
  });
  form.Execute(nullptr, false);
  Tproducent* lakhuis = SessieProducent("Lakhuis");
  ASSERT_NE(lakhuis, nullptr);
  EXPECT_NE(lakhuis->GetID(), -1);
  EXPECT_TRUE(lakhuis->IsProgramItem());
  // The mode is a flag: its access text is never shown.
  for (const std::string& c : ui->calls)
    EXPECT_EQ(c.find(toegang), std::string::npos) << c;
}

// A fax number longer than the supplier's fax column holds (twelve) is
// refused whole with the phone rule's message and stays to be mended (its
// first twelve characters are another number); the window does not close on
// it, and the mended number is what is stored, also after a new start.
TEST_F(ProducentenForm, ATooLongFaxNumberIsRefusedWholeAndKeptToBeMended) {
  Tproducent* lakhuis = EigenProducent("Lakhuis");
  const std::string was = lakhuis->GetFax();
  TProducentenForm form;
  std::string fax;
  runner.Then([&](QDialog&) {
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.SelectCopy(Kopie(form, "Lakhuis"));
    QTest::mouseClick(form.edFax, Qt::LeftButton);
    // Fifteen characters, three more than fit. Cut at twelve it would read "(030) 123 45".
    QTest::keyClicks(form.edFax, QStringLiteral("(030) 123 45 67"));
    QTest::keyClick(form.edFax, Qt::Key_Tab);
    EXPECT_EQ(form.edFax->text().toStdString(), "(030) 123 45 67");
    // The field keeps the refused text but the copy keeps its old number, so the two differ until
    // the number is mended.
    EXPECT_EQ(form.CurrentCopy()->GetFax(), was);
    form.Sluit->trigger();
    EXPECT_TRUE(form.isVisible());
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::mouseClick(form.edFax, Qt::LeftButton);
    // The refused text is still in the field, so it is selected first and the new number replaces
    // it. That number has eleven characters and fits.
    QTest::keyClick(form.edFax, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form.edFax, QStringLiteral("030-1234567"));
    QTest::keyClick(form.edFax, Qt::Key_Tab);
    fax = form.edFax->text().toStdString();
    form.Sluit->trigger();
  });
  EXPECT_EQ(form.Execute(nullptr, false), 1);
  EXPECT_EQ(fax, "030-1234567");
  ASSERT_FALSE(Meldingen().empty());
  // Only the first message is compared; how many follow when the close is refused as well is left
  // open.
  EXPECT_EQ(Meldingen().front(),
            "Het telefoonnummer '(030) 123 45 67' is te lang: er passen hoogstens 12 tekens in");
  const int id = lakhuis->GetID();
  Create().Initialize();
  Tproducent* terug = SessieProducent("Lakhuis");
  ASSERT_NE(terug, nullptr);
  // The same id after the new start shows that the existing supplier was updated and not stored as
  // a new one.
  EXPECT_EQ(terug->GetID(), id);
  EXPECT_EQ(terug->GetFax(), fax);
}
