// The dialog of a project's customer copy.
#include "UI/project/klantFormU.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

#include "All/widgets/zylControls.h"
#include "All/widgets/zylLayout.h"
#include "DataAccess/programSessionU.h"
#include "DataAccess/zylObserversU.h"
#include "UI/baseForms/baseDialogFormU.h"
#include "UI/baseForms/mementoBoundsU.h"
#include "UI/project/core/klantVergelijkU.h"
#include "UI/project/projectEditsU.h"
#include "classes/adresOpKaartU.h"
#include "classes/klantU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/projectU.h"
#include "classes/veldRegels.h"
#include "compon/guardedU.h"
#include "compon/kolomLengteU.h"

namespace {

// The customer file's customers to choose from, when no other chooser is set.
class TKiesKlantUitBestandForm : public TZylbaseDialogCancelOkForm {
 public:
  explicit TKiesKlantUitBestandForm(QWidget* owner)
      : TZylbaseDialogCancelOkForm(owner), lijst_(new QListWidget(TopPanel())) {
    setWindowTitle(QStringLiteral("Kies of maak een nieuwe klant uit klantenbestand"));
    auto* layout = new QVBoxLayout(TopPanel());
    layout->addWidget(lijst_);
    Guarded::connect(lijst_, &QListWidget::itemDoubleClicked, this, [this] { SetModalResult(1); });
    SetDesign(360, 300, 46);
  }
  // The result is the session's own customer object, not a copy. It is null without a session, in
  // which case no dialog appears, and also after a cancel or when no row is current.
  TKlant* Kies(TKlant* huidig) {
    auto* sessie = gSessionRoles.records;
    if (sessie == nullptr) return nullptr;
    for (TKlant* klant : sessie->Klanten()) {
      auto* item = new QListWidgetItem(ToQString(klant->GetVolledigeNaam()), lijst_);
      SetItemObject(item, klant);
      // Matched by ID and not by pointer, since the current customer may be a separate object with
      // the same ID.
      if (huidig != nullptr && klant->GetID() == huidig->GetID()) lijst_->setCurrentItem(item);
    }
    if (!IsOkOrYes(ShowModal()) || lijst_->currentItem() == nullptr) return nullptr;
    return dynamic_cast<TKlant*>(ItemObject(lijst_->currentItem()));
  }

 private:
  QListWidget* lijst_;
};

// A static inside a function, created at first use and handed out by reference, so that
// SetKlantKiezer can assign through it. It is shared by all forms.
TklantForm::TKlantKiezer& KlantKiezer() {
  static TklantForm::TKlantKiezer kiezer;
  return kiezer;
}

TObserver*& GezetteKlantObserver() {
  static TObserver* observer = nullptr;
  return observer;
}

// The session's customer observer, when the session has one.
TObserver* KlantFormObserver() {
  // An observer set through SetKlantObserver goes before the session's; setting null brings the
  // session's back.
  if (GezetteKlantObserver() != nullptr) return GezetteKlantObserver();
  auto* sessie = gSessionRoles.programSession;
  return sessie != nullptr ? &sessie->KlantObserver() : nullptr;
}

}  // namespace

// Holds for every form from now on. An empty function restores the built-in chooser.
void TklantForm::SetKlantKiezer(TKlantKiezer kiezer) {
  KlantKiezer() = std::move(kiezer);
}

// Only the pointer is kept, so the observer has to live as long as it is set here.
void TklantForm::SetKlantObserver(TObserver* observer) {
  GezetteKlantObserver() = observer;
}

TklantForm::TklantForm(QWidget* owner)
    : TZylBaseForm(owner),
      gbKlant(new QGroupBox(QStringLiteral("Klantgegevens"), this)),
      factuurAdresPanel(new QGroupBox(QStringLiteral("Adresgegevens factuur"), this)),
      menu(new QMenuBar(this)),
      werkKopie_(std::make_unique<TKlant>()) {
  setWindowTitle(QStringLiteral("klantgegevens"));
  auto* klant = new QGridLayout(gbKlant);
  int r = 0;
  // Adds one caption and edit as the next row and appends the edit to edits_. The order of these
  // calls is therefore also the order in which Enter walks through the fields. The row counter r
  // is shared and has to be reset for each grid.
  auto rij = [&](QGridLayout* g, QWidget* parent, const char* caption, const char* name) {
    QLineEdit* edit = MaakProjectEdit(parent, name);
    g->addWidget(new QLabel(QString::fromUtf8(caption), parent), r, 0);
    g->addWidget(edit, r++, 1);
    edits_.push_back(edit);
    return edit;
  };
  // Each entry ties a customer field to its caption, its object name and the member that receives
  // the edit. The two marked "eigen", the code and the VAT number, are shown and stored by this
  // form itself in FillControls and CopyControls.
  naw_ = TNawEditor(
      [&](const char* caption, const char* name) { return rij(klant, gbKlant, caption, name); },
      TNawTabel::klant,
      {{TNawVeld::voorvoegsel, "Voorvoegsel", "edVoorvoegsel", &edVoorvoegsel},
       {TNawVeld::naam, "Naam ", "edNaam", &edNaam},
       {TNawVeld::eigen, "Klantcode", "edCode", &edCode},
       {TNawVeld::postbus, "Postbus", "edPostbus", &edPostbus},
       {TNawVeld::postcodePostbus, "Postcode postbus", "edPostcodePostbus", &edPostcodePostbus},
       {TNawVeld::straat, "Straat", "edStraat", &edStraat},
       {TNawVeld::postcode, "Postcode", "edPostcode", &edPostcode},
       {TNawVeld::plaats, "Plaats", "edPlaats", &edPlaats},
       {TNawVeld::land, "Land", "edLand", &edLand},
       {TNawVeld::telefoon, "Telefoon", "edTelefoon", &edTelefoon},
       {TNawVeld::telefoon2, "Telefoon (2)", "edTelefoon2", &edTelefoon2},
       {TNawVeld::fax, "Fax", "edFax", &edFax},
       {TNawVeld::mobiel, "Mobiel", "edMobiel", &edMobiel},
       {TNawVeld::email, "Email", "edEmail", &edEmail},
       {TNawVeld::eigen, "BTW-nummer", "edBTWnr", &edBTWnr}});
  const int postcodeRij = GridRijVan(klant, edPostcode);
  // Phones and the e-mail address are checked where they are typed.
  naw_.Controleer([this]() -> const TNawObject* {
    return project_ && project_->GetKlant() ? &Klant() : nullptr;
  });
  cbFactuur = new QCheckBox(QStringLiteral("Faktuuradres is huisadres"), gbKlant);
  klant->addWidget(cbFactuur, r++, 1);

  auto* factuur = new QGridLayout(factuurAdresPanel);
  // The second grid starts again at row 0.
  r = 0;
  edFktVoorvoegsel = rij(factuur, factuurAdresPanel, "Voorvoegsel", "edFktVoorvoegsel");
  edFktNaam = rij(factuur, factuurAdresPanel, "Naam", "edFktNaam");
  edFktStraat = rij(factuur, factuurAdresPanel, "Straat", "edFktStraat");
  edFktPostbus = rij(factuur, factuurAdresPanel, "Postbus", "edFktPostbus");
  edFktPostcodePostbus =
      rij(factuur, factuurAdresPanel, "Postcode postbus", "edFktPostcodePostbus");
  edFktPostcode = rij(factuur, factuurAdresPanel, "Postcode", "edFktPostcode");
  edFktPlaats = rij(factuur, factuurAdresPanel, "Plaats", "edFktPlaats");
  edFktLand = rij(factuur, factuurAdresPanel, "Land", "edFktLand");
  // Here and for the VAT number the stored value is looked up at the moment of the check, so it
  // follows a customer replaced while the dialog is open; without a project it is empty.
  ControleerCode(edCode, KlantKolommen("code"), [this] {
    return project_ && project_->GetKlant() ? Klant().GetCode() : std::string();
  });
  ControleerCode(edBTWnr, KlantKolommen("btwnr"), [this] {
    return project_ && project_->GetKlant() ? Klant().GetBtwNr() : std::string();
  });
  for (const auto& [edit, kolom] : {std::pair{edFktVoorvoegsel, "FktVoorvoegsel"},
                                    {edFktNaam, "FktNaam"},
                                    {edFktStraat, "fktStraat"},
                                    {edFktPostbus, "fktPostbus"},
                                    {edFktPostcodePostbus, "fktPostcodePostbus"},
                                    {edFktPostcode, "fktPostcode"},
                                    {edFktPlaats, "fktPlaats"},
                                    {edFktLand, "fktLand"}})
    GeefKolomLengte(edit, KlantKolommen(kolom));

  Sluiten = BaseActions()->AddAction("Sluiten", "Sluit", 64, [this] { SluitenExecute(); });
  // The shortcut belongs to the action, so it passes through the same checks as the button.
  Sluiten->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
  Afbreken = BaseActions()->AddAction("Afbreken", "Afbreken", 65, [this] { AfbrekenExecute(); });
  AndereKlant =
      BaseActions()->AddAction("AndereKlant", "Andere klant", -1, [this] { AndereKlantExecute(); });
  copyFromKlantenArchief =
      BaseActions()->AddAction("copyFromKlantenArchief", "Bijwerken klantgegevens", -1,
                               [this] { copyFromKlantenArchiefExecute(); });
  actStartGoogleMaps = BaseActions()->AddAction("actStartGoogleMaps", "Google maps", -1,
                                                [this] { actStartGoogleMapsExecute(); });
  auto* kaart = new TZylBitButton(gbKlant);
  kaart->SetAction(actStartGoogleMaps);
  kaart->resize(80, 24);
  klant->addWidget(kaart, postcodeRij, 2);
  QMenu* bestand = menu->addMenu(QStringLiteral("Bestand"));
  for (QAction* a : {Sluiten, Afbreken, AndereKlant, copyFromKlantenArchief, actStartGoogleMaps})
    bestand->addAction(a);
  QMenu* bewerken = menu->addMenu(QStringLiteral("Bewerken"));
  for (const char* tekst : {"Kopiëren", "Knippen", "Plakken"})
    bewerken->addAction(QString::fromUtf8(tekst));

  auto* knoppen = new QWidget(this);
  btnSluiten = new TZylBitButton(knoppen);
  btnAfbreken = new TZylBitButton(knoppen);
  btnAndereKlant = new TZylBitButton(knoppen);
  btnSluiten->SetAction(Sluiten);
  btnAfbreken->SetAction(Afbreken);
  btnAndereKlant->SetAction(AndereKlant);
  auto* rijKnoppen = new QHBoxLayout(knoppen);
  rijKnoppen->setContentsMargins(20, 6, 20, 6);
  for (TZylBitButton* b : {btnSluiten, btnAfbreken, btnAndereKlant}) {
    b->setMinimumSize(110, 30);
    rijKnoppen->addWidget(b);
  }

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menu);
  inhoud_ = new QBoxLayout(QBoxLayout::TopToBottom);
  inhoud_->addWidget(gbKlant);
  inhoud_->addWidget(factuurAdresPanel, 0, Qt::AlignTop);
  layout->addLayout(inhoud_);
  layout->addWidget(knoppen);
  // The form always takes its layout's size hint and cannot be resized by hand; hiding the invoice
  // panel or changing the direction in FitHeight therefore changes the form's size.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Runs after both groups are built, so that edits_ is complete and Enter works in the invoice
  // fields too.
  for (QLineEdit* e : edits_)
    e->installEventFilter(this);
  // Qt sends clicked for the user's action and not for setChecked, so filling the box from code
  // does not end up here.
  Guarded::connect(cbFactuur, &QCheckBox::clicked, this, [this] { cbFactuurClick(); });
  // textEdited comes only from the user's typing; texts set by the program are left as they are.
  for (QLineEdit* e : {edPostcode, edPostcodePostbus, edFktPostcode, edFktPostcodePostbus})
    Guarded::connect(e, &QLineEdit::textEdited, this, [e] {
      HoofdlettersVolgensInstelling(e, settingsoffset::PostcodeHoofdletters);
    });
  for (QLineEdit* e : {edPlaats, edFktPlaats})
    Guarded::connect(e, &QLineEdit::textEdited, this,
                     [e] { HoofdlettersVolgensInstelling(e, settingsoffset::PlaatsHoofdletters); });
  // These four make up the address for the map, so the map action follows them while the user
  // types.
  for (QLineEdit* e : {edStraat, edPostcode, edPlaats, edLand})
    Guarded::connect(e, &QLineEdit::textChanged, this, [this] { UpdateActions(); });
}

TklantForm::~TklantForm() = default;

// Valid only once Execute has set the project. Code that can run earlier tests project_ first.
TKlant& TklantForm::Klant() const {
  return *project_->GetKlant();
}

int TklantForm::Execute(const std::string& caption, TProject* project, int mode,
                        bool showAndereKlant) {
  ZYL_ASSERT(project != nullptr && project->GetKlant() != nullptr, "klantFormU: geen project");
  project_ = project;
  cancelled_ = false;
  // A snapshot from before any edit; after the dialog it decides whether there is something to
  // save.
  werkKopie_->Assign(&Klant());
  mode_ = mode;
  btnAfbreken->setVisible(mode == 0);
  Afbreken->setVisible(mode == 0);
  if (mode == 1) {
    SetControlsReadOnly(true);
    gbKlant->setTitle(gbKlant->title() + ToQString(ReadOnlySuffix()));
    factuurAdresPanel->setTitle(factuurAdresPanel->title() + ToQString(ReadOnlySuffix()));
  }
  setWindowTitle(ToQString(caption));
  LoadSettings();
  LoadBounds();
  // The customer is shown before UpdateActions below, which reads the address from the edits.
  FillControls();
  btnAndereKlant->setVisible(showAndereKlant);
  UpdateActions();
  const int result = ShowModal();
  // By now "Sluit" has written the fields into the customer. Comparing with the snapshot also
  // catches a customer that was replaced or refreshed during the dialog, and a close without any
  // difference saves nothing.
  if (mode_ == 0 && IsOkOrYes(result) && !KlantVeldenGelijk(Klant(), *werkKopie_)) {
    Klant().SetNeedsSaving(true);
    project_->SaveKlant();
  }
  SaveBounds();
  return result;
}

void TklantForm::FillControls() {
  const TKlant& k = Klant();
  naw_.Toon(&k);
  SetEditTextSilently(edCode, k.GetCode());
  SetEditTextSilently(edBTWnr, k.GetBtwNr());
  SetCheckedSilently(cbFactuur, k.GetFktAdresIsAdres());
  // Comes after the check box is set, because FillFactuur shows or hides the panel by the state of
  // the box.
  FillFactuur();
}

void TklantForm::FillFactuur() {
  // The stored invoice address, so that unticking shows what was kept.
  const TKlant& k = Klant();
  const TAdres& f = k.GetFactuurAdres();
  const std::pair<QLineEdit*, std::string> velden[] = {{edFktVoorvoegsel, k.GetFktVoorvoegsel()},
                                                       {edFktNaam, k.GetFktNaam()},
                                                       {edFktStraat, f.straat},
                                                       {edFktPostbus, f.postbus},
                                                       {edFktPostcodePostbus, f.postcodePostbus},
                                                       {edFktPostcode, f.postcode},
                                                       {edFktPlaats, f.plaats},
                                                       {edFktLand, f.land}};
  for (const auto& [edit, tekst] : velden)
    SetEditTextSilently(edit, tekst);
  factuurAdresPanel->setVisible(!cbFactuur->isChecked());
  FitHeight();
}

// Runs twice on a close: first on a trial copy, then on the project's customer. It must therefore
// write to k alone and not to Klant().
void TklantForm::CopyControls(TKlant& k) {
  auto tekst = [](QLineEdit* e) { return FromQString(e->text()); };
  naw_.Bewaar(k);
  k.SetCode(tekst(edCode));
  k.SetBtwNr(tekst(edBTWnr));
  k.SetFktAdresIsAdres(cbFactuur->isChecked());
  // A hidden invoice address is not in use: what it keeps stays as it was.
  if (!cbFactuur->isChecked()) {
    k.SetFktVoorvoegsel(tekst(edFktVoorvoegsel));
    k.SetFktNaam(tekst(edFktNaam));
    k.SetFktStraat(tekst(edFktStraat));
    k.SetFktPostbus(tekst(edFktPostbus));
    k.SetFktPostcodePostbus(tekst(edFktPostcodePostbus));
    k.SetFktPostcode(tekst(edFktPostcode));
    k.SetFktPlaats(tekst(edFktPlaats));
    k.SetFktLand(tekst(edFktLand));
  }
}

void TklantForm::UpdateActions() {
  const bool bewerk = mode_ == 0;
  AndereKlant->setEnabled(bewerk);
  auto* sessie = gSessionRoles.records;
  // The project is tested before Klant() is called, since a text change can lead here before
  // Execute has run. Refreshing also needs a customer with this ID in the session's records.
  copyFromKlantenArchief->setEnabled(bewerk && project_ != nullptr && sessie != nullptr &&
                                     sessie->GetKlantById(Klant().GetID()) != nullptr);
  // Read from the edits, not from the customer, so an address just typed counts before it is
  // stored.
  const TAdres adres = AdresUitEdits(edStraat, edPostcode, edPlaats, edLand);
  actStartGoogleMaps->setEnabled(IsAdresZoekbaar(adres));
}

void TklantForm::FitHeight() {
  // The invoice address under the customer's, or beside it where the two
  // would be higher than the work area (a screen of 800 points).
  inhoud_->setDirection(QBoxLayout::TopToBottom);
  // The layout is recalculated now, so that the size hint below reflects the new direction and
  // panel state.
  if (layout() != nullptr) layout()->activate();
  // The height of title bar and borders, known only once the window is on screen; until then it
  // counts as 0.
  const int rand =
      isVisible() && frameGeometry().height() > height() ? frameGeometry().height() - height() : 0;
  // With a work area of 800, a size hint of 780 and a frame of 30, the form needs 810 and the
  // panels go side by side; with a hint of 760 it needs 790 and they stay stacked.
  if (sizeHint().height() + rand > GetWorkArea().height())
    inhoud_->setDirection(QBoxLayout::LeftToRight);
  if (layout() != nullptr) layout()->activate();
  adjustSize();
}

// In read-only mode this closes at once with result 1 and writes nothing; Execute does not save in
// that mode either.
void TklantForm::SluitenExecute() {
  if (mode_ == 0 && !InvoerAfgerond(this)) return;
  if (mode_ == 0) {
    // Checked on a copy first: a refused close leaves the customer untouched,
    // so a later "Afbreken" finds it as it was.
    TKlant proef;
    // Starts from the customer's present data, so that the check also sees the fields the dialog
    // does not change, such as a hidden invoice address.
    proef.Assign(&Klant());
    CopyControls(proef);
    std::string melding;
    // Only a failure that comes with a message keeps the dialog open.
    if (!proef.Controleer(melding) && !melding.empty()) {
      ShowMessageBeep(melding);
      return;
    }
    CopyControls(Klant());
  }
  SetModalResult(1);
}

// Nothing has to be put back for typed text: it reaches the customer only in SluitenExecute.
void TklantForm::AfbrekenExecute() {
  cancelled_ = true;
  SetModalResult(2);
}

void TklantForm::AndereKlantExecute() {
  if (mode_ != 0) return;
  TObserver* observer = KlantFormObserver();
  // Remembered so that an observer that was already inactive is not switched on afterwards.
  const bool wasActief = observer != nullptr && observer->IsActive();
  TKlant* gekozen = nullptr;
  // A chooser that was set replaces the built-in dialog entirely; either way null means that no
  // customer was chosen and the present one stays.
  if (KlantKiezer()) {
    gekozen = KlantKiezer()(&Klant());
  } else {
    TKiesKlantUitBestandForm kies(this);
    gekozen = kies.Kies(&Klant());
  }
  if (gekozen != nullptr) {
    // The replacement is no change of the customer file: no observer round.
    if (observer != nullptr) observer->SetActive(false);
    project_->ReplaceKlant(*gekozen);
    // The edits still show the previous customer; without this "Sluit" would write those texts
    // into the new one.
    FillControls();
  }
  // Also runs when nothing was chosen, which simply sets the state it already had.
  if (observer != nullptr) observer->SetActive(wasActief);
  UpdateActions();
}

// Takes over the customer with the same ID from the session's records. The fields are then filled
// again, so anything typed but not yet stored is lost.
void TklantForm::copyFromKlantenArchiefExecute() {
  auto* sessie = gSessionRoles.records;
  TKlant* bestand = sessie != nullptr ? sessie->GetKlantById(Klant().GetID()) : nullptr;
  if (bestand == nullptr) return;
  project_->AssignKlant(*bestand);
  FillControls();
  UpdateActions();
}

void TklantForm::actStartGoogleMapsExecute() {
  const TAdres adres = AdresUitEdits(edStraat, edPostcode, edPlaats, edLand);
  const std::string melding =
      ShowAddressOnMap(FromQString(edVoorvoegsel->text()), FromQString(edNaam->text()), adres);
  // An empty message means there is nothing to report.
  if (!melding.empty()) ShowMessageBeep(melding);
}

void TklantForm::cbFactuurClick() {
  // Only the view follows the box: what was typed elsewhere stays, and the
  // flag reaches the customer with the other fields on "Sluit".
  factuurAdresPanel->setVisible(!cbFactuur->isChecked());
  FitHeight();
}

// Goes from the given edit to the next one that can take the focus, round the ends of edits_. An
// unknown widget changes nothing, and when no other field qualifies the focus stays where it is.
void TklantForm::MoveFocus(QWidget* from, bool backward) {
  const int n = static_cast<int>(edits_.size());
  int i = 0;
  while (i < n && edits_[static_cast<size_t>(i)] != from)
    ++i;
  if (i == n) return;
  for (int stap = 1; stap < n; ++stap) {
    // The extra + n is needed because % keeps the sign in C++: with n = 5, going back from 0 gives
    // -1, then 4, the last field; going on from 4 gives 5, then 0.
    const int j = ((backward ? i - stap : i + stap) % n + n) % n;
    QLineEdit* next = edits_[static_cast<size_t>(j)];
    // Skips the invoice fields while their panel is hidden. Visibility is taken relative to this
    // form, so it does not depend on the form itself being on screen.
    if (next->isVisibleTo(this) && next->isEnabled() && next->focusPolicy() != Qt::NoFocus) {
      next->setFocus();
      return;
    }
  }
}

bool TklantForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter works as a step to the next field. The press is swallowed as well as the release, so
    // neither the edit nor the form's own handling sees the key, and the focus moves only on the
    // release. With Shift, Ctrl or Alt it goes backwards.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (event->type() == QEvent::KeyRelease)
        MoveFocus(
            static_cast<QWidget*>(watched),
            (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0);
      return true;
    }
  }
  return TZylBaseForm::eventFilter(watched, event);
}
