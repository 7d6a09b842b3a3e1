/*
 * Edits the measurement lines of one calculation line in a grid where row r stands for child r - 1
 * and holds that child as its row object. Execute stores the line, after which LoadRegel fills the
 * header, the rows and the totals. An edit goes through ValideerCel into the dimension object, and
 * the row is then written again from that object. Adding, copying, removing and moving change the
 * line first, then call FillRows and after it ShowTotals, which alone fills the results column.
 * Stepping swaps regel_ and loads again in the same window.
 */
#include "UI/regel/meetstaatFormU.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "All/invoerU.h"
#include "All/widgets/zylComponents.h"
#include "All/widgets/zylControls.h"
#include "All/zylText.h"
#include "UI/baseForms/trashFormU.h"
#include "UI/brieven/prjMenuInitU.h"
#include "UI/regel/regelVormU.h"
#include "classes/bouwdeelU.h"
#include "classes/calcEditor/meetregels.h"
#include "classes/calcU.h"
#include "classes/catalogusSoortenU.h"
#include "classes/eenheidU.h"
#include "classes/klantU.h"
#include "classes/meetstaatU.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/prjDeelWrapper.h"
#include "classes/projectU.h"
#include "classes/projectdeelU.h"
#include "classes/totAfmeting.h"
#include "compon/SortGrid.h"
#include "compon/guardedU.h"
#include "compon/setup.h"

namespace {

// Background of the cells that refuse input; OnGetCellFormat sets it wherever OnIsEditable says
// no.
constexpr TZylColor MeetstaatAlleenLezen = 0xB0FFFF;
// Column 0 is the name, 1 to 8 are the dimensions of KolomKlasse and 9 holds the results, so
// KolomResultaten has to stay the last index below this count.
constexpr int MeetstaatKolommen = 10;
constexpr int KolomResultaten = 9;

// Falls back to the local metre when there is no catalogue, no unit handler or no standard length
// unit, so callers can use the reference without a test. The metre is static because a reference
// to it is returned.
TUnit& MeetstaatLengteEenheid() {
  static TUnit meter(1, 1.0f, "m", true);
  TUnitHandler* units =
      gSessionRoles.catalogue != nullptr ? gSessionRoles.catalogue->GetUnitHandler() : nullptr;
  TUnit* eenheid = units != nullptr ? units->GetStandaardLengteEenheid() : nullptr;
  return eenheid != nullptr ? *eenheid : meter;
}

// These four are typed and shown in the length unit, the columns 2, 4, 6 and 7. The other
// dimension columns hold counts and skip the unit conversion.
bool IsLengteMaat(TClass cls) {
  return cls == TBreedte::StaticClass() || cls == THoogte::StaticClass() ||
         cls == TOntwikkeldeMaat::StaticClass() || cls == TExtraLengte::StaticClass();
}

}  // namespace

// The column order is fixed here. ZetKoppen and FillRow name the same columns by number, so a
// change of order has to be made in those places too.
TClass TOfferteRegelForm::KolomKlasse(int col) {
  switch (col) {
    case 1:
      return TAantalAfmeting::StaticClass();
    case 2:
      return TBreedte::StaticClass();
    case 3:
      return TBreedteAantal::StaticClass();
    case 4:
      return THoogte::StaticClass();
    case 5:
      return THoogteAantal::StaticClass();
    case 6:
      return TOntwikkeldeMaat::StaticClass();
    case 7:
      return TExtraLengte::StaticClass();
    case 8:
      return TExtraLengteAantal::StaticClass();
    default:
      return nullptr;
  }
}

// The inverse of KolomKlasse, found by trying columns 1 to 8: THoogte gives 4. An unknown class or
// nullptr matches none of them and gives 0, the name column, which is still a valid place for the
// cursor.
int TOfferteRegelForm::KolomVan(TClass afmeting) {
  for (int col = 1; col <= 8; ++col)
    if (KolomKlasse(col) == afmeting) return col;
  return 0;
}

// The actions are made first, because the menu, the toolbar and the buttons further down look them
// up by name in acties_.
TOfferteRegelForm::TOfferteRegelForm(QWidget* owner)
    : TZylBaseForm(owner),
      grBouwdelen(new TSortGrid(this)),
      lblOmschrijving(new QLabel(this)),
      lblKlantnaam(new QLabel(this)),
      lblHoofdProjectdeel(new QLabel(this)),
      lblProjectdeel(new QLabel(this)),
      lblBouwdeelSoort(new QLabel(this)),
      lblOndergrond(new QLabel(this)),
      Label3(new QLabel(QStringLiteral("Bouwdelen"), this)),
      lblTotAantal(new QLabel(this)),
      lblTotOpp(new QLabel(this)),
      lblTotLengte(new QLabel(this)),
      lblFactor(new QLabel(this)) {
  setWindowTitle(QStringLiteral("Meetstaat"));
  auto actie = [this](const char* naam, const char* caption, const char* hint,
                      std::function<void()> handler) {
    return NamedAction(*this, acties_, naam, caption, hint, std::move(handler));
  };
  actie("NieuwConcrBouwdeel", "Nieuw", "Maak een nieuwe bouwdeel aan",
        [this] { NieuwConcrBouwdeel(); });
  actie("KopieerConcrBouwdeel", "Kopiëer",
        "Maak een nieuwe bouwdeel en kopiëer het geselecteerde bouwdeel naar dit nieuwe bouwdeel ",
        [this] { KopieerConcrBouwdeel(); });
  actie("VerwijderConcrBouwdeel", "Verwijder", "Verwijder de geselecteerde regel",
        [this] { VerwijderConcrBouwdeel(); });
  actie("WisAlleBouwdelen", "Wis alles", "Wis alle bouwdelen", [this] { WisAlleBouwdelen(); });
  // Closing only sets the modal result; the typed value and the empty rows are dealt with in done.
  QAction* sluit = actie("Sluit", "Sluit", "Sluit scherm", [this] { SetModalResult(mrOk); });
  sluit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
  addAction(sluit);
  // The line is read from regel_ at the moment of the click, not captured, because stepping to
  // another line changes it while the window stays open. The data opens read-only when the
  // calculation is locked or this window is read-only.
  auto projectInfo = [this](bool klant) {
    TProject* project = regel_ != nullptr ? regel_->GetProject() : nullptr;
    if (project == nullptr || gSessionUI == nullptr) return;
    const bool alleenLezen = regel_->IsCalcLocked() || GetReadOnly();
    bool gewijzigd = false;
    if (!klant)
      gSessionUI->ShowProjectInfo(*project, alleenLezen, false, this, gewijzigd);
    else if (project->GetKlant() != nullptr)
      gSessionUI->ShowKlantGegevens(*project->GetKlant(), alleenLezen, false, this);
  };
  actie("ProjectGegevens", "Projectgegevens", "Toon project gegevens",
        [projectInfo] { projectInfo(false); });
  actie("Klantgegevens", "Klantgegevens", "", [projectInfo] { projectInfo(true); });
  actie("actNextBouwdeel", "Volgende", "", [this] { Volgende(); });
  actie("actVorigBouwdeelSoort", "Vorige", "", [this] { Vorige(); });

  auto* menu = new QMenuBar(this);
  menuBalk_ = menu;
  QMenu* bestand = menu->addMenu(QStringLiteral("Bestand"));
  bestandMenu_ = bestand;
  bestand->addAction(sluit);
  QMenu* bouwdeel = menu->addMenu(QStringLiteral("Bouwdeel"));
  auto* toolbar = new QToolBar(this);
  // Menu and toolbar share the same QAction objects, so one setEnabled in UpdateActions switches
  // both.
  for (const char* naam : {"NieuwConcrBouwdeel", "KopieerConcrBouwdeel", "VerwijderConcrBouwdeel",
                           "WisAlleBouwdelen"}) {
    bouwdeel->addAction(Actie(naam));
    toolbar->addAction(Actie(naam));
  }

  // The header: project, part and dimensions, and the waste bin.
  auto* kop = new QHBoxLayout;
  // Makes one titled box of label rows in the header; each box gets the same stretch, and the box
  // is returned so that buttons can be added to its rows.
  auto groep = [&](const char* titel, std::vector<std::pair<const char*, QWidget*>> rijen) {
    auto* box = new QGroupBox(QString::fromUtf8(titel), this);
    RegelRijen(box, rijen);
    kop->addWidget(box, 1);
    return box;
  };
  auto* btnProject = new QPushButton(QStringLiteral("..."), this);
  btnProject->setToolTip(QStringLiteral("Toon project gegevens"));
  btnProject->setMaximumWidth(28);
  Guarded::connect(btnProject, &QPushButton::clicked, Actie("ProjectGegevens"), &QAction::trigger);
  auto* btnKlant = new QPushButton(QStringLiteral("..."), this);
  btnKlant->setToolTip(QStringLiteral("Toon klantgegevens"));
  btnKlant->setMaximumWidth(28);
  Guarded::connect(btnKlant, &QPushButton::clicked, Actie("Klantgegevens"), &QAction::trigger);
  QGroupBox* projectGroep =
      groep("Project", {{"Project:", lblOmschrijving}, {"Opdrachtgever:", lblKlantnaam}});
  // Counts on RegelRijen giving the box a QVBoxLayout with one layout per row: item 0 is the
  // project row and item 1 the client row. Another order of rows in the call above would put the
  // buttons behind the wrong label.
  static_cast<QVBoxLayout*>(projectGroep->layout())->itemAt(0)->layout()->addWidget(btnProject);
  static_cast<QVBoxLayout*>(projectGroep->layout())->itemAt(1)->layout()->addWidget(btnKlant);
  groep("Projectdeel/bouwdeel", {{"Hoofdprojectdeel", lblHoofdProjectdeel},
                                 {"Projectdeel", lblProjectdeel},
                                 {"Bouwdeelsoort", lblBouwdeelSoort},
                                 {"Ondergrond", lblOndergrond}});
  groep("Afmetingen", {{"Totaal aantal", lblTotAantal},
                       {"Totaal aantal m2", lblTotOpp},
                       {"Totaal aantal m", lblTotLengte},
                       {"Factor", lblFactor}});
  auto* gbPrullenbak = new QGroupBox(QStringLiteral("Prullenbak"), this);
  gbPrullenbak->setObjectName(QStringLiteral("gbPrullenbak"));
  trash_ = new TTrashForm(gbPrullenbak);
  // As a plain widget the bin sits inside the group box instead of opening as a window of its own.
  trash_->setWindowFlags(Qt::Widget);
  auto* binLayout = new QVBoxLayout(gbPrullenbak);
  binLayout->addWidget(trash_);
  kop->addWidget(gbPrullenbak);
  for (QLabel* l : {lblTotAantal, lblTotOpp, lblTotLengte, lblFactor})
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  // The right side: the building-part actions, stepping, closing.
  auto* rechts = new QVBoxLayout;
  auto knoppen = [&](const char* titel, std::vector<const char*> namen) {
    RegelKnoppen(this, rechts, titel, namen, acties_, QSize(100, 28));
  };
  knoppen("Bouwdeel", {"NieuwConcrBouwdeel", "KopieerConcrBouwdeel", "VerwijderConcrBouwdeel",
                       "WisAlleBouwdelen"});
  knoppen("Bouwdeelsoort", {"actNextBouwdeel", "actVorigBouwdeelSoort"});
  rechts->addStretch(1);
  auto* sluitKnop = new TZylBitButton(this);
  sluitKnop->SetAction(sluit);
  sluitKnop->setMinimumSize(100, 28);
  rechts->addWidget(sluitKnop);

  auto* midden = new QVBoxLayout;
  midden->addWidget(Label3);
  midden->addWidget(grBouwdelen, 1);
  auto* romp = new QHBoxLayout;
  romp->addLayout(midden, 1);
  romp->addLayout(rechts);
  auto* alles = new QVBoxLayout(this);
  alles->setMenuBar(menu);
  alles->addWidget(toolbar);
  alles->addLayout(kop);
  alles->addLayout(romp, 1);

  grBouwdelen->setObjectName(QStringLiteral("grBouwdelen"));
  SetTag(grBouwdelen, 100);
  grBouwdelen->SetColCount(MeetstaatKolommen);
  grBouwdelen->SetHeadersVAlignment(taTopJustify);
  grBouwdelen->SetOptions(grBouwdelen->Options() | goEditing | goAlwaysShowEditor | goColSizing);
  // The rows are the line's measurement lines in their own order (which a
  // drag changes and the print follows); a sort would show them, and the
  // results written per line, in another order than the line's.
  grBouwdelen->SortOptions().CanSort = false;
  // Row 0 is the header and column 9 is calculated, so neither takes input. The name can be typed
  // in each row that has a line; a dimension only if the line's measurement has it. A line with
  // just a count and a width therefore opens columns 0, 1 and 2.
  grBouwdelen->OnIsEditable = [this](QObject*, int col, int row, bool& canEdit) {
    canEdit = false;
    if (GetReadOnly() || row < 1 || col >= KolomResultaten) return;
    auto* deel = dynamic_cast<TconcrBouwdeel*>(grBouwdelen->GetRowObject(row));
    if (deel == nullptr) return;
    canEdit = col == 0 || deel->GetMeetstaat()->FindAfmeting(KolomKlasse(col)) != nullptr;
  };
  // Asks OnIsEditable instead of repeating its rules, so the colour and the real behaviour can't
  // drift apart. In a read-only window this colours each cell below the header.
  grBouwdelen->OnGetCellFormat = [this](QObject*, int col, int row, TGridDrawState,
                                        TFormatOptions& format, TEditorKind&) {
    if (row < 1) return;
    if (col > 0) format.AlignmentHorz = taRightJustify;
    bool bewerkbaar = false;
    grBouwdelen->OnIsEditable(grBouwdelen, col, row, bewerkbaar);
    if (!bewerkbaar) format.Brush.Color = MeetstaatAlleenLezen;
  };
  grBouwdelen->OnCellValidate = [this](QObject*, int col, int row, const std::string& oud,
                                       std::string& nieuw,
                                       bool& geldig) { ValideerCel(col, row, oud, nieuw, geldig); };
  grBouwdelen->OnEnterLastCell = [this](int& col, int& row) { EnterLastCell(col, row); };
  grBouwdelen->OnClick = [this](QObject*) { UpdateActions(); };
  // Remembers the line itself and not its row number; the drop looks up the row again from the
  // line.
  grBouwdelen->OnStartDrag = [this](QObject*) { gesleept_ = HuidigDeel(); };
  grBouwdelen->OnEndDrag = [this](QObject*, QObject*, int, int) {
    gesleept_ = nullptr;
    trash_->ShowClosed();
  };
  // Takes only a row dragged from this same grid, and only below the header: the mouse height is
  // turned into a row number, which has to be above 0.
  grBouwdelen->OnDragOver = [this](QObject*, QObject* bron, int, int y, TDragState, bool& accept) {
    accept = bron == grBouwdelen && gesleept_ != nullptr && grBouwdelen->MouseCoord(0, y).Y > 0;
  };
  grBouwdelen->OnDragDrop = [this](QObject*, QObject* bron, int, int y) {
    if (bron != grBouwdelen || gesleept_ == nullptr) return;
    const int naar = grBouwdelen->MouseCoord(0, y).Y;
    // A child index counts from 0 and a row from 1 because of the header, hence the + 1. If the
    // line isn't found, an index of -1 gives row 0 and the test below drops the move.
    const int van = regel_->IndexOfChild(0, gesleept_) + 1;
    if (naar > 0 && van > 0) VerplaatsRij(van, naar);
  };
  // The first handler decides during the drag whether the bin opens and accepts, the second does
  // the removal. The removal runs through the same method as the button, so it works on the
  // current row and respects the enabled state of that action.
  trash_->SetDropHandlers(
      [this](QDragMoveEvent*) {
        const bool open = HuidigDeel() != nullptr && !GetReadOnly() && !regel_->IsCalcLocked();
        if (open) trash_->ShowOpen();
        return open;
      },
      [this](QDropEvent*) {
        VerwijderConcrBouwdeel();
        trash_->ShowClosed();
      });
  resize(900, 560);
}

QAction* TOfferteRegelForm::Actie(const std::string& naam) const {
  return FindNamedAction(acties_, naam);
}

// Runs the window for one line and returns the modal result. The line and the list of visited
// lines are kept as plain pointers, so both have to outlive the call. The start arguments place
// the cursor once, in Initialise, and may be nullptr.
int TOfferteRegelForm::Execute(TProjectDeelRegel& regel, bool readOnly, TconcrBouwdeel* startDeel,
                               TClass startAfmeting, TIdList& bezocht) {
  SetReadOnly(readOnly);
  AddReadOnlySuffix();
  startDeel_ = startDeel;
  startAfmeting_ = startAfmeting;
  ZYL_ASSERT(regel.GetBouwdeel() != nullptr,
             "UI\\OfferteRegelFormU: een regel zonder bouwdeel heeft geen meetstaat");
  // Has to be set before the window is shown, since Initialise and LoadRegel use regel_ without
  // testing it.
  regel_ = &regel;
  bezocht_ = &bezocht;
  // The first line counts as visited too; Volgende and Vorige hand the same list to StapNaarRegel.
  bezocht.Add(&regel);
  const int result = ShowModal();
  // Without this test a window that never loaded its columns would store the widths of the bare
  // grid over the saved ones.
  if (kolommenGeladen_) SaveGridColumns(grBouwdelen);
  return result;
}

// Defaulted here and not in the header, because the unique_ptr to TPrjMenuInit needs the complete
// type to delete it and the header only declares that class.
TOfferteRegelForm::~TOfferteRegelForm() = default;

void TOfferteRegelForm::Initialise() {
  TZylBaseForm::Initialise();
  // Adds the document and archive menus once; a second call would otherwise add them again to the
  // same menu bar.
  if (!prjMenu_) {
    prjMenu_ = MaakProjectDocumentMenu(bestandMenu_, regel_->GetProject(), IsInvoerModus());
    KopieerArchiefMenu(this, menuBalk_);
  }
  ZetKopHoogte();
  LoadRegel(false);
  if (startDeel_ != nullptr) {
    // A start line that is no child of this line gives no row above 0, and the cursor stays where
    // LoadRegel put it. Without a start dimension KolomVan gives 0, so the cursor lands on the
    // name.
    const int row = regel_->IndexOfChild(0, startDeel_) + 1;
    if (row > 0) grBouwdelen->GotoCell(std::max(0, KolomVan(startAfmeting_)), row, true);
  }
}

bool TOfferteRegelForm::GetModified() {
  return regel_ != nullptr && regel_->NeedsSaving();
}

// Gives nullptr on the header and on the blank row that FillRows keeps when the line has no
// children, so callers have to test the result.
TconcrBouwdeel* TOfferteRegelForm::HuidigDeel() const {
  const int row = grBouwdelen->Row();
  return row > 0 ? dynamic_cast<TconcrBouwdeel*>(grBouwdelen->GetRowObject(row)) : nullptr;
}

// Runs on each load, because the building part decides whether the second and third dimension
// columns are called "lengte" or "breedte", and stepping can bring another building part.
void TOfferteRegelForm::ZetKoppen() {
  TUnit& eenheid = MeetstaatLengteEenheid();
  const std::string unit = "(" + eenheid.GetName() + ")";
  const bool lengte =
      regel_->GetBouwdeel() != nullptr && regel_->GetBouwdeel()->GetHernoembreedte();
  const std::string breedte = lengte ? "lengte" : "breedte";
  const std::string koppen[MeetstaatKolommen] = {"omschrijving",
                                                 "aantal",
                                                 breedte + "\n" + unit,
                                                 breedte + "\n(aantal)",
                                                 "hoogte\n" + unit,
                                                 "hoogte\n(aantal)",
                                                 "ontwikkelde\nmaat " + unit,
                                                 "extralengte\n" + unit,
                                                 "extralengte\n(aantal)",
                                                 "afmetingen"};
  for (int c = 0; c < MeetstaatKolommen; ++c)
    grBouwdelen->SetCells(c, 0, koppen[c]);
  // The stored columns are read once per window. Reading them again on each step would undo widths
  // the user has just dragged.
  if (!kolommenGeladen_) {
    LoadGridColumnsList(grBouwdelen, nullptr, false);
    kolommenGeladen_ = true;
  }
}

void TOfferteRegelForm::ZetKopHoogte() {
  // A grid 400 pixels high asks for 26 pixels; if the default row height is larger, that one wins.
  const int hoogte = static_cast<int>(std::lround(grBouwdelen->height() * 0.065));
  grBouwdelen->SetRowHeights(0, std::max(grBouwdelen->DefaultRowHeight(), hoogte));
}

void TOfferteRegelForm::resizeEvent(QResizeEvent* event) {
  TZylBaseForm::resizeEvent(event);
  // The header height is a share of the grid's height, so it is worked out again after each
  // resize.
  ZetKopHoogte();
}

// Shows regel_ from scratch, both at opening and after a step. naarEinde is true only when
// stepping and asks for the cursor at the end of the last row instead of at the first name.
void TOfferteRegelForm::LoadRegel(bool naarEinde) {
  TProject* project = regel_->GetProject();
  lblOmschrijving->setText(ToQString(project != nullptr ? project->GetOmschrijving() : ""));
  TKlant* klant = project != nullptr ? project->GetKlant() : nullptr;
  lblKlantnaam->setText(ToQString(klant != nullptr ? klant->GetVolledigeNaam() : ""));
  auto wrapper = createPrjDeelWrapper(regel_);
  // A line can lack a main part or a part; the label then stays empty.
  auto naam = [](TCalcElt* e) {
    return e != nullptr ? createPrjDeelWrapper(e)->GetNaam() : std::string();
  };
  lblHoofdProjectdeel->setText(ToQString(naam(wrapper->GetHoofdProjectdeel())));
  lblProjectdeel->setText(ToQString(naam(wrapper->GetProjectdeel())));
  TBouwdeel* bouwdeel = regel_->GetBouwdeel();
  lblBouwdeelSoort->setText(
      ToQString(bouwdeel != nullptr ? regel_->GetName() : "nog niet toegewezen"));
  lblOndergrond->setText(ToQString(bouwdeel != nullptr && bouwdeel->GetOndergrond() != nullptr
                                       ? bouwdeel->GetOndergrond()->GetName()
                                       : "nog niet toegewezen"));
  Label3->setText(ToQString(Format("Bouwdeelsoort: %s", regel_->GetName())));
  ZetKoppen();
  // An empty line gets one row to type in straight away. If it is left untouched, done takes it
  // out again.
  if (regel_->ConcrBouwdeelCount() == 0 && !GetReadOnly())
    regel_->AddConcrBouwdeel(new TconcrBouwdeel(regel_, bouwdeel), true);
  FillRows();
  regel_->ResetAfmetingen();
  ShowTotals();
  const int laatste = grBouwdelen->RowCount() - 1;
  auto* laatsteDeel = dynamic_cast<TconcrBouwdeel*>(grBouwdelen->GetRowObject(laatste));
  // The cursor goes to the last dimension column of the last row only if that row holds something;
  // an untouched one sends it to the first name, as at opening.
  if (!naarEinde || laatsteDeel == nullptr || LastRowUntouched(*laatsteDeel))
    grBouwdelen->GotoCell(0, 1, true);
  else
    grBouwdelen->GotoCell(KolomResultaten - 1, laatste, true);
  grBouwdelen->setFocus();
  UpdateActions();
}

// Rebuilds the rows from the children of the line. The results column is not written here, so
// ShowTotals has to follow, or old results would stand beside rows that have moved.
void TOfferteRegelForm::FillRows() {
  grBouwdelen->BeginUpdate();
  const int n = regel_->ConcrBouwdeelCount();
  // There is at least one row below the header: 0 children give 2 rows, 3 children give 4.
  grBouwdelen->SetRowCount(std::max(2, n + 1));
  for (int c = 0; c < MeetstaatKolommen; ++c)
    grBouwdelen->SetCells(c, 1, "");
  // With no children, row 1 would otherwise still point to a line that has been removed, and
  // HuidigDeel would return it.
  grBouwdelen->SetRowObject(1, nullptr);
  for (int i = 0; i < n; ++i) {
    grBouwdelen->SetRowObject(i + 1, regel_->GetConcrBouwdeel(i));
    FillRow(i + 1);
  }
  grBouwdelen->EndUpdate();
  UpdateActions();
}

// Writes the name and the dimensions back from the line, so the grid shows what is stored and not
// what was typed. A dimension the measurement doesn't have gives an empty cell; the results column
// is left to ShowTotals.
void TOfferteRegelForm::FillRow(int row) {
  auto* deel = dynamic_cast<TconcrBouwdeel*>(grBouwdelen->GetRowObject(row));
  if (deel == nullptr) return;
  const TMeetstaat& m = *deel->GetMeetstaat();
  TUnit& eenheid = MeetstaatLengteEenheid();
  grBouwdelen->SetCells(0, row, deel->GetName());
  grBouwdelen->SetCells(1, row, AantalAsString(m));
  // The same columns for which IsLengteMaat is true.
  for (int col : {2, 4, 6, 7}) {
    TAfmeting* a = m.FindAfmeting(KolomKlasse(col));
    grBouwdelen->SetCells(
        col, row, a != nullptr ? LengteAlsTekst(static_cast<TMoney>(a->GetWaarde()), eenheid) : "");
  }
  grBouwdelen->SetCells(3, row, BreedteAantalAsString(m));
  grBouwdelen->SetCells(5, row, HoogteAantalAsString(m));
  TAfmeting* extraAantal = m.FindAfmeting(TExtraLengteAantal::StaticClass());
  grBouwdelen->SetCells(
      8, row,
      extraAantal != nullptr
          ? RegelZonderNullen(static_cast<TMoney>(extraAantal->GetIntWaarde()) * 10000)
          : "");
}

// Adds up the count, the area and the length over the children and writes the results of each row
// on the way. The flags remember whether at least one row yielded an area or a length; without one
// the label shows a bare 0.
void TOfferteRegelForm::ShowTotals() {
  TMoney totOpp = 0, totLengte = 0;
  bool heeftOpp = false, heeftLengte = false;
  TMoney aantal = 0;
  for (int i = 0; i < regel_->ConcrBouwdeelCount(); ++i) {
    TconcrBouwdeel* deel = regel_->GetConcrBouwdeel(i);
    // A row left empty goes when the window closes: it counts for nothing.
    if (!IsLegeMeetregel(*deel)) {
      aantal += static_cast<TMoney>(deel->GetAantal()) * 10000;
      bool o = false, l = false;
      TMoney opp = 0, omtrek = 0;
      OmtrekEnOppervlakte(*deel, false, l, opp, omtrek, o);
      heeftOpp = heeftOpp || o;
      heeftLengte = heeftLengte || l;
      totOpp += opp;
      totLengte += omtrek;
    }
    // The results of the row: every formula but counts and own dimensions.
    std::string tekst;
    std::unique_ptr<TFormuleAfmetingListO> uitkomsten = BerekenFormuleAfmetingen(*deel);
    // The list may be nullptr; the row then gets an empty results cell, which also clears what
    // stood there before.
    for (int j = 0; uitkomsten != nullptr && j < uitkomsten->Count(); ++j) {
      TFormuleAfmeting* f = uitkomsten->Get(j);
      if (f->GetFormule() == nullptr || f->GetFormule()->HasEigenAfmeting()) continue;
      const TClass soort = f->GetResultAfmetingClass();
      if (soort == TAantalAfmeting::StaticClass()) continue;
      const char* unit = soort == TOppervlakteAfmeting::StaticClass() ? "m2"
                         : soort == TOmtrekAfmeting::StaticClass()    ? "m"
                                                                      : "st.";
      // With the decimals the statement prints and the quote works with.
      tekst += NumberText(static_cast<TMoney>(f->GetWaarde()), 0, 4) + " " + unit + "\\";
    }
    if (!tekst.empty() && tekst.back() == '\\') tekst.pop_back();
    const int row = i + 1;
    // Keeps a child without a row in the grid from being written outside it.
    if (row < grBouwdelen->RowCount()) grBouwdelen->SetCells(KolomResultaten, row, tekst);
  }
  lblTotOpp->setText(ToQString(heeftOpp ? NumberText(totOpp, 2, 4) : "0"));
  lblTotLengte->setText(ToQString(heeftLengte ? NumberText(totLengte, 2, 4) : "0"));
  lblTotAantal->setText(ToQString(RegelZonderNullen(aantal)));
  lblFactor->setText(QString::number(regel_->GetTotaalAantal()));
}

// Takes a typed value into the line. The name is stored as it is; a dimension is checked first and
// then converted. On a refusal geldig becomes false and the old text returns, otherwise nieuw
// leaves with the text the cell has to show.
void TOfferteRegelForm::ValideerCel(int col, int row, const std::string& oud, std::string& nieuw,
                                    bool& geldig) {
  auto* deel = dynamic_cast<TconcrBouwdeel*>(grBouwdelen->GetRowObject(row));
  if (deel == nullptr) return;
  if (col == 0) {
    deel->SetName(nieuw);
    return;
  }
  const TClass cls = KolomKlasse(col);
  TAfmeting* afmeting = cls != nullptr ? deel->GetMeetstaat()->FindAfmeting(cls) : nullptr;
  if (afmeting == nullptr) return;
  std::string melding = afmeting->CheckWaarde(nieuw);
  if (melding.empty()) {
    // Text that passed CheckWaarde can still fail to convert. The exception is caught here, and
    // its text takes the same road as a refusal by the check.
    try {
      if (IsLengteMaat(cls)) {
        bool afgerond = false;
        const TMoney waarde = LengteUitTekst(nieuw, MeetstaatLengteEenheid(), &afgerond);
        afmeting->SetWaarde(waarde);
        // The grid keeps a length to a tenth of a millimetre: a longer one
        // typed is rounded, and said so, since the statement prints and
        // works with what is kept.
        if (afgerond)
          ShowPlainMessage(LengteAfgerondMelding(nieuw, waarde, MeetstaatLengteEenheid()));
        nieuw = LengteAlsTekst(waarde, MeetstaatLengteEenheid());
      } else if (cls == TAantalAfmeting::StaticClass()) {
        // The count is handed over as text, while the remaining count dimensions have to be a
        // whole number, which StrToIntStrict converts.
        afmeting->SetWaardeAsString(nieuw);
      } else {
        afmeting->SetIntWaarde(StrToIntStrict(nieuw));
      }
    } catch (const std::exception& e) {
      melding = e.what();
    }
  }
  if (!melding.empty()) {
    ShowMessageBeep(melding);
    geldig = false;
    nieuw = oud;
    return;
  }
  // The totals follow once the edit is over.
  QMetaObject::invokeMethod(
      this,
      [this] {
        if (regel_ == nullptr) return;
        regel_->ResetAfmetingen();
        ShowTotals();
      },
      Qt::QueuedConnection);
  // FillRow writes the whole row, this cell included. A length keeps the text converted above; a
  // count takes over the text FillRow made from the stored value.
  const std::string getypt = nieuw;
  FillRow(row);
  nieuw = IsLengteMaat(cls) ? getypt : grBouwdelen->Cells(col, row);
}

// A row without a line passes, as there is nothing to check. If CheckValues refuses without naming
// a dimension, the cursor stays where it is.
bool TOfferteRegelForm::ControleerRij(int row) {
  auto* deel = dynamic_cast<TconcrBouwdeel*>(grBouwdelen->GetRowObject(row));
  if (deel == nullptr) return true;
  TClass laatste = nullptr;
  if (CheckValues(*deel, laatste)) return true;
  if (laatste != nullptr) grBouwdelen->GotoCell(KolomVan(laatste), row, true);
  return false;
}

// Also reachable without the button, hence the test on the action, which carries the rules of
// UpdateActions.
void TOfferteRegelForm::NieuwConcrBouwdeel() {
  if (!Actie("NieuwConcrBouwdeel")->isEnabled()) return;
  // The value still in the editor has to be in the line before the row is checked, or a dimension
  // just typed would count as missing.
  CommitGridEdit();
  if (HuidigDeel() != nullptr && !ControleerRij(grBouwdelen->Row())) return;
  regel_->AddConcrBouwdeel(new TconcrBouwdeel(regel_, regel_->GetBouwdeel()), true);
  FillRows();
  // The header is row 0, so the number of children is also the number of the last row, where the
  // new line stands.
  grBouwdelen->GotoCell(0, regel_->ConcrBouwdeelCount(), true);
  grBouwdelen->setFocus();
  ShowTotals();
}

// Continues typing on a new row with the same set of dimensions as the last one. The two
// references tell the grid where the cursor goes; a return without setting them leaves the grid's
// own choice.
void TOfferteRegelForm::EnterLastCell(int& nextCol, int& nextRow) {
  const int row = grBouwdelen->RowCount() - 1;
  if (!ControleerRij(row)) {
    // ControleerRij may have moved the cursor to the missing dimension. Passing on that cell keeps
    // the grid from moving away from it.
    nextCol = grBouwdelen->Col();
    nextRow = grBouwdelen->Row();
    return;
  }
  auto* laatste = dynamic_cast<TconcrBouwdeel*>(grBouwdelen->GetRowObject(row));
  if (laatste == nullptr || GetReadOnly() || regel_->IsCalcLocked()) return;
  std::unique_ptr<TIDObject> kloon = laatste->Clone();
  auto* kopie = dynamic_cast<TconcrBouwdeel*>(kloon.get());
  if (kopie == nullptr) return;
  // The clone is released only after the cast has succeeded; on a failed cast the unique_ptr still
  // deletes it.
  kloon.release();
  kopie->SetOwner(regel_);
  kopie->SetName("");
  TMeetstaat* m = kopie->GetMeetstaat();
  for (int i = 0; i < m->AfmetingCount(); ++i) {
    TAfmeting* a = m->GetAfmeting(i);
    // The row is copied for its dimensions, not its values. Counts start at 1 and the other
    // dimensions are cleared, so only the sizes remain to be typed.
    if (Is<TAantalAfmeting>(a) || a->IsGeheel())
      a->SetIntWaarde(1);
    else
      a->clear();
  }
  regel_->AddConcrBouwdeel(kopie, true);
  FillRows();
  nextCol = 0;
  nextRow = regel_->ConcrBouwdeelCount();
  ShowTotals();
}

// Unlike EnterLastCell this keeps the name and the values of the copied line.
void TOfferteRegelForm::KopieerConcrBouwdeel() {
  TconcrBouwdeel* deel = HuidigDeel();
  if (deel == nullptr || !Actie("KopieerConcrBouwdeel")->isEnabled()) return;
  // Before the clone is made, so that the copy includes the value still being typed.
  CommitGridEdit();
  std::unique_ptr<TIDObject> kloon = deel->Clone();
  auto* kopie = dynamic_cast<TconcrBouwdeel*>(kloon.get());
  if (kopie == nullptr) return;
  kloon.release();
  kopie->SetOwner(regel_);
  regel_->AddConcrBouwdeel(kopie, true);
  FillRows();
  grBouwdelen->GotoCell(0, regel_->ConcrBouwdeelCount(), true);
  ShowTotals();
}

void TOfferteRegelForm::VerwijderConcrBouwdeel() {
  TconcrBouwdeel* deel = HuidigDeel();
  if (deel == nullptr || !Actie("VerwijderConcrBouwdeel")->isEnabled()) return;
  // Read before the removal, because FillRows can change the row count and with it the current
  // cell.
  const int row = grBouwdelen->Row();
  const int col = grBouwdelen->Col();
  regel_->RemoveConcrBouwdeel(deel, true);
  FillRows();
  const int n = regel_->ConcrBouwdeelCount();
  // Stays on the same row number, which now shows the next line, or goes to the new last one:
  // removing row 3 of 3 leaves 2 lines and min(3, 2) gives row 2.
  if (n > 0) grBouwdelen->GotoCell(col, std::min(row, n), true);
  regel_->ResetAfmetingen();
  ShowTotals();
}

void TOfferteRegelForm::WisAlleBouwdelen() {
  if (!Actie("WisAlleBouwdelen")->isEnabled()) return;
  if (AskYesNo("Verwijderen regel?", "Wil u alle regels wissen?", mrNo) != mrOk) return;
  // From back to front, because each removal shifts the indexes of the children behind it.
  for (int i = regel_->ConcrBouwdeelCount() - 1; i >= 0; --i)
    regel_->RemoveConcrBouwdeel(regel_->GetConcrBouwdeel(i), true);
  FillRows();
  regel_->ResetAfmetingen();
  ShowTotals();
}

// No line in that direction leaves the window on the present one.
void TOfferteRegelForm::GaNaar(TProjectDeelRegel* ander) {
  if (ander == nullptr) return;
  regel_ = ander;
  LoadRegel(true);
}

void TOfferteRegelForm::Volgende() {
  // The typed value belongs to the present line and has to be stored before regel_ points to
  // another one.
  CommitGridEdit();
  GaNaar(StapNaarRegel(*regel_, true, *bezocht_));
}

void TOfferteRegelForm::Vorige() {
  CommitGridEdit();
  GaNaar(StapNaarRegel(*regel_, false, *bezocht_));
}

// Takes row numbers, counted from 1, while the line counts its children from 0: moving row 4 to
// row 2 becomes child 3 to child 1. A row outside the lines or a move to the same row changes
// nothing.
void TOfferteRegelForm::VerplaatsRij(int van, int naar) {
  if (GetReadOnly() || regel_->IsCalcLocked()) return;
  const int n = regel_->ConcrBouwdeelCount();
  if (van < 1 || naar < 1 || van > n || naar > n || van == naar) return;
  regel_->MoveConcrBouwdeel(van - 1, naar - 1);
  FillRows();
  grBouwdelen->GotoCell(grBouwdelen->Col(), naar, true);
  ShowTotals();
}

// Sets the enabled state that the editing methods test themselves, so it has to run after changes
// to the rows, the cursor or the line. Before Execute has set a line there is nothing to decide.
void TOfferteRegelForm::UpdateActions() {
  if (regel_ == nullptr) return;
  const bool vrij = !GetReadOnly() && !regel_->IsCalcLocked();
  const bool huidig = HuidigDeel() != nullptr;
  Actie("NieuwConcrBouwdeel")->setEnabled(vrij && regel_->GetBouwdeel() != nullptr);
  Actie("VerwijderConcrBouwdeel")->setEnabled(vrij && huidig);
  Actie("KopieerConcrBouwdeel")->setEnabled(vrij && huidig);
  Actie("WisAlleBouwdelen")->setEnabled(vrij && regel_->ConcrBouwdeelCount() > 0);
  TBaseCalc* calc = regel_->GetCalc();
  // NextRegel can also give back the line itself; that is no step, so the action is switched off
  // then as well.
  Actie("actNextBouwdeel")
      ->setEnabled(calc != nullptr && calc->NextRegel(regel_) != nullptr &&
                   calc->NextRegel(regel_) != regel_);
}

// Every way out ("Sluit", Ctrl+W, Escape, the close box) takes the typed
// value and leaves no empty row behind to be counted, stored or reported.
void TOfferteRegelForm::done(int result) {
  // Has to come before the empty rows are removed: a row whose only value is still in the editor
  // would otherwise be seen as empty and lost.
  CommitGridEdit();
  if (regel_ != nullptr && !GetReadOnly()) RemoveEmptyConcrBouwdelen(*regel_);
  TZylBaseForm::done(result);
}
