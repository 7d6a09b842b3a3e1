// The project check's errors of measurement lines, loose operations and
// bookings, made on purpose in the demo project in execution: a double click
// in the error list opens the window where each is mended, on its row and
// column; the project is saved when that window closed with OK, not after
// Cancel, and the operations window (which answers false) stores its line
// itself. The surcharge locator and the locators' refusals on their own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <functional>

#include "UI/calc/calcRegistratieU.h"
#include "UI/calc/toeslagFormsU.h"
#include "UI/formRegistryU.h"
#include "UI/main/core/mainSessionFixture.h"
#include "UI/management/managementRegistratieU.h"
#include "UI/management/projectPartErrorFormU.h"
#include "UI/regel/bewerkingenFormU.h"
#include "UI/regel/meetstaatFormU.h"
#include "UI/regel/regelRegistratieU.h"
#include "UI/uiTestSupport.h"
#include "UI/verbruik/verbruikFormU.h"
#include "UI/verbruik/verbruikRegistratieU.h"
#include "UI/zylSessionUIu.h"
#include "classes/bewerkingU.h"
#include "classes/bouwdeelU.h"
#include "classes/calcU.h"
#include "classes/eenheidU.h"
#include "classes/meetstaatU.h"
#include "classes/orders.h"
#include "classes/personeelU.h"
#include "classes/projectdeelU.h"
#include "classes/verbruikU.h"
#include "compon/SortGrid.h"
#include "demoProject.h"

namespace {

// The program's own session interface, with messages and conditional
// warnings kept instead of shown.
class TLocatorSessieUI : public TZylSessionUI {
 public:
  std::vector<std::string> meldingen;
  void ShowMessage(const std::string& text) override { meldingen.push_back(text); }
  void SystemBeep() override {}
  void ShowCondWarning(QWidget*, const std::string& caption, const std::vector<std::string>&,
                       int) override {
    meldingen.push_back(caption);
  }
};

constexpr const char* kOngeslagen = "Omschrijving nog niet opgeslagen";

class FoutLocatorTest : public TMainSessionTest {
 protected:
  FoutLocatorTest() {
    TestApp();
    RegisterManagementForms();
    RegisterRegelForms();
    RegisterCalcForms();
    RegisterVerbruikForms();
    project = BewaarInSessie(MaakDemoProject(ZylSession()), 1);
    ZylSession().SetHuidigProject(project);
    vorigeUI = gSessionUI;
    gSessionUI = &sessieUI;
  }
  ~FoutLocatorTest() override { gSessionUI = vorigeUI; }

 public:
  // For the table of cases.
  TProjectDeelRegel* Regel(int n) {
    TBaseCalc* calc = project->GetCalc();
    return dynamic_cast<TProjectDeelRegel*>(calc->GetHoofdProjectdeel(n / 4)
                                                ->GetProjectdeel(n / 2 % 2)
                                                ->GetRegelElt(n % 2));
  }

  Tpersoneel* NieuwPersoneelslid() {
    auto* p = new Tpersoneel();
    p->SetName("Bas");
    p->SetInDienst(EncodeDate(2020, 1, 1));
    ZylSession().Data()->SaveNewPersoneel(*p);
    ZylSession().AddPersoneel(p);
    return p;
  }

  // The booking added to the project's order, dated.
  TBaseVerbruik* Boek(TBaseVerbruik* boeking) {
    boeking->SetDatum(EncodeDate(2026, 12, 9));
    project->GetOrder()->AddVerbruik(boeking, true);
    return boeking;
  }

  // The project as stored.
  std::unique_ptr<TProject> Gelezen() const {
    auto gelezen = std::make_unique<TProject>();
    gelezen->SetID(project->GetID());
    gelezen->LoadDeep();
    return gelezen;
  }

  TProject* project = nullptr;

 protected:
  TLocatorSessieUI sessieUI;
  TBaseSessionUI* vorigeUI = nullptr;
  TScriptedRunner runner;
};

struct TLocatorGeval {
  const char* naam;
  // Makes the error on purpose; the element it is about.
  std::function<TObject*(FoutLocatorTest&)> maakFout;
  TClass foutKlasse;
  // Checks the window on its spot, mends the error or not, and closes it.
  std::function<void(QDialog&, TObject* element)> inVenster;
  bool gemaakt;     // the error is gone afterwards
  bool opgeslagen;  // the error list saved the project
};

void PrintTo(const TLocatorGeval& geval, std::ostream* os) {
  *os << geval.naam;
}

void DubbelKlik(QListWidget& lijst, int rij) {
  QListWidgetItem* item = lijst.item(rij);
  lijst.scrollToItem(item);
  const QPoint plek = lijst.visualItemRect(item).center();
  // The view takes a double click on the item it saw pressed.
  QTest::mousePress(lijst.viewport(), Qt::LeftButton, {}, plek);
  QTest::mouseRelease(lijst.viewport(), Qt::LeftButton, {}, plek);
  QTest::mouseDClick(lijst.viewport(), Qt::LeftButton, {}, plek);
}

int RijVan(const TprojectPartErrorForm& form, TClass klasse, TObject* element) {
  for (int i = 0; i < form.Lijst()->count(); ++i) {
    TBaseError* fout = form.FoutVan(i);
    if (fout->InheritsFrom(klasse) && fout->GetElement() == element) return i;
  }
  return -1;
}

// The consumption window on the booking's page, the booking selected and the
// cursor in column 1.
TverbruikForm& OpBoeking(QDialog& dialog, TObject* boeking, TVerbruikPagina pagina) {
  auto& form = dynamic_cast<TverbruikForm&>(dialog);
  EXPECT_EQ(form.CurrentPage(), form.Pagina(pagina));
  EXPECT_EQ(form.CurrentPage()->SelectedVerbruik(), boeking);
  EXPECT_EQ(form.CurrentPage()->Grid()->Col(), 1);
  return form;
}

const TLocatorGeval kGevallen[] = {
    {"LegeMeetstaat",
     [](FoutLocatorTest& t) -> TObject* {
       TProjectDeelRegel* regel = t.Regel(0);
       regel->RemoveAllConcrBouwdelen(true);
       return regel;
     },
     TProjectdeelRegelEmptyMeetstaat::StaticClass(),
     [](QDialog& dialog, TObject* element) {
       auto& form = dynamic_cast<TOfferteRegelForm&>(dialog);
       EXPECT_EQ(form.Regel(), dynamic_cast<TProjectDeelRegel*>(element));
       // Opened without measurement lines it adds one, and the cursor is on it.
       ASSERT_EQ(form.Grid()->RowCount(), 2);
       EXPECT_NE(form.HuidigDeel(), nullptr);
       EXPECT_EQ(form.Grid()->Col(), 0);
       EXPECT_EQ(form.windowTitle().toStdString(), "Meetstaat");
       EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // the hourglass is off
       TconcrBouwdeel* raam = form.HuidigDeel();
       raam->SetName("raam");
       raam->GetMeetstaat()->SetHoogte(MoneyScale);
       raam->GetMeetstaat()->SetBreedte(MoneyScale);
       form.Actie("Sluit")->trigger();
     },
     true, true},
    {"AfmetingVanMeetregel",
     [](FoutLocatorTest& t) -> TObject* {
       // A second measurement line of the second line, without its width.
       TProjectDeelRegel* regel = t.Regel(1);
       auto* deur = new TconcrBouwdeel(regel, regel->GetBouwdeel());
       regel->AddConcrBouwdeel(deur, true);
       deur->SetName("deur");
       deur->GetMeetstaat()->SetHoogte(2 * MoneyScale);
       deur->GetMeetstaat()->SetAantal(1);
       return deur;
     },
     TConcrBouwdeelAfmetingError::StaticClass(),
     [](QDialog& dialog, TObject* element) {
       auto& form = dynamic_cast<TOfferteRegelForm&>(dialog);
       auto* deur = dynamic_cast<TconcrBouwdeel*>(element);
       EXPECT_EQ(form.Regel(), dynamic_cast<TProjectDeelRegel*>(deur->GetOwner()));
       EXPECT_EQ(form.HuidigDeel(), deur);
       EXPECT_EQ(form.Grid()->Row(), 2);
       EXPECT_EQ(form.Grid()->Col(), TOfferteRegelForm::KolomVan(TBreedte::StaticClass()));
       deur->GetMeetstaat()->SetBreedte(MoneyScale * 8 / 10);
       form.Actie("Sluit")->trigger();
     },
     true, true},
    {"LosseBewerkingZonderLengte",
     [](FoutLocatorTest& t) -> TObject* {
       auto* lengte = dynamic_cast<TConcrBewEigenAfmeting*>(t.Regel(2)->GetLosseBewerking(1));
       lengte->SetEigenAfmeting(0);
       return lengte;
     },
     TAfmetingErrorLosseBewerking::StaticClass(),
     [](QDialog& dialog, TObject* element) {
       auto& form = dynamic_cast<TBewerkingenSystemenForm&>(dialog);
       auto* lengte = dynamic_cast<TConcrBewEigenAfmeting*>(element);
       EXPECT_EQ(form.Regel(), dynamic_cast<TProjectDeelRegel*>(lengte->GetOwner()));
       EXPECT_FALSE(form.GetReadOnly());
       EXPECT_EQ(form.HuidigeLosseBewerking(), lengte);
       EXPECT_EQ(form.grLosseBewerkingen->Row(), 2);
       EXPECT_EQ(form.grLosseBewerkingen->Col(), 0);
       EXPECT_TRUE(form.grLosseBewerkingen->hasFocus());
       EXPECT_EQ(QApplication::overrideCursor(), nullptr);
       std::string nieuw = "2,5";
       bool geldig = true;
       form.ValideerLosseBewerking(2, 2, "0", nieuw, geldig);
       EXPECT_TRUE(geldig);
       form.SetModalResult(mrOk);
     },
     true, false},
    {"VerbruikZonderOmschrijving",
     [](FoutLocatorTest& t) -> TObject* {
       SessionSettings().SetKeyedFlag(TEmptyOmschrijvingVerbruikErrorFilter().ClassID(), 0);
       auto* kosten = new TVerbruikAlgemeen();
       kosten->SetTotaleKosten(0, 40 * MoneyScale);
       return t.Boek(kosten);
     },
     TemptyVerbruikOmschrijving::StaticClass(),
     [](QDialog& dialog, TObject* element) {
       TverbruikForm& form = OpBoeking(dialog, element, vpAlgemeen);
       EXPECT_FALSE(form.GetReadOnly());
       EXPECT_TRUE(form.Projecten()->isEnabled());  // not fixed to the project
       dynamic_cast<TBaseVerbruik*>(element)->SetOmschrijving("steiger");
       form.Sluiten();
     },
     true, true},
    {"UrenZonderTijdAfgebroken",
     [](FoutLocatorTest& t) -> TObject* {
       auto* uren = new TVerbruikPersoneel();
       uren->SetPersoneel(t.NieuwPersoneelslid());
       uren->SetOmschrijving("schuren");
       return t.Boek(uren);
     },
     TverbruikPersoneelGeenUren::StaticClass(),
     [](QDialog& dialog, TObject* element) {
       OpBoeking(dialog, element, vpPersoneel).SetModalResult(mrCancel);
     },
     false, false},
};

class FoutLocatorGeval : public FoutLocatorTest,
                         public ::testing::WithParamInterface<TLocatorGeval> {};

TEST_P(FoutLocatorGeval, DoubleClickOpensTheSpotAndSavesOnOk) {
  const TLocatorGeval& geval = GetParam();
  TObject* element = geval.maakFout(*this);
  // A change nobody stored yet: it reaches the database only when the error
  // list saves the project.
  project->SetOmschrijving(kOngeslagen);
  runner.Then([&](QDialog& dialog) {
    auto& lijst = dynamic_cast<TprojectPartErrorForm&>(dialog);
    const int rij = RijVan(lijst, geval.foutKlasse, element);
    ASSERT_GE(rij, 0);
    const int aantal = lijst.Lijst()->count();
    runner.Then([&](QDialog& venster) { geval.inVenster(venster, element); });
    DubbelKlik(*lijst.Lijst(), rij);
    EXPECT_EQ(runner.Runs(), 2);
    EXPECT_EQ(RijVan(lijst, geval.foutKlasse, element) < 0, geval.gemaakt);
    EXPECT_EQ(lijst.Lijst()->count(), geval.gemaakt ? aantal - 1 : aantal);
    lijst.SetModalResult(mrOk);
  });
  TCheckResultaat resultaat;
  project->CheckProject(1, resultaat);
  EXPECT_TRUE(runner.Done());
  // No message on the way; the operations window's conditional warning only.
  for (const std::string& melding : sessieUI.meldingen)
    EXPECT_EQ(melding, "Afronden van minuten");
  EXPECT_EQ(Gelezen()->GetOmschrijving() == kOngeslagen, geval.opgeslagen);
}

INSTANTIATE_TEST_SUITE_P(Fouten, FoutLocatorGeval, ::testing::ValuesIn(kGevallen),
                         [](const ::testing::TestParamInfo<TLocatorGeval>& info) {
                           return std::string(info.param.naam);
                         });

// The operations window leaves a typed own dimension in memory; the locator
// stores the line, so the fix outlives the error list.
TEST_F(FoutLocatorTest, OperationsLocatorStoresTheLineAndAnswersFalse) {
  TProjectDeelRegel* regel = Regel(3);
  auto* lengte = dynamic_cast<TConcrBewEigenAfmeting*>(regel->GetLosseBewerking(1));
  ASSERT_NE(lengte, nullptr);
  runner.Then([&](QDialog& dialog) {
    auto& form = dynamic_cast<TBewerkingenSystemenForm&>(dialog);
    std::string nieuw = "6,25";
    bool geldig = true;
    form.ValideerLosseBewerking(2, 2, "3,75", nieuw, geldig);
    form.SetModalResult(mrOk);
  });
  std::unique_ptr<TObject> locator =
      sessieUI.CreateBewerkingenSystemenSearcher(regel, lengte, lengte->GetEigenAfmeting());
  EXPECT_FALSE(dynamic_cast<TBaseUISearcher&>(*locator).goToSpot());
  TSearchByClassVisitor zoek;
  zoek.SetZoekClass(TConcrBewEigenAfmeting::StaticClass());
  std::unique_ptr<TProject> gelezen = Gelezen();
  gelezen->GetCalc()->Accept(zoek);
  TConcrBewEigenAfmeting* opgeslagen = nullptr;
  for (int i = 0; i < zoek.GetGevonden().Count(); ++i)
    if (zoek.GetGevonden().Get(i)->GetID() == lengte->GetID())
      opgeslagen = dynamic_cast<TConcrBewEigenAfmeting*>(zoek.GetGevonden().Get(i));
  ASSERT_NE(opgeslagen, nullptr);
  EXPECT_DOUBLE_EQ(opgeslagen->GetEigenAfmeting()->GetWaarde(), 6.25 * MoneyScale);
}

// The surcharges under the project's description, editable, answering true
// however closed; the operations locator without an operation opens nothing;
// the locators that need an element refuse without one.
TEST_F(FoutLocatorTest, SurchargeLocatorAndRefusals) {
  auto* calc = dynamic_cast<TCalc*>(project->GetCalc());
  TToeslag* toeslag = calc->GetToeslag(0);
  for (int antwoord : {mrOk, mrCancel}) {
    runner.Then([&](QDialog& dialog) {
      auto& form = dynamic_cast<TprjToeslagenForm&>(dialog);
      EXPECT_EQ(form.windowTitle().toStdString(),
                "Toeslagen voor project Schilderwerk woning DEMO");
      EXPECT_EQ(form.Grid()->RowCount(), calc->ToeslagCount() + 1);
      EXPECT_GE(form.Grid()->IndexOfRowObject(toeslag), 1);
      EXPECT_FALSE(form.GetReadOnly());
      form.SetModalResult(antwoord);
    });
    std::unique_ptr<TObject> locator = sessieUI.CreateToeslagSearcher(*calc, *toeslag);
    EXPECT_TRUE(dynamic_cast<TBaseUISearcher&>(*locator).goToSpot());
  }
  EXPECT_EQ(runner.Runs(), 2);

  TProjectDeelRegel* regel = Regel(0);
  std::unique_ptr<TObject> zonder = sessieUI.CreateBewerkingenSystemenSearcher(regel, nullptr, nullptr);
  EXPECT_FALSE(dynamic_cast<TBaseUISearcher&>(*zonder).goToSpot());
  EXPECT_EQ(runner.Runs(), 2);
  std::unique_ptr<TObject> zonderRegel =
      sessieUI.CreateBewerkingenSystemenSearcher(nullptr, regel->GetLosseBewerking(0), nullptr);
  try {
    dynamic_cast<TBaseUISearcher&>(*zonderRegel).goToSpot();
    ADD_FAILURE() << "no line accepted";
  } catch (const EZylAssertion& e) {
    EXPECT_NE(std::string(e.what()).find("Fout in TConcrBewerkingUISearcher.goToSpot"),
              std::string::npos);
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_THROW(sessieUI.CreateVerbruikRegelSearcher(nullptr), EZylAssertion);
  EXPECT_THROW(sessieUI.CreateVerbruikSearcher(nullptr), EZylAssertion);
}

}  // namespace
