// What a painter types into a grid is what is stored, in every grid the
// program edits in place and in the norm book: the measurement statement
// typed as the painter types it (a click, Enter, Tab) and read back after a
// new start; and one table of every grid, where each way to a cell (a click,
// Enter, Tab, an arrow key) is followed by a typed value that must replace
// the cell's own and reach the model.
#include <gtest/gtest.h>

#include <QApplication>
#include <QtTest/QTest>
#include <functional>
#include <string>
#include <vector>

#include "UI/calc/toeslagFormsU.h"
#include "UI/formRegistryU.h"
#include "UI/master/artikelPrijzenFormU.h"
#include "UI/normboek/normBookFormU.h"
#include "UI/quick/sigarendoosCalcFormU.h"
#include "UI/regel/meetstaatFormU.h"
#include "UI/sessionFormInterfacesU.h"
#include "UI/verbruik/verbruikFormU.h"
#include "classes/artikelU.h"
#include "classes/bouwdeelU.h"
#include "classes/calcEditor/meetregels.h"
#include "classes/calcEditor/prjToeslagen.h"
#include "classes/calcEditor/regelVensters.h"
#include "classes/eenheidU.h"
#include "classes/errorVisitorU.h"
#include "classes/meetstaatU.h"
#include "classes/normU.h"
#include "classes/orders.h"
#include "classes/personeelU.h"
#include "classes/prijsU.h"
#include "classes/sdCalcU.h"
#include "classes/toeslagU.h"
#include "classes/verbruikU.h"
#include "compon/gridPointer.h"
#include "demoProject.h"
#include "programRun.h"

namespace {

// The stored area of a measured row in m2 (four implied decimals).
TMoney Oppervlakte(TconcrBouwdeel& deel) {
  bool heeftOmtrek = false, heeftOppervlakte = false;
  TMoney oppervlakte = 0, omtrek = 0;
  OmtrekEnOppervlakte(deel, true, heeftOmtrek, oppervlakte, omtrek, heeftOppervlakte);
  return oppervlakte;
}

TUnit& LengteEenheid() {
  return *ZylSession().GetUnitHandler()->GetStandaardLengteEenheid();
}

// The first line of the stored project of the code, as the program reads it.
TProjectDeelRegel* EersteRegel(const std::string& code) {
  TProject* project = ZylSession().FindProjectByCode(code);
  if (project == nullptr) return nullptr;
  project->load();
  return dynamic_cast<TProjectDeelRegel*>(
      project->GetCalc()->GetHoofdProjectdeel(0)->GetProjectdeel(0)->GetRegelElt(0));
}

class GridTyping : public TProgramTest {};

// The window of the registered name, made as the program makes it.
template <class T>
std::unique_ptr<TZylBaseForm> Venster(const char* naam) {
  std::unique_ptr<TZylBaseForm> form = CreateFormOfClass(FindFormClassByName(naam), nullptr);
  EXPECT_NE(dynamic_cast<T*>(form.get()), nullptr) << naam;
  return form;
}

// The measurement typed as the painter typed it, in the empty row
// of a new line: a click in each cell, the value, Enter; then a second row by
// Tab from cell to cell. Stored are the values typed, the totals count the
// two rows only, the project check reports nothing about them, and all of it
// is there after a new start.
TEST_F(GridTyping, TheMeasurementStoresWhatIsTyped) {
  FirstStart(painter);
  std::string code;
  RunProgram([&](TMainForm& main) {
    TProject* project = NewProject(main, painter, "Verfhuis Jansen", "Voorgevel");
    ASSERT_NE(project, nullptr);
    code = project->GetCode();
    TProjectDeelRegel* regel = nullptr;
    painter.Then(Ja("Indeling van het project maken"));
    painter.Then(NieuweRegel(regel, [](TcalcForm& calc) { calc.Actie("Meetstaat")->trigger(); }));
    painter.Then([&](QDialog& d) {
      auto& meetstaat = As<TOfferteRegelForm>(d);
      TSortGrid* grid = meetstaat.Grid();
      Events();
      ASSERT_EQ(grid->RowCount(), 2);
      for (const auto& [col, tekst] :
           {std::pair{0, "Voordeur"}, std::pair{1, "2"}, std::pair{2, "90"}, std::pair{4, "220"}}) {
        KlikCel(grid, col, 1);
        Typ(QString::fromLatin1(tekst));
        Toets(Qt::Key_Return);
      }
      // Enter in the last cell went on to a new row.
      ASSERT_EQ(grid->RowCount(), 3);
      EXPECT_EQ(grid->Row(), 2);
      EXPECT_EQ(grid->Col(), 0);
      Typ("Kozijn voorgevel");
      for (const char* tekst : {"3", "120", "150"}) {
        Toets(Qt::Key_Tab);
        Typ(QString::fromLatin1(tekst));
      }
      Toets(Qt::Key_Tab);  // past the row: an empty one follows
      EXPECT_EQ(meetstaat.Regel()->ConcrBouwdeelCount(), 3);
      Events();
      EXPECT_EQ(meetstaat.lblTotAantal->text().toStdString(), "5");
      meetstaat.Actie("Sluit")->trigger();
    });
    Trigger(main, "OpenOfferteAct");
    ASSERT_TRUE(painter.Done());
    ASSERT_NE(regel, nullptr);
    ASSERT_EQ(regel->ConcrBouwdeelCount(), 2);
    TErrorVisitor controle(CheckCalculatie);
    project->GetCalc()->Accept(controle);
    for (int i = 0; i < controle.ErrorCount(); ++i)
      EXPECT_FALSE(Is<TConcrBouwdeelAfmetingError>(controle.GetError(i)))
          << controle.GetError(i)->GetTekst();
    Trigger(main, "Afsluiten");
  });
  RunProgram([&](TMainForm& main) {
    TProjectDeelRegel* regel = EersteRegel(code);
    ASSERT_NE(regel, nullptr);
    ASSERT_EQ(regel->ConcrBouwdeelCount(), 2);
    const struct {
      const char* naam;
      int aantal;
      const char* breedte;
      const char* hoogte;
    } rijen[] = {{"Voordeur", 2, "90", "220"}, {"Kozijn voorgevel", 3, "120", "150"}};
    for (int i = 0; i < 2; ++i) {
      TconcrBouwdeel& deel = *regel->GetConcrBouwdeel(i);
      EXPECT_EQ(deel.GetName(), rijen[i].naam);
      EXPECT_EQ(deel.GetMeetstaat()->GetAantal(), rijen[i].aantal);
      EXPECT_EQ(deel.GetMeetstaat()->GetBreedte(),
                LengteUitTekst(rijen[i].breedte, LengteEenheid()));
      EXPECT_EQ(deel.GetMeetstaat()->GetHoogte(), LengteUitTekst(rijen[i].hoogte, LengteEenheid()));
    }
    // 2 x 0,90 x 2,20 m
    EXPECT_EQ(Oppervlakte(*regel->GetConcrBouwdeel(0)), 39600);
    Trigger(main, "Afsluiten");
  });
}

// Key sequences in the measurement statement, each on a row of its own that
// starts as "rij", 1, width 90 and height 210 (in the length unit), ended
// with Enter: the row's stored values after a new start. A double click
// selects the value for what is typed; Left leaves a cell just moved to at
// once, as Right does; both skip the widths' count, which this building
// part does not measure, and stay at the row's last editable cell.
TEST_F(GridTyping, TheMeasurementStoresWhatEachKeySequenceTypes) {
  struct TReeks {
    bool dubbel;  // a double click rather than a click
    int kolom;    // on the cell of this column
    // Then the keys: '<' Left, '>' Right, any other character typed.
    const char* toetsen;
    // The row stored.
    const char* naam;
    int aantal;
    const char* breedte;
    const char* hoogte;
  };
  const TReeks reeksen[] = {
      {true, 2, "95", "rij", 1, "95", "210"},      // not appended: 90,0095
      {true, 0, "Raam", "Raam", 1, "90", "210"},   // not rijRaam
      {false, 2, "<4", "rij", 4, "90", "210"},     // Left moves at once
      {false, 2, "<4>83", "rij", 4, "83", "210"},  // and back by Right
      {false, 2, ">7", "rij", 1, "90", "7"},       // over the widths' count
      {false, 4, "<5", "rij", 1, "5", "210"},      // back over it
      {false, 4, ">3", "rij", 1, "90", "3"},       // the row's last: stays
  };
  const int n = static_cast<int>(std::size(reeksen));
  FirstStart(painter);
  std::string code;
  RunProgram([&](TMainForm& main) {
    TZylSession& sessie = ZylSession();
    std::unique_ptr<TProject> nieuw = MaakDemoProject(sessie, 1, 1, 1);
    auto* regel = static_cast<TProjectDeelRegel*>(
        nieuw->GetCalc()->GetHoofdProjectdeel(0)->GetProjectdeel(0)->GetRegelElt(0));
    // One row per sequence, and one below them: Enter on the last row would
    // add a row.
    for (int i = regel->ConcrBouwdeelCount(); i <= n; ++i)
      regel->AddConcrBouwdeel(new TconcrBouwdeel(regel, regel->GetBouwdeel()), true);
    for (int i = 0; i <= n; ++i) {
      TconcrBouwdeel& deel = *regel->GetConcrBouwdeel(i);
      deel.SetName("rij");
      deel.GetMeetstaat()->SetAantal(1);
      deel.GetMeetstaat()->SetBreedte(LengteUitTekst("90", LengteEenheid()));
      deel.GetMeetstaat()->SetHoogte(LengteUitTekst("210", LengteEenheid()));
    }
    nieuw->update();
    TProject* project = nieuw.release();
    sessie.AddProject(project);
    code = project->GetCode();
    auto form = Venster<TOfferteRegelForm>("TOfferteRegelForm");
    painter.Then([&](QDialog& d) {
      TSortGrid* grid = As<TOfferteRegelForm>(d).Grid();
      Events();
      ASSERT_EQ(grid->RowCount(), n + 2);
      ASSERT_EQ(grid->Cells(2, 1), "90,00");
      for (int i = 0; i < n; ++i) {
        const TReeks& r = reeksen[i];
        SCOPED_TRACE(std::string(r.dubbel ? "double click" : "click") + " in column " +
                     std::to_string(r.kolom) + ", then " + r.toetsen);
        if (r.dubbel)
          DoubleClickCell(grid, r.kolom, i + 1);
        else
          KlikCel(grid, r.kolom, i + 1);
        for (const char* t = r.toetsen; *t != '\0'; ++t) {
          if (*t == '<' || *t == '>')
            Toets(*t == '<' ? Qt::Key_Left : Qt::Key_Right);
          else
            Typ(QString(QChar::fromLatin1(*t)));
        }
        Toets(Qt::Key_Return);
      }
      As<TOfferteRegelForm>(d).Actie("Sluit")->trigger();
    });
    TIdList bezocht;
    dynamic_cast<TMeetstaatVenster&>(*form).ExecuteMeetstaat(*regel, false, nullptr, nullptr,
                                                             bezocht);
    EXPECT_TRUE(painter.Done());
    project->update();
    Trigger(main, "Afsluiten");
  });
  RunProgram([&](TMainForm& main) {
    TProjectDeelRegel* regel = EersteRegel(code);
    ASSERT_NE(regel, nullptr);
    ASSERT_EQ(regel->ConcrBouwdeelCount(), n + 1);
    for (int i = 0; i < n; ++i) {
      const TReeks& verwacht = reeksen[i];
      SCOPED_TRACE(std::string("row ") + std::to_string(i + 1) + ": " + verwacht.toetsen);
      const TMeetstaat& m = *regel->GetConcrBouwdeel(i)->GetMeetstaat();
      EXPECT_EQ(regel->GetConcrBouwdeel(i)->GetName(), verwacht.naam);
      EXPECT_EQ(m.GetAantal(), verwacht.aantal);
      EXPECT_EQ(m.GetBreedte(), LengteUitTekst(verwacht.breedte, LengteEenheid()));
      EXPECT_EQ(m.GetHoogte(), LengteUitTekst(verwacht.hoogte, LengteEenheid()));
    }
    Trigger(main, "Afsluiten");
  });
}

// ---- Every grid ----

struct TCel {
  int col = 0, row = 0;
};

enum TWeg { wegKlik, wegEnter, wegTab, wegPijl };
const char* const kWegen[] = {"a click", "Enter", "Tab", "an arrow key"};

// A grid of the table: where the typed value goes, the editable cell before
// it (Tab and Enter go on from there), the cell an arrow key goes on from,
// and what the model holds of the cell.
struct TGridGeval {
  const char* naam;
  TCel doel;
  TCel voor;
  TCel pijlVan;
  Qt::Key pijl;
  std::vector<const char*> teksten;  // one per way
  std::function<std::string()> opgeslagen;
  // The model's value of a typed text, as opgeslagen answers it.
  std::function<std::string(const char*)> verwacht = [](const char* t) { return std::string(t); };
};

// The cell reached the way asked, the text typed over what it held and
// ended with Enter: the model then holds the typed value.
void TypNaElkeWeg(TSortGrid* grid, const TGridGeval& g) {
  for (int w = wegKlik; w <= wegPijl; ++w) {
    SCOPED_TRACE(std::string(g.naam) + ", after " + kWegen[w]);
    switch (w) {
      case wegKlik:
        KlikCel(grid, g.doel.col, g.doel.row);
        break;
      case wegEnter:
        if (grid->AdvanceOnEnter) {
          KlikCel(grid, g.voor.col, g.voor.row);
          Toets(Qt::Key_Return);
        } else {
          // Enter stays in the cell: what is typed after it replaces the value.
          KlikCel(grid, g.doel.col, g.doel.row);
          Typ("7");
          Toets(Qt::Key_Return);
        }
        break;
      case wegTab:
        KlikCel(grid, g.voor.col, g.voor.row);
        Toets(Qt::Key_Tab);
        break;
      case wegPijl:
        KlikCel(grid, g.pijlVan.col, g.pijlVan.row);
        Toets(g.pijl);
        break;
    }
    ASSERT_EQ(grid->Col(), g.doel.col);
    ASSERT_EQ(grid->Row(), g.doel.row);
    Typ(QString::fromUtf8(g.teksten[static_cast<size_t>(w)]));
    Toets(Qt::Key_Return);
    EXPECT_EQ(g.opgeslagen(), g.verwacht(g.teksten[static_cast<size_t>(w)]));
  }
}

TEST_F(GridTyping, EveryGridTakesTheValueTypedAfterEachWayToACell) {
  FirstStart(painter);
  RunProgram([&](TMainForm& main) {
    TZylSession& sessie = ZylSession();
    auto bewaar = [&](std::unique_ptr<TProject> nieuw) {
      nieuw->update();
      TProject* p = nieuw.release();
      sessie.AddProject(p);
      return p;
    };
    TProject* volledig = bewaar(MaakDemoProject(sessie, 1, 1, 2));
    TProject* uren = bewaar(MaakSnelDemoProject(sessie, 1));
    auto* schilder = new Tpersoneel();
    schilder->SetName("Bas");
    schilder->SetInDienst(EncodeDate(2020, 1, 1));
    schilder->SetUurloonInkoop(30 * MoneyScale);
    schilder->SetUurloonVerkoop(45 * MoneyScale);
    sessie.Data()->SaveNewPersoneel(*schilder);
    sessie.AddPersoneel(schilder);
    BoekEnSlaOp(*volledig, *schilder, 95);
    BoekEnSlaOp(*volledig, *schilder, 60);
    sessie.SetHuidigProject(volledig);
    auto* calc = static_cast<TCalc*>(volledig->GetCalc());
    auto* regel = static_cast<TProjectDeelRegel*>(
        calc->GetHoofdProjectdeel(0)->GetProjectdeel(0)->GetRegelElt(0));
    ASSERT_NE(regel, nullptr);

    // The measurement statement: the width of the first row.
    {
      TconcrBouwdeel* deel = regel->GetConcrBouwdeel(0);
      ASSERT_NE(deel->GetMeetstaat()->FindAfmeting(TBreedte::StaticClass()), nullptr);
      const TGridGeval g{
          "the measurement statement",
          {2, 1},
          {1, 1},
          {1, 1},
          Qt::Key_Right,
          {"91", "92", "93", "94"},
          [deel] { return std::to_string(deel->GetMeetstaat()->GetBreedte()); },
          [](const char* t) { return std::to_string(LengteUitTekst(t, LengteEenheid())); }};
      auto form = Venster<TOfferteRegelForm>("TOfferteRegelForm");
      painter.Then([&](QDialog& d) {
        TypNaElkeWeg(As<TOfferteRegelForm>(d).Grid(), g);
        As<TOfferteRegelForm>(d).Actie("Sluit")->trigger();
      });
      TIdList bezocht;
      dynamic_cast<TMeetstaatVenster&>(*form).ExecuteMeetstaat(*regel, false, nullptr, nullptr,
                                                               bezocht);
      EXPECT_TRUE(painter.Done());
    }

    // The calculation: the line's factor, after its name.
    {
      auto form = Venster<TcalcForm>("TcalcForm");
      auto& editor = static_cast<TcalcForm&>(*form);
      painter.Then([&](QDialog&) {
        const int rij = editor.RijVan(regel);
        TGridGeval g{"the calculation",
                     {1, rij},
                     {0, rij},
                     {0, rij},
                     Qt::Key_Right,
                     {"3", "4", "5", "6"},
                     [] { return std::string(); }};
        g.opgeslagen = [regel] { return std::to_string(regel->GetAantal()); };
        TypNaElkeWeg(editor.Grid(), g);
        editor.Sluiten();
      });
      dynamic_cast<TCalcEditorVenster&>(editor).ExecuteOpPlek(*calc, false, nullptr, -1);
      EXPECT_TRUE(painter.Done());
    }

    // The quick calculation by hours: a line's minutes, after its hours.
    {
      auto form = Venster<TbaseSigarendoosCalcForm>(CalcEditorNaam(1));
      auto& editor = dynamic_cast<TbaseSigarendoosCalcForm&>(*form);
      auto* snel = static_cast<TsdUrenRegel*>(
          uren->GetCalc()->GetHoofdProjectdeel(0)->GetProjectdeel(0)->GetRegelElt(0));
      painter.Then([&](QDialog&) {
        const int rij = editor.RijVan(snel);
        TGridGeval g{"the quick calculation",
                     {skuMinuten, rij},
                     {skuUren, rij},
                     {skuUren, rij},
                     Qt::Key_Right,
                     {"11", "12", "13", "14"},
                     [snel] { return snel->MinutenDeelAsString(); },
                     [](const char* t) { return std::string(t); }};
        TypNaElkeWeg(editor.Grid(), g);
        editor.Sluiten();
      });
      dynamic_cast<TCalcEditorVenster&>(editor).ExecuteOpPlek(*uren->GetCalc(), false, nullptr, -1);
      EXPECT_TRUE(painter.Done());
    }

    // The bookings: the minutes of the second booking of hours.
    {
      auto form = Venster<TverbruikForm>("TverbruikForm");
      auto& verbruik = static_cast<TverbruikForm&>(*form);
      TOrder* order = volledig->GetOrder();
      ASSERT_EQ(order->AantalVerbruikPersoneel(), 2);
      painter.Then([&](QDialog&) {
        Events();
        verbruik.KiesPagina(vpPersoneel);
        Events();
        TSortGrid* grid = verbruik.CurrentPage()->Grid();
        // The first row: Enter on the last row's last cell would add a
        // booking.
        auto* boeking = dynamic_cast<TVerbruikPersoneel*>(grid->GetRowObject(1));
        ASSERT_NE(boeking, nullptr);
        TGridGeval g{"the bookings",
                     {4, 1},
                     {3, 1},
                     {4, 2},
                     Qt::Key_Up,
                     {"21", "22", "23", "24"},
                     [boeking] { return boeking->GetMinutenTekst(); }};
        TypNaElkeWeg(grid, g);
        verbruik.Actie("Sluiten")->trigger();
      });
      dynamic_cast<TVerbruikVenster&>(verbruik).ExecuteVerbruik(*order, false, true, nullptr, -1);
      EXPECT_TRUE(painter.Done());
    }

    // The surcharges: the value of the second surcharge.
    {
      auto form = Venster<TprjToeslagenForm>("TprjToeslagenForm");
      painter.Then([&](QDialog& d) {
        auto& toeslagen = As<TprjToeslagenForm>(d);
        TSortGrid* grid = toeslagen.Grid();
        ASSERT_GE(grid->RowCount(), 3);
        auto* toeslag = dynamic_cast<TToeslag*>(grid->GetRowObject(2));
        ASSERT_NE(toeslag, nullptr);
        TGridGeval g{"the surcharges",
                     {ptkWaarde, 2},
                     {ptkDoel, 2},
                     {ptkWaarde, 1},
                     Qt::Key_Down,
                     {"31", "32", "33", "34"},
                     [toeslag] { return MoneyToStr(toeslag->GetWaarde()); },
                     [](const char* t) { return MoneyToStr(StrToMoney(t)); }};
        TypNaElkeWeg(grid, g);
        toeslagen.Actie("Sluiten")->trigger();
      });
      std::vector<TClass> klassen, soorten;
      calc->DoelClasses(klassen);
      calc->ToeslagKinds(soorten);
      dynamic_cast<TToeslagenVenster&>(*form).ExecuteToeslagen(
          "Toeslagen", *calc, *calc->GetToeslagenHandler(), klassen, soorten, false);
      EXPECT_TRUE(painter.Done());
    }

    // The article prices: the sales percentage of the second article.
    {
      TArtikelList artikelen;
      for (int g = 0; g < sessie.ArtikelGroepCount() && artikelen.Count() < 3; ++g)
        for (int a = 0; a < sessie.GetArtikelGroep(g)->AantalArtikelen() && artikelen.Count() < 3;
             ++a)
          if (sessie.GetArtikelGroep(g)->GetArtikel(a)->GetPrijs() != nullptr)
            artikelen.Add(sessie.GetArtikelGroep(g)->GetArtikel(a));
      ASSERT_EQ(artikelen.Count(), 3);
      auto form = Venster<TArtikelPrijzenForm>("TArtikelPrijzenForm");
      auto& prijzen = static_cast<TArtikelPrijzenForm&>(*form);
      painter.Then([&](QDialog&) {
        TSortGrid* grid = prijzen.grArtikelen;
        TArtikel* artikel = dynamic_cast<TArtikel*>(grid->GetRowObject(2));
        ASSERT_NE(artikel, nullptr);
        TGridGeval g{"the article prices",
                     {TArtikelPrijzenForm::kolMarge, 2},
                     {TArtikelPrijzenForm::kolInkoop, 2},
                     {TArtikelPrijzenForm::kolMarge, 1},
                     Qt::Key_Down,
                     {"41", "42", "43", "44"},
                     [artikel] { return MoneyToStr(artikel->GetPrijs()->GetPercVerkoop()); },
                     [](const char* t) { return MoneyToStr(StrToMoney(t)); }};
        TypNaElkeWeg(grid, g);
        prijzen.Next->trigger();
      });
      prijzen.Execute("Prijzen", artikelen);
      EXPECT_TRUE(painter.Done());
    }
    Trigger(main, "Afsluiten");
  });
}

// The norm book is no grid edited in place: its cell, reached by a click or
// an arrow key, opens "Bewerk tijdnorm" on a double click, where the typed
// minutes replace the old ones and Enter takes them.
TEST_F(GridTyping, TheNormBookTakesTheTypedTime) {
  FirstStart(painter);
  RunProgram([&](TMainForm& main) {
    painter.Then([&](QDialog& d) {
      auto& boek = As<TnormBookForm>(d);
      TSortGrid* grid = boek.grNormen;
      int rij = -1, kol = -1;
      for (int r = 1; r < grid->RowCount() && kol < 0; ++r)
        for (int c = 3; c < grid->ColCount() && kol < 0; ++c) {
          auto* n = dynamic_cast<TBaseNorm*>(grid->Objects(c, r));
          auto* links = dynamic_cast<TBaseNorm*>(grid->Objects(c - 1, r));
          if (NormBewerkbaar(n, nwNormtijd) && links != nullptr) rij = r, kol = c;
        }
      ASSERT_GE(kol, 0);
      const struct {
        const char* naam;
        std::function<void()> ga;
        const char* minuten;
      } wegen[] = {{"a click", [&] { KlikCel(grid, kol, rij); }, "17"},
                   {"an arrow key",
                    [&] {
                      KlikCel(grid, kol - 1, rij);
                      Toets(Qt::Key_Right);
                    },
                    "18"}};
      for (const auto& weg : wegen) {
        SCOPED_TRACE(weg.naam);
        // The norm book active again after the dialog, as the window manager
        // makes it.
        boek.activateWindow();
        Events();
        weg.ga();
        ASSERT_EQ(grid->Col(), kol);
        ASSERT_EQ(grid->Row(), rij);
        painter.Then([&](QDialog& dialoog) {
          auto& norm = As<TbewerkNormForm>(dialoog);
          Events();
          EXPECT_EQ(QApplication::focusWidget(), norm.edValue);
          Typ(QString::fromLatin1(weg.minuten));
          Toets(Qt::Key_Return);
        });
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRect(kol, rij).center());
        Events();
        EXPECT_TRUE(painter.Done());
        auto* n = dynamic_cast<TNorm*>(grid->Objects(kol, rij));
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->GetTijd(), StrToMoney(weg.minuten));
      }
      boek.Sluiten->trigger();
    });
    Trigger(main, "ToonNormenBoek");
    EXPECT_TRUE(painter.Done());
    Trigger(main, "Afsluiten");
  });
}

}  // namespace
