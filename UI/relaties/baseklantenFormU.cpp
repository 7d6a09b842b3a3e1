// The customers window.
#include "UI/relaties/baseklantenFormU.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <algorithm>

#include "All/invoerU.h"
#include "All/widgets/zylComponents.h"
#include "All/widgets/zylControls.h"
#include "All/zylStream.h"
#include "DataAccess/programSessionU.h"
#include "UI/baseForms/ZoekFormU.h"
#include "UI/brieven/menuInitU.h"
#include "UI/formRegistryU.h"
#include "UI/project/projectEditsU.h"
#include "UI/relaties/ExtraInfoFormU.h"
#include "UI/relaties/editFactuurAdresFormU.h"
#include "UI/relaties/relatieVormU.h"
#include "classes/adresOpKaartU.h"
#include "classes/briefU.h"
#include "classes/klantU.h"
#include "classes/namedLiSearcher.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/veldRegels.h"
#include "classes/zylSettingsU.h"
#include "compon/SortGrid.h"
#include "compon/kolomLengteU.h"
#include "compon/setup.h"

namespace {

constexpr int kKlantenGridTag = 1;
constexpr int kKlantKolommen = 5;

// Without a session or with its data closed the list is empty, so the menus can still be built.
std::vector<TBrief*> KlantBrieven(TProgramSession* sessie) {
  std::vector<TBrief*> brieven;
  if (sessie == nullptr || !sessie->DataOpen()) return brieven;
  TBriefHandler& handler = sessie->Brieven();
  for (int i = 0; i < handler.Count(); ++i)
    brieven.push_back(handler.Get(i));
  return brieven;
}

}  // namespace

// Only builds and connects the controls. The customers, the column titles and the letter menus
// come in Initialise, when the session and the given customer are known.
TbaseKlantenForm::TbaseKlantenForm(QWidget* owner)
    : TZylBaseForm(owner),
      grKlanten(new TSortGrid(this)),
      ZoekPanel(new QWidget(this)),
      gbKlant(new QGroupBox(QStringLiteral("Klant"), this)),
      knoppenPanel(new QWidget(this)),
      menu(new QMenuBar(this)),
      toolbar(new QToolBar(this)) {
  zoek = new TzoekForm(this, ZoekPanel, nullptr, TNamedListSearcher::StaticClass());
  grKlanten->setObjectName(QStringLiteral("grKlanten"));
  grKlanten->setProperty("tag", kKlantenGridTag);
  grKlanten->SetOptions(grKlanten->Options() | goRowSelect);
  // Columns count from 0, so the grid starts sorted by name.
  grKlanten->SortOptions().SortCol = 2;
  grKlanten->SortOptions().SortCaseSensitive = false;
  // While vult_ is set the grid is being refilled or sorted again, and a passing row change must
  // not replace what the pane shows.
  grKlanten->OnRowSelected = [this](QObject*) {
    if (!vult_) ShowKlant(CurrentKlant());
  };
  // Sorting moves the customers to other rows, so the customer is remembered before it and its row
  // looked up again afterwards.
  grKlanten->OnStartSort = [this](QObject*, int&) { voorSortering_ = CurrentKlant(); };
  grKlanten->OnEndSort = [this](QObject*, int) { SelectKlant(voorSortering_); };

  auto* g = new QGridLayout(gbKlant);
  int r = 0;
  // Makes one captioned field and moves to the next grid row. Column 1 stays free for the map
  // button. Being in editControls_ lets ShowKlant enable and disable the field, and the event
  // filter gives it the Enter key handling.
  auto rij = [&](const char* caption, const char* name) {
    QLineEdit* edit = MaakProjectEdit(gbKlant, name);
    g->addWidget(new QLabel(QString::fromUtf8(caption), gbKlant), r, 0);
    g->addWidget(edit, r++, 2);
    editControls_.push_back(edit);
    SetOnChange(edit, [this, edit](QObject*) { EditChanged(edit); });
    edit->installEventFilter(this);
    return edit;
  };
  // The fields appear in the order of this table. The two marked "eigen", the customer code and
  // the BTW number, are filled and stored by this window itself, in ShowKlant and StoreEdits.
  naw_ = TNawEditor(
      rij, TNawTabel::klant,
      {{TNawVeld::voorvoegsel, "Voorvoegsel", "edVoorvoegsel", &edVoorvoegsel},
       {TNawVeld::naam, "Naam ", "edNaam", &edNaam},
       {TNawVeld::eigen, "Klantcode", "edCode", &edCode},
       {TNawVeld::straat, "Straat", "edStraat", &edStraat},
       {TNawVeld::postcode, "Postcode", "edPostcode", &edPostcode},
       {TNawVeld::plaats, "Plaats", "edPlaats", &edPlaats},
       {TNawVeld::land, "Land", "edLand", &edLand},
       {TNawVeld::telefoon, "Telefoon", "edTelefoon", &edTelefoon},
       {TNawVeld::telefoon2, "Telefoon (2)", "edTelefoon2", &edTelefoon2},
       {TNawVeld::fax, "Fax", "edFax", &edFax},
       {TNawVeld::mobiel, "Mobiel", "edMobiel", &edMobiel},
       {TNawVeld::postbus, "Postbus", "edPostbus", &edPostbus},
       {TNawVeld::postcodePostbus, "Postc. postbus", "edPostcodePostbus", &edPostcodePostbus},
       {TNawVeld::email, "Email", "edEmail", &edEmail},
       {TNawVeld::eigen, "BTWNummer", "edBTWNr", &edBTWNr}});
  // The row is looked up rather than counted, so the map button stays beside the postcode when
  // fields are added or moved.
  const int postcodeRij = GridRijVan(g, edPostcode);
  // Phones, the e-mail address and the codes are checked where they are
  // typed.
  naw_.Controleer([this] { return CurrentKlant(); }, [this](QLineEdit* e) { EditChanged(e); });
  ControleerCode(
      edCode, KlantKolommen("code"),
      [this] { return CurrentKlant() != nullptr ? CurrentKlant()->GetCode() : std::string(); },
      [this] { EditChanged(edCode); });
  ControleerCode(
      edBTWNr, KlantKolommen("btwnr"),
      [this] { return CurrentKlant() != nullptr ? CurrentKlant()->GetBtwNr() : std::string(); },
      [this] { EditChanged(edBTWNr); });
  cbFactAdres = new QCheckBox(QStringLiteral("Factuuradres is huisadres"), gbKlant);
  cbFactAdres->setObjectName(QStringLiteral("cbFactAdres"));
  cbFactAdres->installEventFilter(this);
  editControls_.push_back(cbFactAdres);
  g->addWidget(cbFactAdres, r++, 2);
  btnEditFctAdres = new TZylBitButton(gbKlant);
  // Shown only for a customer with an invoice address of its own, its room
  // stays, so that the fields do not move from customer to customer or
  // between openings.
  QSizePolicy ruimte = btnEditFctAdres->sizePolicy();
  ruimte.setRetainSizeWhenHidden(true);
  btnEditFctAdres->setSizePolicy(ruimte);
  g->addWidget(btnEditFctAdres, r++, 2);
  btnStartGoogleMaps = new TZylBitButton(gbKlant);
  btnStartGoogleMaps->setToolTip(QStringLiteral("Bekijk het adres in Google Maps"));
  g->addWidget(btnStartGoogleMaps, postcodeRij, 1);
  g->setVerticalSpacing(4);

  TActionList* a = BaseActions();
  klantToevoegen = a->AddAction("klantToevoegen", "Nieuw", -1, [this] { klantToevoegenExecute(); });
  klantToevoegen->setToolTip(QStringLiteral("Klant toevoegen"));
  klantToevoegen->setShortcut(QKeySequence(Qt::Key_Insert));
  WisKlant = a->AddAction("WisKlant", "Verwijder", -1, [this] { WisKlantExecute(); });
  WisKlant->setToolTip(QStringLiteral("Wis klant"));
  ToonExtraInfo =
      a->AddAction("ToonExtraInfo", "Extra info", -1, [this] { ToonExtraInfoExecute(); });
  actEditFactuurAdres = a->AddAction("actEditFactuurAdres", "Factuuradres openen", -1,
                                     [this] { EditFactuurAdres(); });
  actStartGoogleMaps = a->AddAction("actStartGoogleMaps", "Start GoogleMaps", -1,
                                    [this] { actStartGoogleMapsExecute(); });
  Sluiten = a->AddAction("Sluiten", "Sluiten", -1, [this] { SetModalResult(1); });
  Sluiten->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
  btnEditFctAdres->SetAction(actEditFactuurAdres);
  btnStartGoogleMaps->SetAction(actStartGoogleMaps);
  // StoreEdits comes first, so the customer has the new tick before anything else happens.
  // Clearing the tick asks for the separate address at once; when that dialog is cancelled
  // EditFactuurAdres sets the tick again, which is why the actions are updated last.
  SetOnClick(cbFactAdres, [this](QObject*) {
    StoreEdits();
    if (!cbFactAdres->isChecked()) EditFactuurAdres();
    UpdateActions();
  });

  btnKlantToevoegen = new TZylBitButton(knoppenPanel);
  btnVerwijderKlant = new TZylBitButton(knoppenPanel);
  btnExtraInfo = new TZylBitButton(knoppenPanel);
  btnKlantToevoegen->SetAction(klantToevoegen);
  btnVerwijderKlant->SetAction(WisKlant);
  btnExtraInfo->SetAction(ToonExtraInfo);
  for (TZylBitButton* b : {btnKlantToevoegen, btnVerwijderKlant, btnExtraInfo})
    b->resize(100, 30);

  for (QAction* x : {klantToevoegen, WisKlant, ToonExtraInfo, actStartGoogleMaps})
    toolbar->addAction(x);
  mnuBestand = menu->addMenu(QStringLiteral("Bestand"));
  mnuBestand->addAction(Sluiten);
  QMenu* klant = menu->addMenu(QStringLiteral("Klant"));
  for (QAction* x : {klantToevoegen, WisKlant, ToonExtraInfo})
    klant->addAction(x);
  setWindowTitle(QStringLiteral("Klanten"));
  resize(900, 600);
}

TbaseKlantenForm::~TbaseKlantenForm() = default;

TProgramSession* TbaseKlantenForm::Session() const {
  return gSessionRoles.programSession;
}

// The given customer is kept for Initialise, which selects it. Column widths and settings are
// saved whatever the result, but only a confirming result makes the session save its customers.
TKlant* TbaseKlantenForm::Execute(const std::string& caption, TKlant* klant) {
  TProgramSession* sessie = Session();
  gegeven_ = klant;
  ArrangeButtons();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  setWindowTitle(ToQString(caption));
  QApplication::restoreOverrideCursor();
  BeforeRun();
  const int result = ShowModal();
  lastResult_ = result;
  SaveGridColumns(grKlanten);
  SaveSettings();
  // Cancel gives no customer and skips the save, but it does not undo edits: StoreEdits has
  // already put them in the session's objects.
  if (!IsOkOrYes(result)) return nullptr;
  TKlant* gekozen = CurrentKlant();
  if (sessie != nullptr) sessie->SaveKlanten();
  return gekozen;
}

// Every customer is checked here; a derived window can exempt some of them.
bool TbaseKlantenForm::NeedsValidation(const TKlant& /*klant*/) {
  return true;
}

// The order matters: the customers are refreshed before the grid takes pointers to them, the grid
// is filled before a row can be selected, and the pane is shown for the row that ends up current.
void TbaseKlantenForm::Initialise() {
  TProgramSession* sessie = Session();
  // The letter menus go under the first menu, before its own items.
  docMenu_ = std::make_unique<TKlantenDocMenuInit>(
      KlantBrieven(sessie), IsInvoerModus(), this,
      sessie != nullptr ? sessie->GetOverzichtenDir() : std::string());
  docMenu_->BuildMenu(mnuBestand, 0);
  briefMenu_ = std::make_unique<TKlantenMenuInit>(KlantBrieven(sessie), IsInvoerModus(), this,
                                                  [this] { return CurrentKlant(); });
  briefMenu_->BuildMenu(mnuBestand, 1);
  // What another workstation stored since the customers were read first;
  // the given customer is found again by its id.
  if (sessie != nullptr && sessie->Lijsten() != nullptr) {
    // The id is taken before the refresh, because the old pointer may no longer be usable after
    // it.
    const int gegevenId = gegeven_ != nullptr ? gegeven_->GetID() : -1;
    if (sessie->Lijsten()->Ververs(TSessieLijst::klanten) && gegevenId >= 0)
      gegeven_ = sessie->GetKlantById(gegevenId);
  }
  // Run by name, the caller names the customer by its id.
  const QVariant id = property("klantId");
  // A customer passed to Execute goes before the property, and an id of -1 means that none was
  // named.
  if (gegeven_ == nullptr && sessie != nullptr && id.isValid() && id.toInt() != -1)
    gegeven_ = sessie->GetKlantById(id.toInt());
  LoadSettings();
  LoadBounds();
  // These titles must stay in the order in which SetRowCells fills the columns.
  const char* const koppen[kKlantKolommen] = {"klantcode", "voorvoegsel", "naam", "straat",
                                              "plaats"};
  grKlanten->SetColCount(kKlantKolommen);
  for (int c = 0; c < kKlantKolommen; ++c)
    grKlanten->SetCells(c, 0, koppen[c]);
  // Shares of the grid's width until the user sized the columns.
  LoadGridColumns(grKlanten, {15, 15, 30, 25, 15}, true);
  FillKlanten();
  // The given customer is preferred. If no customer is current after that, the first row below the
  // titles is taken.
  if (gegeven_ != nullptr) SelectKlant(gegeven_);
  if (CurrentKlant() == nullptr && grKlanten->RowCount() > 1) grKlanten->SetRow(1);
  ArrangeControls();
  ShowKlant(CurrentKlant());
  zoek->StartSearch(grKlanten, "", 0x80FF80, 0x000000, true);
  // An empty list starts a new customer straight away, which puts the focus in its first field
  // instead of in the grid.
  if (sessie == nullptr || sessie->Klanten().Count() == 0)
    klantToevoegenExecute();
  else
    grKlanten->setFocus();
}

// Row 0 holds the titles, and the blank row of an empty list has no object, so both give nullptr.
// Callers must expect that.
TKlant* TbaseKlantenForm::CurrentKlant() const {
  const int row = grKlanten->Row();
  if (row < 1 || row >= grKlanten->RowCount()) return nullptr;
  return dynamic_cast<TKlant*>(grKlanten->GetRowObject(row));
}

void TbaseKlantenForm::SetRowCells(int row, const TKlant* k) {
  grKlanten->SetCells(0, row, k != nullptr ? k->GetCode() : "");
  grKlanten->SetCells(1, row, k != nullptr ? k->GetVoorvoegsel() : "");
  grKlanten->SetCells(2, row, k != nullptr ? k->GetName() : "");
  grKlanten->SetCells(3, row, k != nullptr ? k->GetStraat() : "");
  grKlanten->SetCells(4, row, k != nullptr ? k->GetPlaats() : "");
}

// Rebuilds the grid from the session and returns to the customer that was current. Three customers
// give four rows, the titles included; none gives two, the second being blank.
void TbaseKlantenForm::FillKlanten() {
  // Read before ClearRows, which takes the row objects away.
  TKlant* huidig = CurrentKlant();
  TProgramSession* sessie = Session();
  const int n = sessie != nullptr ? sessie->Klanten().Count() : 0;
  // Keeps OnRowSelected quiet while rows vanish, return and are sorted. It is cleared before the
  // last SelectKlant, so that selection can fill the pane again.
  vult_ = true;
  grKlanten->SaveState();
  grKlanten->BeginUpdate();
  grKlanten->ClearRows();
  grKlanten->SetRowCount(std::max(n + 1, 2));
  for (int i = 0; i < n; ++i) {
    TKlant* k = sessie->Klanten().Get(i);
    k->ResetGewijzigd();
    grKlanten->SetRowObject(i + 1, k);
    SetRowCells(i + 1, k);
  }
  if (n == 0) {
    grKlanten->SetRowObject(1, nullptr);
    SetRowCells(1, nullptr);
  }
  grKlanten->EndUpdate();
  grKlanten->Resort();
  vult_ = false;
  SelectKlant(huidig);
}

// Searches by pointer, since sorting makes the row order differ from the session's order. The
// current row stays as it is for nullptr or for a customer that is not in the grid.
void TbaseKlantenForm::SelectKlant(const TKlant* klant) {
  if (klant == nullptr) return;
  for (int r = 1; r < grKlanten->RowCount(); ++r)
    if (grKlanten->GetRowObject(r) == klant) {
      grKlanten->SetRow(r);
      return;
    }
}

// Fills the pane from the customer. With nullptr the code fields are emptied, the invoice tick is
// set and all fields are disabled.
void TbaseKlantenForm::ShowKlant(TKlant* k) {
  naw_.Toon(k);
  // Set silently, because a change event would run EditChanged, which stores the half-filled pane
  // into the current customer.
  SetEditTextSilently(edCode, k ? k->GetCode() : "");
  SetEditTextSilently(edBTWNr, k ? k->GetBtwNr() : "");
  SetCheckedSilently(cbFactAdres, k == nullptr || k->GetFktAdresIsAdres());
  btnEditFctAdres->setVisible(k != nullptr && !k->GetFktAdresIsAdres());
  for (QWidget* w : editControls_)
    w->setEnabled(k != nullptr);
  UpdateActions();
}

// Writes the pane to the customer of the grid's current row, not to the one shown last. Code that
// changes the row must therefore also call ShowKlant before edits are stored, or one customer's
// texts end up in another.
void TbaseKlantenForm::StoreEdits() {
  TKlant* k = CurrentKlant();
  if (k == nullptr) return;
  naw_.Bewaar(*k);
  k->SetCode(GecontroleerdeTekst(edCode, k->GetCode()));
  k->SetBtwNr(GecontroleerdeTekst(edBTWNr, k->GetBtwNr()));
  k->SetFktAdresIsAdres(cbFactAdres->isChecked());
}

void TbaseKlantenForm::EditChanged(QLineEdit* edit) {
  TKlant* k = CurrentKlant();
  if (k == nullptr) return;
  // Comes before StoreEdits, so that what it changes in the field is stored too.
  naw_.Hoofdletters(edit);
  StoreEdits();
  if (edit == edCode || edit == edNaam || edit == edVoorvoegsel || edit == edStraat ||
      edit == edPlaats || edit == edBTWNr) {
    // The same customer's row again after the sort: the pane is not filled
    // anew, which would put the stored texts over what is being typed (a
    // code, or a refused number kept to be mended).
    vult_ = true;
    // The cells are set while the row number still belongs to this customer. Resort can move the
    // customer elsewhere, after which SelectKlant finds its new row.
    SetRowCells(grKlanten->Row(), k);
    grKlanten->Resort();
    SelectKlant(k);
    vult_ = false;
  }
  UpdateActions();
}

void TbaseKlantenForm::UpdateActions() {
  TKlant* k = CurrentKlant();
  WisKlant->setEnabled(k != nullptr);
  ToonExtraInfo->setEnabled(k != nullptr);
  // Follows the tick on the screen rather than the stored value, so the action changes together
  // with the checkbox.
  actEditFactuurAdres->setEnabled(k != nullptr && !cbFactAdres->isChecked());
  actStartGoogleMaps->setEnabled(k != nullptr && IsAdresZoekbaar(k->GetAdres()));
  TProgramSession* sessie = Session();
  // The button exists for everyone but shows only when the session's settings have the web map
  // switched on; without a session it is hidden.
  btnStartGoogleMaps->setVisible(sessie != nullptr &&
                                 sessie->Settings().GetFlag(settingsoffset::WebKaart));
}

// A new customer is refused while the current one fails its checks with a message. A failed check
// without a message does not stop it.
void TbaseKlantenForm::klantToevoegenExecute() {
  TProgramSession* sessie = Session();
  if (sessie == nullptr) return;
  if (TKlant* k = CurrentKlant()) {
    std::string melding;
    if (!k->Controleer(melding) && !melding.empty()) {
      ShowMessageBeep(melding);
      return;
    }
  }
  // The grid is refilled before the selection, because SelectKlant can only find the new customer
  // once it has a row.
  TKlant* nieuw = sessie->AddKlant(TKlant::CreateNew());
  FillKlanten();
  SelectKlant(nieuw);
  ShowKlant(nieuw);
  edVoorvoegsel->setFocus();
}

// Returns false without a session, for the title row or a blank row, and for a customer that a
// project still uses; in that last case the message names one such project.
bool TbaseKlantenForm::CheckDeleteKlant(int row) {
  TProgramSession* sessie = Session();
  auto* k = row >= 1 && row < grKlanten->RowCount()
                ? dynamic_cast<TKlant*>(grKlanten->GetRowObject(row))
                : nullptr;
  if (sessie == nullptr || k == nullptr) return false;
  const std::string project = sessie->FindProjectVanKlant(*k);
  if (!project.empty()) {
    ShowMessageFmtBeep("Er is nog minimaal één project (bv. project: %s) met deze klant ", project);
    return false;
  }
  // The row lets go of the customer before it is deleted. FillKlanten begins by asking for the
  // current customer, and would otherwise cast a pointer to a deleted object.
  grKlanten->SetRowObject(row, nullptr);
  sessie->DeleteKlant(*k);
  return true;
}

void TbaseKlantenForm::WisKlantExecute() {
  const int row = grKlanten->Row();
  if (CurrentKlant() == nullptr) return;
  CheckDeleteKlant(row);
  // Refilled after a refusal as well, which then changes nothing in the list. With five customers
  // and row 5 deleted, five rows remain and the selection goes to row 4. Deleting the only
  // customer leaves row 1, the blank one, and a disabled pane.
  FillKlanten();
  // The same place, or the new last row after deleting the last one.
  grKlanten->SetRow(std::max(1, std::min(row, grKlanten->RowCount() - 1)));
  ShowKlant(CurrentKlant());
  grKlanten->setFocus();
}

// The dialog works on copies, so the customer's address and names change only after a
// confirmation. The flags read here are what a cancel puts back.
void TbaseKlantenForm::EditFactuurAdres() {
  TKlant* k = CurrentKlant();
  if (k == nullptr) return;
  const bool uitgevinkt = !cbFactAdres->isChecked();
  const bool needsSaving = k->NeedsSaving();
  const bool fktIsAdres = k->GetFktAdresIsAdres();
  const bool gewijzigd = k->IsGewijzigd();
  k->SetFktAdresIsAdres(cbFactAdres->isChecked());
  TAdres adres;
  std::string voorvoegsel, naam;
  // An invoice address equal to the customer's own is not offered as a separate one: the dialog
  // then starts with empty fields.
  if (!AdressenGelijk(k->GetFactuurAdres(), k->GetAdres())) {
    adres = k->GetFactuurAdres();
    voorvoegsel = k->GetFktVoorvoegsel();
    naam = k->GetFktNaam();
  }
  TeditFactuurAdresForm dialog(this);
  const int result = dialog.Execute(adres, voorvoegsel, naam);
  const bool bevestigd = IsOkOrYes(result);
  if (bevestigd) {
    k->AssignFactuurAdres(adres);
    k->SetFktVoorvoegsel(voorvoegsel);
    k->SetFktNaam(naam);
  } else {
    // The flag goes back first and the two marks after it, so that they end as they were whatever
    // setting the flag did to them. A customer that was already changed keeps its mark.
    k->SetFktAdresIsAdres(fktIsAdres);
    k->SetNeedsSaving(needsSaving);
    if (!gewijzigd) k->ResetGewijzigd();
  }
  // The tick must be back before StoreEdits, which takes the flag from the checkbox; otherwise a
  // cancelled dialog would still store a separate invoice address.
  if (uitgevinkt && !bevestigd) SetCheckedSilently(cbFactAdres, true);
  StoreEdits();
  ShowKlant(k);
}

void TbaseKlantenForm::ToonExtraInfoExecute() {
  TKlant* k = CurrentKlant();
  if (k == nullptr) return;
  TExtraInfoKlantForm dialog(this);
  // The customer is updated only when BewerkExtraInfo reports true.
  if (BewerkExtraInfo(dialog, *k, Format("Extra info van klant %s", k->GetName()))) k->update();
}

void TbaseKlantenForm::actStartGoogleMapsExecute() {
  TKlant* k = CurrentKlant();
  if (k == nullptr) return;
  ToonAdresOpKaart(k->GetVoorvoegsel(), k->GetName(), k->GetAdres());
}

bool TbaseKlantenForm::GetModified() {
  TProgramSession* sessie = Session();
  if (sessie == nullptr) return false;
  // One customer that needs saving is enough, also when it is not the current one.
  for (TKlant* k : sessie->Klanten())
    if (k->NeedsSaving()) return true;
  return false;
}

// Goes through all rows in the grid's order, not only the current one, and stops at the first
// customer that fails with a message. The blank row has no customer and is skipped.
bool TbaseKlantenForm::CanClose() {
  for (int r = 1; r < grKlanten->RowCount(); ++r) {
    auto* k = dynamic_cast<TKlant*>(grKlanten->GetRowObject(r));
    if (k == nullptr || !NeedsValidation(*k)) continue;
    std::string melding;
    if (!k->Controleer(melding) && !melding.empty()) {
      // Row and pane move to the failing customer before the message appears, so the user sees the
      // fields that it is about.
      grKlanten->SetRow(r);
      ShowKlant(k);
      ShowMessageBeep(melding + " (Klantcode:" + k->GetCode() + ")");
      return false;
    }
  }
  return true;
}

// Returning without calling the base class keeps the window open. The pane is stored before
// CanClose, so that the checks see the last typed text. The result is not looked at, so these
// steps apply to Cancel too; a read-only window skips them.
void TbaseKlantenForm::done(int result) {
  if (!GetReadOnly() && !InvoerAfgerond(this)) return;
  if (!GetReadOnly()) StoreEdits();
  if (!GetReadOnly() && !CanClose()) return;
  TZylBaseForm::done(result);
}

// Divides the panel's height over the three buttons. At height 150 and offset 6 each gets (150 -
// 12) / 3 = 46, which puts buttons of 30 high at 14, 60 and 106. At height 100 the share is 29,
// less than 30 + 4, so buttons of 100 wide stand in a row at 6, 112 and 218.
void TbaseKlantenForm::SpreadButtons(int offset) {
  const int h = knoppenPanel->height();
  const int n = 3;
  const int stap = std::max(0, (h - 2 * offset) / n);
  int y = offset, x = offset;
  for (TZylBitButton* b : {btnKlantToevoegen, btnVerwijderKlant, btnExtraInfo}) {
    // A low panel takes the buttons side by side.
    if (stap < b->height() + 4) {
      b->move(x, offset);
      x += b->width() + 6;
      continue;
    }
    b->move(offset, y + std::max(0, (stap - b->height()) / 2));
    y += stap;
  }
}

void TbaseKlantenForm::ArrangeControls() {
  // The design's width, or what the customer's fields need.
  const int paneel = RelatieKolomBreedte(*this, std::max(330, gbKlant->minimumSizeHint().width()));
  // Places the menu, the toolbar, the grid and the search panel, and gives the corner where the
  // customer's fields start. The button panel then takes the height left under them, at least 120.
  const QPoint kolom =
      LegRelatieVensterNeer(this, menu, toolbar, grKlanten, ZoekPanel, zoek, paneel);
  gbKlant->adjustSize();
  gbKlant->setGeometry(kolom.x(), kolom.y(), paneel, gbKlant->sizeHint().height());
  const int knoppenTop = gbKlant->geometry().bottom() + 8;
  knoppenPanel->setGeometry(kolom.x(), knoppenTop, paneel,
                            std::max(120, height() - knoppenTop - 8));
  // Last, because the buttons are placed by the size that their panel has just received.
  ArrangeButtons();
}

QSize TbaseKlantenForm::minimumSizeHint() const {
  const int top = menu->sizeHint().height() + toolbar->sizeHint().height() + 4;
  const QSize velden = gbKlant->sizeHint().expandedTo(gbKlant->minimumSizeHint());
  // With fields of 330 by 400 under a menu and toolbar of 60 together, this gives 556 by 628.
  return {200 + 26 + std::max(330, velden.width()), top + velden.height() + 8 + 160};
}

bool TbaseKlantenForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Enter goes to the next field and Shift+Enter to the previous one. Returning true ends the
    // key press here, so it does not reach the dialog, where Enter can press the default button.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      FocusNextEditControl(gbKlant, static_cast<QWidget*>(watched),
                           (key->modifiers() & Qt::ShiftModifier) == 0);
      return true;
    }
  }
  return TZylBaseForm::eventFilter(watched, event);
}

void TbaseKlantenForm::resizeEvent(QResizeEvent* event) {
  TZylBaseForm::resizeEvent(event);
  // Resize events can arrive before Initialise has run, when there is nothing to arrange yet.
  if (Initialised()) ArrangeControls();
}
