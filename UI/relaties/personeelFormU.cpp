// The staff window.
#include "UI/relaties/personeelFormU.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "All/invoerU.h"
#include "All/widgets/zylComponents.h"
#include "All/widgets/zylControls.h"
#include "All/zylStream.h"
#include "All/zylText.h"
#include "All/zylValidate.h"
#include "DataAccess/programSessionU.h"
#include "UI/baseForms/ZoekFormU.h"
#include "UI/brieven/menuInitU.h"
#include "UI/formRegistryU.h"
#include "UI/project/projectEditsU.h"
#include "UI/relaties/ExtraInfoFormU.h"
#include "UI/relaties/relatieVormU.h"
#include "classes/adresOpKaartU.h"
#include "classes/briefU.h"
#include "classes/eldersGewijzigdU.h"
#include "classes/namedLiSearcher.h"
#include "classes/personeelU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/veldRegels.h"
#include "classes/zylSettingsU.h"
#include "compon/SortGrid.h"
#include "compon/datumEditU.h"
#include "compon/guardedU.h"
#include "compon/kolomLengteU.h"
#include "compon/setup.h"

namespace {

// Shows the staff in a grid and lets the user edit the selected member in the fields beside it.
// Each row below the heading carries a pointer to a member of the session's list, or null, and
// CurrentPersoneel turns the selected row into that member. ShowPersoneel loads the fields without
// setting off their change handlers; StoreEdits writes them back into the object and its row. The
// changed members are saved in done, after the checks. Code that deletes a member must first clear
// its row object, because FillGrid still reads the old rows.
constexpr int kPersoneelGridTag = 17;
// The id by which PrintPersoneelsledenExecute finds the letter that it previews.
constexpr int kPersoneelslijstBrief = 108;

// Without a session or open data the list is empty, and the menus are then built without letters.
std::vector<TBrief*> PersoneelBrieven(TProgramSession* sessie) {
  std::vector<TBrief*> brieven;
  if (sessie == nullptr || !sessie->DataOpen()) return brieven;
  TBriefHandler& handler = sessie->Brieven();
  for (int i = 0; i < handler.Count(); ++i)
    brieven.push_back(handler.Get(i));
  return brieven;
}

// The calendar day of a date and time.
TDateTime DagVan(TDateTime d) {
  // The whole part counts the days and the fraction is the time of day: 45000.75 becomes 45000.
  return std::floor(d);
}

// Compares whole days, so a time of day left in the value does not make an empty date look filled.
bool IsLegeDatum(TDateTime d) {
  return DagVan(d) == DagVan(EmptyDate);
}

}  // namespace

TpersoneelForm::TpersoneelForm(QWidget* owner)
    : TZylBaseForm(owner),
      grPersoneel(new TSortGrid(this)),
      Zoekpanel(new QWidget(this)),
      gbPersoneelslid(new QGroupBox(QStringLiteral("Personeelslid"), this)),
      gbPersoonsgegevens(new QGroupBox(QStringLiteral("Persoonsgegevens"), this)),
      menu(new QMenuBar(this)),
      toolbar(new QToolBar(this)) {
  setWindowTitle(QStringLiteral("Personeel"));
  zoek = new TzoekForm(this, Zoekpanel, nullptr, TNamedListSearcher::StaticClass());
  grPersoneel->setProperty("tag", kPersoneelGridTag);
  grPersoneel->SetOptions(grPersoneel->Options() | goRowSelect);
  // vult_ is set while rows are being rewritten. Without this test a selection event halfway
  // through would load the fields from an unfinished grid.
  grPersoneel->OnRowSelected = [this](QObject*) {
    if (!vult_) ShowPersoneel(CurrentPersoneel());
  };
  // Sorting moves the rows, so the member is remembered instead of the row number and looked up
  // again afterwards.
  grPersoneel->OnStartSort = [this](QObject*, int&) { voorSortering_ = CurrentPersoneel(); };
  grPersoneel->OnEndSort = [this](QObject*, int) { SelectPersoneel(voorSortering_); };

  TActionList* a = BaseActions();
  NieuwPersoneel = a->AddAction("NieuwPersoneel", "Nieuw", -1, [this] { NieuwPersoneelExecute(); });
  NieuwPersoneel->setToolTip(QStringLiteral("Nieuw personeel"));
  VerwijderPersoneel =
      a->AddAction("VerwijderPersoneel", "Verwijder", -1, [this] { VerwijderPersoneelExecute(); });
  VerwijderPersoneel->setToolTip(QStringLiteral("Verwijder personeelslid"));
  PersoneelInfo =
      a->AddAction("PersoneelInfo", "Extra info", -1, [this] { PersoneelInfoExecute(); });
  PersoneelInfo->setToolTip(QStringLiteral("Extra (tekst)informatie van personeelslid"));
  OverzichtGewerkt =
      a->AddAction("OverzichtGewerkt", "Weekstaten", -1, [this] { OverzichtGewerktExecute(); });
  OverzichtGewerkt->setToolTip(QStringLiteral("Overzicht per week van de gewerkte uren"));
  Afsluiten = a->AddAction("Afsluiten", "Sluit", -1, [this] { SetModalResult(1); });
  Afsluiten->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
  PrintPersoneelsleden = a->AddAction("PrintPersoneelsleden", "Print overzicht", -1,
                                      [this] { PrintPersoneelsledenExecute(); });
  PrintPersoneelsleden->setToolTip(QStringLiteral("Print overzicht personeelsleden"));
  PrintPersoneelsleden->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  actStartGoogleMaps = a->AddAction("actStartGoogleMaps", "Google maps", -1,
                                    [this] { actStartGoogleMapsExecute(); });
  actStartGoogleMaps->setToolTip(QStringLiteral("Start Google Maps"));

  auto* knoppen = new QGridLayout(gbPersoneelslid);
  btnNew = new TZylBitButton(gbPersoneelslid);
  btnDelete = new TZylBitButton(gbPersoneelslid);
  btnExtraInfo = new TZylBitButton(gbPersoneelslid);
  btnWeekstaten = new TZylBitButton(gbPersoneelslid);
  const std::pair<TZylBitButton*, QAction*> paren[] = {{btnNew, NieuwPersoneel},
                                                       {btnDelete, VerwijderPersoneel},
                                                       {btnExtraInfo, PersoneelInfo},
                                                       {btnWeekstaten, OverzichtGewerkt}};
  int k = 0;
  // Fills two columns from left to right: k = 2, the third button, lands in row 1, column 0. The
  // radio buttons take row 2 below them.
  for (const auto& [b, x] : paren) {
    b->SetAction(x);
    b->setMinimumSize(100, 28);
    knoppen->addWidget(b, k / 2, k % 2);
    ++k;
  }
  rbAlleenInDienst = new QRadioButton(QStringLiteral("Alleen in dienst"), gbPersoneelslid);
  rbAllemaal = new QRadioButton(QStringLiteral("Allemaal"), gbPersoneelslid);
  rbAlleenInDienst->setChecked(true);
  knoppen->addWidget(rbAlleenInDienst, 2, 0);
  knoppen->addWidget(rbAllemaal, 2, 1);
  SetOnClick(rbAlleenInDienst, [this](QObject*) {
    // Empty staff first, then the list of those in service with the same
    // selection, after the click has finished.
    VerwijderLegePersoneelsleden();
    // Read after the clean-up on purpose. If the selected member was just deleted, its row object
    // is already null, and the delayed call then gets null instead of a pointer to a deleted
    // member.
    Tpersoneel* vorige = CurrentPersoneel();
    // Passing this as the context drops the call if the window is destroyed before the timer
    // fires.
    QTimer::singleShot(0, this, [this, vorige] {
      FillGrid();
      SelectPersoneel(vorige);
    });
  });
  SetOnClick(rbAllemaal, [this](QObject*) {
    Tpersoneel* vorige = CurrentPersoneel();
    FillGrid();
    SelectPersoneel(vorige);
  });

  auto* g = new QGridLayout(gbPersoonsgegevens);
  int r = 0;
  // Column 1 stays free between label and edit, because the map button goes there on the postcode
  // row. Each edit also joins invoer_, which ShowPersoneel uses to enable or disable the fields.
  auto rij = [&](const char* caption, const char* name, int kolommen = 3) {
    QLineEdit* edit = MaakProjectEdit(gbPersoonsgegevens, name);
    g->addWidget(new QLabel(QString::fromUtf8(caption), gbPersoonsgegevens), r, 0);
    g->addWidget(edit, r++, 2, 1, kolommen);
    invoer_.push_back(edit);
    edit->installEventFilter(this);
    return edit;
  };
  naw_ = TNawEditor(rij, TNawTabel::personeel,
                    {{TNawVeld::voorvoegsel, "Voorvoegsel", "edVoorvoegsel", &edVoorvoegsel},
                     {TNawVeld::naam, "Naam ", "edNaam", &edNaam},
                     {TNawVeld::straat, "Straat", "edStraat", &edStraat},
                     {TNawVeld::postcode, "Postcode", "edPostcode", &edPostcode},
                     {TNawVeld::plaats, "Plaats", "edPlaats", &edPlaats},
                     {TNawVeld::land, "Land", "edLand", &edLand},
                     {TNawVeld::telefoon, "Telefoon", "edTelefoon", &edTelefoon},
                     {TNawVeld::telefoon2, "Telefoon (2)", "edTelefoon2", &edTelefoon2},
                     {TNawVeld::fax, "Fax", "edFax", &edFax},
                     {TNawVeld::mobiel, "Mobiel", "edMobiel", &edMobiel},
                     {TNawVeld::email, "Email", "edEmail", &edEmail}});
  // Looked up in the layout rather than counted, so the map button stays beside the postcode when
  // rows are added above it.
  const int postcodeRij = GridRijVan(g, edPostcode);
  // Takes columns 2 and 3 only, which leaves column 4 for the error mark. The mark uses r - 1
  // because rij has already moved on to the next row.
  edSofi = rij("Sofinummer", "edSofi", 2);
  GeefKolomLengte(edSofi, {"personeel.sofinummer"});
  shErrorSofi = new QLabel(QStringLiteral("!"), gbPersoonsgegevens);
  shErrorSofi->setStyleSheet(QStringLiteral("background: red; color: white; padding: 0 4px"));
  shErrorSofi->hide();
  // A label has no click signal; the filter lets eventFilter see the mouse press and show the
  // message.
  shErrorSofi->installEventFilter(this);
  g->addWidget(shErrorSofi, r - 1, 4);
  edInkoop = rij("Loon (inkoop)", "edInkoop");
  edVerkoop = rij("Loon (verkoop)", "edVerkoop");
  g->addWidget(new QLabel(QStringLiteral("Werktijd per week"), gbPersoonsgegevens), r, 0);
  edWerktijdPerWeekUren = MaakProjectEdit(gbPersoonsgegevens, "edWerktijdPerWeekUren");
  edWerktijdPerWeekMinuten = MaakProjectEdit(gbPersoonsgegevens, "edWerktijdPerWeekMinuten");
  g->addWidget(edWerktijdPerWeekUren, r, 2);
  g->addWidget(new QLabel(QStringLiteral("uur"), gbPersoonsgegevens), r, 3);
  g->addWidget(edWerktijdPerWeekMinuten, r, 4);
  g->addWidget(new QLabel(QStringLiteral("minuten"), gbPersoonsgegevens), r++, 5);
  // These two share one row and are not made by rij, so they have to be registered and filtered
  // here.
  for (QLineEdit* e : {edWerktijdPerWeekUren, edWerktijdPerWeekMinuten}) {
    invoer_.push_back(e);
    e->installEventFilter(this);
  }
  // Makes a date picker, an "n.v.t." label and a button in one row, handed back through the
  // reference parameters. The label stands for a date that is absent, and the button switches
  // between the two through WisselDienst. The flag in is captured by value because the click comes
  // long after this helper has ended.
  auto datumRij = [&](const char* caption, QDateTimeEdit*& picker, QLabel*& label,
                      TZylBitButton*& knop, bool in) {
    g->addWidget(new QLabel(QString::fromUtf8(caption), gbPersoonsgegevens), r, 0);
    picker = new TDatumEdit(gbPersoonsgegevens);
    label = new QLabel(QStringLiteral("n.v.t."), gbPersoonsgegevens);
    knop = new TZylBitButton(gbPersoonsgegevens);
    knop->setText(QStringLiteral("..."));
    knop->setFixedWidth(28);
    Guarded::connect(knop, &QAbstractButton::clicked, this, [this, in] { WisselDienst(in); });
    SetOnChange(picker, [this](QObject*) { StoreEdits(); });
    g->addWidget(picker, r, 2);
    g->addWidget(label, r, 3);
    g->addWidget(knop, r++, 4);
    invoer_.push_back(picker);
    picker->installEventFilter(this);
  };
  datumRij("In dienst", inDienstDTPicker, inDienstLbl, sbIndienst, true);
  datumRij("Uit dienst", uitDienstDTPicker, UitDienstLbl, sbUitdienst, false);
  btnStartGoogleMaps = new TZylBitButton(gbPersoonsgegevens);
  btnStartGoogleMaps->SetAction(actStartGoogleMaps);
  g->addWidget(btnStartGoogleMaps, postcodeRij, 1);
  // These store on each change. That keeps the grid's cells in step with the typing, and the map
  // action too, since StoreEdits ends with UpdateActions.
  for (QLineEdit* e : {edNaam, edVoorvoegsel, edStraat, edTelefoon, edMobiel})
    SetOnChange(e, [this](QObject*) { StoreEdits(); });
  // The number has its own handler, which calls StoreEdits only if the text is empty or passes the
  // check.
  SetOnChange(edSofi, [this](QObject*) { CheckSofi(); });
  // Rates and working time are checked when the user leaves them.
  const auto opslaan = [this] { StoreEdits(); };
  // The edits that InvoerMeldingen checks again when the window closes. An edit with a check on
  // leaving must be in this list too if its message is to hold up the closing.
  invoerMetCheck_ = {edWerktijdPerWeekUren,
                     edWerktijdPerWeekMinuten,
                     edInkoop,
                     edVerkoop,
                     edTelefoon,
                     edTelefoon2,
                     edFax,
                     edMobiel,
                     edEmail};
  // The member is asked for through a function at the time of the check, because the selection
  // changes during the life of the window.
  naw_.Controleer([this] { return CurrentPersoneel(); }, [opslaan](QLineEdit*) { opslaan(); });
  // The second function gives the stored text of the member who is selected at that moment, or an
  // empty text when there is none.
  ControleerBijVerlaten(
      edInkoop, CheckUurloon,
      [this] { return CurrentPersoneel() ? CurrentPersoneel()->GetUurloonInkoopTekst() : ""; },
      opslaan);
  ControleerBijVerlaten(
      edVerkoop, CheckUurloon,
      [this] { return CurrentPersoneel() ? CurrentPersoneel()->GetUurloonVerkoopTekst() : ""; },
      opslaan);
  // CheckHoursText hands its message out through a parameter, while this helper wants it as the
  // return value. An empty message means that the text is accepted. The minutes below are wrapped
  // in the same way.
  ControleerBijVerlaten(
      edWerktijdPerWeekUren,
      [](const std::string& t) {
        std::string melding;
        CheckHoursText(t, melding);
        return melding;
      },
      [this] {
        return CurrentPersoneel() ? CurrentPersoneel()->GetWerkurenPerWeekUrenTekst() : "";
      },
      opslaan);
  ControleerBijVerlaten(
      edWerktijdPerWeekMinuten,
      [](const std::string& t) {
        std::string melding;
        CheckMinutesText(t, melding);
        return melding;
      },
      [this] {
        return CurrentPersoneel() ? CurrentPersoneel()->GetWerkurenPerWeekMinutenTekst() : "";
      },
      opslaan);
  for (QLineEdit* e : {edPostcode, edPlaats})
    SetOnChange(e, [this, e](QObject*) { naw_.Hoofdletters(e); });

  btnSluiten = new TZylBitButton(this);
  btnSluiten->SetAction(Afsluiten);
  btnSluiten->resize(110, 30);
  for (QAction* x :
       {NieuwPersoneel, VerwijderPersoneel, OverzichtGewerkt, PersoneelInfo, actStartGoogleMaps})
    toolbar->addAction(x);
  mnuBestand = menu->addMenu(QStringLiteral("Bestand"));
  mnuBestand->addAction(PrintPersoneelsleden);
  mnuBestand->addAction(Afsluiten);
  QMenu* personeel = menu->addMenu(QStringLiteral("Personeel"));
  personeel->addAction(NieuwPersoneel);
  personeel->addAction(VerwijderPersoneel);
  resize(960, 640);
}

TpersoneelForm::~TpersoneelForm() = default;

// Can be null; the methods of this class test for that before they use it.
TProgramSession* TpersoneelForm::Session() const {
  return gSessionRoles.programSession;
}

int TpersoneelForm::Execute() {
  const int result = ShowModal();
  return result;
}

void TpersoneelForm::Initialise() {
  TProgramSession* sessie = Session();
  // What another workstation stored since the staff was read first.
  if (sessie != nullptr && sessie->Lijsten() != nullptr)
    sessie->Lijsten()->Ververs(TSessieLijst::personeel);
  docMenu_ = std::make_unique<TPersoneelDocMenuInit>(
      PersoneelBrieven(sessie), IsInvoerModus(), this,
      sessie != nullptr ? sessie->GetOverzichtenDir() : std::string());
  docMenu_->BuildMenu(mnuBestand, 0);
  briefMenu_ =
      std::make_unique<TPersoneelMenuInit>(PersoneelBrieven(sessie), IsInvoerModus(), this);
  briefMenu_->BuildMenu(mnuBestand, 1);
  LoadSettings();
  LoadBounds();
  const char* const koppen[] = {"voorvoegsel", "naam", "telefoon", "mobiel"};
  grPersoneel->SetColCount(4);
  for (int c = 0; c < 4; ++c)
    grPersoneel->SetCells(c, 0, koppen[c]);
  LoadGridColumns(grPersoneel, {}, false);
  const Tpersoneel standaard;
  SetEditTextSilently(edWerktijdPerWeekUren, standaard.GetWerkurenPerWeekUrenTekst());
  SetEditTextSilently(edWerktijdPerWeekMinuten, standaard.GetWerkurenPerWeekMinutenTekst());
  SetEditTextSilently(edInkoop, standaard.GetUurloonInkoopTekst());
  SetEditTextSilently(edVerkoop, standaard.GetUurloonVerkoopTekst());
  FillGrid();
  // FillGrid restores only an earlier selection. On the first showing there may be none, and then
  // the first row is chosen.
  if (CurrentPersoneel() == nullptr && grPersoneel->RowCount() > 1) grPersoneel->SetRow(1);
  ArrangeControls();
  grPersoneel->setFocus();
  ShowPersoneel(CurrentPersoneel());
  zoek->StartSearch(grPersoneel, "", 0x80FF80, 0x000000, true);
  // With no staff at all a new member is started at once. It comes last because it refills the
  // grid and moves the focus, which would otherwise be overruled by the steps above.
  if (sessie != nullptr && sessie->Personeel().Count() == 0) NieuwPersoneelExecute();
}

// Gives null for the heading, for a row number outside the grid and for a row without a member.
// Callers can therefore use null as their one test for "nothing selected".
Tpersoneel* TpersoneelForm::CurrentPersoneel() const {
  const int row = grPersoneel->Row();
  if (row < 1 || row >= grPersoneel->RowCount()) return nullptr;
  return dynamic_cast<Tpersoneel*>(grPersoneel->GetRowObject(row));
}

// A null member, or one that the filter keeps out of the grid, leaves the selection as it is. The
// fields are loaded here explicitly, so they are right even if SetRow reports no change of row.
void TpersoneelForm::SelectPersoneel(const Tpersoneel* p) {
  if (p == nullptr) return;
  for (int r = 1; r < grPersoneel->RowCount(); ++r)
    if (grPersoneel->GetRowObject(r) == p) {
      grPersoneel->SetRow(r);
      ShowPersoneel(CurrentPersoneel());
      return;
    }
}

// A null member blanks the four cells, which FillGrid uses for the row of an empty list.
void TpersoneelForm::SetRowCells(int row, const Tpersoneel* p) {
  grPersoneel->SetCells(0, row, p != nullptr ? p->GetVoorvoegsel() : "");
  grPersoneel->SetCells(1, row, p != nullptr ? p->GetName() : "");
  grPersoneel->SetCells(2, row, p != nullptr ? p->GetTelefoon() : "");
  grPersoneel->SetCells(3, row, p != nullptr ? p->GetMobiel() : "");
}

void TpersoneelForm::FillGrid() {
  TProgramSession* sessie = Session();
  // Must be read before ClearRows, while the row still has its object. The rows may come back in
  // another order, so the selection is restored by member at the end.
  Tpersoneel* huidig = CurrentPersoneel();
  std::vector<Tpersoneel*> rijen;
  if (sessie != nullptr)
    for (Tpersoneel* p : sessie->Personeel())
      if (!rbAlleenInDienst->isChecked() || p->IsInDienst()) rijen.push_back(p);
  vult_ = true;
  grPersoneel->BeginUpdate();
  grPersoneel->ClearRows();
  // Keeps one row under the heading even without staff: no members give 2 rows, three members give
  // 4.
  grPersoneel->SetRowCount(std::max(static_cast<int>(rijen.size()) + 1, 2));
  // Row 1 is emptied first, since the loop below does not reach it when the list is empty.
  grPersoneel->SetRowObject(1, nullptr);
  SetRowCells(1, nullptr);
  for (size_t i = 0; i < rijen.size(); ++i) {
    grPersoneel->SetRowObject(static_cast<int>(i) + 1, rijen[i]);
    SetRowCells(static_cast<int>(i) + 1, rijen[i]);
  }
  grPersoneel->EndUpdate();
  grPersoneel->Resort();
  // Lowered only after the sort, so row events during the refill are ignored. SelectPersoneel then
  // loads the fields once the rows are complete.
  vult_ = false;
  SelectPersoneel(huidig);
}

// Shows either the picker or the label, never both. A hidden picker is set to today; StoreEdits
// looks at which of the two is visible, so that date is not mistaken for a real one.
void TpersoneelForm::ToonDatum(QDateTimeEdit* picker, QLabel* label, TDateTime datum) {
  const bool leeg = IsLegeDatum(datum);
  SetDateSilently(picker, leeg ? Today() : datum);
  picker->setVisible(!leeg);
  label->setVisible(leeg);
}

// Loads the fields of one member, or blanks and disables them for null. The silent setters matter
// here: ordinary changes would call StoreEdits while some fields still hold the previous member's
// values.
void TpersoneelForm::ShowPersoneel(Tpersoneel* p) {
  const std::pair<QLineEdit*, std::string> velden[] = {
      {edWerktijdPerWeekUren, p ? p->GetWerkurenPerWeekUrenTekst() : ""},
      {edWerktijdPerWeekMinuten, p ? p->GetWerkurenPerWeekMinutenTekst() : ""},
      {edSofi, p ? p->GetSofinummer() : ""},
      {edInkoop, p ? p->GetUurloonInkoopTekst() : ""},
      {edVerkoop, p ? p->GetUurloonVerkoopTekst() : ""}};
  naw_.Toon(p);
  for (const auto& [edit, tekst] : velden)
    SetEditTextSilently(edit, tekst);
  if (p != nullptr) {
    ToonDatum(inDienstDTPicker, inDienstLbl, p->GetInDienst());
    ToonDatum(uitDienstDTPicker, UitDienstLbl, p->GetUitDienst());
  } else {
    SetDateSilently(inDienstDTPicker, Today());
    SetDateSilently(uitDienstDTPicker, Today());
  }
  // The mark belongs to the number typed for the previous member.
  shErrorSofi->hide();
  for (QWidget* w : invoer_)
    w->setEnabled(p != nullptr);
  for (QWidget* w : {static_cast<QWidget*>(sbIndienst), static_cast<QWidget*>(sbUitdienst)})
    w->setEnabled(p != nullptr);
  UpdateActions();
}

// Copies all the fields into the selected member and refreshes that member's row. Nothing is saved
// to the database here by this method's own steps; done does that for the changed members.
void TpersoneelForm::StoreEdits() {
  Tpersoneel* p = CurrentPersoneel();
  if (p == nullptr) return;
  naw_.Bewaar(*p);
  auto tekst = [](QLineEdit* e) { return FromQString(e->text()); };
  // The "n.v.t." label alone on screen means no date, which is stored as EmptyDate. A visible
  // picker gives its date with the time of day cut off.
  p->SetInDienst(inDienstDTPicker->isVisible() || !inDienstLbl->isVisible()
                     ? DagVan(FromQDateTime(inDienstDTPicker->dateTime()))
                     : EmptyDate);
  p->SetUitDienst(uitDienstDTPicker->isVisible() || !UitDienstLbl->isVisible()
                      ? DagVan(FromQDateTime(uitDienstDTPicker->dateTime()))
                      : EmptyDate);
  p->SetSofinummer(tekst(edSofi));
  // Only a changed rate is set: a stored one the user did not touch is not
  // his to mend here.
  if (const std::string t = GecontroleerdeTekst(edInkoop, p->GetUurloonInkoopTekst());
      t != p->GetUurloonInkoopTekst())
    p->SetUurloonInkoopTekst(t);
  if (const std::string t = GecontroleerdeTekst(edVerkoop, p->GetUurloonVerkoopTekst());
      t != p->GetUurloonVerkoopTekst())
    p->SetUurloonVerkoopTekst(t);
  // The working time as the user left it; a refused text was told about
  // where it was typed and is not stored.
  const std::string uren =
      GecontroleerdeTekst(edWerktijdPerWeekUren, p->GetWerkurenPerWeekUrenTekst());
  const std::string minuten =
      GecontroleerdeTekst(edWerktijdPerWeekMinuten, p->GetWerkurenPerWeekMinutenTekst());
  std::string melding;
  // Stores only if a text differs and the pair passes together. The time is kept in
  // ten-thousandths of an hour, and adding 0.5 rounds to the nearest: 38 hours and 30 minutes are
  // 38.5 hours and become 385000, while 20 minutes become 3333.
  if ((uren != p->GetWerkurenPerWeekUrenTekst() ||
       minuten != p->GetWerkurenPerWeekMinutenTekst()) &&
      CheckHoursMinutesTexts(uren, minuten, melding))
    p->SetWerkurenPerWeek(
        static_cast<int64_t>(HoursMinutesTextToHours(uren, minuten) * 10000.0 + 0.5));
  const int row = grPersoneel->Row();
  // Writing the cells must not count as the user choosing a row, which would reload the fields
  // during typing.
  vult_ = true;
  SetRowCells(row, p);
  vult_ = false;
  UpdateActions();
}

void TpersoneelForm::CheckSofi() {
  const std::string tekst = FromQString(edSofi->text());
  // An empty number is allowed and gives no message. For a refused one the text is kept in
  // sofiFout_, which a click on the mark shows, and this method does not store.
  sofiFout_ = tekst.empty() ? std::string() : CheckSofiNummer(tekst);
  shErrorSofi->setVisible(!sofiFout_.empty());
  if (sofiFout_.empty()) StoreEdits();
}

void TpersoneelForm::WisselDienst(bool in) {
  QDateTimeEdit* picker = in ? inDienstDTPicker : uitDienstDTPicker;
  QLabel* label = in ? inDienstLbl : UitDienstLbl;
  // A hidden label means there is a date now, so it is only taken away after a yes. The other way
  // round needs no question and starts with today.
  if (!label->isVisible()) {
    const int antwoord = in ? AskYesNo("Tijdstip indiensttreding",
                                       "Wilt u de indiensttreding ongeldig maken J/N", mrYes)
                            : AskYesNo("Tijdstip uitdiensttreding",
                                       "Wilt u de uitdiensttreding ongeldig maken J/N", mrYes);
    if (antwoord == mrOk || antwoord == mrYes) {
      picker->hide();
      label->show();
    }
  } else {
    SetDateSilently(picker, Today());
    label->hide();
    picker->show();
  }
  // Hiding a widget and setting a date silently do not reach the change handler, so the new state
  // is stored here.
  StoreEdits();
}

void TpersoneelForm::UpdateActions() {
  const bool gekozen = CurrentPersoneel() != nullptr;
  for (QAction* x : {VerwijderPersoneel, PersoneelInfo, OverzichtGewerkt})
    x->setEnabled(gekozen);
  Tpersoneel* p = CurrentPersoneel();
  // The map needs an address that can be searched for. The setting only governs whether the button
  // beside the postcode is visible.
  actStartGoogleMaps->setEnabled(p != nullptr && IsAdresZoekbaar(p->GetAdres()));
  TProgramSession* sessie = Session();
  btnStartGoogleMaps->setVisible(sessie != nullptr &&
                                 sessie->Settings().GetFlag(settingsoffset::WebKaart));
}

bool TpersoneelForm::GetModified() {
  TProgramSession* sessie = Session();
  if (sessie == nullptr) return false;
  // Goes through the session's whole list, so a changed member that the filter hides counts too.
  for (Tpersoneel* p : sessie->Personeel())
    if (p->NeedsSaving()) return true;
  return false;
}

void TpersoneelForm::NieuwPersoneelExecute() {
  TProgramSession* sessie = Session();
  if (sessie == nullptr) return;
  // The ID of -1 marks a member who has not been stored yet; OverzichtGewerktExecute skips those
  // when it looks for worked hours.
  auto nieuw = std::make_unique<Tpersoneel>(-1, true);
  nieuw->SetInDienst(Today());
  nieuw->savenew();
  // The unique_ptr gives the member up here, because from now on the session's list holds it.
  // FillGrid reads that list, so the adding has to come before it.
  Tpersoneel* p = nieuw.release();
  sessie->AddPersoneel(p);
  FillGrid();
  SelectPersoneel(p);
  edVoorvoegsel->setFocus();
}

void TpersoneelForm::VerwijderPersoneelExecute() {
  Tpersoneel* p = CurrentPersoneel();
  TProgramSession* sessie = Session();
  if (p == nullptr || sessie == nullptr) return;
  std::string melding;
  if (!p->CanDelete(melding)) {
    ShowMessageBeep(melding);
    return;
  }
  const int row = grPersoneel->Row();
  // FillGrid begins by asking for the current member through this row. The pointer is cleared
  // first, so that it does not reach a member that has been deleted.
  grPersoneel->SetRowObject(row, nullptr);
  sessie->DeletePersoneel(p);
  FillGrid();
  // Stays on the same row number, or moves to the last row if that one is gone. With four members,
  // deleting row 4 leaves 4 rows including the heading, so row 3 is chosen.
  grPersoneel->SetRow(std::max(1, std::min(row, grPersoneel->RowCount() - 1)));
  ShowPersoneel(CurrentPersoneel());
}

void TpersoneelForm::VerwijderLegePersoneelsleden() {
  TProgramSession* sessie = Session();
  if (sessie == nullptr) return;
  // Collected first and deleted afterwards, because deleting inside the loop would change the list
  // that is being walked through.
  std::vector<Tpersoneel*> leeg;
  for (Tpersoneel* p : sessie->Personeel())
    if (IsBlank(p->GetName())) leeg.push_back(p);
  if (leeg.empty()) return;
  // Clears the rows of these members before they are deleted. The rows themselves stay until the
  // next FillGrid, which callers have to run.
  for (int r = 1; r < grPersoneel->RowCount(); ++r)
    if (std::find(leeg.begin(), leeg.end(), grPersoneel->GetRowObject(r)) != leeg.end())
      grPersoneel->SetRowObject(r, nullptr);
  for (Tpersoneel* p : leeg)
    sessie->DeletePersoneel(p);
}

void TpersoneelForm::PersoneelInfoExecute() {
  Tpersoneel* p = CurrentPersoneel();
  if (p == nullptr) return;
  TExtraInfoPersoneelForm dialog(this);
  if (BewerkExtraInfo(dialog, *p, Format("Extra info van personeelslid %s", p->GetName())))
    p->update();
}

void TpersoneelForm::OverzichtGewerktExecute() {
  TProgramSession* sessie = Session();
  if (sessie == nullptr || sessie->Personeel().Count() == 0) {
    ShowMessageBeep(
        "Er moet eerst personeel ingevuld zijn, voordat er weekstaten gemaakt kunnen worden.");
    return;
  }
  // A stored member who cannot be deleted is taken as the sign that hours were worked. One such
  // member is enough to open the wizard.
  bool uren = false;
  for (Tpersoneel* p : sessie->Personeel())
    if (p->GetID() != -1 && !p->IsDeletable()) uren = true;
  if (!uren) {
    ShowMessageBeep(
        "Er moeten uren ingevuld zijn waarin personeel gewerkt heeft, voordat er weekstaten "
        "gemaakt kunnen worden.");
    return;
  }
  ExecuteFormByName("TWeekstatenwizard", this);
}

void TpersoneelForm::PrintPersoneelsledenExecute() {
  TProgramSession* sessie = Session();
  if (sessie == nullptr || !sessie->DataOpen()) return;
  // Without a letter of this id nothing happens and no message is given.
  if (TBrief* brief = sessie->Brieven().FindBriefById(kPersoneelslijstBrief))
    RunBriefPreview(*brief, nullptr, nullptr);
}

void TpersoneelForm::actStartGoogleMapsExecute() {
  Tpersoneel* p = CurrentPersoneel();
  if (p == nullptr) return;
  ToonAdresOpKaart(p->GetVoorvoegsel(), p->GetName(), p->GetAdres());
}

// Collects everything that stands in the way of closing: first the messages about the typed texts,
// then those of each member in the session, including the ones not in the grid. An empty result
// lets done go on, and without staff there is nothing to check.
std::vector<std::string> TpersoneelForm::SluitMeldingen() {
  std::vector<std::string> regels;
  TProgramSession* sessie = Session();
  if (sessie == nullptr || sessie->Personeel().Count() == 0) return regels;
  const auto voegToe = [&](const std::string& regel) {
    if (!IsBlank(regel)) regels.push_back(regel);
  };
  regels = InvoerMeldingen();
  std::string melding;
  for (Tpersoneel* p : sessie->Personeel())
    if (!p->Controleer(melding)) voegToe(melding);
  return regels;
}

std::vector<std::string> TpersoneelForm::InvoerMeldingen() const {
  std::vector<std::string> regels;
  // With no member selected the fields are blank and disabled, so their texts are not judged.
  if (CurrentPersoneel() == nullptr) return regels;
  for (const QLineEdit* e : invoerMetCheck_)
    if (std::string melding = ControleerEdit(e); !melding.empty()) regels.push_back(melding);
  return regels;
}

void TpersoneelForm::done(int result) {
  // The edits first: refilling the grid shows the stored staff member again,
  // which would drop what was typed and not yet stored.
  if (!InvoerAfgerond(this)) return;
  StoreEdits();
  // Comes after StoreEdits, so that a name just typed is already in the object and saves that
  // member from being removed as empty.
  VerwijderLegePersoneelsleden();
  FillGrid();
  const std::vector<std::string> regels = SluitMeldingen();
  if (!regels.empty()) {
    ShowMessageBeep(JoinLines(regels));
    // Leaves the window open with nothing saved yet. The typed values are already in the objects,
    // so the user can mend them and close again.
    return;
  }
  SaveSettings();
  SaveGridColumns(grPersoneel);
  if (TProgramSession* sessie = Session()) {
    // A staff member another workstation stored meanwhile is shown with the
    // other's values under what was typed here; the window stays open.
    std::string meldingen;
    std::exception_ptr eerste;
    // Gives back the member whose saving was refused, or null when none was. Only null lets the
    // window close; otherwise the grid is refilled and that member is selected, so that the
    // message is about what the user sees.
    if (Tpersoneel* geweigerd = BewaarGewijzigde(sessie->Personeel(), meldingen, eerste)) {
      FillGrid();
      SelectPersoneel(geweigerd);
      ShowMessageBeep(meldingen);
      return;
    }
  }
  TZylBaseForm::done(result);
}

void TpersoneelForm::ArrangeControls() {
  // The design's width, or what the fields need.
  const int paneel =
      RelatieKolomBreedte(*this, std::max({420, gbPersoneelslid->minimumSizeHint().width(),
                                           gbPersoonsgegevens->minimumSizeHint().width()}));
  const QPoint kolom =
      LegRelatieVensterNeer(this, menu, toolbar, grPersoneel, Zoekpanel, zoek, paneel);
  gbPersoneelslid->setGeometry(kolom.x(), kolom.y(), paneel, gbPersoneelslid->sizeHint().height());
  // bottom() is the last pixel row inside the box, not the one below it. A box at y 60 with a
  // height of 140 has bottom 199, so the next box starts at 205 and 5 pixel rows stay free.
  const int y = gbPersoneelslid->geometry().bottom() + 6;
  gbPersoonsgegevens->setGeometry(kolom.x(), y, paneel, gbPersoonsgegevens->sizeHint().height());
  btnSluiten->move(width() - btnSluiten->width() - 12, height() - btnSluiten->height() - 8);
}

// Takes the larger of the preferred and the minimum size of each box, so that both fit under each
// other without clipping. The panel counts for at least 420, as in ArrangeControls, which makes
// the smallest width 200 + 26 + 420 = 646.
QSize TpersoneelForm::minimumSizeHint() const {
  const int top = menu->sizeHint().height() + toolbar->sizeHint().height() + 4;
  const QSize lid = gbPersoneelslid->sizeHint().expandedTo(gbPersoneelslid->minimumSizeHint());
  const QSize gegevens =
      gbPersoonsgegevens->sizeHint().expandedTo(gbPersoonsgegevens->minimumSizeHint());
  const int paneel = std::max({420, lid.width(), gegevens.width()});
  return {200 + 26 + paneel,
          top + lid.height() + 6 + gegevens.height() + btnSluiten->height() + 16};
}

bool TpersoneelForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == shErrorSofi && event->type() == QEvent::MouseButtonPress) {
    if (!sofiFout_.empty()) ShowMessageBeep(sofiFout_);
    return true;
  }
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // Acts on the release and swallows the press as well. If the focus moved on the press, the
      // release would arrive at the next field and move it a second time. The fields are stored
      // before the focus moves, and Shift reverses the direction.
      if (event->type() == QEvent::KeyRelease) {
        StoreEdits();
        FocusNextEditControl(gbPersoonsgegevens, static_cast<QWidget*>(watched),
                             (key->modifiers() & Qt::ShiftModifier) == 0);
      }
      return true;
    }
  }
  return TZylBaseForm::eventFilter(watched, event);
}

// ---- TKiesPersoneelForm ----

TKiesPersoneelForm::TKiesPersoneelForm(QWidget* owner) : TKiesIDobjectenForm(owner) {
  setWindowTitle(QStringLiteral("Kies personeel"));
  lblLeft->setText(QStringLiteral("Te kiezen personeel"));
  lblRight->setText(QStringLiteral("Gekozen personeel"));
}

int TKiesPersoneelForm::Execute(const std::string& caption, const TNamedIDlist* personeel,
                                TIntList* gekozen, const TIntList* vooraf) {
  setWindowTitle(ToQString(caption));
  // The base expects the preselection before the list that receives the choice, the other way
  // round from this method's parameters.
  return TKiesIDobjectenForm::Execute(personeel, vooraf, gekozen);
}

void TpersoneelForm::resizeEvent(QResizeEvent* event) {
  TZylBaseForm::resizeEvent(event);
  // Resizes that come before the window is initialised are ignored, since Initialise arranges the
  // controls itself once the grid and menus are ready.
  if (Initialised()) ArrangeControls();
}
