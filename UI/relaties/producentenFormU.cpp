// The supplier window.
#include "UI/relaties/producentenFormU.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <algorithm>

#include "All/invoerU.h"
#include "All/log.h"
#include "All/widgets/zylComponents.h"
#include "All/widgets/zylControls.h"
#include "All/zylStream.h"
#include "DataAccess/dubbelePrijzenU.h"
#include "DataAccess/producentenUpdateU.h"
#include "DataAccess/programSessionU.h"
#include "UI/baseForms/ZoekFormU.h"
#include "UI/baseForms/formProgressInfoU.h"
#include "UI/project/projectEditsU.h"
#include "UI/relaties/ExtraInfoFormU.h"
#include "UI/relaties/contactPersoonFormU.h"
#include "UI/relaties/prodArtikelenFormU.h"
#include "UI/relaties/relatieVormU.h"
#include "classes/adresOpKaartU.h"
#include "classes/artikelU.h"
#include "classes/eldersGewijzigdU.h"
#include "classes/namedLiSearcher.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/veldRegels.h"
#include "classes/zylSettingsU.h"
#include "compon/SortGrid.h"
#include "compon/setup.h"

namespace {

// Edits suppliers on working copies, so that the session's objects change mainly when the window
// saves. Initialise copies each visible supplier into kopieen_, the grid rows point at those
// copies, and StoreEdits writes typed text into the copy of the current row. Deletions are only
// marked in updater_. Bewaar then carries changed copies to the session, adds new ones (id -1)
// and, after a question, applies the marked deletions; done() calls it before closing unless the
// user cancelled. Because sorting moves rows, a supplier is found again by its pointer, not by its
// row number.
constexpr int kFabrikantenGridTag = 16;
constexpr TZylColor kEigenFabrikantKleur = 0xE0E0E0;

// A working copy keeps what names the supplier it copies.
std::unique_ptr<Tproducent> KopieVan(const Tproducent& p) {
  auto kopie = std::make_unique<Tproducent>(p.GetID(), p.IsVisible());
  kopie->Assign(&p);
  kopie->SetID(p.GetID());
  kopie->SetOrigin(p.GetOrigin());
  kopie->SetOrigId(p.GetProgId());
  // Set after the other setters, so the copy ends with exactly the state of its source and an
  // unchanged supplier is not taken for an edited one.
  kopie->SetNeedsSaving(p.NeedsSaving());
  return kopie;
}

std::string RijTekst(const Tproducent& p) {
  // In input mode the id follows the name, as in "Verf 12"; a supplier not yet saved shows "Verf
  // -1".
  return IsInvoerModus() ? p.GetName() + " " + std::to_string(p.GetID()) : p.GetName();
}

}  // namespace

TProducentenForm::TProducentenForm(QWidget* owner)
    : TZylBaseForm(owner),
      grFabrikanten(new TSortGrid(this)),
      ZoekPanel(new QWidget(this)),
      gbFabrikant(new QGroupBox(QStringLiteral("Fabrikant"), this)),
      knoppenPanel(new QWidget(this)),
      menu(new QMenuBar(this)),
      toolbar(new QToolBar(this)),
      progress_(std::make_unique<TProgressInfo>()),
      logger_(std::make_unique<TdummyLogger>()) {
  setWindowTitle(QStringLiteral("Fabrikanten"));
  zoek = new TzoekForm(this, ZoekPanel, nullptr, TNamedListSearcher::StaticClass());
  grFabrikanten->setProperty("tag", kFabrikantenGridTag);
  grFabrikanten->SetOptions(grFabrikanten->Options() | goRowSelect);
  grFabrikanten->OnRowSelected = [this](QObject*) {
    // While vult_ is set the rows are being rebuilt or sorted, and a selection then says nothing
    // about what the user wants to see.
    if (!vult_) ShowProducent(CurrentCopy());
  };
  // Sorting moves rows under the selection. The copy is remembered before the sort and selected
  // again by pointer afterwards.
  grFabrikanten->OnStartSort = [this](QObject*, int&) { voorSortering_ = CurrentCopy(); };
  grFabrikanten->OnEndSort = [this](QObject*, int) { SelectCopy(voorSortering_); };
  grFabrikanten->OnGetCellFormat = [this](QObject*, int, int row, TGridDrawState state,
                                          TFormatOptions& format, TEditorKind&) {
    // The header and the selected row keep the grid's own colours.
    if (row < 1 || (state & gdSelected) != 0) return;
    auto* p = dynamic_cast<Tproducent*>(grFabrikanten->GetRowObject(row));
    // Suppliers of the user get a grey background. A row without an object, as in an empty grid,
    // gets the normal window colour.
    format.Brush.Color = p != nullptr && p->IsUserItem() ? kEigenFabrikantKleur : clWindowColor;
  };

  auto* g = new QGridLayout(gbFabrikant);
  int r = 0;
  // Builds one caption and field row for the address editor. Each field also lands in edits_,
  // which later drives the change handlers and the enabling, and gets this window's event filter
  // for its keys.
  auto rij = [&](const char* caption, const char* name) {
    QLineEdit* edit = MaakProjectEdit(gbFabrikant, name);
    // Room for a supplier's name or street as typed.
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 28);
    g->addWidget(new QLabel(QString::fromUtf8(caption), gbFabrikant), r, 0);
    g->addWidget(edit, r++, 2);
    edit->installEventFilter(this);
    edits_.push_back(edit);
    return edit;
  };
  naw_ = TNawEditor(rij, TNawTabel::producent,
                    {{TNawVeld::naam, "Naam ", "edNaam", &edNaam},
                     {TNawVeld::straat, "Straat", "edStraat", &edStraat},
                     {TNawVeld::postcode, "Postcode", "edPostcode", &edPostcode},
                     {TNawVeld::plaats, "Plaats", "edPlaats", &edPlaats},
                     {TNawVeld::land, "Land", "edLand", &edLand},
                     {TNawVeld::telefoon, "Telefoon", "edTelefoon", &edTelefoon},
                     {TNawVeld::telefoon2, "Telefoon (2)", "edTelefoon2", &edTelefoon2},
                     {TNawVeld::fax, "Fax", "edFax", &edFax},
                     {TNawVeld::postbus, "Postbus", "edPostbus", &edPostbus},
                     {TNawVeld::eigen, "Contactpersoon", "edContactPersoon", &edContactPersoon},
                     {TNawVeld::email, "Email", "edEmail", &edEmail}});
  // The rows are looked up after the editor has placed its fields, so the two side buttons stay
  // beside their field when the order above changes.
  const int postcodeRij = GridRijVan(g, edPostcode);
  const int contactRij = GridRijVan(g, edContactPersoon);
  // The contact person's field only displays a name from another object, so it gets no handler
  // that would store its text.
  for (QLineEdit* e : edits_)
    if (e != edContactPersoon) SetOnChange(e, [this, e](QObject*) { StoreEdits(e); });
  edContactPersoon->setReadOnly(true);
  // Phones and the e-mail address are checked where they are typed.
  naw_.Controleer([this] { return CurrentCopy(); }, [this](QLineEdit* e) { StoreEdits(e); });

  TActionList* a = BaseActions();
  NieuwFabrikant = a->AddAction("NieuwFabrikant", "Nieuw", -1, [this] { NieuwFabrikantExecute(); });
  NieuwFabrikant->setToolTip(QStringLiteral("Nieuwe producent"));
  VerwijderFabrikant =
      a->AddAction("VerwijderFabrikant", "Verwijder", -1, [this] { VerwijderFabrikantExecute(); });
  VerwijderFabrikant->setToolTip(QStringLiteral("Verwijder producent"));
  ExtraInfo = a->AddAction("ExtraInfo", "Extra info", -1, [this] { ExtraInfoExecute(); });
  // Choosing and closing both end with 1. SelectedSessionProducent gives the session's supplier
  // for the current row.
  KiesFabrikant = a->AddAction("KiesFabrikant", "Kies", -1, [this] { SetModalResult(1); });
  Sluit = a->AddAction("Sluit", "Sluit", -1, [this] { SetModalResult(1); });
  Sluit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
  Afbreken = a->AddAction("Afbreken", "Afbreken", -1, [this] {
    // Marks a deliberate cancel; done() then skips both the input check and the save.
    cancelled_ = true;
    SetModalResult(2);
  });
  UpdateFabrikanten =
      a->AddAction("UpdateFabrikanten", "Opslaan", -1, [this] { UpdateFabrikantenExecute(); });
  UpdateFabrikanten->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  KopieerFabrikant =
      a->AddAction("KopieerFabrikant", "Kopieer", -1, [this] { KopieerFabrikantExecute(); });
  KopieerFabrikant->setToolTip(QStringLiteral("Kopieer fabrikant"));
  ToonContactPersoonInfo = a->AddAction("ToonContactPersoonInfo", "...", -1,
                                        [this] { ToonContactPersoonInfoExecute(); });
  actStartGoogleMaps = a->AddAction("actStartGoogleMaps", "Google maps", -1,
                                    [this] { actStartGoogleMapsExecute(); });
  actStartGoogleMaps->setToolTip(QStringLiteral("Open fabrikantadres in Google Maps"));
  prpContactPersoon = new TZylBitButton(gbFabrikant);
  prpContactPersoon->SetAction(ToonContactPersoonInfo);
  prpContactPersoon->setFixedWidth(28);
  g->addWidget(prpContactPersoon, contactRij, 3);
  btnStartGoogleMaps = new TZylBitButton(gbFabrikant);
  btnStartGoogleMaps->SetAction(actStartGoogleMaps);
  // Behind the postcode, as the contact person's button behind its field:
  // a column of its own before the fields would take their width.
  g->addWidget(btnStartGoogleMaps, postcodeRij, 3);

  btnNieuweProd = new TZylBitButton(knoppenPanel);
  btnVerwijderProd = new TZylBitButton(knoppenPanel);
  btnExtraInfoProd = new TZylBitButton(knoppenPanel);
  btnKiesProd = new TZylBitButton(knoppenPanel);
  btnSluit = new TZylBitButton(knoppenPanel);
  btnCancel = new TZylBitButton(knoppenPanel);
  const std::pair<TZylBitButton*, QAction*> knoppen[] = {{btnNieuweProd, NieuwFabrikant},
                                                         {btnVerwijderProd, VerwijderFabrikant},
                                                         {btnExtraInfoProd, ExtraInfo},
                                                         {btnKiesProd, KiesFabrikant},
                                                         {btnSluit, Sluit},
                                                         {btnCancel, Afbreken}};
  // Only the size is set here; ArrangeControls places the buttons, as their spacing depends on the
  // height and on the choosing mode.
  for (const auto& [b, x] : knoppen) {
    b->SetAction(x);
    b->resize(110, 30);
  }
  for (QAction* x : {NieuwFabrikant, VerwijderFabrikant, ExtraInfo, actStartGoogleMaps})
    toolbar->addAction(x);
  menu->addMenu(QStringLiteral("Bestand"))->addAction(Sluit);
  QMenu* fabrikant = menu->addMenu(QStringLiteral("Fabrikant"));
  for (QAction* x : {NieuwFabrikant, KopieerFabrikant, UpdateFabrikanten, VerwijderFabrikant})
    fabrikant->addAction(x);
  // The updater receives bare pointers to progress_ and logger_, which the initialiser list has
  // already created. Session() asserts, so the window cannot be built without a session.
  updater_ = std::make_unique<TproducentenUpdater>(*Session(), progress_.get(), logger_.get());
  resize(880, 580);
}

TProducentenForm::~TProducentenForm() = default;

TSessionRecords* TProducentenForm::Session() const {
  auto* s = gSessionRoles.records;
  ZYL_ASSERT(s != nullptr, "het fabrikantenvenster heeft de sessie nodig");
  return s;
}

int TProducentenForm::Execute(Tproducent* producent, bool kiesModus) {
  // Both must be set before ShowModal, because Initialise and ArrangeControls read them.
  gegeven_ = producent;
  kiesModus_ = kiesModus;
  const int result = ShowModal();
  // Settings and column widths are kept whatever the result, so also after a cancel.
  SaveSettings();
  SaveGridColumns(grFabrikanten);
  return result;
}

void TProducentenForm::Initialise() {
  LoadSettings();
  LoadBounds();
  btnKiesProd->setVisible(kiesModus_);
  grFabrikanten->SetColCount(1);
  grFabrikanten->SetCells(0, 0, "Naam");
  LoadGridColumns(grFabrikanten, {}, false);
  TProducentList zichtbaar;
  Session()->GetProducenten(zichtbaar, false);
  for (Tproducent* p : zichtbaar) {
    // The id -1 is reserved for suppliers made in this window: Bewaar uses it to choose between
    // adding and updating. A session supplier carrying it would be added a second time.
    ZYL_ASSERT(p->GetID() != -1, "een fabrikant van de sessie is niet opgeslagen");
    kopieen_.Add(KopieVan(*p).release());
  }
  FillGrid();
  // Compared by id, because the grid holds copies and the given pointer would match none of them.
  if (gegeven_ != nullptr)
    for (Tproducent* k : kopieen_)
      if (k->GetID() == gegeven_->GetID()) SelectCopy(k);
  if (CurrentCopy() == nullptr && grFabrikanten->RowCount() > 1) grFabrikanten->SetRow(1);
  ShowProducent(CurrentCopy());
  ArrangeControls();
  zoek->StartSearch(grFabrikanten, "", 0x80FF80, 0x000000, true);
  grFabrikanten->setFocus();
}

Tproducent* TProducentenForm::CurrentCopy() const {
  const int row = grFabrikanten->Row();
  // Row 0 is the header. The single blank row of an empty grid passes this test but holds no
  // object, so the result is null there too.
  if (row < 1 || row >= grFabrikanten->RowCount()) return nullptr;
  return dynamic_cast<Tproducent*>(grFabrikanten->GetRowObject(row));
}

Tproducent* TProducentenForm::SelectedSessionProducent() const {
  Tproducent* kopie = CurrentCopy();
  // A new supplier has no counterpart in the session until Bewaar has stored it.
  if (kopie == nullptr || kopie->GetID() == -1) return nullptr;
  return Session()->GetProducentById(kopie->GetID());
}

// Selects by pointer, since the row number changes with every sort. A copy that is not in the grid
// leaves the selection as it was.
void TProducentenForm::SelectCopy(const Tproducent* kopie) {
  if (kopie == nullptr) return;
  for (int r = 1; r < grFabrikanten->RowCount(); ++r)
    if (grFabrikanten->GetRowObject(r) == kopie) {
      grFabrikanten->SetRow(r);
      return;
    }
}

void TProducentenForm::FillGrid() {
  // Read before the rows are cleared, as the current copy can only be found through its row.
  Tproducent* huidig = CurrentCopy();
  vult_ = true;
  grFabrikanten->BeginUpdate();
  grFabrikanten->ClearRows();
  // Keeps at least one row under the header: no copies give max(1, 2) = 2 rows, three copies give
  // 4.
  grFabrikanten->SetRowCount(std::max(kopieen_.Count() + 1, 2));
  // Blanks the first data row for the case without copies; otherwise the loop below overwrites it.
  grFabrikanten->SetRowObject(1, nullptr);
  grFabrikanten->SetCells(0, 1, "");
  for (int i = 0; i < kopieen_.Count(); ++i) {
    grFabrikanten->SetRowObject(i + 1, kopieen_.Get(i));
    grFabrikanten->SetCells(0, i + 1, RijTekst(*kopieen_.Get(i)));
  }
  grFabrikanten->EndUpdate();
  // From here on a row number no longer equals the index in kopieen_ plus one, so the old
  // selection is restored by pointer.
  grFabrikanten->Resort();
  vult_ = false;
  SelectCopy(huidig);
  if (CurrentCopy() == nullptr && grFabrikanten->RowCount() > 1) grFabrikanten->SetRow(1);
  // Called explicitly, so the fields are also refreshed when the selected row number did not
  // change, and emptied when no supplier is left.
  ShowProducent(CurrentCopy());
}

void TProducentenForm::ShowProducent(Tproducent* p) {
  naw_.Toon(p);
  SetEditTextSilently(edContactPersoon, p ? p->GetContactPersoon()->GetVolledigeNaam() : "");
  // Without a supplier there is nowhere to store input, so the fields are closed.
  for (QLineEdit* e : edits_)
    e->setEnabled(p != nullptr);
  UpdateActions();
}

// Runs on each change of a field and writes all address fields into the current copy; bron is the
// field that changed. The session's supplier is untouched until the save.
void TProducentenForm::StoreEdits(QLineEdit* bron) {
  Tproducent* p = CurrentCopy();
  if (p == nullptr) return;
  naw_.Hoofdletters(bron);
  naw_.Bewaar(*p);
  if (bron == edNaam) {
    // The same supplier's row again after the sort, without filling the
    // pane anew over what is typed (a refused number kept to be mended).
    vult_ = true;
    // The cell has to hold the new name before the sort, which would otherwise place the row by
    // the old one.
    grFabrikanten->SetCells(0, grFabrikanten->Row(), RijTekst(*p));
    grFabrikanten->Resort();
    SelectCopy(p);
    vult_ = false;
  }
  UpdateActions();
}

void TProducentenForm::UpdateActions() {
  Tproducent* p = CurrentCopy();
  // These need no selected supplier; they are closed only while a save is running.
  for (QAction* x :
       {NieuwFabrikant, ExtraInfo, KiesFabrikant, Sluit, Afbreken, ToonContactPersoonInfo})
    x->setEnabled(!busy_);
  VerwijderFabrikant->setEnabled(!busy_ && p != nullptr);
  KopieerFabrikant->setEnabled(!busy_ && p != nullptr);
  UpdateFabrikanten->setEnabled(!busy_ && GetModified());
  // Read from the fields rather than from the copy, so the map action follows the address as it is
  // being typed.
  TAdres adres;
  adres.straat = FromQString(edStraat->text());
  adres.postcode = FromQString(edPostcode->text());
  adres.plaats = FromQString(edPlaats->text());
  adres.land = FromQString(edLand->text());
  actStartGoogleMaps->setEnabled(!busy_ && p != nullptr && IsAdresZoekbaar(adres));
  btnStartGoogleMaps->setVisible(Session()->Settings().GetFlag(settingsoffset::WebKaart));
}

// There is something to save when a copy was changed or when the updater holds deletions; a
// deleted supplier's copy is gone from the list and cannot report itself.
bool TProducentenForm::GetModified() {
  for (Tproducent* k : kopieen_)
    if (k->NeedsSaving()) return true;
  return updater_ != nullptr && updater_->HasStoredToDelete();
}

void TProducentenForm::NieuwFabrikantExecute() {
  auto nieuw = std::make_unique<Tproducent>(-1, true);
  // In input mode a new supplier belongs to the programme, otherwise to the user.
  nieuw->SetOrigin(IsInvoerModus() ? OriginProgramma : OriginGebruiker);
  Tproducent* p = kopieen_.Add(nieuw.release());
  FillGrid();
  // FillGrid puts the selection back on the former supplier, so the new one has to be selected
  // afterwards.
  SelectCopy(p);
  ShowProducent(p);
  edNaam->setFocus();
}

void TProducentenForm::KopieerFabrikantExecute() {
  Tproducent* bron = CurrentCopy();
  if (bron == nullptr) return;
  auto kopie = std::make_unique<Tproducent>(-1, true);
  kopie->Assign(bron);
  // Makes the duplicate a new supplier, so that Bewaar adds it instead of writing over the source.
  kopie->SetID(-1);
  kopie->SetOrigin(IsInvoerModus() ? OriginProgramma : OriginGebruiker);
  // "Verf" becomes "Verf (2)"; duplicating that one gives "Verf (2) (2)", as existing names are
  // not looked at.
  kopie->SetName(bron->GetName() + " (2)");
  // Without this mark Bewaar could pass over a duplicate that the user leaves unedited.
  kopie->SetNeedsSaving(true);
  Tproducent* p = kopieen_.Add(kopie.release());
  FillGrid();
  SelectCopy(p);
  ShowProducent(p);
  grFabrikanten->setFocus();
}

// Goes through a series of refusals before anything is marked: duplicate price groups, the
// standard supplier, and article groups that would run empty. A supplier that passes is only
// marked here; the deletion itself waits for the save.
void TProducentenForm::VerwijderFabrikantExecute() {
  Tproducent* kopie = CurrentCopy();
  if (kopie == nullptr) return;
  TSessionRecords* sessie = Session();
  if (sessie != nullptr) {
    if (sessie->CountDubbelePrijsGroepen() > 0) {
      ShowMessageBeep(JoinLines(
          {"Er is iets mis met uw gegevens. ",
           "Draai onderhoud via het menu van Palentor (in het startscherm kies Extra, Onderhoud).",
           "Start Palentor daarna opnieuw op.", "",
           "Probeer daarna opnieuw om de fabrikant te verwijderen.", "",
           "Lukt het niet, herhaal dan de bovenstaand procedure een paar keer",
           "Lukt het dan nog niet, neem contact op met Zylsoftware ",
           "of meldt een probleem in het menu van het startscherm (Extra, problemen melden)."}));
      return;
    }
  }
  if (kopie->IsStandaardProducent()) {
    ShowMessageBeep(JoinLines(
        {"U kunt de standaardfabrikant niet wissen.", "",
         "Wissen van de standaard fabrikant zou ook alle artikelen van de standaard fabrikant "
         "wissen.",
         "Hierdoor zouden artikelgroepen (afbijtmiddelen, dekverven...) leeg kunnen worden.",
         "Als u dan een bewerking zou kiezen die artikelen gebruikt uit die lege groep, kunnen er "
         "geen artikelen meer gekozen worden."}));
    return;
  }
  // A copy without a session counterpart has nothing stored to delete, so it can be dropped
  // without any question.
  Tproducent* origineel = kopie->GetID() != -1 ? sessie->GetProducentById(kopie->GetID()) : nullptr;
  // The row lets go of the copy before it is freed.
  const auto verwijderKopie = [&] {
    grFabrikanten->SetRowObject(grFabrikanten->Row(), nullptr);
    kopieen_.Remove(kopie);
  };
  if (origineel == nullptr) {
    verwijderKopie();
    FillGrid();
    return;
  }
  TArtikelList gemarkeerd;
  // Articles marked by earlier deletions in this window are still in the session. They are passed
  // along so that the check sees all deletions together.
  updater_->GetPendingArtikelen(&gemarkeerd);
  std::string melding;
  if (!origineel->KanVerwijderen(melding, &gemarkeerd)) {
    TWisArtikelenVoorProducentForm uitleg(this);
    uitleg.Execute(origineel, gemarkeerd);
    return;
  }
  TprodArtikelenForm lijst(this);
  // The list answers OK by itself when the supplier has no visible articles, so the user sees no
  // window then.
  if (IsOkOrYes(lijst.Execute(origineel))) {
    const int antwoord = updater_->MarkDelete(*origineel);
    // The copy leaves the list only on these two answers; after another one the supplier stays
    // visible and FillGrid just redraws.
    if (antwoord == 1 || antwoord == 2) verwijderKopie();
  }
  FillGrid();
}

void TProducentenForm::ToonContactPersoonInfoExecute() {
  Tproducent* p = CurrentCopy();
  if (p == nullptr) return;
  // The dialog works on a clone, so leaving it with result 2 needs no undoing: the contact person
  // of the copy has not been touched.
  TContactPersoon kloon;
  kloon.Assign(p->GetContactPersoon());
  kloon.SetProducent(p);
  TContactPersoonForm dialog(this);
  if (dialog.Execute(kloon) != 2) {
    p->GetContactPersoon()->Assign(&kloon);
    p->GetContactPersoon()->SetNeedsSaving(true);
    // Refilling also shows the supplier again, which brings a changed name into the read-only
    // field.
    FillGrid();
  }
}

void TProducentenForm::ExtraInfoExecute() {
  Tproducent* p = CurrentCopy();
  if (p == nullptr) return;
  TExtraInfoProducentForm dialog(this);
  if (!BewerkExtraInfo(dialog, *p, Format("Extra info van fabrikant %s", p->GetName()))) return;
  // The stored supplier takes the memo at once; the other fields wait for the save.
  if (p->GetID() != -1)
    if (Tproducent* origineel = Session()->GetProducentById(p->GetID())) {
      TMemoryStream memo;
      p->SaveMemoToStream(memo);
      // Writing leaves the position at the end of the stream; reading from there would find no
      // memo.
      memo.SetPosition(0);
      origineel->LoadMemoFromStream(memo);
      origineel->SetNeedsSaving(true);
      origineel->update();
    }
}

void TProducentenForm::actStartGoogleMapsExecute() {
  Tproducent* p = CurrentCopy();
  if (p == nullptr) return;
  TAdres adres;
  adres.straat = FromQString(edStraat->text());
  adres.postcode = FromQString(edPostcode->text());
  adres.plaats = FromQString(edPlaats->text());
  adres.land = FromQString(edLand->text());
  ToonAdresOpKaart("", p->GetName(), adres);
}

// Saves all changed copies first and handles deletions only when none was refused. Returns false
// when a supplier was changed elsewhere, which makes done() keep the window open; declining the
// deletions still counts as success.
bool TProducentenForm::Bewaar() {
  TSessionRecords* sessie = Session();
  busy_ = true;
  UpdateActions();
  // Clears busy_ and reopens the actions on every way out, including the early return and an
  // exception. Otherwise done() would refuse to close the window for good.
  struct TKlaar {
    TProducentenForm* f;
    ~TKlaar() {
      f->busy_ = false;
      f->UpdateActions();
    }
  } klaar{this};
  std::string meldingen;
  Tproducent* geweigerd = nullptr;
  for (int i = kopieen_.Count() - 1; i >= 0; --i) {
    Tproducent* k = kopieen_.Get(i);
    if (!k->NeedsSaving()) continue;
    if (k->GetID() == -1) {
      k->savenew();
      // The saved object itself passes to the session, so it must leave kopieen_ without being
      // freed. A fresh copy takes its place at the same index, which keeps the rest of the loop
      // valid.
      kopieen_.Extract(i);
      sessie->AddProducent(k);
      kopieen_.Insert(i, KopieVan(*k).release());
    } else {
      Tproducent* origineel = sessie->GetProducentById(k->GetID());
      ZYL_ASSERT(origineel != nullptr, "de fabrikant van een kopie is niet in de sessie");
      origineel->Assign(k);
      origineel->SetNeedsSaving(true);
      try {
        origineel->update();
      } catch (const EEldersGewijzigd& e) {
        // The copy the window shows takes what the supplier holds now.
        k->Assign(origineel);
        // Stays marked, so the supplier still counts as unsaved and a next save tries it again.
        k->SetNeedsSaving(true);
        // Only the first refused copy is remembered, to be selected below, while the messages of
        // all are gathered with a blank line between them.
        if (geweigerd == nullptr) geweigerd = k;
        meldingen += (meldingen.empty() ? "" : "\n\n") + std::string(e.what());
        // One refusal does not stop the others: the remaining copies are still saved.
        continue;
      }
      k->SetNeedsSaving(false);
    }
  }
  if (geweigerd != nullptr) {
    // Rebuilds the rows, since copies saved in this round may have been replaced and refused ones
    // now hold other values.
    FillGrid();
    SelectCopy(geweigerd);
    ShowProducent(CurrentCopy());
    ShowMessageBeep(meldingen);
    return false;
  }
  if (updater_->HasPending()) {
    const int antwoord =
        AskYesNo("Fabrikanten gewijzigd",
                 "U heeft fabrikanten gewist.\nFabrikanten definitief verwijderen J/N?", mrNo);
    if (antwoord == mrOk || antwoord == mrYes) {
      updater_->Apply();
      updater_->Finish();
    }
  }
  FillGrid();
  return true;
}

bool TProducentenForm::SaveData() {
  return Bewaar();
}

void TProducentenForm::UpdateFabrikantenExecute() {
  // The result can be ignored: Bewaar shows its own message and the window stays open either way.
  Bewaar();
}

void TProducentenForm::done(int result) {
  // A close request during a save is dropped, because the save is still working on the copies this
  // window owns.
  if (busy_) return;
  // The input check comes before the save, so an unfinished entry keeps the window open with
  // nothing written yet. A window that was never initialised has nothing to check or save.
  if (!cancelled_ && Initialised() && !InvoerAfgerond(this)) return;
  if (!cancelled_ && Initialised() && !Bewaar()) return;
  TZylBaseForm::done(result);
}

void TProducentenForm::ArrangeControls() {
  const int paneel = RelatieKolomBreedte(*this, std::max(360, gbFabrikant->sizeHint().width()));
  const QPoint kolom =
      LegRelatieVensterNeer(this, menu, toolbar, grFabrikanten, ZoekPanel, zoek, paneel);
  gbFabrikant->setGeometry(kolom.x(), kolom.y(), paneel, gbFabrikant->sizeHint().height());
  const int knoppenTop = gbFabrikant->geometry().bottom() + 8;
  knoppenPanel->setGeometry(kolom.x(), knoppenTop, paneel,
                            std::max(120, height() - knoppenTop - 8));
  // The buttons spread over their panel, the closing pair at the bottom.
  const int offset = kiesModus_ ? 10 : 20;
  std::vector<TZylBitButton*> rij = {btnNieuweProd, btnVerwijderProd, btnExtraInfoProd};
  if (kiesModus_) rij.push_back(btnKiesProd);
  // Spreads the buttons over the height left above the closing pair, at least 34 apart. A panel of
  // 200 gives (200 - 80) / 3 = 40 with three buttons; with four the 30 is raised to 34.
  const int stap = std::max(34, (knoppenPanel->height() - 80) / static_cast<int>(rij.size()));
  int y = offset;
  for (TZylBitButton* b : rij) {
    b->move(offset, y);
    y += stap;
  }
  btnSluit->move(offset, knoppenPanel->height() - 40);
  btnCancel->move(offset + btnSluit->width() + 10, knoppenPanel->height() - 40);
}

bool TProducentenForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool shift = (key->modifiers() & Qt::ShiftModifier) != 0;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Enter moves to the next field and Shift+Enter to the previous one. Returning true swallows
      // the key, so it does not reach the field or a default button.
      FocusNextEditControl(gbFabrikant, static_cast<QWidget*>(watched), !shift);
      return true;
    }
    // The contact person is edited in its own dialog.
    if (watched == edContactPersoon && !shift && key->key() != Qt::Key_Tab) {
      // Any other key without Shift moves to the name field; Tab passes through, so the field can
      // still be left in the normal order.
      edNaam->setFocus();
      return true;
    }
  }
  return TZylBaseForm::eventFilter(watched, event);
}

void TProducentenForm::resizeEvent(QResizeEvent* event) {
  TZylBaseForm::resizeEvent(event);
  // Earlier resizes are skipped, since Initialise places the controls itself once the grid and the
  // mode are known.
  if (Initialised()) ArrangeControls();
}
