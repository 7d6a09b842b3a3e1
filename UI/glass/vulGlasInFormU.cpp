/*
 * Shows the panes of one line as grid rows and passes every edit to stand_, which holds the rules
 * and returns the texts to display. Execute has to run first because it creates stand_; the
 * handlers made in the constructor therefore test it for null. Grid row r stands for pane r - 1,
 * since row 0 holds the headers. Adding or removing a pane refills the whole grid, while changing
 * one pane rewrites just its row. Ok is refused while a pane has no article, and closing by other
 * means than Ok or Cancel asks for confirmation.
 */
#include "UI/glass/vulGlasInFormU.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "All/widgets/zylComponents.h"
#include "All/widgets/zylControls.h"
#include "All/zylText.h"
#include "classes/ports/baseSessionUIu.h"
#include "UI/glass/kiesGlasFormU.h"
#include "classes/Glas/ruitU.h"
#include "classes/bouwdeelU.h"
#include "classes/calcU.h"
#include "classes/glasCalculatorU.h"
#include "classes/klantU.h"
#include "classes/profielU.h"
#include "classes/projectU.h"
#include "classes/projectdeelU.h"
#include "compon/SortGrid.h"
#include "compon/gridHintFormU.h"
#include "compon/guardedU.h"
#include "compon/setup.h"

namespace {

// The building part of insulating glass; 140 is single glass.
constexpr int kIsolatieGlasBouwdeelId = 141;

// Judgements without a colour of their own fall back to black, the same colour the number columns
// get.
TZylColor OordeelKleur(TOordeelKleur kleur) {
  switch (kleur) {
    case TOordeelKleur::Paars:
      return 0x800080;
    case TOordeelKleur::Groen:
      return 0x008000;
    case TOordeelKleur::Rood:
      return clRed;
    default:
      return clBlack;
  }
}

}  // namespace

TvulGlasInForm::TvulGlasInForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner),
      edKlant_(new QLineEdit(TopPanel())),
      edProject_(new QLineEdit(TopPanel())),
      grid_(new TSortGrid(TopPanel())) {
  OkAction()->setText(QStringLiteral("Ok"));
  CancelAction()->setText(QStringLiteral("Afbreken"));
  edKlant_->setReadOnly(true);
  edProject_->setReadOnly(true);
  // Registers each action in acties_ under its name. UpdateActies looks actions up by these exact
  // strings, so a name changed here must be changed there too.
  auto actie = [this](const char* naam, const char* caption, const char* hint,
                      std::function<void()> handler) {
    return NamedAction(*this, acties_, naam, caption, hint, std::move(handler));
  };
  QAction* kies =
      actie("KiesRuit", "Kies ruit", "Kies een soort ruit (fabrikant, dikte) bij de huidige regel",
            [this] { KiesRuit(); });
  QAction* nieuw = actie("NieuweRuit", "Nieuwe ruit",
                         "Vul een nieuwe regel voor een nieuwe ruit toe", [this] { NieuweRuit(); });
  QAction* verwijder = actie("VerwijderRuit", "Verwijder ruit",
                             "Verwijder geselecteerde regel (ruit)", [this] { VerwijderRuit(); });
  QAction* alles =
      actie("VerwijderAlleRuiten", "Verwijder alle ruiten", "", [this] { VerwijderAlleRuiten(); });
  auto* menu = new QMenuBar(this);
  QMenu* bestand = menu->addMenu(QStringLiteral("Bestand"));
  bestand->addAction(CancelAction());
  bestand->addAction(OkAction());
  QMenu* ruit = menu->addMenu(QStringLiteral("Ruit"));
  // These menu entries are separate actions that merely trigger the named ones, so UpdateActies
  // does not grey them out. That is one reason why the methods behind them check for a usable row
  // or state themselves.
  ruit->addAction(QStringLiteral("Nieuw"), nieuw, &QAction::trigger);
  ruit->addAction(QStringLiteral("Verwijder"), verwijder, &QAction::trigger);
  ruit->addAction(QStringLiteral("Verwijder alles"), alles, &QAction::trigger);
  auto* balk = new QToolBar(QStringLiteral("Ruit"), TopPanel());
  // The toolbar holds the named actions themselves, so their enabled state shows directly on its
  // buttons.
  for (QAction* a : {nieuw, verwijder, alles, kies})
    balk->addAction(a);

  auto* klantKnop = new QPushButton(QStringLiteral("..."), TopPanel());
  auto* projectKnop = new QPushButton(QStringLiteral("..."), TopPanel());
  // The name is read again after the dialog because the customer may have been edited in it. A
  // locked calculation is passed on as a flag, so the data can still be opened.
  Guarded::connect(klantKnop, &QAbstractButton::clicked, this, [this] {
    if (project_ == nullptr || project_->GetKlant() == nullptr || gSessionUI == nullptr) return;
    gSessionUI->ShowKlantGegevens(*project_->GetKlant(), project_->IsCalcLocked(), false, this);
    edKlant_->setText(ToQString(project_->GetKlant()->GetVolledigeNaam()));
  });
  Guarded::connect(projectKnop, &QAbstractButton::clicked, this, [this] {
    if (project_ == nullptr || gSessionUI == nullptr) return;
    bool gewijzigd = false;
    gSessionUI->ShowProjectInfo(*project_, project_->IsCalcLocked(), false, this, gewijzigd);
    edProject_->setText(ToQString(project_->GetOmschrijving()));
  });

  grid_->setObjectName(QStringLiteral("grRuiten"));
  SetTag(grid_, 41);
  grid_->SetFixedCols(0);
  grid_->SetColCount(vgKolommen);
  // Sorting must stay off: the pane index is derived from the row number, and reordered rows would
  // send edits to the wrong pane.
  grid_->SortOptions().CanSort = false;
  grid_->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing |
                    goEditing);
  const char* koppen[vgKolommen] = {"Aantal",          "Breedte\nmm", "Hoogte\nmm",
                                    "Oppervlakte\nm2", "Gelaagd",     "Gehard",
                                    "Gefigureerd",     "Soort\nglas", "Volgens\nNEN"};
  for (int c = 0; c < vgKolommen; ++c)
    grid_->SetCells(c, 0, koppen[c]);
  // The upper bound on row excludes the blank row that remains when there are no panes. Area and
  // NEN are missing from the columns because they are results, not input.
  grid_->OnIsEditable = [this](QObject*, int col, int row, bool& canEdit) {
    canEdit = row > 0 && stand_ && row <= stand_->Aantal() &&
              (col == vgAantal || col == vgBreedte || col == vgHoogte || col == vgSoort ||
               col == vgGelaagd || col == vgGehard || col == vgGefigureerd);
  };
  grid_->OnGetCellFormat = [this](QObject*, int col, int row, TGridDrawState, TFormatOptions& f,
                                  TEditorKind& kind) {
    if (row == 0 || !stand_ || row > stand_->Aantal()) return;
    // Relies on the number columns (count, width, height, area) coming first in the column order;
    // a column inserted before the area would be right-aligned as well.
    if (col <= vgOppervlakte) {
      f.AlignmentHorz = taRightJustify;
      f.Font.Color = clBlack;
    } else if (col == vgGelaagd || col == vgGehard || col == vgGefigureerd) {
      kind = ekCheckBox;
    } else if (col == vgSoort) {
      kind = ekEllipsis;
    } else if (col == vgNEN) {
      // The judgement is asked from the state at each paint, so the colour follows the pane
      // without being stored in the grid.
      const int i = row - 1;
      f.AlignmentHorz = taCenter;
      f.Font.Style |= fsBold;
      f.Font.Color = OordeelKleur(NENOordeelKleur(stand_->Oordeel(i), stand_->TeDik(i)));
    }
  };
  grid_->OnGetChecked = [this](QObject*, int col, int row, bool& checked) {
    if (!stand_ || row < 1 || row > stand_->Aantal()) return;
    const int i = row - 1;
    checked = col == vgGelaagd  ? stand_->Gelaagd(i)
              : col == vgGehard ? stand_->Gehard(i)
                                : stand_->Gefigureerd(i);
  };
  // The state decides what a click does to the pane, so the whole row is read back instead of just
  // setting the clicked box.
  grid_->OnSetChecked = [this](QObject*, int col, int row, bool aan) {
    if (!stand_ || row < 1 || row > stand_->Aantal()) return;
    stand_->KlikEigenschap(row - 1, col, aan);
    VulRij(row - 1);
  };
  grid_->OnCellValidate = [this](QObject*, int col, int row, const std::string&, std::string& nieuw,
                                 bool& valid) {
    if (!stand_ || row < 1 || row > stand_->Aantal()) return;
    // An empty message means the value was accepted. On a refusal the row is not rewritten and the
    // grid is told the input is invalid.
    const std::string melding = stand_->ZetCel(row - 1, col, nieuw);
    if (!melding.empty()) {
      valid = false;
      ShowMessageBeep(melding);
      return;
    }
    // Hands the grid the state's own text for the cell, so that what stays visible is the stored
    // value and not the characters as typed.
    nieuw = stand_->CelTekst(row - 1, col);
    VulRij(row - 1);
  };
  // The row is selected first because KiesRuit works on the current row and takes no index.
  grid_->OnSetEllipsis = [this](QObject*, int, int row) {
    SelecteerRuit(row - 1);
    KiesRuit();
  };
  // Leaving the last cell adds a pane and moves on to it. The counts are compared because
  // NieuweRuit may refuse, and then the grid's own next cell is kept. With 3 panes the count
  // becomes 4, and grid row 4 is the new pane with index 3.
  grid_->OnEnterLastCell = [this](int& nextCol, int& nextRow) {
    const int voor = stand_ ? stand_->Aantal() : 0;
    NieuweRuit();
    if (stand_ && stand_->Aantal() > voor) {
      nextCol = 0;
      nextRow = stand_->Aantal();
    }
  };
  // Gives a hint only over the glass kind of a pane that already has an article; the other cells
  // return false before the hint is touched.
  grid_->SetOnGetHint(
      [this](QObject*, int, int, int col, int row, int&, int&, TGridHintform* hint) {
        if (col != vgSoort || !stand_ || row < 1 || row > stand_->Aantal()) return false;
        TRuit* ruit = stand_->Ruit(row - 1)->GetRuit();
        if (ruit == nullptr) return false;
        hint->SetCaption(ruit->GetName() + " " + ruit->GetOmschrijving());
        return true;
      });
  grid_->OnClick = [this](QObject*) { UpdateActies(); };

  auto* kop = new QGridLayout;
  kop->addWidget(new QLabel(QStringLiteral("Klant"), TopPanel()), 0, 0);
  kop->addWidget(edKlant_, 0, 1);
  kop->addWidget(klantKnop, 0, 2);
  kop->addWidget(new QLabel(QStringLiteral("Project"), TopPanel()), 1, 0);
  kop->addWidget(edProject_, 1, 1);
  kop->addWidget(projectKnop, 1, 2);
  auto* layout = new QVBoxLayout(TopPanel());
  layout->setMenuBar(menu);
  layout->addWidget(balk);
  layout->addLayout(kop);
  layout->addWidget(grid_, 1);
  SetDesign(820, 420, 41);
}

TvulGlasInForm::~TvulGlasInForm() = default;

QAction* TvulGlasInForm::Actie(const std::string& naam) const {
  return FindNamedAction(acties_, naam);
}

// The line must belong to a TCalc, which the assertion checks. Both regel and ruiten are used by
// reference while the window is open, so the caller has to keep them alive.
int TvulGlasInForm::Execute(const std::string& caption, TProjectDeelRegel& regel,
                            TconcrRuitList& ruiten) {
  setWindowTitle(ToQString(caption));
  regel_ = &regel;
  project_ = regel.GetProject();
  auto* calc = dynamic_cast<TCalc*>(regel.GetCalc());
  ZYL_ASSERT(calc != nullptr, "glaswizard buiten een volledige calculatie");
  TGlasCalculator* calculator = calc->GetGlasCalculator();
  if (!calculator->IsCompleet()) {
    if (gSessionUI != nullptr) gSessionUI->ShowGlasInfo(*calc);
    // Tested again because the glass information window may have been closed without completing
    // the data. Returning here happens before a new state is made for these panes.
    if (!calculator->IsCompleet()) return mrCancel;
  }
  const bool isolerend =
      regel.GetBouwdeel() != nullptr && regel.GetBouwdeel()->GetID() == kIsolatieGlasBouwdeelId;
  Tprofiel* werkprofiel = project_ ? project_->GetProfiel() : nullptr;
  // Replaces the state of an earlier call. Without a project or a working profile the glass
  // profile passed is null.
  stand_ = std::make_unique<TvulGlasStand>(*calculator, ruiten, isolerend,
                                           werkprofiel ? werkprofiel->GetGlasProfiel() : nullptr);
  edKlant_->setText(project_ && project_->GetKlant()
                        ? ToQString(project_->GetKlant()->GetVolledigeNaam())
                        : QString());
  edProject_->setText(project_ ? ToQString(project_->GetOmschrijving()) : QString());
  LoadSettings();
  LoadBounds();
  LoadGridColumns(grid_, {}, false);
  // The two-line headers: 7.6 per cent of the grid's height.
  grid_->SetRowHeights(0, std::max(36, grid_->height() * 76 / 1000));
  // The -1 is the value HuidigeRuit gives when no pane is selected, so this asks for a pane
  // without a current one. The grid is filled afterwards, to include it, and only then can its
  // first row be selected.
  stand_->NieuweRuit(-1);
  VulGrid();
  SelecteerRuit(0);
  const int result = ShowModal();
  // Runs after Ok and Cancel alike, so column widths and bounds are remembered even when the panes
  // are not accepted.
  SaveSettings();
  return result;
}

void TvulGlasInForm::SaveSettings() {
  SaveGridColumns(grid_);
  SaveBounds();
}

// Converts the grid row to a pane index. The header gives -1 by itself, and without panes the
// blank row 1 gives 0, which is not below a count of 0 and so becomes -1 too.
int TvulGlasInForm::HuidigeRuit() const {
  if (!stand_) return -1;
  const int i = grid_->Row() - 1;
  return i >= 0 && i < stand_->Aantal() ? i : -1;
}

// An index outside the panes leaves the selection alone, so callers may pass 0 or a returned index
// without checking. The actions are refreshed in either case.
void TvulGlasInForm::SelecteerRuit(int i) {
  if (stand_ && i >= 0 && i < stand_->Aantal()) grid_->SetRow(i + 1);
  UpdateActies();
}

// Needs stand_ to exist; it is read here without a test.
void TvulGlasInForm::VulGrid() {
  grid_->BeginUpdate();
  grid_->ClearRows();
  // Keeps at least the header and one data row. Without panes that row has no content of its own,
  // which is why row 1 is blanked below before the panes are written.
  grid_->SetRowCount(std::max(2, stand_->Aantal() + 1));
  for (int c = 0; c < vgKolommen; ++c)
    grid_->SetCells(c, 1, "");
  for (int i = 0; i < stand_->Aantal(); ++i)
    VulRij(i);
  grid_->EndUpdate();
  UpdateActies();
}

void TvulGlasInForm::VulRij(int i) {
  grid_->SetRowObject(i + 1, stand_->Ruit(i));
  for (int c = 0; c < vgKolommen; ++c)
    grid_->SetCells(c, i + 1, stand_->CelTekst(i, c));
  // Colours and check boxes come from the callbacks and not from the cell texts, so the row is
  // repainted explicitly even if no text changed.
  grid_->InvalidateRow(i + 1);
}

void TvulGlasInForm::UpdateActies() {
  const bool gekozen = HuidigeRuit() >= 0;
  Actie("KiesRuit")->setEnabled(gekozen);
  Actie("VerwijderRuit")->setEnabled(gekozen);
  Actie("VerwijderAlleRuiten")->setEnabled(stand_ && stand_->Aantal() > 0);
}

// A pane that has an article opens the chooser on that article; one without opens it with the
// defaults held by the state. Cancelling the chooser leaves the pane as it was.
void TvulGlasInForm::KiesRuit() {
  const int i = HuidigeRuit();
  if (i < 0) return;
  TconcrRuit* ruit = stand_->Ruit(i);
  TKiesGlasForm kiezer(this);
  const int result =
      ruit->GetRuit() != nullptr
          ? kiezer.ExecuteVoorRuit("Kies glas", *ruit, stand_->Calculator())
          : kiezer.Execute("Kies glas", !stand_->IsIsolerend(), stand_->Calculator(), *ruit,
                           stand_->DefGlasSoort(), stand_->DefGefigureerd(), stand_->DefGelaagd());
  if (!IsOkOrYes(result)) return;
  stand_->KiesArtikel(i, kiezer.GetGekozenRuit(), kiezer.OpslaanInProfiel());
  VulRij(i);
}

void TvulGlasInForm::NieuweRuit() {
  if (!stand_) return;
  // A negative result means no pane was added, and the grid and selection then stay as they are.
  const int nieuw = stand_->NieuweRuit(HuidigeRuit());
  if (nieuw < 0) return;
  // Refilling comes before selecting, because the new pane's row does not exist in the grid until
  // then.
  VulGrid();
  SelecteerRuit(nieuw);
}

void TvulGlasInForm::VerwijderRuit() {
  const int i = HuidigeRuit();
  if (i < 0) return;
  // The state names the pane to select next. After the last pane is gone no index is in range, and
  // SelecteerRuit then just refreshes the actions.
  const int volgende = stand_->VerwijderRuit(i);
  VulGrid();
  SelecteerRuit(volgende);
}

void TvulGlasInForm::VerwijderAlleRuiten() {
  if (!stand_ || stand_->Aantal() == 0) return;
  stand_->VerwijderAlle();
  VulGrid();
}

void TvulGlasInForm::actOkExecute() {
  // Brings text still in the open cell editor into the state first; otherwise the check below and
  // the result would miss the last entry.
  CommitGridEdit();
  const int zonder = stand_ ? stand_->EersteZonderArtikel() : -1;
  // The first pane without an article is selected and reported, and returning without the base
  // call keeps the window open.
  if (zonder >= 0) {
    SelecteerRuit(zonder);
    ShowMessageBeep(stand_->ZonderArtikelMelding(zonder));
    return;
  }
  // Set before the base method closes the window, because closing can pass through reject or
  // closeEvent, where MagSluiten would otherwise ask for confirmation.
  zelfGesloten_ = true;
  TZylbaseDialogCancelOkForm::actOkExecute();
}

void TvulGlasInForm::actCancelExecute() {
  zelfGesloten_ = true;
  TZylbaseDialogCancelOkForm::actCancelExecute();
}

// Lets the window close at once after Ok or Cancel, and asks in the other cases.
bool TvulGlasInForm::MagSluiten() {
  if (zelfGesloten_) return true;
  return AskYesNoLines(
             "Stoppen met invullen van glas?",
             {"Als u het scherm op deze manier sluit gaan alle gegeven verloren.", "Afsluiten J/N"},
             mrNo) == mrOk;
}

void TvulGlasInForm::closeEvent(QCloseEvent* event) {
  if (!MagSluiten()) {
    event->ignore();
    return;
  }
  TZylbaseDialogCancelOkForm::closeEvent(event);
}

// Qt ends a dialog with reject on Escape, without a close event, so the question is needed on this
// path as well.
void TvulGlasInForm::reject() {
  if (MagSluiten()) TZylbaseDialogCancelOkForm::reject();
}
