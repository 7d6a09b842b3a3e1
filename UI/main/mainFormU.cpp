/*
 * Runs the main window: three tabs, one per project state, each with a grid of projects, and the
 * named actions that menus, tool bar and buttons share. A typical command takes the selected
 * project, claims it through BewerkProject, opens a window by its registered name or changes the
 * state, then refills grids and selects the project again. Row and tab changes end in
 * RijGeselecteerd, which passes the project to the print menu and the session and has UpdateActies
 * set what is enabled. Flags such as vullen_, updateLoopt_, controleLoopt_ and closed_ keep
 * refills, checks and closing from running into one another.
 */
#include "UI/main/mainFormU.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "All/dirKindU.h"
#include "All/invoerU.h"
#include "All/zylFormat.h"
#include "All/zylShell.h"
#include "DataAccess/oudeFactuurUitgifteU.h"
#include "DataAccess/programSessionU.h"
#include "DataAccess/projectSlotU.h"
#include "DataAccess/sessieLijstenU.h"
#include "DataAccess/updateCheckU.h"
#include "DataAccess/zylSessionServicesU.h"
#include "UI/baseForms/ZoekFormU.h"
#include "UI/brieven/menuInitU.h"
#include "UI/brieven/prjMenuInitU.h"
#include "UI/formRegistryU.h"
#include "UI/main/core/databaseControleU.h"
#include "UI/main/core/mainGridModelU.h"
#include "UI/main/updateHistoryFormU.h"
#include "UI/printpreview/core/emailSenderU.h"
#include "UI/projectGrids/mainGridsU.h"
#include "UI/sessionFormInterfacesU.h"
#include "UI/splashFormU.h"
#include "classes/briefU.h"
#include "classes/calcEditor/regelVensters.h"
#include "classes/eldersGewijzigdU.h"
#include "classes/factuurHandlerU.h"
#include "classes/factuurU.h"
#include "classes/klantU.h"
#include "classes/memento/memento.h"
#include "classes/namedLiSearcher.h"
#include "classes/orders.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/projectU.h"
#include "compon/guardedU.h"
#include "compon/imageListU.h"
#include "compon/zylButtons.h"
#include "compon/zylGraphics.h"
#include "compon/zylGroupBox.h"
#include "platform/process.h"
#include "platform/scopeGuard.h"
#ifdef PALENTOR_MAKER
#include "UI/main/maker/resetVoorVerspreidingFormU.h"
#endif

namespace {

constexpr const char* kGeenUpdateAdres =
    "Voor deze installatie is geen internetadres ingesteld waar het programma naar updates kan "
    "zoeken.";

// Returns a reference to a function-local static, so the runner exists from its first use and
// SetResetRunner can assign through the reference. Outside a maker build it stays empty until that
// happens.
std::function<void(QWidget*)>& ResetRunner() {
#ifdef PALENTOR_MAKER
  static std::function<void(QWidget*)> runner = RunResetVoorVerspreiding;
#else
  static std::function<void(QWidget*)> runner;
#endif
  return runner;
}

// The actions the tab places at the top of the Project menu and tool bar.
const std::vector<std::string> kTabActies[3] = {
    {"OpenOfferteAct", "nieuweCalculatie", "DeleteProject"},
    {"OpenVerbruikTabbladOrders", "OpenOfferteReadOnly", "actNewRegiewerk", "DeleteProject"},
    {"OpenOfferteReadOnly", "ToonVerbruik", "DeleteProject"},
};
// The union of the three lists in kTabActies. PlaatsActies takes these names out of the menu and
// the tool bar before it puts in those of the new tab, so a name added to kTabActies must be added
// here too or it stays behind after a tab change.
const std::vector<std::string> kGeplaatsteActies = {
    "OpenOfferteAct", "OpenOfferteReadOnly", "OpenVerbruikTabbladOrders",
    "ToonVerbruik",   "actNewRegiewerk",     "nieuweCalculatie",
    "DeleteProject"};

// One group box at the right of a tab. MaakTabs turns the names into buttons in this order and
// finds the actions with Actie, so they must match names registered in MaakActies.
struct TBox {
  std::string caption;
  std::vector<std::string> acties;
};
// Indexed by tab number. The box with an empty caption sets "Afsluiten" apart without a title
// above it.
const std::vector<TBox> kBoxes[3] = {
    {{"Project",
      {"OpenOfferteAct", "nieuweCalculatie", "actToonProjectInfo", "DeleteProject", "OpenTekst"}},
     {"Wijzig status", {"NaarOrders", "NaarArchief"}},
     {"", {"Afsluiten"}}},
    {{"Project",
      {"actNewRegiewerk", "actToonProjectInfo", "DeleteProject", "OpenOfferteReadOnly", "OpenTekst",
       "OpenVerbruikTabbladOrders", "actToonResultaten"}},
     {"Wijzig status", {"NaarFactuur", "NaarArchief", "orderToOfferte"}},
     {"(Deel)facturen", {"actFacturen", "MaakFactuur"}},
     {"Meerwerk", {"actMeerwerk"}},
     {"", {"Afsluiten"}}},
    {{"Project",
      {"actToonProjectInfo", "DeleteProject", "OpenOfferteReadOnly", "ToonVerbruik", "OpenTekst"}},
     {"Wijzig status", {"NaarArchief", "fact2Order"}},
     {"Meerwerk", {"actMeerwerk"}},
     {"(Deel)facturen", {"actFacturen"}},
     {"", {"Afsluiten"}}},
};

// What the main window hands to and reads from the windows it opens by
// name (their headers are out of its reach): see docs/ARCHITECTURE.md.
constexpr const char* kWizardStatus = "projectStatus";
// Read after the wizard was accepted: for a copied project SlaProjectOp leaves out the warning
// that a new one gets.
constexpr const char* kWizardGekopieerd = "heeftBronProject";
constexpr const char* kDocumentenMap = "map";
// OpenTekst reads this as a number: 0 opens the first chosen file in the document window, 1 opens
// the first in Word, 2 mails the chosen files.
constexpr const char* kDocumentActie = "actie";
constexpr const char* kDocumentenGekozen = "bestanden";
// Handed to OpenVoorProject, which sets the property of this name to true before the window is
// shown.
constexpr const char* kVerbruikMeerwerk = "meerwerk";
constexpr const char* kKlantId = "klantId";
// Not set on the archive window when nothing was made active again; the QVariant is then invalid
// and the tab stays as it is.
constexpr const char* kGereactiveerdProject = "teruggezetProjectId";
constexpr const char* kRtfBestand = "bestand";
constexpr const char* kRtfMetProject = "metProject";

// ToonTab looks at Shift after the state has changed and the grids have been refilled, so the key
// must still be down at that moment.
constexpr const char* kShiftHint = "Shift ingedrukt -> blijf op dit tabblad";

const char* const kZoekPanelNamen[3] = {"ZoekPanel_Off", "ZoekPanel_Order", "ZoekPanel_Factuur"};

// The colours of the tabs: the active one (and the sheets), the others, and
// the search panels.
constexpr TZylColor kActieveTabKleur = 0x80FFFF;
const QColor kInactieveTabKleur(230, 230, 230);
const QColor kZoekPanelKleur(236, 233, 216);

// The forum button's picture: a speech balloon.
QImage MainFormForumPlaatje() {
  QImage img(24, 24, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(30, 80, 160), 1.5));
  p.setBrush(QColor(200, 225, 255));
  p.drawRoundedRect(QRectF(1.5, 2.5, 21, 14), 4, 4);
  const QPointF staart[3] = {{6, 16}, {6, 22}, {12, 16}};
  p.drawPolygon(staart, 3);
  p.setPen(QPen(QColor(30, 80, 160), 2));
  // The dots lie halfway down the balloon: it starts at y = 2.5 and is 14 high, so 2.5 + 7 = 9.5.
  for (int x : {7, 12, 17})
    p.drawPoint(QPointF(x, 9.5));
  return img;
}

}  // namespace

// The update check's view of the session for the window's own check: the
// version of the program file beside the session.
class TMainForm::TMainUpdateContext : public TZylSessionUpdateContext {
 public:
  using TZylSessionUpdateContext::TZylSessionUpdateContext;
  std::string ProgramVersion() override;
};

// Call this before Prepare: that is where the reset button is shown or left hidden, depending on
// whether a runner is set. The click itself looks the runner up again.
void TMainForm::SetResetRunner(std::function<void(QWidget*)> runner) {
  ResetRunner() = std::move(runner);
}

// The order of the steps matters. MaakActies comes first because the menus, the tab buttons and
// the forum button look their actions up by name, and the print menu is made before anything can
// call RijGeselecteerd, which uses it without a test for null.
TMainForm::TMainForm(TProgramSession& session, QWidget* owner)
    : TZylBaseForm(owner), session_(session) {
  setWindowTitle("Projectenoverzicht");
  setObjectName("mainForm");
  ShiftHeld = [] { return QApplication::keyboardModifiers().testFlag(Qt::ShiftModifier); };
  // OpenDocumentZonderProject treats an empty function here the same as a chooser that returned no
  // file.
  KiesDocument = [](const std::string& map) { return KiesRtfBestand(map, "RTF (*.rtf)"); };
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  menuBar_ = new QMenuBar(this);
  layout->setMenuBar(menuBar_);
  toolbar_ = new QToolBar(this);
  toolbar_->setObjectName("mainToolbar");
  layout->addWidget(toolbar_);
  MaakActies();
  MaakMenus();
  MaakTabs();
  MaakForumKnop();
  layout->addWidget(pcProjecten_, 1);
  Guarded::connect(qApp, &QGuiApplication::applicationStateChanged, this,
                   [this](Qt::ApplicationState state) {
                     if (state == Qt::ApplicationActive) HerstelActiefVenster();
                   });
  // A window that stays in front (the only one on its screen) is never
  // activated again: the user's click or key in it counts as coming back,
  // looked at once a double click would be over.
  naInvoer_ = new QTimer(this);
  // Each start() begins the wait again, so a series of clicks or keys leads to one look, after the
  // last of them. With a double-click time of 400 ms that is 500 ms later.
  naInvoer_->setSingleShot(true);
  naInvoer_->setInterval(QApplication::doubleClickInterval() + 100);
  Guarded::connect(naInvoer_, &QTimer::timeout, this, [this] { VernieuwNaInvoer(); });
  // Installed on the application, because the clicks and keys arrive at the child widgets and not
  // at this window.
  qApp->installEventFilter(this);
  auto* onder = new QHBoxLayout();
  auto* reset = new QToolButton(this);
  reset->setObjectName("btnReset");
  reset->setText("Reset voor verspreiding");
  reset->setVisible(false);
  Guarded::connect(reset, &QToolButton::clicked, this, [this] {
    if (ResetRunner()) ResetRunner()(this);
  });
  btnReset_ = reset;
  onder->addWidget(reset);
  onder->addStretch(1);
  layout->addLayout(onder);
  prjMenu_ = std::make_unique<TPrjMenuInit>(BriefSoortVan, IsInvoerModus());
  // The project passed in is not used: actFacturen works on the one selected in the grid, which is
  // also the one RijGeselecteerd gave to the print menu.
  prjMenu_->OpenFacturen = [this](TProject&) { Actie("actFacturen")->trigger(); };
  // A letter that ran may have changed what the grids show; refreshed once
  // the letter's own events are done.
  prjMenu_->NaBrief = [this] {
    QMetaObject::invokeMethod(
        this, [this] { VernieuwAlles(); }, Qt::QueuedConnection);
  };
  updateContext_ = std::make_unique<TMainUpdateContext>(session_);
  UpdateActies();
}

// Defined here because TMainUpdateContext is a complete type in this file, and a smart pointer can
// destroy its object only where the type is complete.
TMainForm::~TMainForm() = default;

std::string TMainForm::TMainUpdateContext::ProgramVersion() {
  return FileVersionText(session_.GetProgramDir() + "Palentor");
}

// Counts the tabs from 1: the first tab, with index 0, gives "1".
std::string TMainForm::GetExtraHelpParams() {
  return std::to_string(CurrentTab() + 1);
}

// Makes an action, wraps its handler so that the enabled states are worked out again afterwards,
// and files it in acties_ under its name. A handler that throws skips that update. Adding the
// action to the window itself lets its shortcut work even when no menu or tool bar holds it at
// that moment, as with those PlaatsActies takes out.
QAction* TMainForm::Add(const std::string& name, const std::string& caption,
                        const std::string& hint, std::function<void()> handler,
                        const QKeySequence& shortcut) {
  auto* action = new QAction(QString::fromStdString(caption), this);
  action->setObjectName(QString::fromStdString(name));
  if (!hint.empty()) action->setToolTip(QString::fromStdString(hint));
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  Guarded::connect(action, &QAction::triggered, this, [this, handler] {
    if (handler) handler();
    UpdateActies();
  });
  addAction(action);
  acties_[name] = action;
  return action;
}

// Gives null for an unknown name. DubbelKlik relies on that for a click that means nothing;
// callers that use the result directly rely on MaakActies having registered the name.
QAction* TMainForm::Actie(const std::string& name) const {
  auto it = acties_.find(name);
  return it == acties_.end() ? nullptr : it->second;
}

// Registers the commands. The names are keys, not mere labels: kTabActies, kBoxes, MaakMenus,
// MainGrid::DubbelKlikActie and MainActies::IsEnabled go by them, so a renamed action has to be
// renamed there as well.
void TMainForm::MaakActies() {
  // The inner function keeps the bare pointer, so pass string literals, which outlive the action.
  auto form = [this](const char* name) { return [this, name] { OpenForm(name); }; };
  Add(
      "nieuweCalculatie", "Nieuw", "Nieuw calculatie (offerte) maken", [this] { NieuwProject(); },
      Qt::Key_Insert);
  Add("actNewRegiewerk", "Nieuw regie", "Nieuw regiewerk", [this] { NieuwProject(); });
  // Opens for editing on tab 0; on the other tabs the same action reads only.
  Add("OpenOfferteAct", "Open", "Open offerte", [this] { OpenOfferte(CurrentTab() != 0); });
  Add("OpenOfferteReadOnly", "Open calculatie", "Open offerte (alleen lezen)",
      [this] { OpenOfferte(true); });
  Add(
      "OpenVerbruikTabbladOrders", "&Open", "Open verbruik (nacalculatie) of open regiewerk",
      [this] {
        // State 1 opens the consumption window. State 0 opens the calculation instead, provided
        // the session already has a current project. In state 2 nothing opens and just the recent
        // list is renewed.
        TProject* project = GeselecteerdProject();
        if (project == nullptr) return;
        if (project->GetProjectState() == 1) {
          OpenVerbruik(false);
        } else if (project->GetProjectState() == 0 && session_.GetHuidigProject() != nullptr) {
          session_.SetHuidigProject(project);
          OpenOfferte(false);
        }
        VernieuwRecentMenu();
      },
      QKeySequence(Qt::CTRL | Qt::Key_O));
  Add("ToonVerbruik", "Open verbruik", "", [this] { OpenVerbruik(CurrentTab() != 1); });
  Add("DeleteProject", "Verwijder", "Verwijder geselecteerd project", [this] { WisProject(); });
  Add("actToonProjectInfo", "Info", "Toon projectInfo", [this] {
    TProject* project = GeselecteerdProject();
    if (project == nullptr || gSessionUI == nullptr) return;
    const int tab = CurrentTab();
    // Tab 2 is read only throughout. Otherwise a project in execution can be edited only when it
    // is time-and-material work, and a calculation only while it is not locked.
    bool readOnly = tab == 2 || (project->GetProjectState() == 1 && !project->IsRegiewerk()) ||
                    (project->GetProjectState() == 0 && project->IsCalcLocked());
    // The information takes no edit lock: its row is checked when stored.
    bool elders = false;
    const std::unique_ptr<TProjectBewerking> bewerking =
        BewerkProject(*project, false, readOnly, elders);
    // Leaves on cancel, on a project that is edited elsewhere, or after a store that succeeded; a
    // refused store shows the window again. Cancel returns from the whole handler, so the grid is
    // then not refilled.
    for (;;) {
      bool changed = false;
      if (!IsOkOrYes(gSessionUI->ShowProjectInfo(*project, readOnly, false, this, changed))) return;
      // The window was read only because another workstation has the project, so nothing is stored
      // even when it was closed with OK.
      if (elders) return;
      try {
        project->update();
        break;
      } catch (const EEldersGewijzigd& e) {
        // Shown again with the other's values and what was typed here.
        ShowMessageBeep(e.what());
      }
    }
    // The stored information may change what the rows show and where they stand, so the project is
    // looked up again in the refilled grid instead of by its old row number.
    VulGrid(tab);
    SelecteerProject(project);
  });
  Add("OpenTekst", "Documenten", "Open rtf-tekst (gemaakte rapporten, overzichten e.d.)",
      [this] { OpenTekst(); });
  Add("NaarOrders", "Naar in uitvoering", std::string("Naar in uitvoering. ") + kShiftHint,
      [this] { ZetStatus(1); });
  // Does not go through ZetStatus, since delivery has its own function in MainActies. That
  // function runs first, as an argument, and NaarStatus does nothing when it returns false.
  Add("NaarFactuur", "Naar opgeleverd", "Naar opgeleverd", [this] {
    if (TProject* project = GeselecteerdProject())
      MetProjectSlot(*project,
                     [&] { NaarStatus(*project, 2, MainActies::NaarOpgeleverd(*project)); });
  });
  Add("NaarArchief", "Naar archief", "Naar archief", [this] { ArchiveerProject(); });
  Add("orderToOfferte", "Naar calculatie", std::string("Naar calculatie. ") + kShiftHint,
      [this] { ZetStatus(0); });
  Add("fact2Order", "Naar in uitvoering", std::string("Naar in uitvoering. ") + kShiftHint,
      [this] { ZetStatus(1); });
  Add("actMeerwerk", "Meerwerk", "", [this] { OpenMeerwerk(); });
  Add("actFacturen", "(Deel)facturen", "", [this] {
    TProject* project = GeselecteerdProject();
    if (project == nullptr) return;
    // Remembered before the window opens, because the window works on the project itself: after a
    // cancel the flag is put back to this value.
    const bool apart = project->GetMeerwerkAparteFactuur();
    std::unique_ptr<TZylBaseForm> form = CreateFormOfClass(
        FindFormClassByName(project->IsRegiewerk() ? "TRegieWerkFactuurForm" : "TdeelFacturenForm"),
        this);
    // Editable only for a project in execution.
    bool readOnly = project->GetProjectState() != 1;
    bool elders = false;
    const std::unique_ptr<TProjectBewerking> bewerking =
        BewerkProject(*project, true, readOnly, elders);
    // The form is known by name only. One that offers the TFacturenVenster interface gets the
    // project, the selected invoice (null on a project row) and the read-only flag; another is
    // simply shown.
    auto* editor = dynamic_cast<TFacturenVenster*>(form.get());
    const int result = editor != nullptr
                           ? editor->Execute(*project, GeselecteerdeFactuur(), readOnly)
                           : form->ShowModal();
    form.reset();
    VulGrid(CurrentTab());
    if (IsOkOrYes(result)) {
      if (TzoekForm* zoek = zoekForms_[CurrentTab()]) zoek->SearchOrReset(false);
    } else {
      project->SetMeerwerkAparteFactuur(apart);
    }
    ZetLaatstGeopend(*project);
    SelecteerProject(project);
  });
  Add("MaakFactuur", "Maak factuur", "", [this] { MaakFactuurExecute(); });
  Add("PrintProjecten", "Print projecten", "", [this] { PrintProjectenExecute(); });
  Add("actToonResultaten", "Resultaten", "", [this] {
    if (TProject* project = GeselecteerdProject())
      if (gSessionUI != nullptr) gSessionUI->ShowResultaten(*project);
  });
  Add("actPrjOverzUrenTeDoenForm", "Open staande uren", "", [this] {
    if (TProject* project = GeselecteerdProject()) project->CloseProject(true);
    OpenForm("TprjOverzUrenTeDoenForm");
  });
  Add("actToonPeriodeResultaten", "Resultaten per project", "", form("TProjectResultatenForm"));
  Add("actToonPeriodeResultenGroupByKlantForm", "Resultaten per klant", "",
      form("TProjectResultatenGroupByKlantForm"));
  Add(
      "ToonKlantGegevens", "Klanten", "Toon klantgegevens",
      [this] {
        TProject* project = GeselecteerdProject();
        const TKlant* klant = project != nullptr ? project->GetKlant() : nullptr;
        int klantId = klant != nullptr ? klant->GetID() : -1;
        // Goes round until BewaarKlanten refuses no customer. The result of the window is not
        // looked at, so a cancel is followed by the same save. klantId starts at -1 when the
        // selected row has no customer and becomes the refused customer's id for the next round.
        for (;;) {
          std::unique_ptr<TZylBaseForm> klanten = MaakForm("TKlantenForm");
          klanten->setWindowTitle("Kies een bestaande klant of voer een nieuwe klant in");
          klanten->setProperty(kKlantId, klantId);
          klanten->ShowModal();
          klanten.reset();
          // A customer another workstation stored meanwhile: the window
          // again on it, with the other's values under what was typed here.
          std::string meldingen;
          std::exception_ptr eerste;
          const TKlant* geweigerd = session_.BewaarKlanten(meldingen, eerste);
          if (geweigerd == nullptr) break;
          ShowMessageBeep(meldingen);
          klantId = geweigerd->GetID();
        }
        VernieuwRijen(CurrentTab());
      },
      QKeySequence(Qt::CTRL | Qt::Key_K));
  Add("ToonPersoneel", "Personeel", "Toon personeelsgegevens", form("TpersoneelForm"));
  Add("ToonArtikelen", "Artikelen", "Toon alle artikelen (per producent) en alle artikelgroepen",
      form("TArtikelenForm"));
  Add("ToonProducenten", "Fabrikanten", "Toon de producenten van artikelen",
      form("TProducentenForm"));
  Add("ToonSystemen", "Systemen", "Tonen en bewerken van systemen (basis-verfbestek)", [this] {
    std::unique_ptr<TZylBaseForm> systemen = MaakForm("TsystemenForm");
    systemen->setWindowTitle("Systemen en de bijbehorende bewerkingen");
    systemen->ShowModal();
  });
  Add("ToonNormenBoek", "NormenBoek", "Toon normen (tijd, verbruik en eenheid van verbruik)",
      form("TnormBookForm"));
  Add("ToonProfielen", "Profielen", "Bewerk profielen", [this] {
    // The window works on the catalogue's profiles, the active one shown first.
    std::unique_ptr<TZylBaseForm> profielen = MaakForm("TprofielenForm");
    if (auto* venster = dynamic_cast<TProfielenVenster*>(profielen.get()))
      venster->ToonProfielen(session_.Profielen(), nullptr);
  });
  Add("ToonArchief", "Projectenarchief", "Open archief", [this] {
    int actief = -1;
    {
      std::unique_ptr<TZylBaseForm> archief = MaakForm("TArchiefForm");
      archief->ShowModal();
      // The id is carried out of the block rather than a pointer: the archive window is destroyed
      // at its end, and the project is looked up after the lists have been loaded again.
      const QVariant id = archief->property(kGereactiveerdProject);
      if (id.isValid()) actief = id.toInt();
    }
    LaadProjecten();
    VernieuwRecentMenu();
    // A project the archive made active again is shown in its tab.
    if (TProject* project = actief >= 0 ? session_.GetProjectById(actief) : nullptr)
      ToonTab(project, project->GetProjectState());
  });
  Add("actOpenDocNoProject", "Documenten", "", [this] { OpenDocumentZonderProject(); });
  Add(
      "Afsluiten", "Sluit programma", "Sluit het programma", [this] { CloseMainForm(); },
      QKeySequence(Qt::CTRL | Qt::Key_W));
  Add("Help", "Help", "", [this] { session_.ShowHelp(-1); });
  // A check the user asks for passes true for dubbelen; the automatic ones in Initialise and
  // CloseDown pass false.
  Add("Onderhoud", "Onderhoud", "", [this] { ControleerDatabaseNu(true, true); });
  Add("actInstellingen", "Instellingen", "", [this] {
    std::unique_ptr<TZylBaseForm> instellingen = MaakForm("TInstellingenForm");
    instellingen->setWindowTitle("Instellingen");
    instellingen->ShowModal();
  });
  Add("actBedrijfsgegevens", "Bedrijfsgegevens",
      "Uw bedrijfsgegevens als afzender in offertes, werkbonnen, facturen en brieven",
      [this] { OpenForm("TLicentieHouderForm"); });
  Add("actCheckUpdates", "Controleer op nieuwe update programma", "", [this] { CheckUpdates(); });
  Add("ProblemenMelden", "Problemen melden", "Problemen melden aan ZylSoftware",
      [this] { StartTool("ZylVerzend"); });
  Add("ToonSysteemInfo", "Toon systeeminfo", "Toon informatie over uw systeem",
      [this] { StartTool("ZylSysInfo"); });
  Add("actRestoreCols", "Herstel kolommen",
      "Herstel de standaard kolombreedtes voor alle 3 de tabbladen", [this] {
        for (int tab = 0; tab < MainGrid::TabCount; ++tab) {
          // SetupGrid skips a tab whose flag is set, so the flag must be cleared first or the
          // reset would do nothing.
          gridSetup_[tab] = false;
          SetupGrid(tab, true);
        }
      });
  Add("ToonVersieGegevens", "Over", "", [this] {
    Tsplashform about(this);
    about.ShowAbout();
  });
  Add("actUpdateHistory", "Toon updates", "", [this] { ToonUpdateHistorie(); });
  Add("actStartForum", "", "Ga naar het forum", [this] { session_.OpenForum(); });
}

// Builds the fixed menus and the fixed part of the tool bar. The actions that differ per tab are
// not placed here; PlaatsActies puts them before the first item each time the tab changes.
void TMainForm::MaakMenus() {
  auto add = [this](QMenu* menu, const char* name) { menu->addAction(Actie(name)); };
  projectMenu_ = menuBar_->addMenu("Project");
  projectMenu_->setObjectName("ProjectMenu");
  add(projectMenu_, "actToonProjectInfo");
  add(projectMenu_, "PrintProjecten");
  projectMenu_->addSeparator();
  add(projectMenu_, "NaarOrders");
  add(projectMenu_, "NaarFactuur");
  add(projectMenu_, "NaarArchief");
  // These two are the second and third separator of the menu, and the recent projects go between
  // them. RecentItems and VernieuwRecentMenu find the place by counting, so another separator
  // higher up would shift the list.
  projectMenu_->addSeparator();
  projectMenu_->addSeparator();
  add(projectMenu_, "Afsluiten");

  QMenu* extra = menuBar_->addMenu("Extra");
  extra->setObjectName("ExtraMenu");
  extra->menuAction()->setProperty("tag", 5000);
  extraMenu_ = extra;
  for (const char* name :
       {"Help", "Onderhoud", "actInstellingen", "actBedrijfsgegevens", "actCheckUpdates",
        "ProblemenMelden", "ToonSysteemInfo", "actRestoreCols"})
    add(extra, name);
  QMenu* archief = menuBar_->addMenu("Archiefbestanden");
  add(archief, "ToonKlantGegevens");
  add(archief, "ToonPersoneel");
  add(archief, "actOpenDocNoProject");
  archief->addSeparator();
  add(archief, "ToonArchief");
  archief->addSeparator();
  for (const char* name :
       {"ToonArtikelen", "ToonProducenten", "ToonSystemen", "ToonNormenBoek", "ToonProfielen"})
    add(archief, name);
  QMenu* management = menuBar_->addMenu("Management");
  for (const char* name : {"actPrjOverzUrenTeDoenForm", "actToonPeriodeResultaten",
                           "actToonPeriodeResultenGroupByKlantForm"})
    add(management, name);
  QMenu* over = menuBar_->addMenu("?");
  add(over, "ToonVersieGegevens");
  add(over, "actUpdateHistory");

  for (const char* name : {"actToonProjectInfo", "OpenTekst", "NaarOrders", "NaarFactuur",
                           "NaarArchief", "ToonArchief", "ToonKlantGegevens", "ToonPersoneel",
                           "ToonArtikelen", "ToonNormenBoek", "ToonSysteemInfo"})
    toolbar_->addAction(Actie(name));
}

// Builds each sheet with the search panel above the grid at the left and the group boxes at the
// right. The grid callbacks carry the tab number they were made for, so an event is handled for
// its own grid even when another tab is in front.
void TMainForm::MaakTabs() {
  pcProjecten_ = new TPageControlEx(this);
  pcProjecten_->setObjectName("pcProjecten");
  for (int tab = 0; tab < MainGrid::TabCount; ++tab) {
    auto* sheet = new QWidget(pcProjecten_);
    sheet->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(sheet);
    auto* links = new QVBoxLayout();
    auto* zoekPanel = new QWidget(sheet);
    zoekPanel->setObjectName(kZoekPanelNamen[tab]);
    zoekPanel->setAutoFillBackground(true);
    zoekPanel->setFixedHeight(36);
    zoekPanels_[tab] = zoekPanel;
    links->addWidget(zoekPanel);
    TMainGridEvents events;
    events.rowSelected = [this] { RijGeselecteerd(); };
    events.cellChanged = [this, tab](int col, int row, const std::string& value) {
      CelGewijzigd(tab, col, row, value);
    };
    events.doubleClick = [this, tab](int col, int row, int dx) { DubbelKlik(tab, col, row, dx); };
    // An invoice row is no TProject, so the button does nothing there. The customer can be edited
    // while the project is a calculation (state 0) or is time-and-material work, and is otherwise
    // shown read only.
    events.ellipsis = [this, tab](int, int row) {
      if (auto* p = dynamic_cast<TProject*>(MainGridView::RowObject(grids_[tab], row)))
        ToonKlant(*p, p->GetProjectState() == 0 || p->IsRegiewerk());
    };
    // After the message about a text that is no date the picker still gets a usable value:
    // CelDatum then returns today.
    events.getDate = [this, tab](int col, int row) {
      bool geldig = true;
      const std::string text = MainGridView::Cell(grids_[tab], col, row);
      const TDateTime date = MainGrid::CelDatum(text, geldig);
      if (!geldig) ShowMessageFmtBeep("Dit is geen goede datum: %s", text);
      return date;
    };
    events.setDate = [this, tab](int col, int row, double date) { ZetDatum(tab, col, row, date); };
    // Tab 0 has no invoice rows and leaves sorting to the grid. On tabs 1 and 2 a plain sort by
    // row would tear the invoices away from their project.
    if (tab > 0)
      events.customSort = [this, tab](int col, bool ascending) {
        SorteerKolom(tab, col, ascending);
      };
    TSortGrid* grid = MainGridView::NewGrid(sheet, tab, std::move(events));
    grids_[tab] = grid;
    links->addWidget(MainGridView::AsWidget(grid), 1);
    layout->addLayout(links, 1);
    auto* panel = new QVBoxLayout();
    for (const TBox& box : kBoxes[tab]) {
      auto* group = new QGroupBox(QString::fromStdString(box.caption), sheet);
      auto* groupLayout = new QVBoxLayout(group);
      for (const std::string& name : box.acties) {
        auto* button = new QToolButton(group);
        // The button follows its action, so UpdateActies need not know the buttons to enable or
        // disable them.
        button->setDefaultAction(Actie(name));
        // Kept apart because RijGeselecteerd changes the text of this button with the kind of the
        // selected project.
        if (name == "OpenVerbruikTabbladOrders") {
          button->setObjectName("btnOpenOrders");
          btnOpenOrders_ = button;
        }
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        groupLayout->addWidget(button);
      }
      panel->addWidget(group);
    }
    panel->addStretch(1);
    layout->addLayout(panel);
    pcProjecten_->addTab(sheet, QString::fromStdString(MainGrid::TabCaptions()[size_t(tab)]));
  }
  // Connected after the tabs have been added: the first addTab already changes the current index,
  // and TabGewijzigd would then reach a print menu the constructor has yet to make.
  Guarded::connect(pcProjecten_, &QTabWidget::currentChanged, this, [this] {
    KleurTabs();
    TabGewijzigd();
  });
  KleurTabs();
}

void TMainForm::KleurTabs() {
  // Tabs share the width (30 % of the page control each); the active one
  // and every sheet in the active colour, the others grey in a regular font.
  const QColor actief = ToQColor(kActieveTabKleur);
  // At 1000 pixels a tab becomes 300 wide; at 150 it would be 45, so the minimum of 60 applies.
  const int breedte = std::max(60, pcProjecten_->width() * 30 / 100);
  // A resize that leaves the tab width the same ends here, which spares a new style sheet. The
  // sheet colours do not depend on the width, so nothing is missed by returning early.
  if (breedte == tabBreedte_) return;
  tabBreedte_ = breedte;
  // The first arg fills %1 with the width; the second takes two strings and fills %2 and %3 in one
  // go.
  pcProjecten_->tabBar()->setStyleSheet(
      QString("QTabBar::tab { width: %1px; padding: 10px 0px; font-weight: normal; }"
              "QTabBar::tab:selected { background: %2; }"
              "QTabBar::tab:!selected { background: %3; }")
          .arg(breedte)
          .arg(actief.name(), kInactieveTabKleur.name()));
  for (int tab = 0; tab < MainGrid::TabCount; ++tab) {
    QWidget* sheet = pcProjecten_->widget(tab);
    QPalette pal = sheet->palette();
    pal.setColor(QPalette::Window, actief);
    sheet->setPalette(pal);
    QPalette zoek = zoekPanels_[tab]->palette();
    zoek.setColor(QPalette::Window, kZoekPanelKleur);
    zoekPanels_[tab]->setPalette(zoek);
  }
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  TZylBaseForm::resizeEvent(event);
  KleurTabs();
}

void TMainForm::showEvent(QShowEvent* event) {
  TZylBaseForm::showEvent(event);
  // A window gets a show event again after being hidden, but the correction below is needed just
  // once, after the first.
  if (widthsAfterShow_) return;
  widthsAfterShow_ = true;
  // Column widths are fractions of a grid's width, and grids set up before
  // the window was first shown had no real width yet: once the layout has
  // sized them they get their widths again (from the layout just stored).
  QTimer::singleShot(0, this, [this] {
    for (int tab = 0; tab < 3; ++tab)
      if (gridSetup_[tab]) MainGridView::Setup(grids_[tab], tab, false);
  });
}

void TMainForm::MaakForumKnop() {
  // Its own image list, so that the image button draws the picture.
  auto* images = new TImageList(24, 24, this);
  images->Add(MainFormForumPlaatje());
  auto* lijst = new TActionList(this, images);
  QAction* forum = Actie("actStartForum");
  // The action gets a new owner, the action list, whose image list holds the picture. It stays in
  // acties_ under its name, so UpdateActies still reaches it. Index 0 is the picture added above.
  forum->setParent(lijst);
  SetActionImageIndex(forum, 0);
  auto* panel = new TTranPanel(this);
  panel->setObjectName("ForumPanel");
  auto* layout = new QHBoxLayout(panel);
  layout->setContentsMargins(0, 0, 4, 0);
  forumKnop_ = new TZylImgButton(panel);
  forumKnop_->setObjectName("btnForum");
  forumKnop_->SetAction(forum);
  forumKnop_->setToolTip("Ga naar het forum");
  forumKnop_->setFixedSize(28, 28);
  layout->addWidget(forumKnop_);
  menuBar_->setCornerWidget(panel, Qt::TopRightCorner);
}

QWidget* TMainForm::ForumButton() const {
  return forumKnop_;
}

// Makes a second menu with the items of "Archiefbestanden" for another window. The copy holds the
// same QAction objects, so handlers and enabled states are shared, while separators are made new.
// The source is found by its caption, so a change of that text in MaakMenus must be made here too.
QMenu* TMainForm::GetArchiefMenu(QWidget* parent) const {
  QMenu* bron = nullptr;
  for (QAction* a : menuBar_->actions())
    if (a->menu() != nullptr && a->text() == "Archiefbestanden") bron = a->menu();
  ZYL_ASSERT(bron != nullptr, "Kan archiefbestanden niet vinden in het menu");
  auto* kopie = new QMenu(bron->title(), parent);
  kopie->setObjectName("ArchiefMenu");
  for (QAction* a : bron->actions()) {
    if (a->isSeparator())
      kopie->addSeparator();
    else
      kopie->addAction(a);
  }
  return kopie;
}

// Shows or hides the local "Help" action and adds a separate item for the web page when the
// maker's data has a site address. Without open data both addresses count as empty, so "Help" is
// hidden and no item is added.
void TMainForm::VoegInternetHelpToe() {
  // Only what works: the help is on the web at the address of the maker's
  // data; without one "Help" would only say so.
  Actie("Help")->setVisible(session_.DataOpen() &&
                            !session_.GetZylSoftware().GetHelpNetUrl().empty());
  const std::string site = session_.DataOpen() ? session_.GetZylSoftware().GetUrl() : "";
  if (site.empty()) return;
  const std::string adres = "http://" + site + "/helpindex.html";
  auto* item = new QAction("Help via het internet", extraMenu_);
  item->setObjectName("actHelpInternet");
  Guarded::connect(item, &QAction::triggered, this, [adres] {
    const std::string fout = OpenUrl(adres);
    if (!fout.empty())
      ShowMessageFmtBeep("Het is niet gelukt om de browser met %s te starten. Foutmelding: %s",
                         adres, fout);
  });
  // Puts the item second, right after "Help". It is not filed in acties_, so UpdateActies does not
  // touch its enabled state.
  const QList<QAction*> items = extraMenu_->actions();
  extraMenu_->insertAction(items.size() > 1 ? items[1] : nullptr, item);
}

bool TMainForm::event(QEvent* event) {
  // Back in front with no window of its own above it: what the other
  // workstations stored meanwhile shows.
  if (event->type() == QEvent::WindowActivate) {
    // With another modal window open the look is left out: a reload would change the rows beneath
    // a handler that still waits for that window.
    QWidget* modaal = QApplication::activeModalWidget();
    if (modaal == nullptr || modaal == this) VernieuwVanElders();
  }
  return TZylBaseForm::event(event);
}

// Notes clicks and keys in this window and passes each event on unchanged. As the filter sees the
// events of the whole application, the type is tested first. isWidgetType must come before the
// cast, because objects that are no widgets get events too, and the window() test leaves out
// clicks in dialogs.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type soort = event->type();
  if ((soort == QEvent::MouseButtonPress || soort == QEvent::KeyPress) && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == this)
    naInvoer_->start();
  return TZylBaseForm::eventFilter(watched, event);
}

// Runs when naInvoer_ ends. When it finds the user busy it returns without starting the timer
// again; the next click or key in the window does that.
void TMainForm::VernieuwNaInvoer() {
  // Only while the user is still here with nothing half done: no window or
  // menu above, no button held, no cell being typed in.
  if (!isActiveWindow() || QApplication::activePopupWidget() != nullptr ||
      QApplication::mouseButtons() != Qt::NoButton)
    return;
  QWidget* modaal = QApplication::activeModalWidget();
  if (modaal != nullptr && modaal != this) return;
  const TSortGrid* grid = grids_[CurrentTab()];
  // A refill now would replace the rows beneath the cell that is being typed in.
  if (grid->InplaceEditor() != nullptr && grid->InplaceEditor()->isVisible()) return;
  VernieuwVanElders();
}

void TMainForm::HerstelActiefVenster() {
  // Back from minimised: the modal window that was in front comes back in
  // front, in its own bounds.
  QWidget* actief = QApplication::activeModalWidget();
  if (actief == nullptr || actief == this) return;
  actief->show();
  actief->raise();
  actief->activateWindow();
}

// ---- Life cycle ----

void TMainForm::Prepare() {
  // Fills the recent list and gives each tab its search form, tied to that tab's grid.
  VernieuwRecentMenu();
  for (int tab = 0; tab < MainGrid::TabCount; ++tab) {
    // A tab that already has its search form keeps it, so a second call does not stack another in
    // the same panel.
    if (zoekForms_[tab] != nullptr) continue;
    auto* zoek = new TzoekForm(this, zoekPanels_[tab], nullptr, TNamedListSearcher::StaticClass());
    zoek->setGeometry(10, 2, 360, 32);
    zoek->StartSearch(grids_[tab], "", 0x80FF80, clBlack, true);
    zoek->show();
    zoekForms_[tab] = zoek;
  }
  zoekForms_[0]->ZoekBtn->setProperty("tag", 155);
  if (IsInvoerModus()) {
    setWindowTitle(windowTitle() + " (invoerversie)");
    // Hidden in the constructor and shown here, in data-entry mode and only when there is a runner
    // to call.
    btnReset_->setVisible(static_cast<bool>(ResetRunner()));
  }
}

// Brings the window to life in a fixed order: the menus, then the stored settings, which choose
// the tab, then the grid layouts, then the rows. The session's current project can be set only
// once there are rows to select from.
void TMainForm::Initialise() {
  // The maker's catalogue actions, in the data-entry mode only.
  if (IsInvoerModus()) {
    QMenu* artikelen = new QMenu("Artikelen", menuBar_);
    artikelen->addAction(Add("actVulArtikelenDatabase", "Vul artikelen database", "",
                             [] { ShowMessageBeep("vul"); }));
    artikelen->addAction(Add("actUpdateArtikelen", "Update artikelen", "",
                             [] { ShowMessageBeep("update door gebruiker"); }));
    // Taken before the insertion: the new menu goes in front of the last one, so "?" keeps its
    // place at the end.
    const QList<QAction*> hoofd = menuBar_->actions();
    menuBar_->insertMenu(hoofd.isEmpty() ? nullptr : hoofd.last(), artikelen);
  }
  VoegInternetHelpToe();
  // The print menu below "Naar in uitvoering" in the Project menu.
  const QList<QAction*> items = projectMenu_->actions();
  const int position = items.indexOf(Actie("NaarFactuur"));
  prjMenu_->BuildMenu(
      projectMenu_, position,
      session_.DataOpen() ? AlleBrieven(session_.Brieven()) : std::vector<TBrief*>());
  LoadSettings();
  for (int tab = 0; tab < MainGrid::TabCount; ++tab)
    SetupGrid(tab, false);
  LaadProjecten();
  session_.SetHuidigProject(GeselecteerdProject());
  if (IsControleDue(session_, true)) ControleerDatabaseNu(true, false);
  // Called directly, because the signal for a tab change does not come when the stored tab is the
  // one already in front, and the actions, help context and search of that tab must still be set.
  TabGewijzigd();
  TProjectList recent;
  session_.GetRecenteProjecten(recent);
  // SelecteerProject looks in the tab in front only, so when the latest project has another state
  // the selection stays where it was.
  if (recent.Count() > 0) SelecteerProject(recent.Get(0));
  // Start-up popups have had their time.
  if (gSessionUI != nullptr) gSessionUI->FreeMessageForm();
}

void TMainForm::LoadSettings() {
  TZylBaseForm::LoadSettings();
  LoadBounds();
  TMemento* m = Memento();
  // SaveSettings writes the tab as the first number of list 0. A stored value outside 0 to 2 is
  // ignored and the tab in front stays.
  if (m != nullptr && m->IntListCount() > 0 && m->IntList(0)->Count() > 0) {
    const int tab = m->IntList(0)->Get(0);
    if (tab >= 0 && tab < MainGrid::TabCount) SetCurrentTab(tab);
  }
}

void TMainForm::SaveSettings() {
  // Without a memento nothing is kept, neither the bounds nor the tab.
  if (Memento() == nullptr) return;
  SaveBounds();
  TIntList tab;
  tab.Add(CurrentTab());
  SetMementoIntList(*Memento(), 0, tab);
}

// ---- Grids ----

int TMainForm::CurrentTab() const {
  return pcProjecten_->currentIndex();
}

void TMainForm::SetCurrentTab(int tab) {
  pcProjecten_->setCurrentIndex(tab);
}

// Applies a grid's columns once; later calls return at the flag. To lay a grid out anew, clear
// gridSetup_ for the tab first, as VernieuwTab and actRestoreCols do.
void TMainForm::SetupGrid(int tab, bool reset) {
  if (gridSetup_[tab]) return;
  gridSetup_[tab] = true;
  MainGridView::Setup(grids_[tab], tab, reset);
}

void TMainForm::ToonProjectenMetFacturen(int tab, const std::vector<TProject*>& projecten) {
  MainGridView::SetRows(grids_[tab], tab, MainGrid::ProjectenMetFacturen(projecten));
}

// Refills one tab from the session's projects of that state. While vullen_ is set RijGeselecteerd
// and VernieuwVanElders return at once, so half-filled rows do not reach the print menu or the
// session. The guard clears the flag after an exception as well. Because selection events are
// ignored meanwhile, callers select a row or call RijGeselecteerd afterwards.
void TMainForm::VulGrid(int tab) {
  vullen_ = true;
  auto gevuld = platform::OnExit([this] { vullen_ = false; });
  const std::vector<TProject*> projecten = MainGrid::ProjectenInStatus(tab);
  if (tab == 0) {
    MainGridView::SetRows(grids_[tab], tab, {projecten.begin(), projecten.end()});
  } else {
    TProjectList lijst;
    for (TProject* p : projecten)
      lijst.Add(p);
    // Loads the invoices of the whole list in one call, before the rows are built:
    // ProjectenMetFacturen reads them from the projects.
    if (session_.DataOpen() && lijst.Count() > 0) OverviewStore().LoadFacturenVanProjecten(lijst);
    ToonProjectenMetFacturen(tab, projecten);
  }
}

void TMainForm::LaadProjecten() {
  for (int tab : {0, 2, 1})
    VulGrid(tab);
  UpdateActies();
}

// Asks the shared lists whether other workstations changed the projects and, if so, reloads the
// three tabs and goes back to the selected row. Does nothing without open data or during a refill.
void TMainForm::VernieuwVanElders() {
  TSessieLijsten* lijsten = session_.DataOpen() ? session_.Lijsten() : nullptr;
  if (lijsten == nullptr || vullen_) return;
  try {
    const bool gewijzigd = lijsten->Ververs(TSessieLijst::projecten);
    if (gewijzigd) {
      // This pointer is only compared with the new rows, not followed, because the reload may have
      // replaced the object. When no row matches, the grid's own position stands.
      TObject* geselecteerd = GeselecteerdObject();
      LaadProjecten();
      TSortGrid* grid = grids_[CurrentTab()];
      // Starts at 1, since row 0 holds the column titles.
      for (int row = 1; row < MainGridView::RowCount(grid); ++row)
        if (MainGridView::RowObject(grid, row) == geselecteerd) {
          MainGridView::SetRow(grid, row);
          break;
        }
      // The refill suppressed the selection events, so the print menu and the session are brought
      // up to date here, also when the old row was not found.
      RijGeselecteerd();
    }
  } catch (...) {
    // Closing the message activates this window again, which would look
    // again and fail again: a failure is told once, and again only after a
    // look that worked.
    if (!verversMislukt_) {
      // Set before the message is shown: closing it activates the window and enters this method
      // again while this call is still busy.
      verversMislukt_ = true;
      ReportCurrentError();
    }
    return;
  }
  verversMislukt_ = false;
}

// Clears the flag so that SetupGrid applies the stored layout again, then refills. The reset
// argument is false, so the widths do not go back to the standard ones.
void TMainForm::VernieuwTab(int tab) {
  gridSetup_[tab] = false;
  SetupGrid(tab, false);
  VulGrid(tab);
}

void TMainForm::VernieuwRijen(int tab) {
  MainGridView::RefreshTexts(grids_[tab], tab);
}

void TMainForm::VernieuwAlles() {
  for (int tab = 0; tab < MainGrid::TabCount; ++tab)
    VernieuwRijen(tab);
  // A letter saved into the project gives it documents.
  UpdateActies();
}

// Sorts what the grid shows now, not the session's list, so for an ascending sort projects with
// equal keys keep the order of the previous sort. Invoice rows are dropped here and put back under
// their projects when the rows are rebuilt. If an invoice was selected, its project is selected
// afterwards.
void TMainForm::SorteerKolom(int tab, int kolom, bool oplopend) {
  TProject* geselecteerd = GeselecteerdProject();
  std::vector<TProject*> projecten;
  for (TObject* rij : MainGridView::Rows(grids_[tab]))
    if (auto* p = dynamic_cast<TProject*>(rij)) projecten.push_back(p);
  if (projecten.empty()) return;
  MainGrid::SorteerProjecten(projecten, MainGrid::ProjectSoort(tab, kolom), oplopend);
  ToonProjectenMetFacturen(tab, projecten);
  if (geselecteerd != nullptr && CurrentTab() == tab) SelecteerProject(geselecteerd);
}

// May be null, for instance when the grid has no rows. The casts in the two methods below pass
// that null on.
TObject* TMainForm::GeselecteerdObject() const {
  TSortGrid* grid = grids_[CurrentTab()];
  return MainGridView::RowObject(grid, MainGridView::Row(grid));
}

// An invoice row counts as its project, so the project commands also work with an invoice
// selected.
TProject* TMainForm::GeselecteerdProject() const {
  TObject* rij = GeselecteerdObject();
  if (auto* project = dynamic_cast<TProject*>(rij)) return project;
  if (auto* factuur = dynamic_cast<TFactuur*>(rij)) return factuur->GetProjectOf();
  return nullptr;
}

TFactuur* TMainForm::GeselecteerdeFactuur() const {
  return dynamic_cast<TFactuur*>(GeselecteerdObject());
}

// Searches the grid of the tab in front and returns false, with the selection unchanged, when the
// project is not there. To show a project of another state, change the tab first. RijGeselecteerd
// is called here so that menu and session follow in every case where the row is found.
bool TMainForm::SelecteerProject(TProject* project) {
  TSortGrid* grid = grids_[CurrentTab()];
  for (int row = 1; row < MainGridView::RowCount(grid); ++row)
    if (MainGridView::RowObject(grid, row) == project) {
      MainGridView::SetRow(grid, row);
      RijGeselecteerd();
      return true;
    }
  return false;
}

// Returns true when Shift kept the window on its tab. The caller then has to choose a row itself,
// since the project has left this grid.
bool TMainForm::ToonTab(TProject* project, int state) {
  if (Shift()) return true;
  SetCurrentTab(state);
  SelecteerProject(project);
  return false;
}

// Passes the selection on to everything that depends on it. The print menu gets the project before
// the row, because a letter is judged by both. On a row without a project the menu is switched
// off, but the session keeps its current project.
void TMainForm::RijGeselecteerd() {
  if (vullen_) return;
  TObject* rij = GeselecteerdObject();
  TProject* project = GeselecteerdProject();
  prjMenu_->SetProject(project);
  prjMenu_->SetRijObject(rij);
  if (project != nullptr) session_.SetHuidigProject(project);
  if (project != nullptr && btnOpenOrders_ != nullptr && CurrentTab() <= 1)
    btnOpenOrders_->setText(project->IsRegiewerk() ? "&Open" : "&Open verbruik");
  UpdateActies();
}

void TMainForm::TabGewijzigd() {
  // A tab's grid keeps its columns' shares of its width itself, also of
  // the width it got while hidden.
  const int tab = CurrentTab();
  if (TzoekForm* zoek = zoekForms_[tab]) {
    // Each tab keeps the text of its own search field, and the search is started again on that
    // tab's grid.
    zoek->StartSearch(grids_[tab], zoek->edSearch->text().toStdString(), 0x80FF80, clBlack, true);
    if (zoek->edSearch->isVisible()) zoek->edSearch->setFocus();
  }
  setProperty("helpContext", MainGrid::HelpContexts[tab]);
  PlaatsActies();
  // Another grid is now the current one, so project, print menu and enabled states are taken from
  // the row selected there.
  RijGeselecteerd();
}

void TMainForm::PlaatsActies() {
  for (const std::string& name : kGeplaatsteActies) {
    projectMenu_->removeAction(Actie(name));
    toolbar_->removeAction(Actie(name));
  }
  // Looked up after the removal, so the first item is a fixed one. Inserting each action before
  // that same item keeps the order of the list: on tab 0 the menu starts with OpenOfferteAct,
  // nieuweCalculatie, DeleteProject, followed by actToonProjectInfo.
  const QList<QAction*> menuItems = projectMenu_->actions();
  QAction* eerste = menuItems.isEmpty() ? nullptr : menuItems.first();
  const QList<QAction*> barItems = toolbar_->actions();
  QAction* eersteKnop = barItems.isEmpty() ? nullptr : barItems.first();
  for (const std::string& name : kTabActies[CurrentTab()]) {
    projectMenu_->insertAction(eerste, Actie(name));
    toolbar_->insertAction(eersteKnop, Actie(name));
  }
}

// Takes over a text typed into a project row; invoice rows fall out at the cast. The description
// is stored at once, while a date is set in memory by ZetDatum and stored later.
void TMainForm::CelGewijzigd(int tab, int col, int row, const std::string& value) {
  auto* project = dynamic_cast<TProject*>(MainGridView::RowObject(grids_[tab], row));
  if (project == nullptr) return;
  const int soort = MainGrid::ProjectSoort(tab, col);
  if (soort == 4) {
    project->SetOmschrijving(value);
    project->update();
  } else if (MainGrid::IsDatumSoort(soort)) {
    bool geldig = true;
    // For a text that is no date this is today. The user gets the message first, and the cell is
    // then set to that value.
    const TDateTime date = MainGrid::CelDatum(value, geldig);
    if (!geldig) ShowMessageFmtBeep("Dit is geen goede datum: %s", value);
    ZetDatum(tab, col, row, date);
  }
}

void TMainForm::ZetDatum(int tab, int col, int row, TDateTime date) {
  auto* project = dynamic_cast<TProject*>(MainGridView::RowObject(grids_[tab], row));
  if (project == nullptr) return;
  // Saved later with the other open projects.
  switch (MainGrid::ProjectSoort(tab, col)) {
    case 2:
      project->SetStartDatum(date);
      break;
    case 5:
      project->SetAanbestedingDatum(date);
      break;
    case 6:
      project->SetUitvoerDatum(date);
      break;
    default:
      return;
  }
  // The grid holds texts, so they are made again from the project, which also gives a typed date
  // its normal form.
  VernieuwRijen(tab);
}

void TMainForm::ToonKlant(TProject& project, bool bewerkbaar) {
  TKlant* klant = project.GetKlant();
  if (klant == nullptr || gSessionUI == nullptr) return;
  gSessionUI->ShowKlantGegevens(*klant, !bewerkbaar, true, this);
  // Renews the whole tab rather than one row, because several projects can have the same customer.
  VernieuwRijen(CurrentTab());
}

void TMainForm::DubbelKlik(int tab, int col, int row, int dx) {
  TObject* rij = MainGridView::RowObject(grids_[tab], row);
  if (rij == nullptr) return;
  auto* factuur = dynamic_cast<TFactuur*>(rij);
  // An invoice stands for its project here. One without a project gives a beep and no action.
  TProject* project = factuur != nullptr ? factuur->GetProjectOf() : dynamic_cast<TProject*>(rij);
  if (project == nullptr) {
    SessionBeep();
    return;
  }
  MainGrid::TDubbelKlik klik{tab, factuur != nullptr,     col,
                             dx,  project->HasMeerwerk(), project->IsRegiewerk()};
  const std::string actie = MainGrid::DubbelKlikActie(klik);
  // "ToonKlant" is not a registered action, so it is handled before the lookup. From an invoice
  // row the customer can be edited whatever the state; from a project row only in state 0 or for
  // time-and-material work. Other names run through their action, and a disabled one is left
  // alone.
  if (actie == "ToonKlant")
    ToonKlant(*project,
              factuur != nullptr || project->GetProjectState() == 0 || project->IsRegiewerk());
  else if (QAction* a = Actie(actie); a != nullptr && a->isEnabled())
    a->trigger();
}

// ---- Actions ----

MainActies::TToestand TMainForm::Toestand() const {
  // Gathers what the rules in MainActies need, so that those rules can decide without access to
  // the window.
  MainActies::TToestand t;
  t.tab = CurrentTab();
  t.project = GeselecteerdProject();
  t.factuurRij = GeselecteerdeFactuur() != nullptr;
  t.updateLoopt = updateLoopt_;
  t.sessieHeeftProjecten = session_.ProjectCount() > 0;
  return t;
}

// Menus, tool bar and buttons share these actions, so this is the one place that enables them.
// Code that changes the selection or updateLoopt_ outside an action's handler must call it itself.
void TMainForm::UpdateActies() {
  const MainActies::TToestand t = Toestand();
  for (auto& [name, action] : acties_)
    action->setEnabled(MainActies::IsEnabled(name, t));
}

// Shows the result of a state change. Row and column are noted before the refill; both the tab the
// project left and the one it went to are refilled, once if they are the same. Then the window
// follows the project, or stays when Shift is held.
void TMainForm::NaarStatus(TProject& project, int state, bool moved) {
  if (!moved) return;
  const int tab = CurrentTab();
  TSortGrid* grid = grids_[tab];
  const int row = MainGridView::Row(grid), col = MainGridView::Col(grid);
  VulGrid(tab);
  if (state != tab) VulGrid(state);
  VernieuwRecentMenu();
  if (ToonTab(&project, state)) {
    // Stays near the old place: with five rows the count is 6 and the last row is 5; after the
    // move the count is 5, so min(5, 4) selects row 4.
    MainGridView::SetRow(grid, std::min(row, MainGridView::RowCount(grid) - 1));
    MainGridView::SetCol(grid, col);
    RijGeselecteerd();
  }
}

void TMainForm::ZetStatus(int state) {
  TProject* project = GeselecteerdProject();
  if (project == nullptr) return;
  MetProjectSlot(*project, [&] {
    NaarStatus(*project, state, MainActies::ZetProjectStatus(*project, state));
  });
}

// Runs a change while this workstation holds the project. The lock lives as long as bewerking, so
// it goes when this method returns and the change has to be finished by then. When another
// workstation has the project, BewerkProject has already said so and the change is not run.
void TMainForm::MetProjectSlot(TProject& project, const std::function<void()>& wijzig) {
  bool readOnly = false;
  bool elders = false;
  const std::unique_ptr<TProjectBewerking> bewerking =
      BewerkProject(project, true, readOnly, elders);
  if (!elders) wijzig();
}

void TMainForm::WisProject() {
  TProject* project = GeselecteerdProject();
  if (project == nullptr) return;
  MetProjectSlot(*project, [&] { WisProject(*project); });
}

// Asks in two steps: reasons that forbid deletion end it with a message, and only then comes the
// question, which names the documents that go with the project.
void TMainForm::WisProject(TProject& gekozen) {
  TProject* project = &gekozen;
  const std::vector<std::string> verbod = MainActies::WisVerbod(*project);
  if (!verbod.empty()) {
    ShowMessageBeep(JoinLines(verbod));
    return;
  }
  const int documenten = MainActies::AantalDocumenten(*project);
  if (!MainActies::Vraag(MainActies::WisVraag(*project, documenten))) return;
  const int tab = CurrentTab();
  TSortGrid* grid = grids_[tab];
  const int row = MainGridView::Row(grid), col = MainGridView::Col(grid);
  // The project is not used after this line; row and column were noted before it, and the grid is
  // refilled next.
  session_.DeleteProject(project);
  VulGrid(tab);
  // Selects the row above the deleted one but not the titles: from row 4 it goes to 3, and from
  // row 1 it stays at 1 because of the lower bound.
  MainGridView::SetRow(grid, std::max(1, std::min(row - 1, MainGridView::RowCount(grid) - 1)));
  MainGridView::SetCol(grid, col);
  RijGeselecteerd();
  VernieuwRecentMenu();
}

void TMainForm::ArchiveerProject() {
  TProject* project = GeselecteerdProject();
  if (project == nullptr) return;
  MetProjectSlot(*project, [&] {
    // False means the project was not archived, and the grid and the recent list can stay as they
    // are.
    if (!MainActies::NaarArchief(session_, *project)) return;
    VulGrid(CurrentTab());
    RijGeselecteerd();
    VernieuwRecentMenu();
  });
}

// Starts a helper program from the program folder. The test up front gives a missing file its own
// message; the error_code form keeps that test from throwing.
void TMainForm::StartTool(const std::string& name) {
  const std::string file = session_.GetProgramDir() + name;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    ShowMessageFmtBeep("Kan %s niet vinden", file);
    return;
  }
  const int result = platform::StartProgram(file, {});
  if (!platform::ShellSucceeded(result))
    ShowMessageFmtBeep("Er is een fout opgetreden bij het starten van %s. Foutcode: %d", file,
                       result);
}

void TMainForm::OpenForm(const char* name) {
  ExecuteFormByName(name, this);
}

void TMainForm::ZetLaatstGeopend(TProject& project) {
  project.SetLaatstGeopend(Now());
  // A project not stored yet gets its moment with its first save.
  if (session_.DataOpen() && project.GetID() != -1) ProjectStore().SetLaatstGeopend(project);
}

// Makes a new window for a registered name and asserts that there is one, so callers use the
// result without a test. The returned pointer owns it although this window is passed as its
// parent: a Qt child that is destroyed first leaves its parent's list.
std::unique_ptr<TZylBaseForm> TMainForm::MaakForm(const char* name) {
  std::unique_ptr<TZylBaseForm> form = CreateFormOfClass(FindFormClassByName(name), this);
  ZYL_ASSERT(form != nullptr, std::string("geen formulier geregistreerd als ") + name);
  return form;
}

// Shows an editing window for a project and returns its result. It takes no lock; the caller does
// that with BewerkProject and passes on the readOnly it got back. Caption, property and read-only
// state are set before ShowModal, because that call returns only after the window has closed.
int TMainForm::OpenVoorProject(TProject& project, const char* name, const std::string& caption,
                               bool readOnly, const char* eigenschap) {
  // The window works on the session's current project.
  session_.SetHuidigProject(&project);
  ZetLaatstGeopend(project);
  std::unique_ptr<TZylBaseForm> form = MaakForm(name);
  if (!caption.empty()) form->setWindowTitle(QString::fromStdString(caption));
  if (eigenschap != nullptr) form->setProperty(eigenschap, true);
  form->SetReadOnly(readOnly);
  return form->ShowModal();
}

// Claims a project before a window opens on it. With neemSlot, and unless readOnly is already set,
// the returned object takes the edit lock; keep it in a local variable for as long as the project
// is being edited. When another workstation has the project the user is told, and both readOnly
// and elders become true; callers then skip their save.
std::unique_ptr<TProjectBewerking> TMainForm::BewerkProject(TProject& project, bool neemSlot,
                                                            bool& readOnly, bool& elders) {
  TProjectSloten* sloten = session_.DataOpen() ? DatabaseAdminStore().ProjectSloten() : nullptr;
  auto bewerking = std::make_unique<TProjectBewerking>(
      sloten, project, TBewerkOpties{.bewerken = neemSlot && !readOnly});
  std::string melding = bewerking->Melding();
  std::string houder;
  // For a window that edits without a lock: asks whether someone else is editing, without claiming
  // anything. Skipped for read-only use and for a project that is not stored yet and so has no id
  // from 0 up.
  if (melding.empty() && !readOnly && !neemSlot && sloten != nullptr && project.GetID() >= 0 &&
      sloten->EldersBewerkt(project.GetID(), houder))
    melding = EldersBewerktMelding(houder);
  elders = !melding.empty();
  if (elders) {
    ShowMessageBeep(melding);
    readOnly = true;
  }
  return bewerking;
}

// Stores a project and tries a second time after a change made elsewhere. A refusal of that second
// store is not caught here and reaches the caller.
void TMainForm::SlaProjectOp(TProject& project) {
  try {
    project.update();
  } catch (const EEldersGewijzigd& e) {
    // The row was stored elsewhere while the window was open (its
    // information, not what the lock keeps to this workstation): its values
    // are read in under this one's changes, which are stored after the
    // message.
    ShowMessageBeep(e.what());
    project.update();
  }
}

void TMainForm::NaProjectVenster(TProject& project) {
  SlaProjectOp(project);
  VernieuwRecentMenu();
  VernieuwRijen(CurrentTab());
}

int TMainForm::OpenOfferte(bool readOnly) {
  TProject* project = GeselecteerdProject();
  if (project == nullptr) return mrCancel;
  // Ends before a lock is asked for. The project still becomes the current one and counts as last
  // opened.
  if (project->IsRegiewerk()) {
    session_.SetHuidigProject(project);
    ZetLaatstGeopend(*project);
    ShowMessageBeep("U kunt geen offerte openen bij regiewerk");
    return mrCancel;
  }
  // A calculation whose kind is not chosen yet has no editor.
  const char* editor = CalcEditorNaam(project->GetCalcSoort());
  bool elders = false;
  const std::unique_ptr<TProjectBewerking> bewerking =
      BewerkProject(*project, true, readOnly, elders);
  // Without an editor nothing is shown and the result is mrCancel, but the totals below are still
  // brought up to date and stored.
  const int result = editor != nullptr ? OpenVoorProject(*project, editor, "", readOnly) : mrCancel;
  // The totals the editor left, with the extra work's, go into the project;
  // one edited elsewhere is that workstation's to save.
  if (!elders) {
    // Both sets of totals must be in the project before NaProjectVenster stores it; in another
    // order the database would keep the old ones.
    if (TBaseCalc* calc = project->GetCalcOf()) calc->StoreTotalsInProject();
    project->UpdateMeerwerk();
    NaProjectVenster(*project);
  }
  VulGrid(CurrentTab());
  SelecteerProject(project);
  return result;
}

int TMainForm::OpenVerbruik(bool readOnly) {
  TProject* project = GeselecteerdProject();
  if (project == nullptr) return mrCancel;
  bool elders = false;
  const std::unique_ptr<TProjectBewerking> bewerking =
      BewerkProject(*project, true, readOnly, elders);
  const int result = OpenVoorProject(
      *project, "TverbruikForm",
      project->IsRegiewerk() ? "Verbruik (regiewerk)" : "Verbruik (op basis van een offerte)",
      readOnly);
  // The project is being edited on another workstation, so its totals are neither worked out nor
  // stored from here.
  if (elders) return result;
  if (TOrder* order = project->GetOrder()) order->StoreTotalsInProject();
  NaProjectVenster(*project);
  return result;
}

int TMainForm::OpenMeerwerk() {
  TProject* project = GeselecteerdProject();
  if (project == nullptr) return mrCancel;
  bool readOnly = false;
  TFactuurHandler* facturen = project->GetFactuurHandler();
  // Once the invoice with the extra work has been sent the user gets the reason and the window
  // opens read only. BewerkProject then sees readOnly and takes no lock.
  if (TFactuur* factuur = facturen->GetFactuurMetMeerwerk();
      factuur != nullptr && factuur->IsVerstuurd()) {
    std::string uitleg;
    facturen->MeerwerkVerzondenTekst(uitleg);
    ShowMessageBeep(uitleg);
    readOnly = true;
  }
  bool elders = false;
  const std::unique_ptr<TProjectBewerking> bewerking =
      BewerkProject(*project, true, readOnly, elders);
  const int result =
      OpenVoorProject(*project, "TmeerwerkVerbruikForm", "Meerwerk", readOnly, kVerbruikMeerwerk);
  if (elders) return result;
  // Only an editable window can have changed the extra work, so a read-only one leaves the totals
  // alone. The store and the refresh that follow happen in both cases.
  if (!readOnly)
    if (TMeerWerk* meerwerk = project->GetMeerWerk()) meerwerk->StoreTotalsInProject();
  NaProjectVenster(*project);
  return result;
}

void TMainForm::MaakFactuurExecute() {
  TProject* project = GeselecteerdProject();
  if (project == nullptr || !session_.DataOpen()) return;
  // The letters below run for the session's current project.
  session_.SetHuidigProject(project);
  bool regiewerk = project->IsRegiewerk();
  // Becomes true only through the chooser below; time-and-material work skips that and keeps
  // false.
  bool deelfactuur = false;
  // A time-and-material project is invoiced on its bookings without asking.
  if (!regiewerk) {
    std::unique_ptr<TZylBaseForm> form = MaakForm("TKiesFactuurSoortForm");
    auto* kiezer = dynamic_cast<TFactuurSoortKiezer*>(form.get());
    // A registered window that does not offer the chooser's interface cannot return a choice, so
    // it is shown and no invoice is made.
    if (kiezer == nullptr) {
      form->ShowModal();
      return;
    }
    if (!IsOkOrYes(kiezer->Execute(regiewerk, deelfactuur))) return;
  }
  TBriefHandler& brieven = session_.Brieven();
  // The older letters issue a number of their own: the project is this
  // workstation's while it is made (their preview shares the hold), and a
  // project that has a printed invoice already is asked first.
  std::unique_ptr<TOudeFactuurUitgifte> uitgifte;
  if (!regiewerk) {
    uitgifte = MaakOudeFactuur(DatabaseAdminStore().ProjectSloten(), *project);
    // Null means the hold on the project was not obtained, so no number may be issued. Otherwise
    // uitgifte lives to the end of this method and covers the letter's whole run.
    if (uitgifte == nullptr) return;
    if (!project->GetFactuurHandler()->VraagNieuweFactuur(true)) return;
  }
  if (deelfactuur) {
    ToonProjectFactuurBrief(brieven.FindDeelFactuurBriefOLD());
  } else if (regiewerk) {
    // Its preview prints the bookings of one time-and-material invoice: the
    // one selected in the list, and none when another row is selected.
    TBrief* brief = brieven.FindBriefByClass(TRegieFactuurBrief::StaticClass());
    auto* factuur = dynamic_cast<TRegiewerkFactuur*>(GeselecteerdeFactuur());
    if (brief == nullptr || factuur == nullptr) {
      SessionBeep();
      return;
    }
    brief->Show(factuur);
  } else {
    ToonProjectFactuurBrief(brieven.FindOfferteFactuurBriefOld());
  }
  // The new invoice can change texts in more than one tab and may enable other actions.
  VernieuwAlles();
}

void TMainForm::ToonProjectFactuurBrief(TBrief* brief) {
  // The older invoice letters print the whole project: run outside a Show,
  // their preview takes the session's current project.
  if (brief == nullptr || brief->GetViewerForm() == nullptr) {
    SessionBeep();
    return;
  }
  brief->Execute();
}

void TMainForm::PrintProjectenExecute() {
  TProjectList projecten;
  // Takes the rows in the order of the grid, so the print follows the sort on the screen. Invoice
  // rows are left out.
  for (TObject* rij : MainGridView::Rows(grids_[CurrentTab()]))
    if (auto* project = dynamic_cast<TProject*>(rij)) projecten.Add(project);
  std::unique_ptr<TZylBaseForm> form = MaakForm("TPrintPrevProjForm");
  if (auto* printer = dynamic_cast<TProjectenLijstPrinter*>(form.get()))
    printer->ExecuteProjecten(projecten);
  else
    form->ShowModal();
}

void TMainForm::NieuwProject() {
  // The wizard stores the new project in the session; it is the one the
  // session did not hold before.
  std::set<TProject*> bestaand;
  for (int i = 0; i < session_.ProjectCount(); ++i)
    bestaand.insert(session_.GetProject(i));
  std::unique_ptr<TZylBaseForm> wizard = MaakForm("TNieuwProjectwizard");
  // The tab number doubles as the project state: a project begun on tab 1 is offered to the wizard
  // with state 1.
  wizard->setProperty(kWizardStatus, CurrentTab());
  const int result = wizard->ShowModal();
  QApplication::restoreOverrideCursor();
  if (result != 1) return;
  // Read while the wizard still exists; it is destroyed when this method returns.
  const bool gekopieerd = wizard->property(kWizardGekopieerd).toBool();
  for (int i = 0; i < session_.ProjectCount(); ++i)
    if (!bestaand.count(session_.GetProject(i))) {
      SlaProjectOp(*session_.GetProject(i), gekopieerd);
      return;
    }
}

// Stores a project fresh from the wizard, then refills the tab and selects it. The refill has to
// come first, as the grid has no row for it yet. The warning is for a new calculation that was not
// copied from another project.
void TMainForm::SlaProjectOp(TProject& project, bool gekopieerd) {
  session_.SetHuidigProject(&project);
  project.update();
  VulGrid(CurrentTab());
  SelecteerProject(&project);
  VernieuwRecentMenu();
  if (!gekopieerd && !project.IsRegiewerk()) session_.CondWarnings().ShowCondWarning(16, this);
}

void TMainForm::OpenTekst() {
  TProject* project = GeselecteerdProject();
  if (project == nullptr) return;
  std::string map = project->GetProjectMap(false);
  std::error_code ec;
  // A project without a folder of its own, or whose folder is gone, starts in the general
  // documents folder.
  if (map.empty() || !std::filesystem::is_directory(map, ec)) map = session_.GetDocumentenDir();
  // The window gets a folder that ends in a slash: "/werk/p12" becomes "/werk/p12/".
  if (!map.empty() && map.back() != '/') map += '/';
  std::unique_ptr<TZylBaseForm> form = MaakForm("TFileOpenForm");
  form->setWindowTitle(
      QString::fromStdString(Format("Open document van project %s", project->GetCode())));
  form->setProperty(kDocumentenMap, QString::fromStdString(map));
  const int result = form->ShowModal();
  if (!IsOkOrYes(result)) return;
  const int actie = form->property(kDocumentActie).toInt();
  std::vector<std::string> bestanden;
  for (const QString& f : form->property(kDocumentenGekozen).toStringList())
    bestanden.push_back(f.toStdString());
  // The chooser goes once its answers have been copied, so it is no longer there when the document
  // or mail window opens.
  form.reset();
  if (bestanden.empty()) return;
  switch (actie) {
    case 0:
      OpenRtf(bestanden.front(), project);
      break;
    case 1:
      session_.OpenInWord(bestanden.front(), true);
      break;
    case 2:
      MailDocumenten(*project, bestanden);
      break;
    default:
      break;
  }
}

void TMainForm::OpenRtf(const std::string& bestand, TProject* project) {
  // The document window edits the file for the session's current project
  // (none for a document of no project).
  session_.SetHuidigProject(project);
  OpenRtfDocument(bestand, project != nullptr, this);
}

void TMainForm::OpenDocumentZonderProject() {
  const std::string map = session_.GetOverzichtenDir();
  std::error_code ec;
  // The message does not end the action; the chooser still opens after it.
  if (!std::filesystem::is_directory(map, ec))
    ShowMessageBeep("Er zijn nog geen overzichten gemaakt");
  const std::string bestand = KiesDocument ? KiesDocument(map) : std::string();
  if (!bestand.empty()) OpenRtf(bestand, nullptr);
}

void TMainForm::MailDocumenten(TProject& project, const std::vector<std::string>& bestanden) {
  // One file goes through the one-file sender (its dialog can change the
  // file), several through the sender of more files.
  std::unique_ptr<TBaseEmailSender> sender;
  if (bestanden.size() == 1)
    sender = std::make_unique<TProjectEmailSenderOneFile>(&project, bestanden.front());
  else
    sender = std::make_unique<TProjectEmailSenderMoreFiles>(&project, bestanden);
  sender->Send();
}

void TMainForm::ToonUpdateHistorie() {
  const std::string file = session_.GetUpdateHistoryFileName();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    ShowMessageBeep(JoinLines(MainActies::GeenHistorieRegels()));
    return;
  }
  TupdateHistoryForm form(this);
  form.Execute(file);
}

// Starts a check that goes on after this method returns, so the handler is kept in a member.
// updateLoopt_ is set before the start: it blocks a second check, and UpdateActies then shows that
// in the menu.
void TMainForm::CheckUpdates() {
  if (updateLoopt_) return;
  if (!updateContext_->HasUpdateUrl()) {
    ShowMessageBeep(kGeenUpdateAdres);
    return;
  }
  updateLoopt_ = true;
  UpdateActies();
  updateHandler_ =
      std::make_unique<TupdateHandler>(*updateContext_, session_.MainThreadQueue(), std::string());
  // True in normal use; holding Shift while choosing the command passes false.
  const bool gelijkeNietGewild = !Shift();
  updateHandler_->Start(
      gelijkeNietGewild, false, [this](TupdateHandler& handler) { UpdateKlaar(handler); }, false);
}

void TMainForm::UpdateKlaar(TupdateHandler& handler) {
  if (handler.NeedsUpdate()) {
    TInstallUpdateInfo info;
    handler.Install(info);
    if (!info.error.empty()) ShowMessageBeep(info.error);
  }
  // The handler is freed once its callback has returned.
  QMetaObject::invokeMethod(
      this, [this] { updateHandler_.reset(); }, Qt::QueuedConnection);
  // Cleared after the installation step, so while that runs CloseQuery refuses to close and a
  // second check cannot start.
  updateLoopt_ = false;
  UpdateActies();
}

// ---- Recent projects ----

std::vector<QAction*> TMainForm::RecentItems() const {
  std::vector<QAction*> items;
  int separators = 0;
  for (QAction* a : projectMenu_->actions()) {
    if (a->isSeparator()) {
      ++separators;
      continue;
    }
    // Two separators passed means between the second and the third. The property tells the recent
    // items from fixed ones.
    if (separators == 2 && a->property("recentProject").isValid()) items.push_back(a);
  }
  return items;
}

// Rebuilds the recent part of the menu: old items out, then the session's list in, numbered from
// 1. RecentItems returns a separate list, so removing items does not disturb the loop, and
// deleteLater leaves an item alive until the current event is done.
void TMainForm::VernieuwRecentMenu() {
  for (QAction* a : RecentItems()) {
    projectMenu_->removeAction(a);
    a->deleteLater();
  }
  // The list lies between the second and the third separator.
  QAction* derde = nullptr;
  int separators = 0;
  // Stays null when there are fewer than three separators; insertAction then appends at the end.
  for (QAction* a : projectMenu_->actions())
    if (a->isSeparator() && ++separators == 3) derde = a;
  TProjectList recent;
  session_.GetRecenteProjecten(recent);
  for (int i = 0; i < recent.Count(); ++i) {
    TProject* project = recent.Get(i);
    auto* item =
        new QAction(QString::fromStdString(MainGrid::RecentCaption(i + 1, *project)), projectMenu_);
    item->setProperty("recentProject", project->GetID());
    if (project->GetKlant() != nullptr)
      item->setToolTip(QString::fromStdString(project->GetKlant()->GetName()));
    // The item remembers the id, since the project may have left the session by the time it is
    // chosen. KiesRecent accepts the null that an unknown id then gives.
    const int id = project->GetID();
    Guarded::connect(item, &QAction::triggered, this,
                     [this, id] { KiesRecent(session_.GetProjectById(id)); });
    // Each item goes before the same separator, so the list keeps the session's order.
    projectMenu_->insertAction(derde, item);
  }
}

void TMainForm::KiesRecent(TProject* project) {
  if (project == nullptr) return;
  // The tab comes first, because SelecteerProject searches only the grid in front.
  SetCurrentTab(project->GetProjectState());
  session_.SetHuidigProject(project);
  SelecteerProject(project);
}

// ---- Close-down ----

bool TMainForm::CloseQuery() {
  // Stores the projects that still have changes, such as dates typed in a grid, and then tells
  // whether the window may close: not while an update check runs. The projects are stored in that
  // case too. An error in a save leaves this method and is caught in closeEvent.
  if (gSessionUI != nullptr) gSessionUI->BeginBusy();
  {
    // A save that fails does not leave the hourglass behind.
    auto klaar = platform::OnExit([] {
      if (gSessionUI != nullptr) gSessionUI->EndBusy();
    });
    for (int i = 0; i < session_.ProjectCount(); ++i)
      if (session_.GetProject(i)->NeedsSaving()) SlaProjectOp(*session_.GetProject(i));
  }
  return !updateLoopt_;
}

bool TMainForm::CloseMainForm() {
  return close();
}

// Runs the database check once at a time. A close that arrives meanwhile is refused by closeEvent,
// which sets sluitenGevraagd_; it is carried out here afterwards, through the event queue so that
// this call has returned first. Inside CloseDown closed_ is already true, so no second close
// follows.
void TMainForm::ControleerDatabaseNu(bool toonStatus, bool dubbelen) {
  if (controleLoopt_) return;
  controleLoopt_ = true;
  {
    auto controleKlaar = platform::OnExit([this] { controleLoopt_ = false; });
    ControleerDatabase(session_, toonStatus, dubbelen);
  }
  if (sluitenGevraagd_ && !closed_) {
    sluitenGevraagd_ = false;
    QMetaObject::invokeMethod(
        this, [this] { close(); }, Qt::QueuedConnection);
  }
}

// Decides on closing in a fixed order: a running check postpones it, a window already closed down
// is accepted at once, and otherwise CloseQuery and CloseDown must both agree.
void TMainForm::closeEvent(QCloseEvent* event) {
  if (controleLoopt_) {
    sluitenGevraagd_ = true;
    event->ignore();
    return;
  }
  if (closed_) {
    event->accept();
    return;
  }
  // Unattended, the window closes also while an update check runs.
  bool mag = false;
  // mag stays false when a save throws, so the window remains open with its data for an attended
  // user.
  RunGuarded([&] { mag = CloseQuery(); });
  if (!mag && !onbeheerd_) {
    event->ignore();
    return;
  }
  if (!CloseDown()) {
    event->ignore();
    return;
  }
  event->accept();
  TZylBaseForm::closeEvent(event);
}

bool TMainForm::CloseDown() {
  // Set before the steps below, because their messages and the check can let new events in; a
  // close that arrives then finds the work already under way.
  closed_ = true;
  // Each step on its own: one that fails is reported and the session's
  // close-down still saves everything.
  RunGuarded([this] {
    for (int tab = 0; tab < MainGrid::TabCount; ++tab)
      if (gSessionRoles.forms != nullptr) MainGridView::SaveLayout(grids_[tab]);
  });
  RunGuarded([this] { SaveSettings(); });
  // An unattended end skips the database check, which could keep the process waiting.
  if (!onbeheerd_)
    RunGuarded([this] {
      if (IsControleDue(session_, false)) ControleerDatabaseNu(true, false);
    });
  bool done = true;
  // done starts as true, so it becomes false only when the session itself refuses. A call that
  // throws is reported and closing goes on.
  RunGuarded([&] { done = session_.CloseDown(); });
  if (!done) {
    // The session refused, so the window is open again and a later close must go through all the
    // steps.
    closed_ = false;
    return false;
  }
  if (onClosed_) onClosed_();
  return true;
}

// Ends the program with nobody at the screen, one step per call: it cancels one window in front,
// returns to the event loop so that window's caller can finish, and comes back through a timer
// until the main window can close. closed_ ends the series.
void TMainForm::EndUnattended() {
  if (closed_) return;
  onbeheerd_ = true;
  session_.SetStopping();
  // A window in front (a modal one, an open menu) is cancelled first; its
  // caller goes on, and this is asked again once it has.
  QWidget* voor = QApplication::activePopupWidget();
  if (voor == nullptr) voor = QApplication::activeModalWidget();
  if (voor != nullptr && voor != this) {
    // 200 attempts, 25 ms apart, give the windows about five seconds.
    if (++eindPogingen_ > 200) {
      // Windows that will not go: what is in memory is saved all the same,
      // and the process ends here.
      CloseDown();
      // Leaves without running destructors or exit handlers, so what must be kept has to be saved
      // in CloseDown.
      std::_Exit(0);
    }
    if (auto* dialoog = qobject_cast<QDialog*>(voor))
      dialoog->reject();
    else
      voor->close();
    QTimer::singleShot(25, this, [this] { EndUnattended(); });
    return;
  }
  // A close can still be refused, by a running database check or by the session; it is then asked
  // again after 100 ms.
  if (!close() && !closed_) QTimer::singleShot(100, this, [this] { EndUnattended(); });
}

// Ends without going back to the event loop, unlike EndUnattended. Clearing controleLoopt_ keeps
// closeEvent from postponing the close, and when close() is refused all the same CloseDown is
// called directly, so that the data is stored before this method returns.
void TMainForm::EndNow() {
  if (closed_) return;
  onbeheerd_ = true;
  session_.SetStopping();
  controleLoopt_ = false;
  close();
  if (!closed_) CloseDown();
}
