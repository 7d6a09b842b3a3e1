// The settings dialog offscreen on a started demo session: every setting it
// edits shown from the session's record and stored back from its control on
// "Ok", "Afbreken" against the actions that act at once, stored values out
// of range, the page check, the VAT dialog, the logo and the letters.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QtTest/QTest>
#include <functional>

#include "All/invoerU.h"
#include "All/widgets/zylControls.h"
#include "DataAccess/kluisData.h"
#include "UI/formRegistryU.h"
#include "UI/main/core/mainSessionFixture.h"
#include "UI/settings/instellingenFormU.h"
#include "UI/settings/nieuweBTWFormU.h"
#include "UI/settings/settingsRegistratieU.h"
#include "UI/uiTestSupport.h"
#include "classes/btwU.h"
#include "classes/eenheidU.h"
#include "compon/AlignEdit.h"
#include "documents/macroHandlerU.h"
#include "documents/sessieMacrosU.h"

namespace {

namespace so = settingsoffset;

std::string Tekst(QLineEdit* e) {
  return e->text().toStdString();
}
std::string Tekst(QComboBox* c) {
  return c->currentText().toStdString();
}
std::string Aan(QAbstractButton* b) {
  return b->isChecked() ? "aan" : "uit";
}
// Sends real key events, so the edit's validator and key handling see each character; setText
// would bypass the validator.
void Typ(QLineEdit* e, const char* tekst) {
  e->clear();
  QTest::keyClicks(e, QString::fromUtf8(tekst));
}
// The assertion leaves only this helper, not the calling test. Without it a text that is not found
// would give index -1 and clear the selection.
void Kies(QComboBox* c, const char* tekst) {
  const int i = c->findText(QString::fromUtf8(tekst));
  ASSERT_GE(i, 0) << tekst;
  c->setCurrentIndex(i);
}

class InstellingenFormTest : public TMainSessionTest {
 protected:
  // Brings each test to the same start: forms registered, a comma as separator, a logo row without
  // a picture and acceptable material costs. A test that needs another state sets it before it
  // opens the dialog.
  InstellingenFormTest() {
    TestApp();
    RegisterSettingsForms();
    // The separator lives in two places, the one the program formats with and the one in the
    // settings record. They must agree here, since the tests type and compare texts with a comma.
    SetDecimalSeparatorChar(',');
    S().Settings().SetDecimalSeparator(',');
    // An installation with its (empty) logo row, as the first stored logo leaves it.
    S().Data()->SaveLogo(1, kZyl2, nullptr, -1, 1.0);
    SessionMacroHandler()->ReloadLogo();
    // A new installation's settings leave the material costs as the record's
    // fill (no amount the page accepts); these tests start from a real one.
    R().SetInt64(so::PercMatKosten, 0);
    // Tests compare the full list or number of messages, so calls made during the setup must not
    // count.
    ui->calls.clear();
  }
  TZylSession& S() { return ZylSession(); }
  TZylSettingsRecord& R() { return S().Settings(); }
  std::vector<std::string> Meldingen() { return ui->CallsOf("ShowMessage"); }

  // Opens the dialog on the page and plays the step on it.
  int Open(int pagina, const std::function<void(TInstellingenForm&)>& step) {
    // The step is queued before Execute, which returns only when the dialog closes. Steps are cast
    // to the settings form without a check, so they must be queued in the order the dialogs open,
    // and each has to end with Ok or Cancel.
    runner.Then([&](QDialog& d) { step(static_cast<TInstellingenForm&>(d)); });
    TInstellingenForm form;
    return form.Execute(pagina);
  }

  TScriptedRunner runner;
};

// One row per setting: stored before, what the control shows, the user's
// change, and what "Ok" stores.
struct TInstellingRij {
  const char* naam;
  std::function<void(TZylSettingsRecord&)> zet;
  // Control and record are both read as text, so that one row type can cover tick boxes, lists,
  // edits and sliders.
  std::function<std::string(TInstellingenForm&)> toon;
  std::string getoond;
  std::function<void(TInstellingenForm&)> wijzig;
  std::function<std::string(TZylSettingsRecord&)> lees;
  std::string opgeslagen;
};

// All rows share one dialog: every value is stored first, then all controls are compared, all are
// changed, and one Ok stores them together. A setting that overwrites another's value therefore
// shows up as well.
TEST_F(InstellingenFormTest, EverySettingShowsItsStoredValueAndOkStoresTheChangedOne) {
  TUnitHandler* units = S().GetUnitHandler();
  ASSERT_GE(units->LengthUnitCount(), 2);
  ASSERT_GE(S().BtwCount(), 2);
  // Takes a VAT value that is not the default, so that choosing it is a real change; the length
  // unit below is picked the same way. That is why at least two of each are required.
  TBTW* andereBtw = S().GetBtw(0) == S().GetStandaardBtw() ? S().GetBtw(1) : S().GetBtw(0);
  TUnit* andereUnit =
      units->GetLengthUnit(units->GetLengthUnit(0) == units->GetStandaardLengteEenheid() ? 1 : 0);
  const std::string btwTekst = TrimText(S().GetStandaardBtw()->GetPercentageTekst());
  const std::string unitNaam = units->GetStandaardLengteEenheid()->GetName();
  using F = TInstellingenForm;
  using Rec = TZylSettingsRecord;
  // These helpers take an offset in the record and return a reader for it, which a row uses as its
  // lees.
  auto i32 = [](size_t o) { return [o](Rec& r) { return std::to_string(r.GetInt32(o)); }; };
  // Amounts are whole numbers in ten-thousandths: 250000 shows as 25,00, and a typed 30,5 is
  // stored as 305000.
  auto i64 = [](size_t o) { return [o](Rec& r) { return std::to_string(r.GetInt64(o)); }; };
  auto byte = [](size_t o) { return [o](Rec& r) { return std::to_string(r.GetByte(o)); }; };
  auto enkel = [](size_t o) { return [o](Rec& r) { return Format("%.4f", r.GetSingle(o)); }; };
  const std::vector<TInstellingRij> rijen = {
      {"16 geluid", [](Rec& r) { r.SetFlag(so::Beep, true); },
       [](F& f) { return Aan(f.BeepBox()); }, "aan", [](F& f) { f.BeepBox()->click(); },
       byte(so::Beep), "0"},
      {"20 btw", [](Rec&) {}, [](F& f) { return Tekst(f.BtwCombo()); }, btwTekst,
       [&](F& f) { Kies(f.BtwCombo(), TrimText(andereBtw->GetPercentageTekst()).c_str()); },
       i32(so::StandaardBtwId), std::to_string(andereBtw->GetID())},
      {"24 eenheid", [](Rec&) {}, [](F& f) { return Tekst(f.LengteCombo()); }, unitNaam,
       [&](F& f) { Kies(f.LengteCombo(), andereUnit->GetName().c_str()); },
       i32(so::StandaardLengteEenheidId), std::to_string(andereUnit->GetID())},
      {"28 onderhoud", [](Rec& r) { r.SetByte(so::OpschoonInterval, 4); },
       [](F& f) { return Tekst(f.OpschoonCombo()); }, "Elke dag",
       [](F& f) { Kies(f.OpschoonCombo(), "Elke maand"); }, byte(so::OpschoonInterval), "5"},
      {"32 loon verkoop", [](Rec& r) { r.SetStandaardUurloon(1, 250000); },
       [](F& f) { return Tekst(f.LoonVerkoopEdit()); }, "25,00",
       [](F& f) { Typ(f.LoonVerkoopEdit(), "30,5"); }, i64(so::UurloonVerkoop), "305000"},
      {"40 loon inkoop", [](Rec& r) { r.SetStandaardUurloon(0, 200000); },
       [](F& f) { return Tekst(f.LoonInkoopEdit()); }, "20,00",
       [](F& f) { Typ(f.LoonInkoopEdit(), "22"); }, i64(so::UurloonInkoop), "220000"},
      {"569 klant", [](Rec& r) { r.SetByte(so::KlantBijLaatsteProject, 1); },
       [](F& f) { return Aan(f.KlantRadio(1)); }, "aan", [](F& f) { f.KlantRadio(2)->click(); },
       byte(so::KlantBijLaatsteProject), "2"},
      {"572 waarschuwingen", [](Rec& r) { r.SetCondWarningEnabled(5, false); },
       [](F&) { return std::string(); }, "", [](F& f) { f.ToonWaarschuwingenActie()->trigger(); },
       [](Rec& r) {
         // Counts all warnings that are on instead of reading back only number 5, which this row
         // switched off, so the action has to leave 101 of them on.
         int aan = 0;
         for (int n = 0; n < CondWarningCount; ++n)
           aan += r.IsCondWarningEnabled(n) ? 1 : 0;
         return std::to_string(aan);
       },
       "101"},
      {"688 werktijd", [](Rec& r) { r.SetInt64(so::WerktijdPerWeek, 380000); },
       [](F& f) { return Tekst(f.WerkUrenEdit()) + ":" + Tekst(f.WerkMinutenEdit()); }, "38:00",
       [](F& f) {
         // Hours and minutes are joined into one number in ten-thousandths of an hour: 40:30 is
         // 40.5 hours, stored as 405000.
         Typ(f.WerkUrenEdit(), "40");
         Typ(f.WerkMinutenEdit(), "30");
       },
       i64(so::WerktijdPerWeek), "405000"},
      {"697 postcodes", [](Rec& r) { r.SetFlag(so::PostcodeHoofdletters, false); },
       [](F& f) { return Aan(f.PostcodesBox()); }, "uit", [](F& f) { f.PostcodesBox()->click(); },
       byte(so::PostcodeHoofdletters), "1"},
      {"698 plaatsen", [](Rec& r) { r.SetFlag(so::PlaatsHoofdletters, true); },
       [](F& f) { return Aan(f.PlaatsenBox()); }, "aan", [](F& f) { f.PlaatsenBox()->click(); },
       byte(so::PlaatsHoofdletters), "0"},
      {"700 glas enkel", [](Rec& r) { r.SetSingle(so::GlasMinEenheid0, 1.5f); },
       [](F& f) { return Tekst(f.GlasEdit(0)) + (f.GlasEdit(0)->isEnabled() ? "" : " uit"); },
       "1,50 uit", [](F&) {}, enkel(so::GlasMinEenheid0), "1.5000"},
      {"704 glas dubbel", [](Rec& r) { r.SetSingle(so::GlasMinEenheid1, 2.25f); },
       [](F& f) { return Tekst(f.GlasEdit(1)); }, "2,25", [](F&) {}, enkel(so::GlasMinEenheid1),
       "2.2500"},
      {"720 materiaalkosten", [](Rec& r) { r.SetInt64(so::PercMatKosten, 150000); },
       [](F& f) { return Tekst(f.MatKostenEdit()); }, "15,00",
       [](F& f) { Typ(f.MatKostenEdit(), "17,5"); }, i64(so::PercMatKosten), "175000"},
      {"728 backup", [](Rec& r) { r.SetInt32(so::BackupCode, 1002); },
       [](F& f) { return Tekst(f.BackupCombo()); }, "Elke dag",
       [](F& f) { Kies(f.BackupCombo(), "Elke week"); }, i32(so::BackupCode), "1003"},
      {"748 uren per dag", [](Rec& r) { r.SetSingle(so::UrenPerDag, 7.5f); },
       [](F& f) { return Tekst(f.DagUrenEdit()) + ":" + Tekst(f.DagMinutenEdit()); }, "7:30",
       [](F& f) {
         // Here the hours are a plain fraction, not ten-thousandths: 7.5 shows as 7:30, and 8:15
         // is stored as 8.25.
         Typ(f.DagUrenEdit(), "8");
         Typ(f.DagMinutenEdit(), "15");
       },
       enkel(so::UrenPerDag), "8.2500"},
      {"752 projectcode", [](Rec& r) { r.SetInt32(so::ProjectCodePerJaar, 1); },
       [](F& f) { return Aan(f.ProjectCodeRadio(1)); }, "aan",
       [](F& f) { f.ProjectCodeRadio(0)->click(); }, i32(so::ProjectCodePerJaar), "0"},
      {"756 updates", [](Rec& r) { r.SetInt32(so::UpdateCode, 1004); },
       [](F& f) { return Tekst(f.UpdateCombo()); }, "Elke maand",
       [](F& f) { Kies(f.UpdateCombo(), "Bij elk gebruik"); }, i32(so::UpdateCode), "1001"},
      {"769 foutfilters", [](Rec& r) { r.SetKeyedFlag(1501, 1); },
       [](F& f) {
         // The stored flag is the reverse of the tick: 1501 was set to 1, and its item shows
         // unticked.
         return std::to_string(f.FoutFiltersLijst()->item(0)->checkState() == Qt::Checked);
       },
       "0",
       [](F& f) {
         f.FoutFiltersLijst()->item(0)->setCheckState(Qt::Checked);
         f.FoutFiltersLijst()->item(1)->setCheckState(Qt::Unchecked);
       },
       [](Rec& r) {
         // Ticking the first item clears 1501 and unticking the second sets 1502, which gives
         // "01".
         return std::to_string(r.GetKeyedFlag(1501)) + std::to_string(r.GetKeyedFlag(1502));
       },
       "01"},
      {"1056 startcode", [](Rec& r) { r.SetFactuurPrefix("FA"); },
       [](F& f) { return Tekst(f.FactuurPrefixEdit()); }, "FA",
       [](F& f) { Typ(f.FactuurPrefixEdit(), "ab"); }, [](Rec& r) { return r.GetFactuurPrefix(); },
       "AB"},
      {"1096 lengte", [](Rec& r) { r.SetByte(so::FactuurNummerLengte, 7); },
       [](F& f) { return Tekst(f.FactuurLengteCombo()); }, "7",
       [](F& f) { Kies(f.FactuurLengteCombo(), "5"); }, byte(so::FactuurNummerLengte), "5"},
      {"1097 nummering", [](Rec& r) { r.SetByte(so::FactuurNummeringPerJaar, 1); },
       [](F& f) { return Aan(f.NummeringRadio(1)); }, "aan",
       [](F& f) { f.NummeringRadio(0)->click(); }, byte(so::FactuurNummeringPerJaar), "0"},
      {"1098 foto's", [](Rec& r) { r.SetFlag(so::FotosInCalculatie, true); },
       [](F& f) { return Aan(f.FotosBox()); }, "aan", [](F& f) { f.FotosBox()->click(); },
       byte(so::FotosInCalculatie), "0"},
      {"1099 kwaliteit", [](Rec& r) { r.SetByte(so::FotoKwaliteit, 80); },
       [](F& f) {
         // Slider and label are read together, so a label that does not follow the slider fails
         // the row too.
         return std::to_string(f.FotoKwaliteitSchuif()->value()) + "|" +
                f.FotoKwaliteitLabel()->text().toStdString();
       },
       "80|80 %", [](F& f) { f.FotoKwaliteitSchuif()->setValue(30); }, byte(so::FotoKwaliteit),
       "30"},
      {"1100 kaart", [](Rec& r) { r.SetFlag(so::WebKaart, false); },
       [](F& f) { return Aan(f.KaartBox()); }, "uit", [](F& f) { f.KaartBox()->click(); },
       byte(so::WebKaart), "1"},
      // Last: the separator changes how the texts above read.
      {"680 decimaalteken", [](Rec& r) { r.SetDecimalSeparator(','); },
       [](F& f) { return Tekst(f.DecimaalCombo()); }, "komma",
       [](F& f) { Kies(f.DecimaalCombo(), "punt"); },
       [](Rec& r) { return std::string(1, char(r.GetByte(so::DecimaalTeken))); }, "."},
  };
  for (const TInstellingRij& rij : rijen)
    rij.zet(R());
  const int result = Open(0, [&](TInstellingenForm& form) {
    for (const TInstellingRij& rij : rijen)
      EXPECT_EQ(rij.toon(form), rij.getoond) << rij.naam;
    EXPECT_TRUE(form.ResetEersteGebruikButton()->isHidden())
        << "first use is reset in the data-entry mode only";
    // The changes run in list order. The separator row has to stay last, because the rows before
    // it type their amounts with a comma.
    for (const TInstellingRij& rij : rijen)
      rij.wijzig(form);
    // After the separator changed the texts show with a point.
    EXPECT_EQ(Tekst(form.LoonVerkoopEdit()), "30.50");
    form.OkButton()->click();
  });
  EXPECT_EQ(result, 1);
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(Meldingen().empty()) << Meldingen().front();
  for (const TInstellingRij& rij : rijen)
    EXPECT_EQ(rij.lees(R()), rij.opgeslagen) << rij.naam;
  // Ok also changes the separator the program formats with, not just the one in the record. It is
  // set back below because it outlives this test.
  EXPECT_EQ(DecimalSeparatorChar(), '.');
  SetDecimalSeparatorChar(',');
}

// Two kinds of change are made in one dialog. The tick box and the separator are edits that Cancel
// throws away, while adding a VAT value acts on the session directly.
TEST_F(InstellingenFormTest, CancelDropsTheCopyButKeepsWhatActedAtOnce) {
  R().SetFlag(so::Beep, false);
  const int btwVoor = S().BtwCount();
  const int result = Open(0, [&](TInstellingenForm& form) {
    form.BeepBox()->click();
    Kies(form.DecimaalCombo(), "punt");
    // Queued from within the running step, because the click on the VAT button opens a second
    // dialog and returns only after that one closes.
    runner.Then([](QDialog& d) {
      auto& vraag = static_cast<TnieuweBTWForm&>(d);
      EXPECT_EQ(vraag.windowTitle(), "BTW-waarde");
      // The separator chosen takes effect on "Ok" of the settings only.
      QTest::keyClicks(vraag.Edit1(), "7,5");
      vraag.OkButton()->click();
    });
    form.NieuwBtwButton()->click();
    form.CancelButton()->click();
  });
  EXPECT_EQ(result, 2);
  EXPECT_FALSE(R().GetFlag(so::Beep));
  EXPECT_EQ(R().GetByte(so::DecimaalTeken), ',');
  EXPECT_EQ(DecimalSeparatorChar(), ',');
  EXPECT_EQ(S().BtwCount(), btwVoor + 1) << "a new VAT value stays";
  // The typed 7,5 is stored as 75000, so the comma was still read as the decimal sign although the
  // list already showed the point.
  EXPECT_EQ(S().GetStandaardBtw()->GetPercentage(), 75000) << "and so does the default";
}

// Each value lies outside what its control offers. Ok then stores what the control shows, so a bad
// code is replaced: backup 0 shows the first item and becomes 1001, and update 7 shows the weekly
// item and becomes 1003.
TEST_F(InstellingenFormTest, StoredValuesOutOfRangeReadAsTheDialogShowsThem) {
  R().SetInt32(so::BackupCode, 0);
  R().SetInt32(so::UpdateCode, 7);
  R().SetByte(so::FactuurNummerLengte, 3);
  R().SetByte(so::KlantBijLaatsteProject, 9);
  R().SetByte(so::OpschoonInterval, 200);
  Open(1, [&](TInstellingenForm& form) {
    EXPECT_EQ(Tekst(form.BackupCombo()), "Na elk gebruik");
    EXPECT_EQ(Tekst(form.UpdateCombo()), "Elke week");
    EXPECT_EQ(Tekst(form.FactuurLengteCombo()), "6");
    for (int i = 0; i < 3; ++i)
      EXPECT_FALSE(form.KlantRadio(i)->isChecked()) << i;
    EXPECT_EQ(form.OpschoonCombo()->currentIndex(), 3) << "an unknown kind leaves the start item";
    form.OkButton()->click();
  });
  EXPECT_EQ(R().GetInt32(so::BackupCode), 1001);
  // Both codes end up different from the stored ones, and the last backup and the last update
  // check are then dated a hundred days back, longer ago than the chosen interval.
  EXPECT_EQ(R().GetDate(so::LaatsteBackup), Today() - 100);
  EXPECT_EQ(R().GetInt32(so::UpdateCode), 1003);
  EXPECT_EQ(R().GetDate(so::LaatsteUpdateCheck), Today() - 100);
  EXPECT_EQ(R().GetByte(so::FactuurNummerLengte), 6);
  EXPECT_EQ(R().GetByte(so::KlantBijLaatsteProject), 9) << "nothing chosen, nothing stored";
}

// The same kind of refusal is tried at three moments: leaving the page, clicking Ok and finishing
// a single edit. Each adds exactly one message, which is why the expected count rises from 1 to 3.
TEST_F(InstellingenFormTest, BadPricesKeepTheUserOnThePageAndStoreNothing) {
  R().SetStandaardUurloon(1, 250000);
  Open(0, [&](TInstellingenForm& form) {
    Typ(form.LoonVerkoopEdit(), "25 euro");
    form.Paginas()->setCurrentIndex(3);
    EXPECT_EQ(form.Paginas()->currentIndex(), 0) << "the page is not left";
    ASSERT_EQ(Meldingen().size(), 1u);
    // The price is repaired here while the minutes become invalid, so the refusal of Ok comes from
    // the 61 minutes alone.
    Typ(form.WerkMinutenEdit(), "61");
    Typ(form.LoonVerkoopEdit(), "26");
    form.OkButton()->click();
    EXPECT_TRUE(form.isVisible()) << "Ok keeps the dialog open";
    EXPECT_EQ(Meldingen().size(), 2u);
    Typ(form.MatKostenEdit(), "-3");
    // Typed keys do not finish an edit; that takes Enter or a loss of focus. The signal is
    // therefore sent by hand to start the check.
    emit form.MatKostenEdit()->editingFinished();
    EXPECT_EQ(Meldingen().size(), 3u);
    form.CancelButton()->click();
  });
  EXPECT_EQ(R().GetStandaardUurloon(1), 250000);
  // The dialog opened on the page it was left on.
  Open(-1, [&](TInstellingenForm& form) {
    // Page -1 asks for the remembered page. The refused switch to page 3 left the dialog on page
    // 0, and that is what was remembered.
    EXPECT_EQ(form.Paginas()->currentIndex(), 0);
    // The page is remembered on Cancel too: the next dialog opens on page 4.
    form.Paginas()->setCurrentIndex(4);
    form.CancelButton()->click();
  });
  Open(-1, [&](TInstellingenForm& form) {
    EXPECT_EQ(form.Paginas()->currentIndex(), 4);
    form.CancelButton()->click();
  });
  // A remembered page outside the page count is ignored.
  SetMementoIntArray(*S().GetFormState(1049, -1), 0, {9});
  Open(-1, [&](TInstellingenForm& form) {
    // The stored 9 makes the dialog open on the first page, not on page 4 where the previous one
    // was closed.
    EXPECT_EQ(form.Paginas()->currentIndex(), 0);
    form.CancelButton()->click();
  });
}

// The guard works by scope: signals of the listed controls are held back while it exists and come
// through again once it is gone. A control class it does not know is reported, without stopping
// the others from being silenced.
TEST_F(InstellingenFormTest, TheChangeGuardSilencesKnownControlsAndNamesOthers) {
  QLineEdit edit;
  QLabel label;
  int changes = 0;
  QObject::connect(&edit, &QLineEdit::textChanged, [&] { ++changes; });
  {
    TonChangeHandler stil({&edit, &label});
    edit.setText("a");
  }
  EXPECT_EQ(changes, 0);
  // The text must differ from "a", because Qt sends textChanged only when the text really changes.
  edit.setText("b");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Meldingen(), std::vector<std::string>{"Onbekende klasse in onChangeHandler: QLabel"});
}

// Both refusals take place within one opened VAT dialog, so the list of messages at the end holds
// exactly two, in this order.
TEST_F(InstellingenFormTest, TheVatDialogRefusesBadAndExistingValues) {
  const TMoney bestaand = S().GetBtw(0)->GetPercentage();
  const int voor = S().BtwCount();
  Open(0, [&](TInstellingenForm& form) {
    runner.Then([&](QDialog& d) {
      auto& vraag = static_cast<TnieuweBTWForm&>(d);
      QTest::keyClicks(vraag.Edit1(), "abc");
      vraag.OkButton()->click();
      EXPECT_TRUE(vraag.isVisible());
      // The value is formatted from the stored amount, so the test does not depend on which VAT
      // values the demo session holds.
      vraag.Edit1()->setText(ToQString(MoneyToStr(bestaand)));
      vraag.OkButton()->click();
    });
    form.NieuwBtwButton()->click();
    EXPECT_EQ(S().BtwCount(), voor);
    // Deleting the last item makes the one before it the default.
    form.BtwCombo()->setCurrentIndex(form.BtwCombo()->count() - 1);
    // Looked up before the deletion, while the count still includes the last value: with four
    // values the last has index 3 and this one index 2. Afterwards the same expression would give
    // another value.
    TBTW* ervoor = S().GetBtw(S().BtwCount() - 2);
    form.VerwijderBtwButton()->click();
    // The session's default and the list in the dialog must agree after the deletion, so both are
    // checked while the dialog is still open.
    EXPECT_EQ(S().GetStandaardBtw(), ervoor);
    EXPECT_EQ(form.BtwCombo()->count(), voor - 1);
    EXPECT_EQ(Tekst(form.BtwCombo()), TrimText(ervoor->GetPercentageTekst()));
    form.CancelButton()->click();
  });
  const auto m = Meldingen();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_FALSE(m[0].empty());
  EXPECT_EQ(m[1], "De BTW-waarde " + MoneyToStr2(bestaand) + " bestaat al");
}

TEST_F(InstellingenFormTest, ChoosingALogoDecodesItWarnsOfANarrowWidthAndStoresItOnOk) {
  TTempFolder map;
  const std::string png = map / "logo.png", jpg = map / "logo.jpg", rommel = map / "rommel.bmp";
  QImage beeld(40, 20, QImage::Format_RGB32);
  beeld.fill(Qt::red);
  ASSERT_TRUE(beeld.save(ToQString(png)));
  ASSERT_TRUE(beeld.save(ToQString(jpg), "JPEG"));
  // The name ends in .bmp but the content is plain text, so the failure comes from decoding and
  // not from a missing file.
  map.WriteFile("rommel.bmp", "geen plaatje");
  Open(2, [&](TInstellingenForm& form) {
    EXPECT_TRUE(form.LogoIsPlaceholder());
    form.KiesLogoBestand(rommel);
    EXPECT_TRUE(form.LogoIsPlaceholder()) << "a file that does not decode changes nothing";
    ASSERT_EQ(Meldingen().size(), 1u);
    // Only the start of the message is fixed; what follows depends on the decoder. rfind with
    // position 0 tests for a prefix.
    EXPECT_EQ(Meldingen()[0].rfind("Problemen met laden van Logo. Foutmelding: ", 0), 0u);
    struct Case {
      const char* breedte;
      bool waarschuwing;
    };
    // The two widths lie on either side of the limit for this picture of 40 pixels: 0,1 gives a
    // warning and 0,11 does not. The calls are cleared in each round so that the count belongs to
    // one width.
    for (const Case& c : {Case{"0,1", true}, Case{"0,11", false}}) {
      ui->calls.clear();
      // The width must be set first, because it is checked when the file is chosen. setText also
      // works while the edit is still disabled for lack of a logo.
      form.LogoBreedteEdit()->setText(QString::fromUtf8(c.breedte));
      form.KiesLogoBestand(png);
      EXPECT_EQ(Meldingen().size(), c.waarschuwing ? 1u : 0u) << c.breedte;
    }
    EXPECT_FALSE(form.LogoIsPlaceholder());
    EXPECT_EQ(form.Logo().size(), QSize(40, 20));
    EXPECT_TRUE(form.GeenLogoActie()->isEnabled());
    form.GeenLogoActie()->trigger();
    EXPECT_TRUE(form.LogoIsPlaceholder());
    EXPECT_FALSE(form.GeenLogoActie()->isEnabled());
    form.KiesLogoBestand(jpg);
    // Set after the last choice of a file, so this is the width that Ok stores; the next dialog
    // shows it as 3,50.
    form.LogoBreedteEdit()->setText(QStringLiteral("3,5"));
    form.OkButton()->click();
  });
  EXPECT_TRUE(R().GetFlag(so::LogoInDocumenten));
  // The stored logo is what the next dialog shows.
  Open(2, [&](TInstellingenForm& form) {
    EXPECT_FALSE(form.LogoIsPlaceholder());
    // JPEG does not preserve pixels exactly, so the size is what can be compared after storing and
    // loading.
    EXPECT_EQ(form.Logo().size(), QSize(40, 20));
    EXPECT_EQ(Tekst(form.LogoBreedteEdit()), "3,50");
    form.CancelButton()->click();
  });
}

// The logo's width is stored with the logo: without one it cannot be typed
// (it was dropped on "Ok" without a word); with one the typed width stays.
TEST_F(InstellingenFormTest, TheLogoWidthIsTypedWithALogoAndKept) {
  TTempFolder map;
  const std::string png = map / "logo.png";
  QImage beeld(40, 20, QImage::Format_RGB32);
  beeld.fill(Qt::blue);
  ASSERT_TRUE(beeld.save(ToQString(png)));
  std::string zonder;
  Open(2, [&](TInstellingenForm& form) {
    ASSERT_TRUE(form.LogoIsPlaceholder());
    QLineEdit* breedte = form.LogoBreedteEdit();
    // Kept to show that typing into the disabled edit changes nothing.
    zonder = Tekst(breedte);
    EXPECT_FALSE(breedte->isEnabled());
    // Selects everything by keyboard instead of using Typ, whose clear() would empty the edit even
    // while it is disabled.
    QTest::keyClick(breedte, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(breedte, "4,00");
    EXPECT_EQ(Tekst(breedte), zonder);
    form.KiesLogoBestand(png);
    // Choosing a picture enables the edit at once, without reopening the dialog, so the same keys
    // now replace the text.
    ASSERT_TRUE(breedte->isEnabled());
    QTest::keyClick(breedte, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(breedte, "4,00");
    form.OkButton()->click();
  });
  Open(2, [&](TInstellingenForm& form) {
    EXPECT_FALSE(form.LogoIsPlaceholder());
    EXPECT_EQ(Tekst(form.LogoBreedteEdit()), "4,00");
    form.CancelButton()->click();
  });
}

// Restoring is tried with an empty list, with nothing ticked and with one item ticked. The first
// two only give a message, each its own.
TEST_F(InstellingenFormTest, ChangedLetterTemplatesAreRestoredWhenTicked) {
  Open(2, [&](TInstellingenForm& form) {
    EXPECT_EQ(form.BrievenLijst()->count(), 0);
    form.HerstelButton()->click();
    form.CancelButton()->click();
  });
  EXPECT_EQ(Meldingen(), std::vector<std::string>{"Er zijn geen door u gewijzigde printontwerpen"});
  ui->calls.clear();
  TBrief* offerte = S().Brieven().FindBriefById(2001);
  ASSERT_NE(offerte, nullptr);
  const std::string origineel = offerte->GetTekst(1);
  // Changing the text and storing it makes the letter count as the user's own, which is what
  // brings it into the list. Its original text is saved above for the comparison at the end.
  offerte->SetTekst(1, "{\\rtf1 eigen voorwaarden}");
  offerte->SetName("Mijn offerte");
  S().Data()->UpdateBrief(*offerte);
  ASSERT_EQ(offerte->GetOrigin(), OriginGebruiker);
  Open(2, [&](TInstellingenForm& form) {
    QListWidget* lijst = form.BrievenLijst();
    ASSERT_EQ(lijst->count(), 1);
    EXPECT_EQ(lijst->item(0)->text(), "Mijn offerte");
    EXPECT_EQ(lijst->item(0)->checkState(), Qt::Unchecked);
    form.HerstelActie()->trigger();
    EXPECT_EQ(Meldingen(),
              std::vector<std::string>{"Vink eerst de printontwerpen aan die u wilt herstellen"});
    lijst->item(0)->setCheckState(Qt::Checked);
    form.HerstelButton()->click();
    // A restored letter is no longer a changed one, so it leaves the list while the dialog is
    // still open.
    EXPECT_EQ(lijst->count(), 0);
    form.CancelButton()->click();
  });
  EXPECT_EQ(offerte->GetOrigin(), OriginProgramma) << "restored at once, also on Afbreken";
  EXPECT_EQ(offerte->GetTekst(1), origineel);
}

// Both buttons are visible only in this mode; the test of all settings checks that the first-use
// button is hidden otherwise. The letter is changed beforehand so that there is something to tick
// and copy.
TEST_F(InstellingenFormTest, TheDataEntryModeOffersFirstUseAndTheCopyToTheProgramCatalogue) {
  TBrief* offerte = S().Brieven().FindBriefById(2001);
  ASSERT_NE(offerte, nullptr);
  offerte->SetTekst(1, "{\\rtf1 nieuwe voorwaarden}");
  S().Data()->UpdateBrief(*offerte);
  ASSERT_TRUE(offerte->IsChangedProgramItem());
  // Cleared first, so that the flag found at the end can only come from the reset.
  R().SetFlag(so::EersteGebruik, false);
  TTempFolder programma;
  // The mode goes on when the word passed to InitInvoerModus matches the one in this file under
  // the program folder.
  programma.WriteFile("invoer/invoer.dat", "toegang\n");
  InitInvoerModus(programma.Path(), "toegang");
  ASSERT_TRUE(IsInvoerModus());
  Open(1, [&](TInstellingenForm& form) {
    EXPECT_FALSE(form.ResetEersteGebruikButton()->isHidden());
    EXPECT_FALSE(form.KopieerNaarZyl1Button()->isHidden());
    form.ResetEersteGebruikButton()->click();
    ASSERT_EQ(form.BrievenLijst()->count(), 1);
    form.BrievenLijst()->item(0)->setCheckState(Qt::Checked);
    form.KopieerNaarZyl1Button()->click();
    form.OkButton()->click();
  });
  InitInvoerModus(programma.Path(), "");
  EXPECT_TRUE(R().GetFlag(so::EersteGebruik));
  // The reset, the copy and Ok together give this one message.
  EXPECT_EQ(Meldingen(), std::vector<std::string>{"Start Palentor opnieuw op"});
}

TEST_F(InstellingenFormTest, TheOldProjectsButtonEditsTheCopysBlock) {
  // The answer is scripted, so the button opens no real second dialog and no step has to be queued
  // for it; only the call is counted.
  ui->answers["EditOudeProjectenSettings"] = mrOk;
  Open(1, [&](TInstellingenForm& form) {
    form.OudeProjectenButton()->click();
    form.CancelButton()->click();
  });
  EXPECT_EQ(ui->CallsOf("EditOudeProjectenSettings").size(), 1u);
}

// A new installation's photos are stored at a quality the slider offers as
// good, not at the record's fill.
TEST_F(InstellingenFormTest, ANewInstallationKeepsPhotosAtQuality80) {
  // The fixture stores no photo quality, so the 80 comes from the session itself. The slider is
  // not touched, and Ok still has to store what it shows.
  Open(0, [](TInstellingenForm& form) {
    EXPECT_EQ(form.FotoKwaliteitSchuif()->value(), 80);
    EXPECT_EQ(form.FotoKwaliteitLabel()->text().toStdString(), "80 %");
    QTest::mouseClick(form.OkButton(), Qt::LeftButton);
  });
  EXPECT_EQ(R().GetByte(so::FotoKwaliteit), 80);
}

TEST_F(InstellingenFormTest, OpenedThroughTheRegistryItWritesBackOnOk) {
  R().SetFlag(so::WebKaart, false);
  // Open cannot be used here, because the registry creates the form itself. The step must still be
  // queued first, since ExecuteFormByName returns only after the dialog closes.
  runner.Then([](QDialog& d) {
    auto& form = static_cast<TInstellingenForm&>(d);
    form.KaartBox()->click();
    form.OkButton()->click();
  });
  EXPECT_EQ(ExecuteFormByName("TInstellingenForm", nullptr), 1);
  EXPECT_TRUE(R().GetFlag(so::WebKaart));
  // The class is also found by number, the same 1049 under which the form's remembered page is
  // kept.
  EXPECT_NE(FindFormClass(1049), nullptr);
}

}  // namespace
