// The project documents dialog.
#include "UI/archive/fileOpenFormU.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>

#include "All/Intlist.h"
#include "All/widgets/zylControls.h"
#include "All/zylText.h"
#include "classes/ports/baseSessionUIu.h"
#include "compon/SortGrid.h"
#include "compon/guardedU.h"

using ProjectDocumenten::TFilesOpenResult;

namespace {

constexpr const char* kGeenMails = "U heeft geen emails aangevinkt";
// This column exists only while Mailen is chosen; ActieGewijzigd adds and removes it.
constexpr int kMailKolom = 2;

}  // namespace

// The ticks live in mailSet_ as file names, and the grid reads and writes them through the
// callbacks set here. They therefore survive sorting, refilling and a switch to another action and
// back.
TFileOpenForm::TFileOpenForm(QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner),
      grid_(new TSortGrid(TopPanel())),
      pnlKeuze_(new QWidget(TopPanel())),
      rbNormal_(new QRadioButton(QStringLiteral("met Palentor openen"), pnlKeuze_)),
      rbInWord_(new QRadioButton(QStringLiteral("met Word openen"), pnlKeuze_)),
      rbMails_(new QRadioButton(QStringLiteral("Mailen"), pnlKeuze_)) {
  setWindowTitle(QStringLiteral("Projectdocumenten"));
  rbNormal_->setObjectName(QStringLiteral("rbNormal"));
  rbInWord_->setObjectName(QStringLiteral("rbInWord"));
  rbMails_->setObjectName(QStringLiteral("rbMails"));
  // Checked before toggled is connected below, so the rows are not filled during construction.
  rbNormal_->setChecked(true);
  grid_->setObjectName(QStringLiteral("grFiles"));
  grid_->SetOptions(grid_->Options() | goRowSelect);
  grid_->OnIsEditable = [](QObject*, int, int, bool& canEdit) { canEdit = false; };
  // The dates are day-first texts; sorted as plain text, 31 January would come after 1 February.
  grid_->OnGetSortStyle = [](QObject*, int col, TSortStyle& style) {
    style = col == 1 ? ssDateTime : ssNormal;
  };
  grid_->OnGetCellFormat = [this](QObject*, int col, int row, TGridDrawState,
                                  TFormatOptions& format, TEditorKind& kind) {
    if (col == 1) format.AlignmentHorz = taCenter;
    // The row test keeps a check box out of the blank row that stands in an empty list.
    if (col == kMailKolom && row >= 1 && row <= int(documenten_.size())) kind = ekCheckBox;
  };
  grid_->OnGetChecked = [this](QObject*, int col, int row, bool& checked) {
    checked = col == kMailKolom && mailSet_.count(grid_->Cells(0, row)) > 0;
  };
  grid_->OnSetChecked = [this](QObject*, int col, int row, bool checked) {
    if (col != kMailKolom) return;
    const std::string naam = grid_->Cells(0, row);
    if (checked)
      mailSet_.insert(naam);
    else
      mailSet_.erase(naam);
  };
  grid_->OnDblClick = [this](QObject*) {
    const int row = grid_->Row();
    // When mailing, a double click flips the tick of the row; otherwise it closes the dialog as OK
    // does.
    if (Actie() == ProjectDocumenten::Mailen) {
      if (row >= 1 && row <= int(documenten_.size()))
        grid_->SetChecked(kMailKolom, row, !grid_->GetChecked(kMailKolom, row));
    } else {
      SetModalResult(1);
    }
  };
  auto* layout = new QVBoxLayout(TopPanel());
  layout->addWidget(grid_, 1);
  pnlKeuze_->setMinimumHeight(32);
  pnlKeuze_->installEventFilter(this);
  layout->addWidget(pnlKeuze_);
  for (QRadioButton* rb : {rbNormal_, rbInWord_, rbMails_})
    Guarded::connect(rb, &QRadioButton::toggled, this, [this](bool on) {
      // A change of choice toggles two buttons, one off and one on; reacting to the latter alone
      // refills the grid once.
      if (on) ActieGewijzigd();
    });
  SetDesign(520, 320, 41);
  grid_->SetColCount(2);
  grid_->SetRowCount(2);
  grid_->SetCells(0, 0, "Bestand");
  grid_->SetCells(1, 0, "Datum");
}

int TFileOpenForm::Actie() const {
  if (rbInWord_->isChecked()) return ProjectDocumenten::OpenenInWord;
  if (rbMails_->isChecked()) return ProjectDocumenten::Mailen;
  return ProjectDocumenten::Openen;
}

// Start goes first so that the call in Initialise, which reads the "map" property, finds the work
// done and returns. The answer is moved out to the caller, and since Start works only once, a form
// object serves one run.
std::unique_ptr<TFilesOpenResult> TFileOpenForm::Execute(const std::string& caption,
                                                         const std::string& map) {
  setWindowTitle(ToQString(caption));
  Start(map);
  ShowModal();
  return std::move(result_);
}

void TFileOpenForm::Start(const std::string& map) {
  if (gestart_) return;
  gestart_ = true;
  map_ = map;
  result_ = std::make_unique<TFilesOpenResult>(map_);
  documenten_ = ProjectDocumenten::RtfDocumenten(map_);
  LoadSettings();
  std::vector<int> opgeslagen;
  // List 0 is the one done writes. Without it opgeslagen stays empty and the defaults apply.
  if (Memento()->IntListCount() > 0)
    for (int i = 0; i < Memento()->IntList(0)->Count(); ++i)
      opgeslagen.push_back(Memento()->IntList(0)->Get(i));
  // Two columns, not three: a remembered sort on the Mailen column falls back to column 0, as that
  // column may be absent.
  const auto instellingen = ProjectDocumenten::LeesInstellingen(opgeslagen, 2);
  // The sort is set before the rows are filled, because Vul ends with a Resort that uses it.
  grid_->SetSortColumn(instellingen.sorteerKolom);
  grid_->SetSortDirection(instellingen.sorteerRichting);
  QRadioButton* keuze[] = {rbNormal_, rbInWord_, rbMails_};
  // Without a change the toggle does not fire: the rows come from here.
  const bool wasAl = keuze[instellingen.actie]->isChecked();
  keuze[instellingen.actie]->setChecked(true);
  if (wasAl) ActieGewijzigd();
}

void TFileOpenForm::Initialise() {
  // Run by name through the form registry, without Execute.
  Start(FromQString(property("map").toString()));
  grid_->setFocus();
  // Row 0 is the header, which GeselecteerdBestand does not accept as a choice.
  if (grid_->RowCount() > 1) grid_->SetRow(1);
}

void TFileOpenForm::ActieGewijzigd() {
  const bool mailen = Actie() == ProjectDocumenten::Mailen;
  // The column count comes first: Vul writes into the columns and ZetBreedtes chooses its division
  // by their number.
  grid_->SetColCount(mailen ? 3 : 2);
  if (mailen) grid_->SetCells(kMailKolom, 0, "Mailen");
  Vul();
  ZetBreedtes();
}

void TFileOpenForm::Vul() {
  // Remembers the row number, not the file, so after a different sort another file may be
  // selected.
  const int vorige = grid_->Row();
  grid_->BeginUpdate();
  grid_->ClearRows();
  // Keeps a header and one data row even without documents; code that reads a row must therefore
  // test against documenten_.size(), not RowCount.
  grid_->SetRowCount(std::max<int>(2, int(documenten_.size()) + 1));
  for (size_t i = 0; i < documenten_.size(); ++i) {
    grid_->SetCells(0, int(i) + 1, documenten_[i].naam);
    grid_->SetCells(1, int(i) + 1, DateToDMYText(documenten_[i].datum));
  }
  grid_->EndUpdate();
  // The rows were written in name order and may now move, so row i need not show documenten_[i -
  // 1]. That is why the other methods read the name from column 0.
  grid_->Resort();
  if (vorige >= 1 && vorige < grid_->RowCount()) grid_->SetRow(vorige);
}

void TFileOpenForm::ZetBreedtes() {
  const int breedte = grid_->viewport()->width();
  // Leaves the widths alone while the viewport is this narrow; resizeEvent calls again when the
  // size changes.
  if (breedte <= 100) return;
  if (grid_->ColCount() == 3) {
    grid_->SetColWidths(0, breedte * 60 / 100);
    grid_->SetColWidths(1, breedte * 30 / 100);
    // The last column takes what is left, so rounding leaves no gap: 333 pixels become 199, 99 and
    // 35.
    grid_->SetColWidths(2, breedte - breedte * 60 / 100 - breedte * 30 / 100);
  } else {
    grid_->SetColWidths(0, breedte * 75 / 100);
    grid_->SetColWidths(1, breedte - breedte * 75 / 100);
  }
}

void TFileOpenForm::resizeEvent(QResizeEvent* event) {
  TZylbaseDialogCancelOkForm::resizeEvent(event);
  ZetBreedtes();
}

bool TFileOpenForm::eventFilter(QObject* watched, QEvent* event) {
  // The buttons are in no layout, so they are placed again at each resize of their panel: at 20,
  // 180 and 320 for a width of 400.
  if (watched == pnlKeuze_ && event->type() == QEvent::Resize) {
    // At 5, 45 and 80 % of the width, centred vertically.
    const int w = pnlKeuze_->width();
    for (auto [rb, procent] : {std::pair{rbNormal_, 5}, {rbInWord_, 45}, {rbMails_, 80}}) {
      // Sized first, since the vertical centring uses the button's height.
      rb->adjustSize();
      rb->move(w * procent / 100, std::max((pnlKeuze_->height() - rb->height()) / 2, 0));
    }
  }
  return TZylbaseDialogCancelOkForm::eventFilter(watched, event);
}

std::string TFileOpenForm::GeselecteerdBestand() const {
  const int row = grid_->Row();
  if (row < 1 || row > int(documenten_.size())) return std::string();
  return grid_->Cells(0, row);
}

// Turns the closing state into the answer, for Execute's caller and as properties for one that ran
// the form by name.
void TFileOpenForm::done(int result) {
  if (IsOkOrYes(result) && Actie() == ProjectDocumenten::Mailen && mailSet_.empty()) {
    ShowMessageBeep(kGeenMails);
    // Leaving without the base class's done keeps the dialog open, so the user can still tick a
    // file or cancel.
    return;
  }
  // There is no answer object when Start has not run or Execute has already handed it over.
  if (result_ == nullptr) result_ = std::make_unique<TFilesOpenResult>(map_);
  // Set before BepaalKeuze, which reads it to recognise a cancelled dialog.
  result_->modalResult = result;
  // The settings are remembered after a cancel too.
  if (Memento() != nullptr)
    SetMementoIntArray(*Memento(), 0,
                       ProjectDocumenten::SchrijfInstellingen(
                           {Actie(), grid_->SortColumn(), grid_->SortDirection()}));
  // The ticked files in the grid's order.
  std::vector<std::string> aangevinkt;
  for (int row = 1; row <= int(documenten_.size()) && row < grid_->RowCount(); ++row)
    if (mailSet_.count(grid_->Cells(0, row)) > 0) aangevinkt.push_back(grid_->Cells(0, row));
  ProjectDocumenten::BepaalKeuze(*result_, Actie(), aangevinkt, int(documenten_.size()),
                                 GeselecteerdBestand());
  QStringList bestanden;
  for (int i = 0; i < result_->Count(); ++i)
    bestanden << ToQString(result_->GetFileName(i));
  // This can differ from result: OK on an empty list stores 2 here, while the base class still
  // receives the original value.
  setProperty("resultaat", result_->modalResult);
  setProperty("actie", result_->actie);
  setProperty("bestanden", bestanden);
  TZylbaseDialogCancelOkForm::done(result);
}
