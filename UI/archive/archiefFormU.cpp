// The project archive window and the reactivation dialog.
#include "UI/archive/archiefFormU.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "All/XStringList.h"
#include "All/invoerU.h"
#include "All/widgets/zylControls.h"
#include "All/zylText.h"
#include "DataAccess/programSessionU.h"
#include "UI/archive/core/archiefRegelsU.h"
#include "UI/baseForms/ZoekFormU.h"
#include "UI/baseForms/modalRunner.h"
#include "UI/brieven/prjMenuInitU.h"
#include "UI/formRegistryU.h"
#include "UI/main/core/prjMenuModelU.h"
#include "UI/sessionFormInterfacesU.h"
#include "classes/briefU.h"
#include "classes/namedLiSearcher.h"
#include "classes/ports/baseSessionUIu.h"
#include "compon/SortGrid.h"
#include "compon/guardedU.h"
#include "compon/setup.h"

namespace {

// Lets the user browse archived projects, view their quotation, order, invoice or documents
// read-only, delete them or make them active again. LaadProjecten fills the project list once, Vul
// copies it into the grid with the project as row object, and every action starts from the project
// of the selected row. Whatever changes the list must therefore call Vul again, or rows keep
// pointing at projects that have left it. While a viewer is open the session's current project is
// switched temporarily. A reactivated project can be handed to the caller of Execute, which also
// closes the window.
constexpr const char* kKanRijNietVinden = "Kan row niet vinden die bij het project hoort";
constexpr const char* kNietInLijst = "Het geselecteerde project staat niet in de lijst";

// Qt keeps override cursors on a stack, so these objects may nest, as when Verwijder holds one
// while Vul makes another. Copying is deleted because a copy would restore once more than was set.
class TArchiefWachtCursor {
 public:
  TArchiefWachtCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TArchiefWachtCursor() { QApplication::restoreOverrideCursor(); }
  TArchiefWachtCursor(const TArchiefWachtCursor&) = delete;
  TArchiefWachtCursor& operator=(const TArchiefWachtCursor&) = delete;
};

void ToonRegels(const std::vector<std::string>& regels) {
  if (!regels.empty()) ShowMessageBeep(JoinLines(regels));
}

}  // namespace

// ---- TreactivateForm ----

TreactivateForm::TreactivateForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner),
      lblKop_(new QLabel(TopPanel())),
      rbShowMainForm_(new QRadioButton(
          QStringLiteral("Sluit scherm en selecteer teruggezet project in het projectenoverzicht"),
          TopPanel())),
      rbStay_(new QRadioButton(QStringLiteral("Project terug zetten, maar In dit scherm blijven"),
                               TopPanel())) {
  setWindowTitle(QStringLiteral("Wat doen na terugzetten van project?"));
  lblKop_->setTextFormat(Qt::PlainText);
  lblKop_->setWordWrap(true);
  lblKop_->setGeometry(10, 10, 440, 40);
  rbShowMainForm_->setObjectName(QStringLiteral("rbShowMainForm"));
  rbStay_->setObjectName(QStringLiteral("rbStay"));
  SetDesign(460, 130, 41);
  PlaatsKeuzes();
}

// Returns 1 for closing and selecting the project in the overview, 2 for staying in the archive,
// and 0 while neither is chosen. MaakWeerActief acts on the 1.
int TreactivateForm::Keuze() const {
  if (rbShowMainForm_->isChecked()) return 1;
  if (rbStay_->isChecked()) return 2;
  return 0;
}

// Shows the dialog with the position and choice remembered from last time. Both are stored again
// after a cancel too, so the caller has to test the result before it uses choice.
int TreactivateForm::Execute(TProject& project, int& choice) {
  lblKop_->setText(ToQString(ArchiefRegels::TerugzetKop(project)));
  LoadSettings();
  TMemento* m = Memento();
  // Remembered bounds count only when all four numbers are there; otherwise the dialog is centred
  // on the primary screen.
  if (m->FloatListCount() > 0 && m->FloatList(0)->Count() == 4) {
    LoadBounds();
  } else if (QScreen* scherm = QGuiApplication::primaryScreen()) {
    QRect r = geometry();
    r.moveCenter(scherm->availableGeometry().center());
    setGeometry(r);
  }
  // A stored pair in which neither button was on is treated as no memory at all, and the dialog
  // falls back to staying in the archive.
  if (m->BoolListCount() > 0 && m->BoolList(0)->Count() == 2 &&
      (m->BoolList(0)->Get(0) || m->BoolList(0)->Get(1))) {
    rbShowMainForm_->setChecked(m->BoolList(0)->Get(0));
    // Derived from the first value, so exactly one button ends up on, even if both were stored as
    // on. Both calls are needed: Qt does not uncheck the active button of an exclusive set until
    // another one is checked.
    rbStay_->setChecked(!m->BoolList(0)->Get(0));
  } else {
    rbStay_->setChecked(true);
  }
  const int result = ShowModal();
  SaveBounds();
  SetMementoBoolArray(*m, 0, {rbShowMainForm_->isChecked(), rbStay_->isChecked()});
  choice = Keuze();
  return result;
}

void TreactivateForm::actOkExecute() {
  // Closing asks for one of the two choices.
  if (Keuze() == 0) return;
  TZylbaseDialogCancelOkForm::actOkExecute();
}

void TreactivateForm::Initialise() {
  PlaatsKeuzes();
}

void TreactivateForm::resizeEvent(QResizeEvent* event) {
  TZylbaseDialogCancelOkForm::resizeEvent(event);
  PlaatsKeuzes();
}

// Centres the buttons by their real text width and enlarges the dialog where they do not fit. With
// buttons 20 high the second starts at 60 + 20 + 8 = 88, its bottom is 107 and the panel needs
// 117. A resize can lead back here through resizeEvent; since the dialog is only enlarged when it
// falls short, this comes to rest.
void TreactivateForm::PlaatsKeuzes() {
  for (QRadioButton* rb : {rbShowMainForm_, rbStay_})
    rb->adjustSize();
  const int breedte = TopPanel()->width();
  lblKop_->setGeometry(10, 10, std::max(breedte - 20, 10), 40);
  rbShowMainForm_->move(std::max((breedte - rbShowMainForm_->width()) / 2, 0), 60);
  rbStay_->move(std::max((breedte - rbStay_->width()) / 2, 0), 60 + rbShowMainForm_->height() + 8);
  const int nodig = rbStay_->geometry().bottom() + 10;
  if (TopPanel()->height() < nodig) resize(width(), height() + nodig - TopPanel()->height());
  if (width() < rbShowMainForm_->width() + 30) resize(rbShowMainForm_->width() + 30, height());
}

// ---- TArchiefForm ----

TArchiefForm::TArchiefForm(QWidget* owner)
    : TZylBaseForm(owner), session_(ProgramSession()), grid_(new TSortGrid(this)) {
  setWindowTitle(QStringLiteral("Projectenarchief"));
  // -1 means that no project was put back; MaakWeerActief replaces it with the project's id.
  setProperty("teruggezetProjectId", -1);
  auto* layout = new QVBoxLayout(this);
  auto* menuBar = new QMenuBar(this);
  mnuBestand_ = menuBar->addMenu(QStringLiteral("Bestand"));
  layout->setMenuBar(menuBar);
  auto* toolbar = new QToolBar(this);
  layout->addWidget(toolbar);
  grid_->setObjectName(QStringLiteral("grProjecten"));
  grid_->setProperty("tag", ArchiefRegels::GridTag);
  grid_->SetOptions(grid_->Options() | goRowSelect);
  grid_->OnIsEditable = [](QObject*, int, int, bool& canEdit) { canEdit = false; };
  // The column bounds are tested before Kolom is asked, and columns marked as dates sort as dates
  // rather than as text.
  grid_->OnGetSortStyle = [](QObject*, int col, TSortStyle& style) {
    style = col >= 0 && col < ArchiefRegels::KolomCount && ArchiefRegels::Kolom(col).datum
                ? ssDateTime
                : ssNormal;
  };
  // Row 0 holds the titles, so centring starts at row 1.
  grid_->OnGetCellFormat = [](QObject*, int col, int row, TGridDrawState, TFormatOptions& format,
                              TEditorKind&) {
    if (row >= 1 && col >= 0 && col < ArchiefRegels::KolomCount &&
        ArchiefRegels::Kolom(col).gecentreerd)
      format.AlignmentHorz = taCenter;
  };
  // The letter menu does not exist until LaadProjecten has run, while the grid can report a
  // selection earlier, hence the null test.
  grid_->OnRowSelected = [this](QObject*) {
    if (prjMenu_ != nullptr) prjMenu_->SetProject(GeselecteerdProject());
    UpdateActies();
  };
  layout->addWidget(grid_, 1);
  auto* onder = new QWidget(this);
  onder->setMinimumHeight(40);
  layout->addWidget(onder);
  zoek_ = new TzoekForm(this, onder, nullptr, TNamedListSearcher::StaticClass());
  zoek_->move(10, 0);
  zoek_->show();

  Add("Sluit", "Sluit", "Sluiten", [this] {
    SetModalResult(1);
  })->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
  Add("OpenOfferte", "Open offerte", "", [this] { OpenOfferte(); });
  Add("OpenOrder", "Open order", "", [this] { OpenOrder(); });
  Add("Openfactuur", "Open factuur", "", [this] { OpenFactuur(); });
  Add("Verwijder", "Verwijder", "Verwijder project uit archief", [this] { Verwijder(); });
  Add("actOpendocument", "Open document", "", [this] { OpenDocument(); });
  Add("actMkPrjActiveAgain", "Maak weer actief", "", [this] { MaakWeerActief(); });
  // This list sets the order on the toolbar and in the menu, independent of the order of creation
  // above. Each name must match one given to Add, because Actie returns nullptr for others.
  for (const char* naam : {"OpenOfferte", "OpenOrder", "Openfactuur", "actOpendocument",
                           "actMkPrjActiveAgain", "Verwijder", "Sluit"}) {
    toolbar->addAction(Actie(naam));
    mnuBestand_->addAction(Actie(naam));
  }
  resize(900, 500);
  UpdateActies();
}

TArchiefForm::~TArchiefForm() {
  // The builder's menu lives in the window's menu bar; it goes first.
  prjMenu_.reset();
}

// Registers the action under its name, which is also the key by which ArchiefRegels decides
// whether it is enabled.
QAction* TArchiefForm::Add(const std::string& naam, const std::string& caption,
                           const std::string& hint, std::function<void()> handler) {
  auto* action = new QAction(ToQString(caption), this);
  action->setObjectName(ToQString(naam));
  if (!hint.empty()) action->setToolTip(ToQString(hint));
  Guarded::connect(action, &QAction::triggered, this, [this, handler] {
    handler();
    // A handler may have closed the window, as Sluit does; the states are refreshed only while it
    // is still showing.
    if (isVisible()) UpdateActies();
  });
  addAction(action);
  acties_[naam] = action;
  return action;
}

QAction* TArchiefForm::Actie(const std::string& naam) const {
  auto it = acties_.find(naam);
  return it == acties_.end() ? nullptr : it->second;
}

void TArchiefForm::UpdateActies() {
  TProject* project = GeselecteerdProject();
  for (auto& [naam, action] : acties_)
    action->setEnabled(ArchiefRegels::IsEnabled(naam, project));
}

// Gives nullptr for the title row, for a row outside the grid and for a row without a project,
// such as the blank one of an empty archive. The actions depend on this and test for it.
TProject* TArchiefForm::GeselecteerdProject() const {
  const int row = grid_->Row();
  if (row < 1 || row >= grid_->RowCount()) return nullptr;
  return dynamic_cast<TProject*>(grid_->GetRowObject(row));
}

// A project that is not in the grid leaves the selection as it was. The menu and actions are then
// set from the row that is really selected, not from the argument.
void TArchiefForm::SelecteerProject(TProject* project) {
  for (int row = 1; row < grid_->RowCount(); ++row)
    if (grid_->GetRowObject(row) == project) {
      grid_->SetRow(row);
      break;
    }
  if (prjMenu_ != nullptr) prjMenu_->SetProject(GeselecteerdProject());
  UpdateActies();
}

int TArchiefForm::Execute(TProject*& teruggezet) {
  LaadProjecten();
  const int result = ShowModal();
  teruggezet = teruggezet_;
  return result;
}

// Reached from both Execute and Initialise, so the flag lets only the first call do the work. It
// is set before loading: a call made while no data is open builds a menu without letters, and the
// projects are not loaded later.
void TArchiefForm::LaadProjecten() {
  if (geladen_) return;
  geladen_ = true;
  TArchiefWachtCursor wacht;
  prjMenu_ = std::make_unique<TPrjMenuInit>(BriefSoortVan, IsInvoerModus());
  prjMenu_->BuildMenu(
      mnuBestand_, 0,
      session_.DataOpen() ? AlleBrieven(session_.Brieven()) : std::vector<TBrief*>());
  if (session_.DataOpen()) ProjectStore().LoadProjecten(projecten_, true);
}

// The order matters: bounds first, since the column widths follow from the window's width, then
// the columns, then the rows, and only then the search, which works on the filled grid.
void TArchiefForm::Initialise() {
  // Run by name through the form registry, without Execute.
  LaadProjecten();
  TArchiefWachtCursor wacht;
  LoadSettings();
  if (MementoIsEmpty(*Memento()))
    SaveBounds();
  else
    LoadBounds();
  // The columns' percentages need the grid's own width.
  layout()->activate();
  ZetKolommen();
  Vul();
  zoek_->StartSearch(grid_, "", 0x80FF80, clBlack, true);
  grid_->setFocus();
}

// Sets titles and widths. Every column first gets an equal share of the visible width: a viewport
// of 812 leaves 800 to divide. The lower limit of KolomCount keeps each share at 1 or more in a
// very narrow window.
void TArchiefForm::ZetKolommen() {
  grid_->SetColCount(ArchiefRegels::KolomCount);
  if (grid_->RowCount() < 2) grid_->SetRowCount(2);
  TFloatList breedtes;
  for (int col = 0; col < ArchiefRegels::KolomCount; ++col) {
    grid_->SetCells(col, 0, ArchiefRegels::Kolom(col).titel);
    breedtes.Add(float(ArchiefRegels::Kolom(col).breedte));
  }
  // The remembered fractions and the default percentages are taken of the
  // columns' total width: make that the grid's visible width first.
  const int zichtbaar = std::max(grid_->viewport()->width() - 12, ArchiefRegels::KolomCount);
  for (int col = 0; col < ArchiefRegels::KolomCount; ++col)
    grid_->SetColWidths(col, zichtbaar / ArchiefRegels::KolomCount);
  // Without a remembered layout that fits, the default percentages.
  if (!LoadGridColumnsList(grid_, &breedtes, false)) LoadGridColumnsList(grid_, &breedtes, true);
}

// Rebuilds all rows from the list; project i goes to row i + 1, below the titles. Three projects
// give 4 rows, and an empty list still gives 2, the second being blank.
void TArchiefForm::Vul() {
  TArchiefWachtCursor wacht;
  grid_->BeginUpdate();
  grid_->ClearRows();
  grid_->SetRowCount(std::max(2, projecten_.Count() + 1));
  for (int i = 0; i < projecten_.Count(); ++i) {
    TProject* project = projecten_.Get(i);
    grid_->SetRowObject(i + 1, project);
    for (int col = 0; col < ArchiefRegels::KolomCount; ++col)
      grid_->SetCells(col, i + 1, ArchiefRegels::CelTekst(*project, col));
  }
  grid_->EndUpdate();
  // The search bar's hits name rows: search again in the new ones.
  if (Initialised()) zoek_->SearchOrReset(false);
  // The row number can stay the same while another project now occupies it, so the menu and
  // actions are refreshed explicitly.
  if (prjMenu_ != nullptr) prjMenu_->SetProject(GeselecteerdProject());
  UpdateActies();
}

void TArchiefForm::SaveSettings() {
  if (Memento() == nullptr) return;
  SaveGridColumns(grid_);
  SaveBounds();
}

// Saves while the window still has its size and columns. A window that was never initialised has
// no layout of its own and must not overwrite the remembered one.
void TArchiefForm::done(int result) {
  if (Initialised()) SaveSettings();
  TZylBaseForm::done(result);
}

// Opens the named form read-only with the project as the session's current one, and returns
// without effect when no such form is registered.
void TArchiefForm::ToonAlleenLezen(TProject& project, const char* formNaam, bool calculatie) {
  TFormClass cls = FindFormClassByName(formNaam);
  if (cls == nullptr) return;
  TProject* vorige = session_.GetHuidigProject();
  session_.SetHuidigProject(&project);
  // The archived project leaves with this window: the session must not keep
  // pointing at it.
  struct THerstel {
    // Restoring in a destructor covers the early return and exceptions as well. It is skipped when
    // the session has meanwhile moved to another project. Because this object is declared before
    // the form, the form is destroyed first, while the project is still current.
    TProgramSession& s;
    TProject* p;
    TProject* vorige;
    ~THerstel() {
      if (s.GetHuidigProject() == p) s.SetHuidigProject(vorige);
    }
  } herstel{session_, &project, vorige};
  std::unique_ptr<TZylBaseForm> form = CreateFormOfClass(cls, qApp->activeWindow());
  if (form == nullptr) return;
  form->setProperty("project", project.GetID());
  form->SetReadOnly(true);
  if (calculatie) {
    TXStringList regels{
        "Projecten die in het archief zitten kunnen niet gewijzigd worden en zijn dus 'alleen "
        "lezen'."};
    // Number 3 has no block in the warnings resource; it only selects the switch with which the
    // user turns this text off.
    session_.CondWarnings().ShowCondWarningText("Projecten in archief", regels, form.get(), 3);
  }
  form->ShowModal();
}

void TArchiefForm::OpenOfferte() {
  TProject* project = GeselecteerdProject();
  // Regiewerk projects are not opened as a quotation, and a calculation kind without an editor
  // name opens nothing either.
  if (project == nullptr || project->IsRegiewerk()) return;
  if (const char* editor = CalcEditorNaam(project->GetCalcSoort()))
    ToonAlleenLezen(*project, editor, true);
}

void TArchiefForm::OpenOrder() {
  if (TProject* project = GeselecteerdProject()) ToonAlleenLezen(*project, "TverbruikForm", false);
}

void TArchiefForm::OpenFactuur() {
  TProject* project = GeselecteerdProject();
  if (project == nullptr) return;
  ToonAlleenLezen(*project, project->IsRegiewerk() ? "TRegieWerkFactuurForm" : "TdeelFacturenForm",
                  false);
}

// Three hurdles come before the deletion: the project must be in the list, the archive rules must
// not forbid it, and the user must agree.
void TArchiefForm::Verwijder() {
  TProject* project = GeselecteerdProject();
  if (project == nullptr) return;
  ZYL_ASSERT(projecten_.IndexOf(project) >= 0, kNietInLijst);
  const std::string verbod = ArchiefRegels::WisVerbod(*project);
  if (!verbod.empty()) {
    ShowMessageBeep(verbod);
    return;
  }
  if (!IsOkOrYes(AskYesNo(ArchiefRegels::kWisCaption, ArchiefRegels::WisVraag(*project), mrNo)))
    return;
  TArchiefWachtCursor wacht;
  // Deleting from the session comes first: if it throws, the list and grid still show the project.
  // Vul has to follow the removal, since the grid row still refers to the project.
  session_.DeleteProject(project);
  projecten_.Remove(project);
  Vul();
}

void TArchiefForm::OpenDocument() {
  TProject* project = GeselecteerdProject();
  if (project == nullptr) return;
  const std::string map = ArchiefRegels::DocumentMap(*project, session_);
  // Makes the document folder available for the duration of this method; Open can fail, and its
  // messages are then shown instead of the file dialog.
  ArchiefRegels::TUitgepakteMap uitgepakt(map);
  std::vector<std::string> melding;
  if (!uitgepakt.Open(melding)) {
    ToonRegels(melding);
    return;
  }
  QFileDialog dialog(this, QStringLiteral("Open document"));
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilter(QStringLiteral("Print bestanden (*.rtf *.RTF)"));
  dialog.setDirectory(ToQString(map));
  std::string gekozen;
  if (RunModal(dialog) == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
    gekozen = FromQString(dialog.selectedFiles().first());
  std::error_code ec;
  // The overload with an error code reports a folder that cannot be examined as false instead of
  // throwing. After a cancelled dialog gekozen is empty and no viewer opens.
  if (!gekozen.empty() && std::filesystem::is_directory(map, ec)) {
    if (TFormClass cls = FindFormClassByName("TOpenRTFForm")) {
      std::unique_ptr<TZylBaseForm> form = CreateFormOfClass(cls, this);
      if (form != nullptr) {
        // The document window mails for the session's current project.
        TProject* vorige = session_.GetHuidigProject();
        session_.SetHuidigProject(project);
        form->setProperty("bestand", ToQString(gekozen));
        form->setProperty("metProject", true);
        form->SetReadOnly(true);
        form->ShowModal();
        if (session_.GetHuidigProject() == project) session_.SetHuidigProject(vorige);
      }
    }
  }
  // Closed only after the viewer has been destroyed at the end of its block, so the form is gone
  // before the folder is dealt with.
  if (!uitgepakt.Sluit(melding)) ToonRegels(melding);
}

void TArchiefForm::MaakWeerActief() {
  TProject* project = GeselecteerdProject();
  if (project == nullptr) return;
  // Made at first use and then kept; as a child of this window it is destroyed along with it.
  if (reactivate_ == nullptr) reactivate_ = new TreactivateForm(this);
  int keuze = 0;
  if (!IsOkOrYes(reactivate_->Execute(*project, keuze))) return;
  // The row is looked up before anything changes, because Vul later removes the project from the
  // grid and its place would be lost.
  int oudeRij = -1;
  for (int row = 1; row < grid_->RowCount(); ++row)
    if (grid_->GetRowObject(row) == project) oudeRij = row;
  ZYL_ASSERT(oudeRij >= 1, kKanRijNietVinden);
  std::vector<std::string> melding;
  try {
    // The cursor object lives inside the try block, so the normal cursor is back before the
    // handler shows its message.
    TArchiefWachtCursor wacht;
    melding = ArchiefRegels::MaakWeerActief(session_, *project);
  } catch (const std::exception& e) {
    // Not stored as active: it stays archived and in the list.
    ShowMessageBeep(ErrorMessageText(e));
    return;
  }
  // Takes the project out of the list without destroying it: its id is still read below and the
  // pointer may go to the caller of Execute.
  projecten_.ExtractItem(project);
  Vul();
  // Selects the project that moved into the old place. If row 3 of 3 projects leaves, 3 rows
  // remain and the minimum of 3 and 2 selects row 2; after the last project this is the blank row
  // 1.
  grid_->SetRow(std::min(oudeRij, grid_->RowCount() - 1));
  UpdateActies();
  ToonRegels(melding);
  if (keuze == 1) {
    // Set before the window closes, because Execute reads it as soon as ShowModal returns; the
    // property carries the same answer as an id.
    teruggezet_ = project;
    setProperty("teruggezetProjectId", project->GetID());
    SetModalResult(1);
  } else {
    grid_->setFocus();
  }
}
