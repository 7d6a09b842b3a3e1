/*
 * Shows a project letter that carries a running invoice number, and looks after that number from
 * issue to close. Execute sets up the issue for the project, asks the preliminary question and has
 * a number issued into nummer_, which the number macros read while the letter is filled. On
 * closing, done records the invoice, unless the user broke it off, and the end of Execute releases
 * the issue. The numbering dialog at the end changes the last number used, after which the letter
 * gets a new number and is filled again.
 */
#include "UI/printpreview/printPrevBaseFactuurFormU.h"

#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>
#include <limits>

#include "All/zylDates.h"
#include "All/zylFormat.h"
#include "All/zylText.h"
#include "DataAccess/oudeFactuurUitgifteU.h"
#include "DataAccess/programSessionU.h"
#include "DataAccess/zylCodesU.h"
#include "UI/printpreview/printPrevBaseFactuurFormNewU.h"
#include "classes/briefU.h"
#include "classes/factuurHandlerU.h"
#include "classes/factuurNummeringU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/ports/databaseAdminStore.h"
#include "classes/projectU.h"
#include "compon/zylButtons.h"
#include "documents/macroHandlerU.h"
#include "documents/sessieMacrosU.h"
#include "platform/scopeGuard.h"

namespace {
// Takes the number first and the error text second, in the order in which done passes them to
// Format.
constexpr const char* kNietVastgelegd =
    "Factuur %d is niet bij het project vastgelegd.\n\n%s\n\nDe factuur blijft open. Zorg dat "
    "het bestand kan worden opgeslagen en sluit de factuur opnieuw, of kies \"Afbreken\": dan "
    "wordt het factuurnummer teruggegeven.";
}  // namespace

std::unique_ptr<TfactuurNummerCreater> NieuweFactuurNummerCreater() {
  TProgramSession& session = ProgramSession();
  auto nummer = std::make_unique<TfactuurNummerCreater>(session.CodeHandler().Store());
  // The creator holds the next number, so one less is passed as the last one issued: 13 gives 12,
  // from which the next is worked out by year setting and prefix. Without open data the creator's
  // own number stands.
  if (session.DataOpen())
    nummer->SetNummer(FactuurNummering::VolgendOudNummer(
        nummer->GetNummer() - 1, session.GetFactuurNummeringPerJaar(), session.GetFactuurPrefix()));
  return nummer;
}

TprintPrevBaseFactuurForm::TprintPrevBaseFactuurForm(QWidget* owner)
    : TprintPrevBasePrjForm(owner) {
  QAction* nummering =
      AddActie("factuurnummering", "Factuurnummering", [this] { Factuurnummering(); });
  nummering->setToolTip(QStringLiteral("Wijzig de doorlopende nummering"));
  QAction* afbreken = AddActie("Afbreken", "Afbreken", [this] {
    // Set before reject(), because that ends in done(), which reads the flag to decide whether to
    // record the invoice.
    afgebroken_ = true;
    reject();
  });
  auto* knop = new TZylBitButton(BottomPanel());
  knop->setObjectName(QStringLiteral("btnFactuurNummering"));
  knop->SetAction(nummering);
  knop->resize(120, 26);
  btnFactuurNummering_ = knop;
  auto* stop = new TZylBitButton(BottomPanel());
  stop->setObjectName(QStringLiteral("btnAfbreken"));
  stop->SetAction(afbreken);
  stop->resize(100, 26);
  btnAfbreken_ = stop;
  LayoutBottomPanel();
}

TprintPrevBaseFactuurForm::~TprintPrevBaseFactuurForm() = default;

int TprintPrevBaseFactuurForm::Execute(TPrjComp* project, TBrief* brief) {
  // A number the letter did not keep goes back, however the preview ends,
  // and the project is free again.
  auto klaar = platform::OnExit([this] { uitgifte_.reset(); });
  TProject* eigen = project != nullptr ? project->GetProjectOf() : nullptr;
  if (eigen != nullptr) {
    TProgramSession& session = ProgramSession();
    uitgifte_ = MaakOudeFactuur(session.DataOpen() ? DatabaseAdminStore().ProjectSloten() : nullptr,
                                *eigen);
    // Without an issue object the preview does not start, and the caller sees this as a cancel.
    if (uitgifte_ == nullptr) return mrCancel;
    const int vooraf = VraagVooraf(*eigen);
    // Refused before a number has been issued, so there is none to give back.
    if (!IsOkOrYes(vooraf)) return vooraf;
  }
  nummer_ = NieuweFactuurNummerCreater();
  nummer_->SetInvoice(project);
  // Needs nummer_, which it writes to, and must come before the inherited Execute, which fills the
  // letter with the number.
  GeefNummerUit();
  return TprintPrevBasePrjForm::Execute(project, brief);
}

void TprintPrevBaseFactuurForm::GeefNummerUit() {
  TProgramSession& session = ProgramSession();
  // Without an issue object or open data, nummer_ keeps the number it already has.
  if (uitgifte_ == nullptr || !session.DataOpen()) return;
  nummer_->SetNummer(
      uitgifte_->GeefUit(session.GetFactuurNummeringPerJaar(), session.GetFactuurPrefix()));
}

void TprintPrevBaseFactuurForm::PrepareMacros() {
  TprintPrevBasePrjForm::PrepareMacros();
  TMacrohandler& handler = Handler();
  handler.SetFactuurBedragSource([] { return true; }, nullptr);
  if (TRegiewerkFactuurMacro* regie = handler.FindRegiewerkFactuurMacro()) Macros().Add(regie);
  RemoveMacrosOfClasses({TwerkbonMacro::StaticClass(), TWerkbonPersoneelRegelsMacro::StaticClass(),
                         TWerkbonArtikelRegelsMacro::StaticClass(),
                         TPrjVerbruikRegels::StaticClass(), TKlantRegelsMacro::StaticClass()});
  VerwijderDubbeleMacros(Macros());
  // The macros get the bare pointer, not ownership. The creator must therefore stay the same
  // object while they can read it; a renumbering changes its number in place.
  TfactuurNummerCreater* nummer = nummer_.get();
  for (TBaseMacro* m : Macros())
    if (m->InheritsFrom(TFactuurNummerMacro::StaticClass()))
      m->SetBron([nummer]() -> TObject* { return nummer; });
}

void TprintPrevBaseFactuurForm::PaintAtMarkers() {
  ReplaceMacroMarker(TRegiewerkFactuurMacro::StaticClass(), [this] { PaintRegieAtMarker(); });
  ReplaceMacroMarker(TFactuurMacro::StaticClass(), [this] { PaintInvoiceAtMarker(); });
}

void TprintPrevBaseFactuurForm::Factuurnummering() {
  TEditFactuurNummeringForm vraag(this);
  // The dialog shows the last number issued before this letter's (or a
  // later one issued elsewhere meanwhile, which the letter's then keeps).
  const bool teruggenomen = uitgifte_ != nullptr && uitgifte_->NeemTerug();
  const bool gewijzigd = IsOkOrYes(vraag.Execute());
  if (!gewijzigd && !teruggenomen) return;
  // GeefNummerUit does nothing without an issue object, so in that case the creator itself is
  // reset.
  if (uitgifte_ == nullptr && nummer_ != nullptr) nummer_->Reset();
  // Issued anew, after the number the dialog stored.
  GeefNummerUit();
  VernieuwNummer();
}

void TprintPrevBaseFactuurForm::VernieuwNummer() {
  // The assignment yields vernieuwen_ itself, to which the reference binds. The flag is thus true
  // during Fill and false again afterwards, also when Fill throws.
  struct TVlag {
    bool& vlag;
    ~TVlag() { vlag = false; }
  } vlag{vernieuwen_ = true};
  // The number stands in the merged text: the letter is filled again.
  Fill();
}

// The result plays no part in the recording: closing with OK, Cancel or the window's own button
// records an issued number that was not recorded yet. Only "Afbreken" skips that.
void TprintPrevBaseFactuurForm::done(int result) {
  // The handler's running-number macro reads this form's creator no longer.
  if (SessionMacroHandler() != nullptr)
    if (TFactuurNummerMacro* m = Handler().FindFactuurNummerMacro()) m->SetBron(nullptr);
  // The invoice with its number has been made unless the user broke it off:
  // the project keeps it. ("Factuurnummering" sets the running number back
  // when the invoice was not sent.)
  if (!afgebroken_ && uitgifte_ != nullptr && uitgifte_->Uitgegeven() && !uitgifte_->Bewaard()) {
    try {
      BewaarUitgegeven();
    } catch (const std::exception& e) {
      // Never closed as if the invoice were recorded: the letter stays open
      // until it is, or until "Afbreken" gives the number back.
      ShowMessageBeep(Format(kNietVastgelegd, uitgifte_->Nummer(), ErrorMessageText(e)));
      // Returning without the inherited done keeps the dialog open, so Execute does not end and
      // the issue object stays alive for another try.
      return;
    }
  }
  TprintPrevBasePrjForm::done(result);
}

void TprintPrevBaseFactuurForm::BewaarUitgegeven() {
  TMoney bedrag = 0, btw = 0;
  // Without an amount to report, Houd is called instead of Bewaar, so no zero amounts are recorded
  // as if they were the invoice's.
  if (!GefactureerdBedrag(bedrag, btw)) {
    uitgifte_->Houd();
    return;
  }
  uitgifte_->Bewaar(Brief() != nullptr ? Brief()->GetMenuNaam() : std::string(), bedrag, btw);
}

void TPrintPrevBaseOfferteFactuurForm::PrepareMacros() {
  TprintPrevBaseFactuurForm::PrepareMacros();
  VerwijderDubbeleMacros(Macros());
}

// ---- TEditFactuurNummeringForm ----

TEditFactuurNummeringForm::TEditFactuurNummeringForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner), seFactuurNummer_(new QSpinBox(TopPanel())) {
  setWindowTitle(QStringLiteral("Wijzig factuurnummering"));
  OkAction()->setText(QStringLiteral("Sluiten"));
  seFactuurNummer_->setObjectName(QStringLiteral("seFactuurNummer"));
  // A spin box runs from 0 to 99 by default and would clamp a real invoice number to that.
  seFactuurNummer_->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  auto* layout = new QVBoxLayout(TopPanel());
  layout->addWidget(
      new QLabel(QStringLiteral("Nummer van de laatst uitgebrachte factuur:"), TopPanel()));
  layout->addWidget(seFactuurNummer_);
  auto* let = new QTextEdit(TopPanel());
  let->setObjectName(QStringLiteral("reLetOp"));
  let->setReadOnly(true);
  let->setPlainText(QString::fromUtf8(
      "Let op:\n"
      "1. Verhogen van dit factuurnummer kan een gat in de factuurnummering veroorzaken "
      "(problemen fiscus).\n"
      "2. Verlagen van dit factuurnummer kan ervoor zorgen dat twee facturen hetzelfde "
      "factuurnummer krijgen."));
  layout->addWidget(let);
  SetDesign(420, 220, 41);
}

int TEditFactuurNummeringForm::Execute() {
  LoadSettings();
  std::unique_ptr<TfactuurNummerCreater> nummer = NieuweFactuurNummerCreater();
  // The creator holds the next number while the dialog asks for the last one used, so 13 is shown
  // as 12.
  seFactuurNummer_->setValue(nummer->GetNummer() - 1);
  const int result = ShowModal();
  // The button captioned "Sluiten" is the OK button, so it stores the number; Cancel leaves the
  // numbering alone. The form's settings are saved either way.
  if (IsOkOrYes(result)) {
    nummer->SetNummer(seFactuurNummer_->value());
    nummer->update();
  }
  SaveSettings();
  return result;
}
