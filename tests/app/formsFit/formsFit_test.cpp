// Every registered window shows its texts whole on the work area: the program
// started as Palentor starts (a fresh demo installation, the first-use
// questions answered) on a 1600 x 1000 screen, three projects of every
// calculation kind with lines, bookings and an invoice, and then every form
// of the registry opened as its callers open it (with the project, line,
// letter or invoice its interface asks for), at the desktop's font, at 125 %
// and at 120 dpi; at 125 % and at 120 dpi each window remembers the size it
// had when the home was used at the desktop's font at 96 dpi. A window fails for a frame outside
// the work area, any label, button, check box, tab, group title or grid header whose text does not
// fit, a grid value that is cut, a widget that sticks out of its parent or overlaps a sibling, and
// Qt's English in a Qt dialog (see tests/UI/layoutFaults.h).
//
// With ZYL_FORM_SHOTS=<folder> each window met is also saved there as a PNG
// (scripts/form-shots runs this under Xvfb for a person to look through).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTimer>
#include <QtTest/QTest>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "All/widgets/qtTestApp.h"
#include "All/zylDates.h"
#include "DataAccess/zylDatabaseMaker.h"
#include "DataAccess/zylSessionU.h"
#include "UI/baseForms/baseFrm.h"
#include "UI/baseForms/modalRunner.h"
#include "UI/baseForms/warnFormU.h"
#include "UI/firstUseFormU.h"
#include "UI/fitInspector.h"
#include "UI/formRegistryU.h"
#include "UI/main/mainFormU.h"
#include "UI/printpreview/printPreViewBaseFormU.h"
#include "UI/printpreview/printPrevBaseFactuurFormNewU.h"
#include "UI/printpreview/printPrevBaseKlantFormU.h"
#include "UI/printpreview/printPrevBasePersoneelFormU.h"
#include "UI/printpreview/printPrevProjectDocumentenU.h"
#include "UI/projectFormsU.h"
#include "UI/sessionFormInterfacesU.h"
#include "UI/splashFormU.h"
#include "UI/whatToCopyFormU.h"
#include "UI/wizard/ChoseWerkMateriaalKindFormU.h"
#include "UI/wizard/werkadresformU.h"
#include "app/freshInstall.h"
#include "app/palentorProgram.h"
#include "classes/calcEditor/regelVensters.h"
#include "classes/calcU.h"
#include "classes/factuurHandlerU.h"
#include "classes/factuurU.h"
#include "classes/klantU.h"
#include "classes/orders.h"
#include "classes/personeelU.h"
#include "classes/profielU.h"
#include "classes/projectU.h"
#include "classes/projectdeelU.h"
#include "common/tempFolder.h"
#include "demoProject.h"
#include "documents/macroHandlerU.h"
#include "documents/sessieMacrosU.h"

namespace fs = std::filesystem;

namespace {

void Events() {
  FitEvents();
}

// Plays a user who looks at every window the program shows modally and
// closes it: the start-up's questions are answered so the program starts, a
// question on the way into a window is answered "Ja" so the window comes,
// anything else is cancelled.
class TInspector : public TFitInspector {
 public:
  using TFitInspector::TFitInspector;

  int RunModal(QDialog& form) override {
    form.setResult(0);
    if (auto* splash = dynamic_cast<Tsplashform*>(&form)) {
      splash->show();
      splash->RunStartup();
      Events();
      if (splash->isVisible()) splash->done(splash->result());
      return splash->result();
    }
    form.show();
    Settle(form);
    Inspect(form);
    if (!form.isVisible()) return form.result();
    if (auto* email = dynamic_cast<TaskEmailForm*>(&form)) {
      email->EmailEdit()->setText(QStringLiteral("schilder@example.org"));
      email->OkButton()->click();
    } else if (auto* firstUse = dynamic_cast<TFirstUseForm*>(&form)) {
      firstUse->OkButton()->click();
    } else if (auto* question = dynamic_cast<TwarnForm*>(&form);
               question != nullptr && ++answered_ < 20 && question->JaButton()->isVisible()) {
      question->JaButton()->click();
    }
    Events();
    if (form.isVisible()) form.done(2);
    Events();
    if (form.isVisible()) form.QDialog::done(2);
    return form.result();
  }

  void StartOpening() { answered_ = 0; }

 private:
  int answered_ = 0;
};

// The data the forms are opened on.
struct TDemo {
  TProject* volledig = nullptr;
  TProject* uren = nullptr;
  TProject* prijs = nullptr;
  Tpersoneel* personeel = nullptr;
};

TProject* Bewaar(std::unique_ptr<TProject> nieuw, int state) {
  nieuw->SetProjectState(static_cast<uint8_t>(state));
  nieuw->update();
  TProject* project = nieuw.release();
  ZylSession().AddProject(project);
  project->GetFactuurHandler()->SetGeladen();
  return project;
}

TDemo MaakDemo() {
  TZylSession& session = ZylSession();
  TDemo demo;
  demo.volledig = Bewaar(MaakDemoProject(session, 2, 2, 3), 1);
  demo.uren = Bewaar(MaakSnelDemoProject(session, 1), 0);
  demo.prijs = Bewaar(MaakSnelDemoProject(session, 2), 2);
  if (session.Personeel().Count() > 0) {
    demo.personeel = session.Personeel().Get(0);
    BoekEnSlaOp(*demo.volledig, *demo.personeel, 95);
  }
  // A customer with an invoice address of its own: the customer windows
  // (the wizard's first step too) show "Factuuradres openen" for it.
  auto klant = TKlant::CreateNew();
  klant->SetName("Schmidt");
  klant->SetStraat("Ring 4");
  klant->SetPostcode("35390");
  klant->SetPlaats("Gießen");
  klant->SetFktAdresIsAdres(false);
  klant->savenew();
  klant->SetNeedsSaving(false);
  session.Klanten().Add(klant.release());
  // Forms opened by name work on the current project.
  session.SetHuidigProject(demo.volledig);
  return demo;
}

// The project's first invoice of the class (a time-and-material invoice or
// any), made when there is none (or a window took them away).
TFactuur& Factuur(TProject& project, TClass cls = TFactuur::StaticClass()) {
  TFactuurList facturen;
  project.GetFactuurHandler()->GetFacturen(0, true, facturen);
  for (int i = 0; i < facturen.Count(); ++i)
    if (facturen.Get(i)->InheritsFrom(cls)) return *facturen.Get(i);
  auto* factuur = static_cast<TFactuur*>(NewIdObject(cls, -1, true));
  factuur->SetPrefix("F");
  factuur->SetJaar(CurrentYear());
  factuur->SetCodeInt(1);
  factuur->SetName("factuur 1");
  project.GetFactuurHandler()->AddFactuur(factuur, false);
  return *factuur;
}

TProjectDeelRegel* EersteRegel(TProject& project) {
  auto* calc = dynamic_cast<TCalc*>(project.GetCalc());
  if (calc == nullptr || calc->HoofdProjectdeelCount() == 0) return nullptr;
  auto* deel = dynamic_cast<Tprojectdeel*>(calc->GetHoofdProjectdeel(0)->GetProjectdeel(0));
  return deel != nullptr && deel->RegelCount() > 0 ? deel->GetRegel(0) : nullptr;
}

// The letter the form edits as its template editor; nullptr when none.
TBrief* EditorBrief(const TZylBaseForm& form) {
  TBriefHandler& brieven = ZylSession().Brieven();
  for (int i = 0; i < brieven.Count(); ++i)
    if (brieven.Get(i)->GetEditorForm() == form.FormClass()) return brieven.Get(i);
  // An editor of letters the demo does not hold shows another letter.
  for (int i = 0; i < brieven.Count(); ++i)
    if (brieven.Get(i)->GetEditorForm() != nullptr) return brieven.Get(i);
  return nullptr;
}

// Opens the form as its callers do, through the interface it answers to;
// a form without one is shown as it is.
void Open(TZylBaseForm& form, TDemo& demo) {
  TProject& project = *demo.volledig;
  TProjectDeelRegel* regel = EersteRegel(project);
  if (dynamic_cast<TCalcEditorVenster*>(&form) != nullptr) {
    // As the main window opens an offer: by its name on the current
    // project, in the size it remembers (not maximised).
    TProject* p = demo.volledig;
    if (std::string(form.FormClass()->Name) == CalcEditorNaam(1)) p = demo.uren;
    if (std::string(form.FormClass()->Name) == CalcEditorNaam(2)) p = demo.prijs;
    ZylSession().SetHuidigProject(p);
    form.ShowModal();
    ZylSession().SetHuidigProject(demo.volledig);
  } else if (auto* v = dynamic_cast<TMeetstaatVenster*>(&form); v && regel) {
    TIdList bezocht;
    v->ExecuteMeetstaat(*regel, false, nullptr, nullptr, bezocht);
  } else if (auto* v = dynamic_cast<TBewerkingenVenster*>(&form); v && regel) {
    v->ExecuteBewerkingen(false, true, *regel, nullptr, nullptr);
  } else if (auto* v = dynamic_cast<TProjectInfoFormIntf*>(&form)) {
    v->ExecuteInfo("Informatie over project", project, false, true, 0);
  } else if (auto* v = dynamic_cast<TKlantFormIntf*>(&form)) {
    v->ExecuteKlant("klantgegevens", &project, 0, false);
  } else if (auto* v = dynamic_cast<TResultatenVenster*>(&form)) {
    // The results of a calculation by price per unit are of such a project.
    const bool perEenheid =
        QString(form.FormClass()->Name).contains("PPEenheid", Qt::CaseInsensitive);
    v->Execute(perEenheid ? *demo.prijs : project, false);
  } else if (auto* v = dynamic_cast<TInstellingenVenster*>(&form)) {
    v->Execute(-1, "");
  } else if (auto* v = dynamic_cast<TWaarschuwingZonderKeuze*>(&form)) {
    v->Execute("Waarschuwing", {"Er is niets gekozen."});
  } else if (auto* v = dynamic_cast<TFacturenVenster*>(&form)) {
    v->Execute(project, &Factuur(project), false);
  } else if (auto* v = dynamic_cast<TFactuurNummerVenster*>(&form)) {
    bool gewijzigd = false;
    v->Execute(Factuur(project), gewijzigd);
  } else if (auto* v = dynamic_cast<TStartFactuurNummerVenster*>(&form)) {
    int nummer = 1;
    v->ExecuteStart(0, nummer);
  } else if (auto* v = dynamic_cast<TFacturenOverzichtVenster*>(&form)) {
    v->Execute(CurrentYear(), *project.GetFactuurHandler());
  } else if (auto* v = dynamic_cast<TFactuurSoortKiezer*>(&form)) {
    bool regie = false, deel = false;
    v->Execute(regie, deel);
  } else if (auto* v = dynamic_cast<TOudeProjectenInstellingenEditor*>(&form)) {
    uint8_t block[32] = {};
    v->Execute(block);
  } else if (auto* v = dynamic_cast<TOudeProjectenKiezer*>(&form)) {
    TProjectList kandidaten;
    kandidaten.Add(demo.uren);
    kandidaten.Add(demo.prijs);
    v->Execute(kandidaten, 30);
  } else if (auto* v = dynamic_cast<TKiesPrjsForKlantFormIntf*>(&form)) {
    TProjectList kandidaten, gekozen;
    kandidaten.Add(demo.uren);
    kandidaten.Add(demo.prijs);
    v->ExecuteKies(*project.GetKlant(), kandidaten, gekozen);
  } else if (auto* v = dynamic_cast<TVerbruikVenster*>(&form)) {
    v->ExecuteVerbruik(*project.GetOrder(), false, true, nullptr, -1);
  } else if (auto* v = dynamic_cast<TProjectenLijstPrinter*>(&form)) {
    TProjectList projecten;
    projecten.Add(demo.volledig);
    projecten.Add(demo.uren);
    v->ExecuteProjecten(projecten);
  } else if (auto* v = dynamic_cast<TFacturenLijstPrinter*>(&form)) {
    TFactuurList facturen;
    facturen.Add(&Factuur(project));
    v->ExecuteFacturen(facturen);
  } else if (auto* v = dynamic_cast<TProfielenVenster*>(&form)) {
    TprofielHandler& profielen = ZylSession().Profielen();
    v->ToonProfielen(profielen,
                     profielen.AantalProfielen() > 0 ? profielen.GetProfiel(0) : nullptr);
  } else if (auto* v = dynamic_cast<TProfielKiezer*>(&form)) {
    TprofielHandler& profielen = ZylSession().Profielen();
    Tprofiel* gekozen = nullptr;
    v->KiesProfiel("Kies profiel", profielen,
                   profielen.AantalProfielen() > 0 ? profielen.GetProfiel(0) : nullptr, gekozen);
  } else if (auto* v = dynamic_cast<TbaseWhatToCopyForm*>(&form)) {
    uint8_t gekozen = 0;
    v->Execute("Wat kopiëren?", "Wat wilt u kopiëren?", 0x0F, gekozen);
  } else if (auto* v = dynamic_cast<TGlasInfoVenster*>(&form)) {
    v->Execute(*static_cast<TCalc*>(project.GetCalc()), 0);
  } else if (auto* v = dynamic_cast<TPrintPreviewBaseForm*>(&form); v && EditorBrief(form)) {
    // The macros a preview hands its template editor: the session's.
    TMacroList macros;
    if (TMacrohandler* handler = SessionMacroHandler())
      for (int i = 0; i < handler->MacroCount(); ++i)
        macros.Add(handler->GetMacro(i));
    v->ExecuteOnLetter(*EditorBrief(form), macros);
  } else if (auto* v = dynamic_cast<TBriefVenster*>(&form)) {
    TBrief* brief = ZylSession().Brieven().FindBriefByViewer(form.FormClass());
    if (brief == nullptr) return (void)form.ShowModal();
    TIDObject* object = &project;
    if (dynamic_cast<TPrintPrevBaseKlantForm*>(&form)) object = project.GetKlant();
    if (dynamic_cast<TprintPrevBasePersoneelForm*>(&form)) object = demo.personeel;
    if (dynamic_cast<TPrintPrevBaseFactuurFormNew*>(&form) ||
        dynamic_cast<TprintPrevAanmaningForm*>(&form))
      object = &Factuur(project, QString(form.FormClass()->Name).contains("RegieWerk")
                                     ? TRegiewerkFactuur::StaticClass()
                                     : TFactuur::StaticClass());
    v->ExecuteBrief(*brief, object);
  } else {
    // As a caller that knows no more of the form than its name.
    form.LoadSettings();
    form.ShowModal();
  }
}

class FormsFit : public ::testing::TestWithParam<TFitScreen> {
 protected:
  // Runs the program's main block with the walk as its event loop.
  void RunProgram(const std::function<void(TMainForm&)>& walk) { install_.RunProgram(walk); }

 private:
  TFreshInstall install_{[](TTempFolder& home) { UseFitScreen(GetParam(), home.Path()); }};
};

// Opens every registered form as its callers do; the inspector looks at each.
void OpenEveryForm(TMainForm& main, TDemo& demo, TInspector& inspector,
                   std::vector<std::string>& opened, std::vector<std::string>& notOpened) {
  for (TFormClass cls : RegisteredFormClasses()) {
    if (cls->Create == nullptr || FormClassInheritsFrom(cls, TMainForm::StaticFormClass()))
      continue;
    opened.push_back(cls->Name);
    inspector.StartOpening();
    try {
      std::unique_ptr<TZylBaseForm> form = CreateFormOfClass(cls, &main);
      if (form == nullptr) continue;
      Open(*form, demo);
      Events();
      if (form->isVisible()) {
        Settle(*form);
        inspector.Inspect(*form);
        // Closed as a user closes it, so that it remembers its bounds.
        form->hide();
      }
    } catch (const std::exception& e) {
      notOpened.push_back(std::string(cls->Name) + ": " + e.what());
    }
  }
}

TEST_P(FormsFit, EveryRegisteredFormShowsItsTextsWhole) {
  TFitFont font(GetParam());
  std::vector<std::string> opened, notOpened;
  TInspector inspector(std::string(GetParam().name) + "_");
  RunProgram([&](TMainForm& main) {
    TDemo demo = MaakDemo();
    // The running project's invoice shows under it in the overview.
    Factuur(*demo.volledig);
    main.LaadProjecten();
    if (GetParam().fontPercent != 100 || GetParam().dpi != 96) {
      // A home used at the desktop's font at 96 dpi first: every window
      // remembers the size it had there, which must still hold it now.
      const TFitScreen before{"Font100", 100 * 100 * 96 / (GetParam().fontPercent * GetParam().dpi),
                              96};
      TFitFont used(before);
      TInspector blind("");
      blind.looks = false;
      std::vector<std::string> openedBefore;
      OpenEveryForm(main, demo, blind, openedBefore, notOpened);
      // What those windows changed shows as the program shows it after them.
      main.LaadProjecten();
      Events();
    }
    for (int tab = 0; tab < 3; ++tab) {
      main.SetCurrentTab(tab);
      Events();
      inspector.Inspect(main, " tab " + std::to_string(tab));
    }
    OpenEveryForm(main, demo, inspector, opened, notOpened);
  });
  EXPECT_GT(opened.size(), 100u);
  EXPECT_EQ(notOpened, std::vector<std::string>{});
  EXPECT_EQ(inspector.faults.size(), 0u) << inspector.AllFaults();
}

// The new-project wizard's steps 2 and 3 run as the wizard runs them (a new
// form each time, its size remembered when it closes), three times: what
// they hold never makes them grow by themselves. At 125 % and 120 dpi they
// were used at the desktop's font first, and may grow once to hold their
// content.
TEST_P(FormsFit, WizardStepsOpenedAgainKeepTheirSize) {
  TInspector inspector("");
  inspector.looks = false;
  const auto stap2 = [] {
    TwerkAdresForm form;
    TWerkAdresGegevens gegevens;
    form.Execute("Stap 2. Vul werkadres en projectomschrijving in.", nullptr, gegevens);
    return form.size();
  };
  const auto stap3 = [] {
    TChoseWerkmateriaalKindForm form;
    int soort = 0;
    form.Execute("Stap 3. Kies het soort calculatie", soort);
    return form.size();
  };
  RunProgram([&](TMainForm&) {
    if (GetParam().fontPercent != 100 || GetParam().dpi != 96) {
      TFitFont used({"Font100", 100 * 100 * 96 / (GetParam().fontPercent * GetParam().dpi), 96});
      stap2();
      stap3();
    }
    TFitFont font(GetParam());
    for (const auto& stap : {std::function<QSize()>(stap2), std::function<QSize()>(stap3)}) {
      const QSize eerste = stap();
      for (int keer = 2; keer <= 3; ++keer) {
        // Remembered in 1024ths of the screen, a size may round by a pixel.
        const QSize maat = stap();
        EXPECT_LE(std::abs(maat.width() - eerste.width()), 1) << "opened " << keer << " times";
        EXPECT_LE(std::abs(maat.height() - eerste.height()), 1) << "opened " << keer << " times";
      }
    }
  });
}

TEST(FormsDutch, TheStartUpGivesQtsOwnWindowsDutch) {
  TFreshInstall install;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  TInspector inspector("");
  install.RunProgram([](TMainForm&) {
    EXPECT_EQ(QLocale().language(), QLocale::Dutch);
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Save As"), QStringLiteral("Opslaan als"));
    EXPECT_EQ(QLocale().monthName(12), QStringLiteral("december"));
  });
}

INSTANTIATE_TEST_SUITE_P(Screens, FormsFit, ::testing::ValuesIn(kFitScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
