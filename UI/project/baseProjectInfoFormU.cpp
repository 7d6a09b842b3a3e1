// The project information dialogs' common behaviour.
#include "UI/project/baseProjectInfoFormU.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "All/widgets/zylControls.h"
#include "All/widgets/zylLayout.h"
#include "DataAccess/programSessionU.h"
#include "UI/project/extraInfoProjectFormU.h"
#include "UI/project/projectEditsU.h"
#include "classes/adresOpKaartU.h"
#include "classes/btwU.h"
#include "classes/calcU.h"
#include "classes/klantU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/projectU.h"
#include "classes/veldRegels.h"
#include "compon/guardedU.h"
#include "compon/kolomLengteU.h"

namespace {

// Plain text keeps Qt from reading markup characters in a caption as rich text.
QLabel* InfoLabel(const char* caption, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(caption), parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

// Members are initialised in the order of their declaration, so the group boxes must stay declared
// before the controls that take them as parent.
TBaseprojectInfoForm::TBaseprojectInfoForm(QWidget* owner)
    : TZylBaseForm(owner),
      gbProject(new QGroupBox(this)),
      gbWerkadres(new QGroupBox(QStringLiteral("Werkadres"), this)),
      gbUurloon(new QGroupBox(QStringLiteral("Uurloon"), this)),
      gbGlas(new QGroupBox(QStringLiteral("Glasinfo"), this)),
      edProjectCode(MaakProjectEdit(gbProject, "edProjectCode")),
      edOmschrijving(MaakProjectEdit(gbProject, "edOmschrijving")),
      cbProfiel(new QComboBox(gbProject)),
      lblProfiel(InfoLabel("Profiel", gbProject)),
      lblStartdatum(InfoLabel("", gbProject)),
      lblAanbesteding(InfoLabel("Aanbestedingdatum", gbProject)),
      dsAanbesteding(new TDateSelector(gbProject)),
      dsUitvoer(new TDateSelector(gbProject)),
      btnExtraInfo(new QPushButton(QStringLiteral("..."), gbProject)),
      lblMapVoorDocs(InfoLabel("", gbProject)),
      edTelefoon(MaakProjectEdit(gbWerkadres, "edTelefoon")),
      edStraat(MaakProjectEdit(gbWerkadres, "edStraat")),
      edPostcode(MaakProjectEdit(gbWerkadres, "edPostcode")),
      edPlaats(MaakProjectEdit(gbWerkadres, "edPlaats")),
      edLand(MaakProjectEdit(gbWerkadres, "edLand")),
      edContactpersoon(MaakProjectEdit(gbWerkadres, "edContactpersoon")),
      edContactTel(MaakProjectEdit(gbWerkadres, "edContactTel")),
      edContactEmail(MaakProjectEdit(gbWerkadres, "edContactEmail")),
      btnKaart(new QPushButton(QStringLiteral("Kaart"), gbWerkadres)),
      lblInkoop(InfoLabel("Inkoop", gbUurloon)),
      edInkoop(MaakProjectEdit(gbUurloon, "edInkoop")),
      edVerkoop(MaakProjectEdit(gbUurloon, "edVerkoop")),
      cbBtw(new QComboBox(gbUurloon)),
      lblBtwWaarde(InfoLabel("", gbUurloon)),
      edExtraMarge(MaakProjectEdit(gbUurloon, "edExtraMarge")),
      lblWaarschuwing(InfoLabel("Gewijzigd uurloon wordt alleen doorberekend in het huidge project",
                                gbUurloon)),
      edMinEnkel(MaakProjectEdit(gbGlas, "edMinEnkel")),
      edMinDubbel(MaakProjectEdit(gbGlas, "edMinDubbel")),
      btnGlasInfo(new QPushButton(QStringLiteral("bewerk glasinfo"), gbGlas)),
      menu(new QMenuBar(this)),
      enterHandler(new TEnterKeyHandler(this, false)),
      pnlButtons_(new QWidget(this)) {
  lblMapVoorDocs->setObjectName(QStringLiteral("lblMapVoorDocs"));
  lblStartdatum->setObjectName(QStringLiteral("lblStartdatum"));
  lblBtwWaarde->setObjectName(QStringLiteral("lblBtwWaarde"));
  lblWaarschuwing->setWordWrap(true);
  btnKaart->setToolTip(QStringLiteral("Bekijk het werkadres in Google Maps"));
  btnGlasInfo->setToolTip(QStringLiteral("Wijzigen hoogte, gebied of bebouwing"));
  dsAanbesteding->setFixedWidth(280);
  dsUitvoer->setFixedWidth(280);

  auto* top = new QGridLayout(gbProject);
  int r = 0;
  // Puts a caption and its control side by side and moves the caller's row counter on. The label
  // gets the control's own parent, so both sit in the same group box; col selects the pair of
  // columns.
  auto rij = [&](QGridLayout* g, int& row, const char* caption, QWidget* w, int col = 0) {
    g->addWidget(InfoLabel(caption, w->parentWidget()), row, col);
    g->addWidget(w, row, col + 1);
    ++row;
  };
  rij(top, r, "Code", edProjectCode);
  rij(top, r, "Omschrijving", edOmschrijving);
  top->addWidget(lblProfiel, r, 0);
  top->addWidget(cbProfiel, r++, 1);
  rij(top, r, "Startdatum", lblStartdatum);
  top->addWidget(lblAanbesteding, r, 0);
  top->addWidget(dsAanbesteding, r++, 1);
  rij(top, r, "Uitvoerdatum", dsUitvoer);
  rij(top, r, "Extra info", btnExtraInfo);
  rij(top, r, "Map voor docs", lblMapVoorDocs);

  // Two columns of four rows.
  auto* werk = new QGridLayout(gbWerkadres);
  // Each half has its own row counter: the left pair uses columns 0 and 1, the right pair 3 and 4,
  // which leaves column 2 for the map button.
  int links = 0, rechts = 0;
  rij(werk, links, "Telefoon", edTelefoon);
  rij(werk, links, "Straat", edStraat);
  rij(werk, links, "Postcode", edPostcode);
  // The counter already points past the postcode: after three rows it is 3, so the button lands in
  // row 2, beside edPostcode.
  werk->addWidget(btnKaart, links - 1, 2);
  rij(werk, links, "Plaats", edPlaats);
  rij(werk, rechts, "Land", edLand, 3);
  rij(werk, rechts, "Contactpersoon", edContactpersoon, 3);
  rij(werk, rechts, "Contactpersoon Tel.", edContactTel, 3);
  rij(werk, rechts, "Contactpersoon email", edContactEmail, 3);

  auto* loon = new QGridLayout(gbUurloon);
  loon->addWidget(lblInkoop, 0, 0);
  loon->addWidget(edInkoop, 0, 1);
  // Row 0 was filled by hand above, so the counter starts at 1: sale wage in row 1, VAT in 2,
  // margin in 3, explanation in 4, warning in 5.
  int l = 1;
  rij(loon, l, "Verkoop", edVerkoop);
  loon->addWidget(InfoLabel("BTW", gbUurloon), l, 0);
  loon->addWidget(cbBtw, l, 1);
  // Shares its cell with cbBtw; FillProjectVelden makes one of the two visible and hides the
  // other.
  loon->addWidget(lblBtwWaarde, l++, 1);
  rij(loon, l, "Extra-artikelmarge", edExtraMarge);
  loon->addWidget(InfoLabel("%", gbUurloon), l - 1, 2);
  auto* uitleg = InfoLabel(
      "Een positieve marge verhoogt de prijzen van alle artikelen in de calculatie, een "
      "negatieve marge verlaagt ze.",
      gbUurloon);
  uitleg->setWordWrap(true);
  loon->addWidget(uitleg, l++, 0, 1, 3);
  loon->addWidget(lblWaarschuwing, l, 0, 1, 3);

  auto* glas = new QGridLayout(gbGlas);
  int gr = 0;
  rij(glas, gr, "Min. opp. enkel (niet gelaagd) glas:", edMinEnkel);
  rij(glas, gr, "Min. opp. dubbel en gelaagd glas:", edMinDubbel);
  glas->addWidget(btnGlasInfo, gr, 1);

  btnAfbreken = new TZylBitButton(pnlButtons_);
  btnSluit = new TZylBitButton(pnlButtons_);
  btnVorige = new TZylBitButton(pnlButtons_);
  btnNext = new TZylBitButton(pnlButtons_);
  actAfbreken = BaseActions()->AddAction("Afbreken", "Afbreken", 65, [this] { AfbrekenExecute(); });
  actSluit = BaseActions()->AddAction("Sluit", "Ok", 64, [this] { SluitExecute(); });
  // The shortcut takes the Ok route with result 1, so it stores the input and does not cancel.
  actSluit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
  btnAfbreken->SetAction(actAfbreken);
  btnSluit->SetAction(actSluit);
  btnVorige->SetAction(BaseActions()->AddAction("prev", "Vorige", 56, [this] { prevExecute(); }));
  btnNext->SetAction(BaseActions()->AddAction("Next", "Ok", 60, [this] { NextExecute(); }));
  btnSluit->setObjectName(QStringLiteral("btnSluit"));
  btnAfbreken->setObjectName(QStringLiteral("btnAfbreken"));
  btnVorige->setObjectName(QStringLiteral("btnVorige"));
  btnNext->setObjectName(QStringLiteral("btnNext"));
  for (TZylBitButton* b : {btnAfbreken, btnSluit, btnVorige, btnNext})
    b->resize(105, 32);
  actKaart = BaseActions()->AddAction("actStartGoogleMaps", "Google maps", -1,
                                      [this] { actStartGoogleMapsExecute(); });
  // The click runs through the action, so the button does nothing while actKaart is disabled.
  Guarded::connect(btnKaart, &QPushButton::clicked, actKaart, &QAction::trigger);
  QMenu* bestand = menu->addMenu(QStringLiteral("Bestand"));
  bestand->addAction(actAfbreken);
  bestand->addAction(actSluit);
  Guarded::connect(btnExtraInfo, &QPushButton::clicked, this, [this] { btnExtraInfoClick(); });
  Guarded::connect(btnGlasInfo, &QPushButton::clicked, this, [this] { ToonGlasInfoExecute(); });
  for (QLineEdit* e : {edStraat, edPostcode, edPlaats, edLand})
    Guarded::connect(e, &QLineEdit::textChanged, this, [this] { actStartGoogleMapsUpdate(); });
  for (const auto& [edit, kolom] : {std::pair{edOmschrijving, "Project.Omschrijving"},
                                    {edStraat, "Project.Straat"},
                                    {edPostcode, "Project.Postcode"},
                                    {edPlaats, "Project.plaats"},
                                    {edLand, "Project.land"},
                                    {edContactpersoon, "Project.contactpersoon"}})
    GeefKolomLengte(edit, {kolom});
  // The phone numbers and the e-mail address are checked where they are
  // typed, by the rules of the other windows; a longer one than its column
  // holds is refused whole.
  const auto nummer = [this](QLineEdit* edit, const char* kolom, bool email,
                             std::function<std::string(const TProject&)> waarde) {
    GeefKolomGrens(edit, {kolom});
    // The project's own value is fetched at the moment it is asked for, because project_ is still
    // null while the constructor runs; without a project it is an empty text.
    ControleerBijVerlaten(
        edit,
        [edit, email](const std::string& t) {
          return email ? CheckEmailVeld(t, KolomLengte(edit))
                       : CheckTelefoonVeld(t, KolomLengte(edit));
        },
        [this, waarde] { return project_ != nullptr ? waarde(*project_) : std::string(); }, [] {});
  };
  nummer(edTelefoon, "Project.telefoon", false, [](const TProject& p) { return p.GetTelefoon(); });
  nummer(edContactTel, "Project.contactpersoonTel", false,
         [](const TProject& p) { return p.GetContactpersoonTel(); });
  nummer(edContactEmail, "Project.contactPersoonEmail", true,
         [](const TProject& p) { return p.GetContactpersoonEmail(); });

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menu);
  for (QWidget* w : {static_cast<QWidget*>(gbProject), static_cast<QWidget*>(gbWerkadres),
                     static_cast<QWidget*>(gbUurloon), static_cast<QWidget*>(gbGlas)})
    layout->addWidget(w);
  // The panel has no layout of its own: ArrangeButtons places the 32 high buttons in it by hand.
  pnlButtons_->setFixedHeight(48);
  layout->addWidget(pnlButtons_);
  resize(780, 760);
}

TBaseprojectInfoForm::~TBaseprojectInfoForm() = default;

// Runs one session on the project: reset the state, let the descendant's hooks fill the controls,
// show the buttons for the mode, run the dialog and store. The project is kept by pointer, so it
// must outlive the use of this form.
int TBaseprojectInfoForm::Execute(const std::string& caption, TProject& project, bool readOnly,
                                  bool mayCancel, int mode) {
  project_ = &project;
  if (project.IsRegiewerk() && dsAanbesteding != nullptr) {
    lblAanbesteding->hide();
    delete dsAanbesteding;
    // The null pointer is what the code further on tests before it touches the selector.
    dsAanbesteding = nullptr;
  }
  // Taken before anything can be edited, as IsChanged compares the project's wages with these two.
  inkoopBijOpenen_ = project.GetUurloon(0);
  verkoopBijOpenen_ = project.GetUurloon(1);
  // Clears what an earlier run left behind, so the caller does not see an old step or cancel.
  ClearStepState(state_);
  cancelled_ = false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Must precede the hooks: FillProjectVelden and EnableGroups choose what to show and enable by
  // it.
  readOnly_ = readOnly;
  setWindowTitle(ToQString(caption));
  // The order matters to descendants: Prepare runs before the controls have values, Refresh when
  // they are filled.
  Prepare();
  FillControls();
  LoadSettings();
  LoadBounds();
  Refresh();
  if (readOnly) {
    SetControlsReadOnly(true);
    for (TDateSelector* ds : {dsAanbesteding, dsUitvoer})
      if (ds != nullptr) ds->setEnabled(false);
  }
  btnAfbreken->setVisible(mayCancel);
  actAfbreken->setVisible(mayCancel);
  actAfbreken->setEnabled(mayCancel);
  actSluit->setVisible(mode == 0);
  // Hiding the button is not enough: in the wizard the disabled action also keeps Ctrl+W from
  // closing the step outside "Vorige" and "Ok".
  actSluit->setEnabled(mode == 0);
  btnSluit->setVisible(mode == 0);
  btnVorige->setVisible(mode == 1);
  btnNext->setVisible(mode == 1);
  // Comes after FillControls and Refresh, so that it overrides the wages and texts they put in
  // place.
  if (project.IsRegiewerk()) {
    SetEditTextSilently(edVerkoop, "");
    edInkoop->setEnabled(false);
    edVerkoop->setEnabled(false);
    lblWaarschuwing->setText(
        QStringLiteral("Bij regiewerk wordt het loon gebruikt van het personeelslid dat de uren "
                       "werkt"));
  }
  // Needs the final visibility of the buttons, since it chooses their places by it.
  ArrangeButtons();
  // Restored before the modal loop, or the user would work in the dialog with a wait cursor.
  QApplication::restoreOverrideCursor();
  const int result = ShowModal();
  SaveBounds();
  // Ok, the step's "Ok" and "Vorige" all close with 1, so going back in the wizard keeps the input
  // too; "Afbreken" closes with 2 and drops it.
  if (result == 1 || result == 6) StoreControls();
  return result;
}

bool TBaseprojectInfoForm::IsChanged() {
  if (project_ == nullptr) return false;
  // Compares the project and not the edits, so a typed wage counts once StoreControls has written
  // it. Opened with 40 and 60 and stored as 42 and 60 gives true; the same two wages leave the
  // answer to ExtraChanged.
  return project_->GetUurloon(0) != inkoopBijOpenen_ ||
         project_->GetUurloon(1) != verkoopBijOpenen_ || ExtraChanged();
}

// Needs project_ and readOnly_, which Execute sets before it calls FillControls. The edits are
// filled silently, so that filling does not pass for typing.
void TBaseprojectInfoForm::FillProjectVelden() {
  TProject& p = *project_;
  SetEditTextSilently(edProjectCode, p.GetCode());
  SetEditTextSilently(edOmschrijving, p.GetOmschrijving());
  SetEditTextSilently(edTelefoon, p.GetTelefoon());
  SetEditTextSilently(edStraat, p.GetWerkStraat());
  SetEditTextSilently(edPostcode, p.GetWerkPostcode());
  SetEditTextSilently(edPlaats, p.GetWerkPlaats());
  SetEditTextSilently(edLand, p.GetWerkLand());
  SetEditTextSilently(edContactpersoon, p.GetContactpersoonNaam());
  SetEditTextSilently(edContactTel, p.GetContactpersoonTel());
  SetEditTextSilently(edContactEmail, p.GetContactpersoonEmail());
  SetEditTextSilently(edInkoop, BedragTekst(p.GetUurloon(0)));
  SetEditTextSilently(edVerkoop, BedragTekst(p.GetUurloon(1)));
  const TDateTime start = p.GetStartDatum();
  lblStartdatum->setText(IsValidDate(start) ? ToQString(DateToDMYText(start))
                                            : QStringLiteral("Onbekend"));
  if (dsAanbesteding != nullptr) dsAanbesteding->Setdate(p.GetAanbestedingDatum());
  dsUitvoer->Setdate(p.GetUitvoerDatum());
  std::string map;
  try {
    map = p.GetProjectMap(false);
  } catch (const std::exception&) {
    // A code that cannot name a folder has no folder to show.
  }
  lblMapVoorDocs->setText(ToQString(map));

  // Emptied first, so a repeated fill does not list the rates twice.
  cbBtw->clear();
  int gekozen = -1;
  if (auto* sessie = gSessionRoles.records) {
    for (int i = 0; i < sessie->BtwCount(); ++i) {
      TBTW* btw = sessie->GetBtw(i);
      AddComboItem(cbBtw, btw->GetPercentageTekst(), btw);
      // The loop index serves as the combo's row, so each rate must add one row, in order. If two
      // rates have the same percentage, the last one is selected.
      if (btw->GetPercentage() == p.GetBtwPerc()) gekozen = i;
    }
  }
  cbBtw->setCurrentIndex(gekozen);
  lblBtwWaarde->setText(ToQString(p.BtwPercAsString() + " %"));
  // A read-only project with a rate that is not listed shows the label, as the combo would be
  // blank. With rates 0, 9 and 21 and a project at 19, gekozen stays -1: read-only gives the
  // label, editable gives the combo without a selection.
  const bool toonCombo = !readOnly_ || gekozen >= 0;
  cbBtw->setVisible(toonCombo);
  lblBtwWaarde->setVisible(!toonCombo);
}

// Writes the fields back to the project. With lonen the texts of both wage edits are written as
// they stand, and Execute empties edVerkoop for a time-and-material project.
void TBaseprojectInfoForm::StoreProjectVelden(bool lonen) {
  TProject& p = *project_;
  // The project code is shown by FillProjectVelden but not written back here.
  p.SetOmschrijving(FromQString(edOmschrijving->text()));
  if (!p.IsRegiewerk() && dsAanbesteding != nullptr)
    p.SetAanbestedingDatum(dsAanbesteding->Getdate());
  p.SetTelefoon(GecontroleerdeTekst(edTelefoon, p.GetTelefoon()));
  p.SetWerkStraat(FromQString(edStraat->text()));
  p.SetWerkPostcode(FromQString(edPostcode->text()));
  p.SetWerkPlaats(FromQString(edPlaats->text()));
  p.SetWerkLand(FromQString(edLand->text()));
  p.SetContactpersoonNaam(FromQString(edContactpersoon->text()));
  p.SetContactpersoonTel(GecontroleerdeTekst(edContactTel, p.GetContactpersoonTel()));
  p.SetContactpersoonEmail(GecontroleerdeTekst(edContactEmail, p.GetContactpersoonEmail()));
  if (lonen) {
    p.SetUurloonAsString(0, FromQString(edInkoop->text()));
    p.SetUurloonAsString(1, FromQString(edVerkoop->text()));
  }
  p.SetUitvoerDatum(dsUitvoer->Getdate());
  // The rate is written only when the selected item is a TBTW; otherwise the project keeps the one
  // it had.
  if (auto* btw = dynamic_cast<TBTW*>(ComboItemObject(cbBtw, cbBtw->currentIndex())))
    p.SetBtwPerc(btw->GetPercentage());
}

void TBaseprojectInfoForm::EnableGroups() {
  for (QGroupBox* g : {gbProject, gbWerkadres, gbUurloon})
    g->setEnabled(!readOnly_);
  // The group box may be enabled at this point, so the wage edits are disabled themselves; a child
  // disabled this way stays so when its parent is enabled.
  if (project_ != nullptr && project_->IsRegiewerk()) {
    edInkoop->setEnabled(false);
    edVerkoop->setEnabled(false);
  }
}

void TBaseprojectInfoForm::Initialise() {
  SetMenuImages(menu);
  // Refresh also runs from Execute and after the glass dialog, so an override must bear being
  // repeated.
  Refresh();
  ArrangeControls();
  EnableGroups();
}

bool TBaseprojectInfoForm::event(QEvent* event) {
  const bool handled = TZylBaseForm::event(event);
  // Runs after the base has handled the event, and again whenever the window regains activation,
  // for example when another window closes; an override of Activate must allow for that.
  if (event->type() == QEvent::WindowActivate) Activate();
  return handled;
}

void TBaseprojectInfoForm::resizeEvent(QResizeEvent* event) {
  TZylBaseForm::resizeEvent(event);
  ArrangeButtons();
}

void TBaseprojectInfoForm::ArrangeButtons() {
  // isVisibleTo tells whether a button will show once the form does. Execute calls this before
  // ShowModal, when isVisible would still be false for every button.
  if (btnAfbreken->isVisibleTo(this) && btnNext->isVisibleTo(this)) {
    ArrangeWizardButtons(btnAfbreken, btnVorige->isVisibleTo(this) ? btnVorige : btnSluit, btnNext,
                         true);
    return;
  }
  CenterControlsInParent({btnSluit->isVisibleTo(this) ? btnSluit : btnNext}, 10);
  // The plain dialog that may be cancelled: "Afbreken" at the left.
  if (btnAfbreken->isVisibleTo(this)) btnAfbreken->move(10, btnSluit->y());
}

void TBaseprojectInfoForm::SluitExecute() {
  SetModalResult(1);
}

void TBaseprojectInfoForm::AfbrekenExecute() {
  // Set before the dialog closes, so Cancelled() already answers true while the close is handled.
  cancelled_ = true;
  SetModalResult(2);
}

void TBaseprojectInfoForm::NextExecute() {
  // "Vorige" closes with the same result 1, so these flags are what tells the wizard which way to
  // go; they are set before the close and exclude each other.
  state_.NextPressed = true;
  state_.BackPressed = false;
  SetModalResult(1);
  // A refused close keeps the form, and the step, where it is.
  if (isVisible()) state_.NextPressed = false;
}

void TBaseprojectInfoForm::prevExecute() {
  state_.BackPressed = true;
  state_.NextPressed = false;
  SetModalResult(1);
  // As in NextExecute: a form still visible here was not closed, so the step back is withdrawn.
  if (isVisible()) state_.BackPressed = false;
}

void TBaseprojectInfoForm::ToonGlasInfoExecute() {
  if (project_ == nullptr) return;
  auto* calc = dynamic_cast<TCalc*>(project_->GetCalc());
  // Without a TCalc or a session interface no window opens, but the controls are still refreshed
  // below.
  if (calc != nullptr && gSessionUI != nullptr) gSessionUI->ShowGlasInfo(*calc);
  Refresh();
}

void TBaseprojectInfoForm::btnExtraInfoClick() {
  if (project_ == nullptr) return;
  TextraInfoProjectForm form(this);
  // The read-only state is handed on, so the memo follows the mode of this dialog.
  form.EditMemo(*project_, "Extra info bij project", readOnly_);
}

void TBaseprojectInfoForm::actStartGoogleMapsExecute() {
  // Read from the edits and not from the project, so an address that is typed but not yet stored
  // can be looked up.
  const TAdres adres = AdresUitEdits(edStraat, edPostcode, edPlaats, edLand);
  const TKlant* klant = project_ != nullptr ? project_->GetKlant() : nullptr;
  // A project without a customer is looked up with an empty prefix and name.
  const std::string melding = ShowAddressOnMap(klant ? klant->GetVoorvoegsel() : std::string(),
                                               klant ? klant->GetName() : std::string(), adres);
  if (!melding.empty()) ShowMessageBeep(melding);
}

void TBaseprojectInfoForm::actStartGoogleMapsUpdate() {
  const TAdres adres = AdresUitEdits(edStraat, edPostcode, edPlaats, edLand);
  // The action holds the decision and the button copies it, so the two cannot differ after a
  // change in the address.
  actKaart->setEnabled(IsAdresZoekbaar(adres));
  btnKaart->setEnabled(actKaart->isEnabled());
}
