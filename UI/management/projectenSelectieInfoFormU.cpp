/*
 * Lists projects with the reason why they were refused, in a read-only grid. The caller adds rows
 * with AddProject and then shows the dialog with Execute; Clear makes it ready for a new list. The
 * rows refer to the projects by address, so these must outlive their rows.
 */
#include "UI/management/projectenSelectieInfoFormU.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "All/Intlist.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/klantU.h"
#include "classes/projectU.h"
#include "compon/SortGrid.h"
#include "compon/guardedU.h"
#include "compon/setup.h"

namespace {
constexpr int kSelectieInfoTag = 54;
// Must match the number of headings in the constructor, as the loop there indexes koppen up to
// this count.
constexpr int kSelectieInfoKolommen = 5;
}  // namespace

TprojectenSelectieInfoForm::TprojectenSelectieInfoForm(QWidget* owner)
    : TZylBaseDialogForm(owner), grid_(new TSortGrid(TopPanel())) {
  setWindowTitle(
      QStringLiteral("Waarom tellen projecten niet meer in het overzicht nog te maken uren?"));
  grid_->setObjectName(QStringLiteral("grProjecten"));
  grid_->setProperty("tag", kSelectieInfoTag);
  grid_->SetOptions(grid_->Options() | goRowSelect);
  grid_->OnIsEditable = [](QObject*, int, int, bool& canEdit) { canEdit = false; };
  grid_->OnGetCellFormat = [this](QObject*, int col, int row, TGridDrawState, TFormatOptions& f,
                                  TEditorKind&) {
    // Row 0 gets the heading format; below it only the status in column 3 is centred.
    if (row == 0)
      SetHeaderCellFormat(grid_, false, f);
    else
      f.AlignmentHorz = col == 3 ? taCenter : taLeftJustify;
  };
  auto* layout = new QVBoxLayout(TopPanel());
  layout->addWidget(grid_);
  auto* knoppen = new QHBoxLayout(BottomPanel());
  auto* btnSluit = new QPushButton(QStringLiteral("Sluiten"), BottomPanel());
  btnSluit->setObjectName(QStringLiteral("btnSluit"));
  Guarded::connect(btnSluit, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
  // The stretch on either side keeps the button in the middle.
  knoppen->addStretch();
  knoppen->addWidget(btnSluit);
  knoppen->addStretch();
  SetDesign(700, 300, 41);
  grid_->SetColCount(kSelectieInfoKolommen);
  grid_->SetRowCount(2);
  const char* koppen[] = {"code", "omschrijving", "klant", "status", "foutmelding"};
  for (int col = 0; col < kSelectieInfoKolommen; ++col)
    grid_->SetCells(col, 0, koppen[col]);
  TFloatList breedtes;
  // One width per column, in the order of the headings; the message gets the most room.
  for (float b : {8.f, 20.f, 20.f, 6.f, 42.f})
    breedtes.Add(b);
  if (!LoadGridColumnsList(grid_, &breedtes, false)) LoadGridColumnsList(grid_, &breedtes, true);
}

int TprojectenSelectieInfoForm::Execute() {
  // Settings and bounds are loaded before the window is shown.
  LoadSettings();
  LoadBounds();
  return ShowModal();
}

void TprojectenSelectieInfoForm::Initialise() {
  grid_->setFocus();
}

void TprojectenSelectieInfoForm::SaveSettings() {
  if (Memento() == nullptr) return;
  SaveGridColumns(grid_);
  SaveBounds();
}

// With 2 rows and row 1 still empty, the first project goes in row 1. The next finds a project
// there, so the grid grows to 3 rows and it gets row 2.
void TprojectenSelectieInfoForm::AddProject(TProject& project, const std::string& reason) {
  if (grid_->RowCount() > 2 || grid_->GetRowObject(grid_->RowCount() - 1) != nullptr)
    grid_->SetRowCount(grid_->RowCount() + 1);
  const int row = grid_->RowCount() - 1;
  grid_->SetRowObject(row, &project);
  grid_->SetCells(4, row, reason);
  grid_->SetCells(0, row, project.GetCode());
  grid_->SetCells(1, row, project.GetOmschrijving());
  grid_->SetCells(2, row, project.GetKlant() ? project.GetKlant()->GetVolledigeNaam() : "");
  grid_->SetCells(3, row, project.ProjectStateAsString());
}

void TprojectenSelectieInfoForm::Clear() {
  grid_->ClearRows();
  // Leaves the headings and one empty row, where AddProject starts again.
  grid_->SetRowCount(2);
}
