// Every master-data window walked as a painter walks it, in the program as
// it starts and closes: a row chosen by a click, every field given a value it
// refuses (the message is read) and one it takes; the window closed and
// opened again, then the program closed and started again. What was taken
// is there, what was refused never was, and no other field changed.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QTextEdit>
#include <QtTest/QTest>
#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "All/widgets/zylControls.h"
#include "UI/kies/kiesBouwdeelFormsU.h"
#include "UI/kies/profielenFormU.h"
#include "UI/master/artikelenFormU.h"
#include "UI/master/baseArtikelFormU.h"
#include "UI/normboek/normBookFormU.h"
#include "UI/relaties/klantenFormU.h"
#include "UI/relaties/personeelFormU.h"
#include "UI/relaties/producentenFormU.h"
#include "classes/IDObject.h"
#include "classes/artikelU.h"
#include "classes/normBoekCellenU.h"
#include "classes/normU.h"
#include "programRun.h"

namespace {

// A text a field refuses, with a part of the message it gives.
struct TFout {
  const char* tekst;
  const char* melding = nullptr;
};

// A field of a window: the value it takes (shown as toont where the field
// puts it in capitals) and, where a rule exists, texts it refuses with a
// message. A refused text stays in the field to be mended.
struct TVeld {
  const char* veld;  // the control's object name
  const char* goed;
  std::vector<TFout> fouten = {};
  const char* toont = nullptr;
};

// Phone numbers are taken as people write them, foreign ones too; only text
// that is no number is refused.
constexpr const char* kGeenNummer = "is geen telefoonnummer";
// A number, address or code longer than its column holds is refused whole:
// its first part is another number, address or code.
constexpr const char* kTeLang = "is te lang: er passen hoogstens";

// A window of the main window's menu: its action and its fields.
struct TVenster {
  const char* actie;
  std::vector<TVeld> velden;
};

// Places and postcodes in capitals (the settings' default): a ß becomes SS,
// and what is typed after it stays after it.
const TVenster kKlanten{
    "ToonKlantGegevens",
    {{"edVoorvoegsel", "van"},
     {"edNaam", "Visser"},
     {"edCode", "VIS01", {{"VIS01-2026-0001-X", kTeLang}}},
     {"edStraat", "Kade 7"},
     {"edPostcode", "Gießen", {}, "GIESSEN"},
     {"edPlaats", "Gießen-Weißenfels", {}, "GIESSEN-WEISSENFELS"},
     {"edLand", "Nederland"},
     {"edTelefoon", "+49 30 1234567", {{"abc-def", kGeenNummer}, {"0032 2 123 45 67", kTeLang}}},
     {"edTelefoon2", "0032 2 1234567", {{"0032 2 12a", kGeenNummer}}},
     {"edFax", "(030) 111.22/23", {{"030#123", kGeenNummer}, {"+49 (0)641 123 45 67", kTeLang}}},
     {"edMobiel", "06-12345678", {{"06-1234567x", kGeenNummer}, {"+49 (0)171 1234567", kTeLang}}},
     {"edPostbus", "Postbus 12"},
     {"edPostcodePostbus", "Gießen", {}, "GIESSEN"},
     {"edEmail",
      "visser@voorbeeld.nl",
      {{"visser@@voorbeeld", "precies één @"},
       {"schildersbedrijf.visser.en.zonen@voorbeeld-gemeente.nl", kTeLang}}},
     {"edBTWNr", "NL111222333B01", {{"NL111222333B01-DE-811222333", kTeLang}}}}};

const TVenster kPersoneel{
    "ToonPersoneel",
    {{"edVoorvoegsel", "de"},
     {"edNaam", "Bos"},
     {"edStraat", "Laan 3"},
     {"edPostcode", "Gießen", {}, "GIESSEN"},
     {"edPlaats", "Gießen-Weißenfels", {}, "GIESSEN-WEISSENFELS"},
     {"edLand", "Nederland"},
     {"edTelefoon", "0032 2 1234567", {{"abc", kGeenNummer}, {"0032 2 123 45 67", kTeLang}}},
     {"edTelefoon2", "+49 30 1234567", {{"12a", kGeenNummer}}},
     {"edFax", "030-2223336", {{"030#1", kGeenNummer}}},
     {"edMobiel",
      "+31 6 22233344",
      {{"06-2223334x", kGeenNummer}, {"+49 (0)171 1234567", kTeLang}}},
     {"edEmail",
      "bos@voorbeeld.nl",
      {{"bos@@voorbeeld", "precies één @"},
       {"personeelszaken.en.administratie@schildersbedrijf-bos.nl", kTeLang}}},
     {"edSofi", "111222333"},
     {"edInkoop", "37,50", {{"-12", "Uurloon mag niet negatief zijn"}}},
     {"edVerkoop", "41,00", {{"4x"}}},
     {"edWerktijdPerWeekUren", "36", {{"-5"}}},
     {"edWerktijdPerWeekMinuten", "30", {{"75"}}}}};

const TVenster kProducenten{
    "ToonProducenten",
    {{"edNaam", "Verf & Co"},
     {"edStraat", "Industrieweg 9"},
     {"edPostcode", "Gießen", {}, "GIESSEN"},
     {"edPlaats", "Gießen-Weißenfels", {}, "GIESSEN-WEISSENFELS"},
     {"edLand", "Nederland"},
     {"edTelefoon", "+32 9 123 45 67", {{"abc", kGeenNummer}, {"+49 (0)641 123 45 67", kTeLang}}},
     {"edTelefoon2", "038-7654321", {{"12a", kGeenNummer}}},
     {"edFax", "038/1112223", {{"038#1", kGeenNummer}, {"(030) 123 45 67", kTeLang}}},
     {"edPostbus", "Postbus 5"},
     {"edEmail",
      "info@verf.nl",
      {{"info@@verf", "precies één @"},
       {"verkoop.binnendienst.nederland@verf-en-co-groothandel.de", kTeLang}}}}};

const TVenster kArtikelen{"ToonArtikelen",
                          {{"edNaam", "Grondverf wit"},
                           {"edInkoop", "12,50", {{"abc", "a is niet toegestaan voor een getal"}}},
                           {"edPercVerkoop", "25", {{"2x", "x is niet toegestaan voor een getal"}}},
                           {"edKleur", "RAL 9010"},
                           {"memoOmschrijving", "Voor hout buiten"}}};

// The window's editable fields with their texts (what the window shows of
// the chosen row).
std::map<std::string, std::string> Velden(QWidget& venster) {
  std::map<std::string, std::string> velden;
  for (QLineEdit* e : venster.findChildren<QLineEdit*>())
    if (e->objectName().startsWith("ed"))
      velden[e->objectName().toStdString()] = e->text().toStdString();
  for (QTextEdit* e : venster.findChildren<QTextEdit*>())
    if (!e->objectName().isEmpty())
      velden[e->objectName().toStdString()] = e->toPlainText().toStdString();
  for (QComboBox* c : venster.findChildren<QComboBox*>())
    if (!c->objectName().isEmpty())
      velden[c->objectName().toStdString()] = c->currentText().toStdString();
  for (QDateTimeEdit* d : venster.findChildren<QDateTimeEdit*>())
    velden[d->objectName().toStdString() + "@" + std::to_string(d->y())] = d->text().toStdString();
  return velden;
}

// The main group of the panes.
constexpr int kGlasHoofdgroep = 9;

// The id of a row's object.
int IdVan(TObject* object) {
  auto* id = dynamic_cast<TIDObject*>(object);
  return id != nullptr ? id->GetID() : -1;
}

// A click on the row of the object with that id (the last row when -1);
// answers its id.
int KlikRij(TSortGrid* grid, int id) {
  int rij = grid->RowCount() - 1;
  for (int r = 1; r < grid->RowCount(); ++r)
    if (id >= 0 && IdVan(grid->GetRowObject(r)) == id) rij = r;
  grid->SetTopRow(std::max(1, rij));
  Events();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(1, rij).center());
  Events();
  EXPECT_EQ(grid->Row(), rij);
  return IdVan(grid->GetRowObject(rij));
}

// A click on the first item of the list whose object fits.
void KlikItem(QListWidget* lijst, const std::function<bool(TObject*)>& past) {
  int rij = -1;
  for (int r = 0; r < lijst->count() && rij < 0; ++r)
    if (past(ItemObject(lijst->item(r)))) rij = r;
  ASSERT_GE(rij, 0) << lijst->objectName().toStdString();
  lijst->scrollToItem(lijst->item(rij));
  QTest::mouseClick(lijst->viewport(), Qt::LeftButton, {},
                    lijst->visualItemRect(lijst->item(rij)).center());
  Events();
  EXPECT_EQ(lijst->currentRow(), rij) << lijst->objectName().toStdString();
}

// The window's row chosen by a click: the grid's, or the article list's.
int KiesRij(QDialog& venster, int id) {
  if (auto* k = dynamic_cast<TKlantenForm*>(&venster)) return KlikRij(k->grKlanten, id);
  if (auto* p = dynamic_cast<TpersoneelForm*>(&venster)) return KlikRij(p->grPersoneel, id);
  if (auto* f = dynamic_cast<TProducentenForm*>(&venster)) return KlikRij(f->grFabrikanten, id);
  // An article of the first main group that is not glass (whose panes have
  // an editor of their own), in its first group.
  auto& a = As<TArtikelenForm>(venster);
  KlikItem(a.lbHoofdArtikelgroepen, [](TObject* o) { return IdVan(o) != kGlasHoofdgroep; });
  KlikItem(a.lbArtikelGroepen, [](TObject*) { return true; });
  KlikItem(a.lbArtikelen, [id](TObject* o) { return id < 0 || IdVan(o) == id; });
  return a.SelectedArtikel() != nullptr ? a.SelectedArtikel()->GetID() : -1;
}

// The text typed over the field's own and the field left with Tab.
void TypInVeld(QWidget* veld, const char* tekst) {
  // A message box just closed hands the activation back, as the window
  // manager does.
  if (!veld->window()->isActiveWindow()) {
    veld->window()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(veld->window()));
  }
  veld->setFocus();
  Events();
  QTest::keyClick(veld, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(veld, QString::fromUtf8(tekst));
  // Tab leaves a line; in a text it is a character (a text keeps what is
  // typed as it is typed).
  if (qobject_cast<QLineEdit*>(veld) != nullptr) QTest::keyClick(veld, Qt::Key_Tab);
  Events();
}

std::string Tekst(QWidget* veld) {
  if (auto* e = qobject_cast<QLineEdit*>(veld)) return e->text().toStdString();
  return static_cast<QTextEdit*>(veld)->toPlainText().toStdString();
}

// The norm book's cell of a time norm the user may change, scrolled into
// view and clicked; the first one when kol is -1.
void KlikNorm(TnormBookForm& boek, int& rij, int& kol) {
  TSortGrid* grid = boek.grNormen;
  for (int r = 1; r < grid->RowCount() && kol < 0; ++r)
    for (int c = 2; c < grid->ColCount() && kol < 0; ++c) {
      auto* n = dynamic_cast<TBaseNorm*>(grid->Objects(c, r));
      if (NormBewerkbaar(n, nwNormtijd) && !NormCelTekst(n, nwNormtijd).empty()) rij = r, kol = c;
    }
  ASSERT_GE(kol, 0);
  grid->SetTopRow(std::max(1, rij));
  grid->SetLeftCol(std::max(2, kol));
  Events();
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(kol, rij).center());
  Events();
  EXPECT_EQ(grid->Row(), rij);
  EXPECT_EQ(grid->Col(), kol);
}

// The texts of the norm's row.
std::vector<std::string> RijTeksten(TSortGrid* grid, int rij) {
  std::vector<std::string> teksten;
  for (int c = 0; c < grid->ColCount(); ++c)
    teksten.push_back(grid->Cells(c, rij));
  return teksten;
}

class MasterDataWalk : public TProgramTest {
 protected:
  // Opens the window from the main window's menu and runs the step in it;
  // then it is closed with Ctrl+W.
  void InVenster(TMainForm& main, const char* actie, std::function<void(QDialog&)> stap) {
    painter.Then([stap](QDialog& d) {
      d.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&d)) << d.windowTitle().toStdString();
      Events();
      stap(d);
      if (!d.isActiveWindow()) {
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
      }
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, Qt::Key_W,
                      Qt::ControlModifier);
      Events();
      EXPECT_FALSE(d.isVisible()) << d.windowTitle().toStdString() << " did not close";
    });
    Trigger(main, actie);
    EXPECT_TRUE(painter.Done()) << actie;
  }

  // Every field of the window changed as the table says on the clicked row;
  // answers the row's id and the fields as they should stay.
  void Bewerk(TMainForm& main, const TVenster& v, int& id,
              std::map<std::string, std::string>& verwacht) {
    InVenster(main, v.actie, [&](QDialog& d) {
      id = KiesRij(d, -1);
      verwacht = Velden(d);
      for (const TVeld& veld : v.velden) {
        SCOPED_TRACE(std::string(v.actie) + " " + veld.veld);
        auto* control = d.findChild<QWidget*>(veld.veld);
        ASSERT_NE(control, nullptr);
        // A field the row does not have (an article's colour) is left alone.
        if (!control->isEnabled()) continue;
        for (const TFout& fout : veld.fouten) {
          std::string melding;
          painter.Then(LeesMelding(melding));
          TypInVeld(control, fout.tekst);
          EXPECT_TRUE(painter.Done()) << "'" << fout.tekst << "' taken without a message";
          if (!painter.Done()) return;
          if (fout.melding != nullptr) {
            EXPECT_NE(melding.find(fout.melding), std::string::npos) << melding;
          }
          EXPECT_EQ(Tekst(control), fout.tekst) << "the refused text stays";
        }
        TypInVeld(control, veld.goed);
        const char* getoond = veld.toont != nullptr ? veld.toont : veld.goed;
        EXPECT_EQ(Tekst(control), getoond);
        verwacht[veld.veld] = getoond;
      }
      EXPECT_EQ(Velden(d), verwacht);
    });
  }

  // A time norm clicked in the book and changed in its dialog: a text that is
  // no time refused with a message, then another number of minutes taken.
  void BewerkNorm(TMainForm& main, int& rij, int& kol, std::vector<std::string>& verwacht) {
    InVenster(main, "ToonNormenBoek", [&](QDialog& d) {
      auto& boek = As<TnormBookForm>(d);
      KlikNorm(boek, rij, kol);
      if (HasFatalFailure()) return;
      verwacht = RijTeksten(boek.grNormen, rij);
      std::string melding;
      const char* nieuw = boek.grNormen->Cells(kol, rij).rfind("17 ", 0) == 0 ? "18" : "17";
      painter.Then([&](QDialog& dialoog) {
        auto& norm = As<TbewerkNormForm>(dialoog);
        TypInVeld(norm.edValue, "abc");
        painter.Then(LeesMelding(melding));
        norm.actOk->trigger();
        EXPECT_TRUE(painter.Done()) << "'abc' taken without a message";
        EXPECT_TRUE(norm.isVisible());
        TypInVeld(norm.edValue, nieuw);
        norm.actOk->trigger();
      });
      ASSERT_TRUE(boek.actWijzigNorm->isEnabled());
      boek.actWijzigNorm->trigger();
      EXPECT_TRUE(painter.Done());
      EXPECT_FALSE(melding.empty());
      EXPECT_NE(boek.grNormen->Cells(kol, rij), verwacht[static_cast<size_t>(kol)]);
      EXPECT_EQ(boek.grNormen->Cells(kol, rij).rfind(nieuw, 0), 0u)
          << boek.grNormen->Cells(kol, rij);
      verwacht[static_cast<size_t>(kol)] = boek.grNormen->Cells(kol, rij);
      EXPECT_EQ(RijTeksten(boek.grNormen, rij), verwacht);
    });
  }

  void ControleerNorm(TMainForm& main, int rij, int kol, const std::vector<std::string>& verwacht) {
    InVenster(main, "ToonNormenBoek", [&](QDialog& d) {
      auto& boek = As<TnormBookForm>(d);
      KlikNorm(boek, rij, kol);
      EXPECT_EQ(RijTeksten(boek.grNormen, rij), verwacht);
    });
  }

  // The window opened again on the same row shows what was kept.
  void Controleer(TMainForm& main, const TVenster& v, int id,
                  const std::map<std::string, std::string>& verwacht) {
    InVenster(main, v.actie, [&](QDialog& d) {
      EXPECT_EQ(KiesRij(d, id), id) << v.actie;
      EXPECT_EQ(Velden(d), verwacht) << v.actie;
    });
  }
};

TEST_F(MasterDataWalk, EveryFieldKeepsWhatItTookAndRefusesWhatItMustOverARestart) {
  FirstStart(painter);
  const std::vector<const TVenster*> vensters = {&kKlanten, &kPersoneel, &kProducenten,
                                                 &kArtikelen};
  std::vector<int> ids(vensters.size(), -1);
  std::vector<std::map<std::string, std::string>> verwacht(vensters.size());
  int normRij = -1, normKol = -1;
  std::vector<std::string> normTeksten;
  RunProgram([&](TMainForm& main) {
    // A customer of a project, so that the customers' list has a row.
    NewProject(main, painter, "Verfhuis Jansen", "Schuur");
    for (size_t i = 0; i < vensters.size(); ++i)
      Bewerk(main, *vensters[i], ids[i], verwacht[i]);
    BewerkNorm(main, normRij, normKol, normTeksten);
    for (size_t i = 0; i < vensters.size(); ++i)
      Controleer(main, *vensters[i], ids[i], verwacht[i]);
    ControleerNorm(main, normRij, normKol, normTeksten);
    Trigger(main, "Afsluiten");
  });
  RunProgram([&](TMainForm& main) {
    for (size_t i = 0; i < vensters.size(); ++i)
      Controleer(main, *vensters[i], ids[i], verwacht[i]);
    ControleerNorm(main, normRij, normKol, normTeksten);
    Trigger(main, "Afsluiten");
  });
}

// On a fresh home the profiles window opens on the session's default
// profile, the delivered "Standaard" with its four lines.
TEST_F(MasterDataWalk, ProfielenOpensOnTheDefaultProfileOfAFreshHome) {
  FirstStart(painter);
  RunProgram([&](TMainForm& main) {
    InVenster(main, "ToonProfielen", [&](QDialog& d) {
      auto& venster = As<TprofielenForm>(d);
      EXPECT_EQ(venster.cbProfielen->currentText().toStdString(), "Standaard");
      std::vector<std::string> artikelen;
      for (int r = 1; r < venster.Grid()->RowCount(); ++r)
        artikelen.push_back(venster.Grid()->Cells(3, r));
      EXPECT_EQ(artikelen.size(), 4u);
      EXPECT_TRUE(std::none_of(artikelen.begin(), artikelen.end(),
                               [](const std::string& a) { return a.empty(); }));
    });
    Trigger(main, "Afsluiten");
  });
}

// The profiles window opened from the main window's menu works on the
// catalogue's profiles: "Nieuw" asks the name (an empty one refused once,
// Enter confirms) and the new profile is there after a restart.
TEST_F(MasterDataWalk, AProfileMadeInTheWindowFromTheMenuStaysOverARestart) {
  FirstStart(painter);
  const auto namen = [](QDialog& d) {
    std::vector<std::string> gevonden;
    QComboBox* lijst = As<TprofielenForm>(d).cbProfielen;
    for (int i = 0; i < lijst->count(); ++i)
      gevonden.push_back(lijst->itemText(i).toStdString());
    return gevonden;
  };
  std::vector<std::string> voor;
  RunProgram([&](TMainForm& main) {
    InVenster(main, "ToonProfielen", [&](QDialog& d) {
      voor = namen(d);
      QAbstractButton* nieuw = nullptr;
      for (QAbstractButton* b : d.findChildren<QAbstractButton*>())
        if (b->text() == "Nieuw" && b->isVisible()) nieuw = b;
      ASSERT_NE(nieuw, nullptr);
      std::vector<std::string> meldingen;
      painter.Then([&](QDialog& dialoog) {
        QLineEdit* naam = As<TeditProfielForm>(dialoog).edMenu;
        // The dialog opens with the proposed name selected for typing over.
        EXPECT_EQ(QApplication::focusWidget(), naam);
        EXPECT_EQ(naam->selectedText(), naam->text());
        for (const char* tekst : {"", "Buitenwerk"}) {
          // The empty name is refused with a message; the one taken closes
          // the dialog, and the window's warning about a new profile follows.
          if (*tekst == '\0')
            painter.Then([&](QDialog& m) {
              meldingen.push_back(As<QMessageBox>(m).text().toStdString());
              m.done(QMessageBox::Ok);
            });
          else
            painter.Then([](QDialog& w) { As<TcondWarnForm>(w).OkButton()->click(); });
          QTest::keyClick(naam, Qt::Key_A, Qt::ControlModifier);
          QTest::keyClick(naam, Qt::Key_Delete);
          QTest::keyClicks(naam, QString::fromUtf8(tekst));
          QTest::keyClick(naam, Qt::Key_Return);
          Events();
        }
      });
      QTest::mouseClick(nieuw, Qt::LeftButton);
      Events();
      EXPECT_TRUE(painter.Done());
      EXPECT_EQ(meldingen, std::vector<std::string>{"De profielnaam mag niet leeg zijn"});
      std::vector<std::string> na = voor;
      na.push_back("Buitenwerk");
      std::vector<std::string> getoond = namen(d);
      std::sort(na.begin(), na.end());
      std::sort(getoond.begin(), getoond.end());
      EXPECT_EQ(getoond, na);
    });
    Trigger(main, "Afsluiten");
  });
  RunProgram([&](TMainForm& main) {
    InVenster(main, "ToonProfielen", [&](QDialog& d) {
      const std::vector<std::string> getoond = namen(d);
      EXPECT_EQ(getoond.size(), voor.size() + 1);
      EXPECT_NE(std::find(getoond.begin(), getoond.end(), "Buitenwerk"), getoond.end());
    });
    Trigger(main, "Afsluiten");
  });
}

}  // namespace
