/*
 * Fills an invoice letter with the data of one invoice and shows, saves and mails it as that
 * invoice's document. ExecuteFactuur stores the invoice before it runs the inherited Execute, and
 * the overrides for macros, tables, file name and mail read it from there. The time-and-material
 * forms first copy the bookings billed on the invoice and then paint those copies as tables at a
 * marker of their own. One of them asks beforehand, through a checkbox dialog, which kinds of
 * booking to itemise.
 */
#include "UI/printpreview/printPrevBaseFactuurFormNewU.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <filesystem>

#include "UI/printpreview/core/emailSenderU.h"
#include "UI/printpreview/core/previewBestandU.h"
#include "UI/printpreview/printPrevVerbruikFormU.h"
#include "classes/briefU.h"
#include "classes/errorVisitorU.h"
#include "classes/factuurHandlerU.h"
#include "classes/factuurU.h"
#include "classes/memento/memento.h"
#include "classes/orders.h"
#include "classes/projectU.h"
#include "classes/verbruikU.h"
#include "documents/macroHandlerU.h"
#include "documents/sessieMacrosU.h"

namespace fs = std::filesystem;

namespace {

// Null passes through, so a caller needs one test for a missing invoice and a missing project
// alike.
TProject* ProjectVan(TFactuur* factuur) {
  return factuur != nullptr ? factuur->GetProject() : nullptr;
}

// A separator, ".." or a control character from a user-set prefix would
// take the document out of the project's folder.
std::string EenPadDeel(std::string naam) {
  // Separators go before the dots: "../x" becomes ".._x" here and "___x" below. Without the cast,
  // bytes of accented UTF-8 letters would be negative where char is signed and would count as
  // control characters.
  for (char& c : naam)
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '_';
  // The search goes on at p, where underscores now stand, so it always moves forward. "a...b"
  // becomes "a__.b": a single dot stays, and with it a normal extension.
  for (size_t p = naam.find(".."); p != std::string::npos; p = naam.find("..", p))
    naam.replace(p, 2, "__");
  return naam;
}

}  // namespace

void VerwijderDubbeleMacros(TMacroList& macros) {
  // Runs from the back, so a deletion does not shift the positions still to be visited, and the
  // later copy is the one that goes: A, B, A becomes A, B. An empty list or a list of one skips
  // the loop.
  for (int i = macros.Count() - 1; i > 0; --i)
    for (int j = 0; j < i; ++j)
      if (macros.Get(j) == macros.Get(i)) {
        macros.Delete(i);
        // After the deletion position i holds another macro or none, so it may not be compared any
        // further.
        break;
      }
}

TPrintPrevBaseFactuurFormNew::TPrintPrevBaseFactuurFormNew(QWidget* owner)
    : TprintPrevBasePrjForm(owner) {}

TPrintPrevBaseFactuurFormNew::~TPrintPrevBaseFactuurFormNew() = default;

int TPrintPrevBaseFactuurFormNew::ExecuteBrief(TBrief& brief, TIDObject* object) {
  // The cast also gives null for an object of another class, so the assertion covers a wrong
  // object as well as a missing one.
  auto* factuur = dynamic_cast<TFactuur*>(object);
  ZYL_ASSERT(factuur != nullptr, "een factuurbrief zonder factuur");
  return ExecuteFactuur(&brief, factuur);
}

int TPrintPrevBaseFactuurFormNew::ExecuteFactuur(TBrief* brief, TFactuur* factuur) {
  ZYL_ASSERT(brief != nullptr, "ExecuteFactuur zonder brief");
  ZYL_ASSERT(factuur != nullptr, "ExecuteFactuur zonder factuur");
  // Stays set after the return, so the invoice has to outlive any later use of this form.
  factuur_ = factuur;
  TProject* project = ProjectVan(factuur);
  ZYL_ASSERT(project != nullptr, "een factuur zonder project");
  TCheckResultaat resultaat;
  project->CheckProject(0, resultaat);
  ZYL_ASSERT(factuur->GetHandler() != nullptr, "een factuur zonder factuurhandler");
  // The letter is the session's: what the run changes on it goes back, also
  // through an exception.
  struct THerstel {
    TBrief* brief;
    std::string naam;
    bool teBewaren;
    // The flag is only ever cleared here: a letter that already had changes to save keeps it. The
    // invoice source set in PrepareMacros captures this form, so it is reset before the form can
    // go; without a session macro handler there is nothing to reset.
    ~THerstel() {
      brief->SetDefaultBestandnaam(naam);
      if (!teBewaren) brief->SetNeedsSaving(false);
      if (SessionMacroHandler() != nullptr) TPrintPreviewBaseForm::Handler().ResetFactuurSource();
    }
  } herstel{brief, brief->GetDefaultBestandnaam(), brief->NeedsSaving()};
  return Execute(project, brief);
}

void TPrintPrevBaseFactuurFormNew::PrepareMacros() {
  TMacrohandler& handler = Handler();
  TprintPrevBasePrjForm::PrepareMacros();
  // After the project's: that source reaches the invoice macros too.
  handler.SetFactuurSource([this]() -> TObject* { return factuur_; });
  // The list the base built is dropped and put together again. The order of the calls below
  // counts, because of a macro added twice the first place is kept.
  Macros().Clear();
  handler.GetAlgemeneMacros(Macros());
  handler.GetProjectMacros(Macros());
  handler.GetKlantMacros(Macros());
  handler.GetMacrosOfClass(TFactuurMacro::StaticClass(), Macros());
  VerwijderDubbeleMacros(Macros());
  // The invoice address ("fctVnAn", "fctStraat", ...) stays: it is whom an
  // invoice is addressed to, the customer's home address when the invoice
  // address is that.
  RemoveMacrosOfKinds(
      {TFactuurNummerMacro::StaticClass(), TWerkbonOfferteRegelsMacro::StaticClass()});
  RemoveMacrosOfClasses(
      {TWerkbonPersoneelRegelsMacro::StaticClass(), TPrjVerbruikRegels::StaticClass(),
       TWerkbonArtikelRegelsMacro::StaticClass(), TFacturenOverzichtMacro::StaticClass()});
}

// Without an invoice the project is the one the base knows; with one it is the invoice's own, even
// if that is null.
TPrjComp* TPrintPrevBaseFactuurFormNew::GetMacroProject() {
  return factuur_ != nullptr ? ProjectVan(factuur_) : TprintPrevBasePrjForm::GetMacroProject();
}

TKlant* TPrintPrevBaseFactuurFormNew::GetMacroKlant() {
  TProject* project = ProjectVan(factuur_);
  return project != nullptr ? project->GetKlant() : nullptr;
}

// Derived forms that ask something call this first for the VAT setting and then return their own
// answer.
int TPrintPrevBaseFactuurFormNew::CanShow() {
  SetBtwTonen(true);
  return mrOk;
}

bool TPrintPrevBaseFactuurFormNew::ShowsExtraWork() {
  return factuur_ != nullptr && factuur_->HeeftMeerwerk();
}

void TPrintPrevBaseFactuurFormNew::ApplyMarkerFontSize() {
  // A size of zero or less means the marker sets none, and the painter keeps its own.
  if (MarkerAttr().fontSize > 0) GetTablePainter()->SetFontSize(MarkerAttr().fontSize);
}

void TPrintPrevBaseFactuurFormNew::PaintExtraWorkTitle() {
  // The title is two points larger than the text at the marker: 9 gives 11, and a marker without a
  // size counts as 10 and gives 12.
  const int grootte = (MarkerAttr().fontSize > 0 ? MarkerAttr().fontSize : 10) + 2;
  PaintTitle("Meerwerk", GetMarkerFontName(), grootte, TFontStyles{fsBold}, 1);
}

void TPrintPrevBaseFactuurFormNew::FormatTableHeader() {
  TprintPrevBasePrjForm::FormatTableHeader();
  // The size has to be set before FormatHeader for the header to be formatted with it.
  ApplyMarkerFontSize();
  GetTablePainter()->FormatHeader();
}

void TPrintPrevBaseFactuurFormNew::PaintAtMarkers() {
  ReplaceMacroMarker(TMeerwerkOverzichtMacro::StaticClass(), [this] { PaintExtraWorkAtMarker(); });
  ReplaceMacroMarker(TFactuurOverzichtMacro::StaticClass(), [this] { PaintInvoicesAtMarker(); });
}

void TPrintPrevBaseFactuurFormNew::PaintExtraWorkAtMarker() {
  if (ShowsExtraWork()) PaintExtraWork();
}

void TPrintPrevBaseFactuurFormNew::PaintInvoicesAtMarker() {
  if (factuur_ == nullptr || factuur_->GetHandler() == nullptr) return;
  // textCursor() returns a copy, so the editor's own cursor does not move along with the painting.
  // Setting it back afterwards makes the editor go on from the cursor the painter used.
  QTextCursor at = Editor()->textCursor();
  SchilderVerbruikTabellen(at, MarkerAttr(), {BouwFacturenOverzicht(*factuur_->GetHandler())});
  Editor()->setTextCursor(at);
}

// ---- Files and mail ----

std::string TPrintPrevBaseFactuurFormNew::DocumentFolder() {
  TProject* project = ProjectVan(factuur_);
  // An empty string stands for no invoice or no project.
  return project != nullptr ? project->GetProjectMap(true) : std::string();
}

std::string TPrintPrevBaseFactuurFormNew::DocumentFileName() {
  if (factuur_ == nullptr) return TprintPrevBasePrjForm::DocumentFileName();
  // The invoice's file name is expected to end in a four-character extension, since the last four
  // characters are cut without a look at them: "Factuur_12.rtf" is passed on as "Factuur_12".
  const std::string naam = EenPadDeel(factuur_->GetBestandnaam());
  // DocumentFileName adds ".rtf" to a letter's name.
  return ::DocumentFileName(DocumentFolder(), naam.substr(0, naam.size() - 4));
}

// Keeps the bare file name without its folder, since DocumentFolder derives the folder from the
// project each time. An empty path leaves the invoice's name as it was.
void TPrintPrevBaseFactuurFormNew::BewaarBestandsnaam(const std::string& file) {
  if (factuur_ != nullptr && !file.empty())
    factuur_->SetBestandnaam(fs::path(file).filename().string());
}

bool TPrintPrevBaseFactuurFormNew::SaveAs(const std::string& folder, const std::string& name) {
  const bool ok = TprintPrevBasePrjForm::SaveAs(folder, name);
  // Taken from DocumentFile() after the save and not from the name argument. After a failed save
  // the invoice keeps its earlier name.
  if (ok) BewaarBestandsnaam(DocumentFile());
  return ok;
}

bool TPrintPrevBaseFactuurFormNew::SaveTo(const std::string& fileName) {
  const bool ok = TprintPrevBasePrjForm::SaveTo(fileName);
  // A plain save to a path leaves the invoice's name alone; only a save made for mailing records
  // it.
  if (ok && Mailing()) BewaarBestandsnaam(DocumentFile());
  return ok;
}

void TPrintPrevBaseFactuurFormNew::PrepareEmail(const std::string& file) {
  const std::string naam = fs::path(file).filename().string();
  // A sender already made for the same file name is kept, along with whatever was set on it;
  // another name replaces it.
  if (EmailSender() != nullptr && EmailSender()->FirstFile() == naam) return;
  SetEmailSender(std::make_unique<TFactuurEmailSender>(factuur_, naam));
}

// ---- The four kinds ----

TprintPrevHoofdFactuurForm::TprintPrevHoofdFactuurForm(QWidget* owner)
    : TPrintPrevBaseFactuurFormNew(owner) {
  setWindowTitle(QStringLiteral("Eerste factuur van aantal deelfacturen"));
}

TprintPrevDeelFactuurForm::TprintPrevDeelFactuurForm(QWidget* owner)
    : TPrintPrevBaseFactuurFormNew(owner) {
  setWindowTitle(QStringLiteral("TprintPrevDeelFactuurForm"));
}

TprintPrevOngedeeldeFactuurForm::TprintPrevOngedeeldeFactuurForm(QWidget* owner)
    : TPrintPrevBaseFactuurFormNew(owner) {
  setWindowTitle(QStringLiteral("TprintPrevOngedeeldeFactuurForm"));
}

TPrintPrevMeerwerkFactuurForm::TPrintPrevMeerwerkFactuurForm(QWidget* owner)
    : TPrintPrevBaseFactuurFormNew(owner) {
  setWindowTitle(QStringLiteral("TPrintPrevMeerwerkFactuurForm"));
}

// ---- Time and material ----

TprintPrevBaseFactRegieForm::TprintPrevBaseFactRegieForm(QWidget* owner)
    : TPrintPrevBaseFactuurFormNew(owner) {
  SetBtwTonen(true);
}

TprintPrevBaseFactRegieForm::~TprintPrevBaseFactRegieForm() = default;

// The bookings have to be ready before the base version runs, since that one shows the document
// and the painting reads them.
int TprintPrevBaseFactRegieForm::ExecuteFactuur(TBrief* brief, TFactuur* factuur) {
  const std::string klasse = FormClass()->Name;
  ZYL_ASSERT(factuur != nullptr, "factuur mag niet nil zijn in " + klasse);
  ZYL_ASSERT(Is<TRegiewerkFactuur>(factuur), "Factuur moet een regiewerkfactuur zijn in " + klasse);
  TProject* project = ProjectVan(factuur);
  ZYL_ASSERT(project != nullptr, "een factuur zonder project");
  order_ = project->GetOrder();
  boekingen_ = std::make_unique<TVerbruikForFactuur>(-1, project);
  TBaseVerbruikList gefactureerd;
  order_->GetVerbruikVanFactuur(factuur, &gefactureerd);
  for (TBaseVerbruik* boeking : gefactureerd) {
    // The list gets copies, so the order's own bookings stay out of the preview's list. The
    // assertion below checks that a copy still refers to this invoice.
    std::unique_ptr<TIDObject> kopie = boeking->Clone();
    auto* verbruik = static_cast<TBaseVerbruik*>(kopie.release());
    ZYL_ASSERT(verbruik->GetFactuur() == factuur, "een kopie van een boeking zonder factuur");
    boekingen_->AddVerbruik(verbruik, false);
  }
  return TPrintPrevBaseFactuurFormNew::ExecuteFactuur(brief, factuur);
}

void TprintPrevBaseFactRegieForm::PaintAtMarkers() {
  TPrintPrevBaseFactuurFormNew::PaintAtMarkers();
  ReplaceMacroMarker(TRegiewerkFactuurMacro::StaticClass(), [this] { PaintRegieAtMarker(); });
}

void TprintPrevBaseFactRegieForm::PaintRegieAtMarker() {
  TProject* project = ProjectVan(GetFactuur());
  if (boekingen_ == nullptr || project == nullptr) return;
  // The virtual IsDetailedKind decides per kind, so a derived form sets the amount of detail
  // without painting anything itself.
  const TRegieSoorten soorten{IsDetailedKind(TVerbruikPersoneel::StaticClass()),
                              IsDetailedKind(TVerbruikArtikel::StaticClass()),
                              IsDetailedKind(TVerbruikAlgemeen::StaticClass())};
  TVerbruikTabellen tabellen = BouwRegieDetails(*boekingen_, GetFactuur(), soorten);
  // The summary comes last and is worked out from all the copied bookings, whatever kinds were
  // itemised above it.
  tabellen.push_back(BouwRegieSamenvatting(BerekenRegieCijfers(*boekingen_, *project)));
  QTextCursor at = Editor()->textCursor();
  SchilderVerbruikTabellen(at, MarkerAttr(), tabellen);
  Editor()->setTextCursor(at);
}

TPrintPrevFactRegieWerkForm::TPrintPrevFactRegieWerkForm(QWidget* owner)
    : TprintPrevBaseFactRegieForm(owner) {}

int TPrintPrevFactRegieWerkForm::CanShow() {
  TPrintPrevBaseFactuurFormNew::CanShow();
  // Cleared before the question, so a choice from an earlier run cannot remain if the dialog
  // fails.
  gekozen_.clear();
  TkiesSoortenVerbruikForm vraag(this);
  const int antwoord =
      vraag.Execute("Kies de soorten verbruik die uitgebreid geprint moeten worden");
  // Read while the dialog still exists, and also after Cancel; the returned answer tells the
  // caller whether to go on.
  gekozen_ = vraag.GetChosenKinds();
  return antwoord;
}

bool TPrintPrevFactRegieWerkForm::IsDetailedKind(TClass kind) {
  for (TClass c : gekozen_)
    if (c == kind) return true;
  return false;
}

TprintPrevFactRegieWerkUitgebreidForm::TprintPrevFactRegieWerkUitgebreidForm(QWidget* owner)
    : TprintPrevBaseFactRegieForm(owner) {}

// ---- The kinds chooser ----

namespace {

// The order here is a contract: box i, the saved tick i and entry i belong together. Moving an
// entry would give saved ticks to another kind, and adding one also means changing the threes in
// Execute.
const std::vector<std::pair<TClass, const char*>>& VerbruikSoorten() {
  static const std::vector<std::pair<TClass, const char*>> soorten = {
      {TVerbruikPersoneel::StaticClass(), "loon"},
      {TVerbruikArtikel::StaticClass(), "materiaal"},
      {TVerbruikAlgemeen::StaticClass(), "algemeen"}};
  return soorten;
}

}  // namespace

TkiesSoortenVerbruikForm::TkiesSoortenVerbruikForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner), lblMelding_(new QLabel(TopPanel())) {
  setWindowTitle(QStringLiteral("Kies soorten verbruik"));
  lblMelding_->setObjectName(QStringLiteral("lblMelding"));
  lblMelding_->setWordWrap(true);
  auto* layout = new QVBoxLayout(TopPanel());
  layout->addWidget(lblMelding_);
  int tag = 0;
  for (const auto& [klasse, titel] : VerbruikSoorten()) {
    (void)klasse;
    auto* rij = new QWidget(TopPanel());
    auto* rijLayout = new QHBoxLayout(rij);
    rijLayout->setContentsMargins(10, 0, 0, 0);
    auto* box = new QCheckBox(QString::fromUtf8(titel), rij);
    box->setObjectName(QStringLiteral("cbSoort%1").arg(tag));
    // The tag goes up here, after the object name has used it, so name and tag carry the same
    // number, starting at 0.
    box->setProperty("tag", tag++);
    rijLayout->addWidget(box, 0, Qt::AlignVCenter);
    rijLayout->addStretch();
    boxes_.push_back(box);
    layout->addWidget(rij);
  }
  layout->addStretch();
  SetDesign(320, 160, 41);
}

int TkiesSoortenVerbruikForm::Execute(const std::string& message) {
  lblMelding_->setText(QString::fromStdString(message));
  lblMelding_->setVisible(!message.empty());
  LoadSettings();
  // Saved ticks count only when exactly three were stored; otherwise every box starts unticked,
  // and the test below does not touch the missing list.
  const bool bewaard = Memento()->BoolListCount() >= 1 && Memento()->BoolList(0)->Count() == 3;
  for (int i = 0; i < 3; ++i)
    boxes_[static_cast<size_t>(i)]->setChecked(bewaard && Memento()->BoolList(0)->Get(i));
  const int result = ShowModal();
  // The ticks are saved whatever the answer was, so a cancelled choice also returns the next time.
  SetMementoBoolArray(*Memento(), 0,
                      {boxes_[0]->isChecked(), boxes_[1]->isChecked(), boxes_[2]->isChecked()});
  SaveSettings();
  return result;
}

std::vector<TClass> TkiesSoortenVerbruikForm::GetChosenKinds() const {
  std::vector<TClass> gekozen;
  // With the first and last boxes ticked the result is TVerbruikPersoneel, TVerbruikAlgemeen; with
  // none ticked it is empty.
  for (size_t i = 0; i < boxes_.size(); ++i)
    if (boxes_[i]->isChecked()) gekozen.push_back(VerbruikSoorten()[i].first);
  return gekozen;
}
