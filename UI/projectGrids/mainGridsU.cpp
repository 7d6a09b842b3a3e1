/*
 * Builds the three project grids of the main window and moves rows and texts in and out of them.
 * NewGrid ties a grid's callbacks to the MainGrid rules for its tab and to the window's own
 * events. Setup then gives it columns, and SetRows attaches the row objects and has RefreshTexts
 * write their texts. Setup has to come before SetRows, because the texts are written for the
 * columns the grid has at that moment. Row 0 is the header and objects start at row 1; an empty
 * list still leaves one row without an object, so the callbacks that use a row object test it for
 * null.
 */
#include "UI/projectGrids/mainGridsU.h"

#include <cstdint>

#include "UI/main/core/mainGridModelU.h"
#include "compon/SortGrid.h"
#include "compon/setup.h"

#include <QCursor>
#include <QPainter>
#include <QPainterPath>

#include "compon/gridHintFormU.h"

namespace {

// The window's own pictures: the extra-work mark and the two sent states.
const QImage& MainGridMeerwerkPlaatje() {
  // Painted on the first call and kept for the life of the program, so drawing a cell does not
  // paint the picture anew.
  static const QImage image = [] {
    QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(255, 140, 0));
    p.setPen(QColor(160, 80, 0));
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.setPen(QPen(Qt::white, 2.5));
    // Two crossing white strokes make a plus on the orange disc.
    p.drawLine(QPointF(8, 3.5), QPointF(8, 12.5));
    p.drawLine(QPointF(3.5, 8), QPointF(12.5, 8));
    return img;
  }();
  return image;
}

const QImage& MainGridVerstuurdPlaatje(int index) {
  // The order is fixed by the callers: index 0 is the tick for sent, index 1 the envelope for
  // unsent. Other indexes lie outside the array.
  static const QImage images[2] = {[] {
                                     QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
                                     img.fill(Qt::transparent);
                                     QPainter p(&img);
                                     p.setRenderHint(QPainter::Antialiasing);
                                     p.setPen(QPen(QColor(0, 140, 0), 2.5));
                                     QPainterPath vink;
                                     vink.moveTo(2.5, 8.5);
                                     vink.lineTo(6.5, 12.5);
                                     vink.lineTo(13.5, 3.5);
                                     p.drawPath(vink);
                                     return img;
                                   }(),
                                   [] {
                                     QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
                                     img.fill(Qt::transparent);
                                     QPainter p(&img);
                                     p.setPen(QColor(90, 90, 90));
                                     p.setBrush(QColor(255, 255, 255));
                                     p.drawRect(1, 3, 13, 9);
                                     p.drawLine(1, 3, 8, 8);
                                     p.drawLine(14, 3, 8, 8);
                                     return img;
                                   }()};
  return images[index];
}

}  // namespace

namespace MainGridView {

const QImage& VerstuurdPlaatje(bool verstuurd) {
  return MainGridVerstuurdPlaatje(verstuurd ? 0 : 1);
}

// The callbacks copy the handlers they need out of events, so the struct need not outlive this
// call. They also capture the grid pointer, which holds because the grid itself carries them.
TSortGrid* NewGrid(QWidget* parent, int tab, TMainGridEvents events) {
  auto* grid = new TSortGrid(parent);
  // tab is used unchecked as the index here and in GridTags, so it has to be 0, 1 or 2.
  static const char* const names[] = {"grOfferteProjecten", "grOrderProjecten",
                                      "grFactuurProjecten"};
  grid->setObjectName(names[tab]);
  grid->setProperty("tag", MainGrid::GridTags[tab]);
  grid->OnRowSelected = [rowSelected = events.rowSelected](QObject*) {
    if (rowSelected) rowSelected();
  };
  // A row without an object, such as the filler row of an empty grid, cannot be edited.
  grid->OnIsEditable = [grid, tab](QObject*, int col, int row, bool& canEdit) {
    TObject* rij = grid->GetRowObject(row);
    canEdit = rij != nullptr && MainGrid::IsEditable(tab, *rij, col);
  };
  // Date columns are compared as dates; as plain text, 02-01-2024 would come before 31-12-2023.
  grid->OnGetSortStyle = [tab](QObject*, int col, TSortStyle& style) {
    style = MainGrid::IsDatumSoort(MainGrid::ProjectSoort(tab, col)) ? ssDateTime : ssNormal;
  };
  // Accepts whatever was typed and passes it on. The handler gets the value as a const reference
  // and returns nothing, so it can neither refuse nor rewrite the edit through this callback.
  grid->OnCellValidate = [changed = events.cellChanged](QObject*, int col, int row,
                                                        const std::string&, std::string& value,
                                                        bool& valid) {
    valid = true;
    if (changed) changed(col, row, value);
  };
  grid->OnGetCellFormat = [grid, tab](QObject*, int col, int row, TGridDrawState,
                                      TFormatOptions& format, TEditorKind& editorKind) {
    TObject* rij = row >= 1 ? grid->GetRowObject(row) : nullptr;
    if (rij == nullptr) return;
    const bool project = MainGrid::IsProjectRij(*rij);
    // Project and invoice rows number their cell kinds separately, so the row type must be known
    // before a kind means anything: kind 6 is centred in a project row but right-aligned in an
    // invoice row.
    const int soort = project ? MainGrid::ProjectSoort(tab, col) : MainGrid::FactuurSoort(tab, col);
    if (project) {
      if (soort == 1 || soort == 2 || soort == 5 || soort == 6) format.AlignmentHorz = taCenter;
      if (soort == 7 || soort == 8) format.AlignmentHorz = taRightJustify;
      // Only editable project cells get an editor kind: the ellipsis button for kind 3, the date
      // picker for kind 5 and a plain text editor otherwise.
      if (MainGrid::IsEditable(tab, *rij, col))
        editorKind = soort == 3 ? ekEllipsis : soort == 5 ? ekDate : ekEdit;
    } else {
      if (soort == 1 || soort == 2) format.AlignmentHorz = taCenter;
      if (soort == 6) format.AlignmentHorz = taRightJustify;
      // Invoice rows stay white, also when selected.
      format.Brush.Color = clWhiteColor;
    }
  };
  if (events.doubleClick)
    grid->OnDblClick = [grid, click = events.doubleClick](QObject*) {
      // The grid's event carries no position, so the cell is worked out from where the mouse
      // pointer is now.
      const QPoint p = grid->mapFromGlobal(QCursor::pos());
      TMouseCellInfo info;
      grid->MouseToCellOffsets(p.x(), p.y(), info);
      // A point above the first data row, such as the header, falls back to the current cell with
      // offset 0.
      if (info.Row < 1) info = {grid->Row(), grid->Col(), 0, 0};
      click(info.Col, info.Row, info.DX);
    };
  if (events.ellipsis)
    grid->OnSetEllipsis = [e = events.ellipsis](QObject*, int col, int row) { e(col, row); };
  // Only the date is answered; the two unnamed integers keep the values the grid passed in.
  if (events.getDate)
    grid->OnGetDate = [g = events.getDate](QObject*, int col, int row, int&, int&,
                                           TDateTime& date) { date = g(col, row); };
  if (events.setDate)
    grid->OnSetDate = [s = events.setDate](QObject*, int col, int row, TDateTime date) {
      s(col, row, date);
    };
  // Tabs 1 and 2: the pictures over the amount and sent-state cells, and
  // their hints.
  if (tab > 0) {
    grid->OnDrawCell = [grid, tab](QObject*, int col, int row, const QRect& rect, TGridDrawState) {
      TObject* rij = row >= 1 ? grid->GetRowObject(row) : nullptr;
      if (rij == nullptr) return;
      QPainter& p = *grid->Canvas().Painter;
      // The two pictures are tested independently of each other, and the model decides for both
      // whether this cell shows one.
      if (MainGrid::ToontMeerwerkPlaatje(tab, *rij, col))
        p.drawImage(rect.left() + 3, rect.top() + 3, MainGridMeerwerkPlaatje());
      // A negative index means no picture. The image is centred in the cell: with a cell 40 wide
      // and an image of 16 it starts 12 pixels from the left.
      if (const int index = MainGrid::VerstuurdPlaatje(tab, *rij, col); index >= 0) {
        const QImage& image = MainGridVerstuurdPlaatje(index);
        p.drawImage(rect.left() + (rect.width() - image.width()) / 2,
                    rect.top() + (rect.height() - image.height()) / 2, image);
      }
    };
    // Returns false for the header, for a row without an object and for an empty text. Otherwise
    // the model's offsets are added to the position passed in, not put in its place.
    grid->SetOnGetHint([grid, tab](QObject*, int x, int y, int col, int row, int& dx, int& dy,
                                   TGridHintform* hint) {
      TObject* rij = row >= 1 ? grid->GetRowObject(row) : nullptr;
      if (rij == nullptr) return false;
      TMouseCellInfo info;
      // The text can depend on where in the cell the mouse is, so the offset from the cell's left
      // edge goes to the model as well.
      grid->MouseToCellOffsets(x, y, info);
      const MainGrid::TCelHint h = MainGrid::CelHint(tab, *rij, col, info.DX);
      if (h.tekst.empty()) return false;
      hint->SetCaption(h.tekst);
      dx += h.dx;
      dy += h.dy;
      return true;
    });
  }
  // Returning true reports the sort as handled, since the window orders the rows itself.
  if (events.customSort)
    grid->onCustomSort = [sort = events.customSort](QObject*, int col, TSortDirection direction) {
      sort(col, direction == sdAscending);
      return true;
    };
  return grid;
}

QWidget* AsWidget(TSortGrid* grid) {
  return grid;
}

void Setup(TSortGrid* grid, int tab, bool reset) {
  const MainGrid::TKolommen& k = MainGrid::Kolommen(tab);
  grid->SetColCount(int(k.titels.size()));
  // Keeps the header and at least one row below it, the same minimum that SetRows holds to.
  if (grid->RowCount() < 2) grid->SetRowCount(2);
  for (size_t c = 0; c < k.titels.size(); ++c)
    grid->SetCells(int(c), 0, k.titels[c]);
  grid->SetRowHeights(0, 32);
  // The default shares first: a grid seen for the first time keeps them,
  // since a layout is only restored when one was stored.
  TFloatList widths;
  // The model gives widths in percent of the grid width: a share of 25 in a grid of 800 pixels
  // becomes 200. The division drops fractions, so the columns together can fall a few pixels
  // short.
  const int breedte = grid->GridWidth();
  for (size_t c = 0; c < k.breedtes.size(); ++c) {
    widths.Add(float(k.breedtes[c]));
    grid->SetColWidth(int(c), k.breedtes[c] * breedte / 100);
  }
  // Comes last, so that a stored layout replaces the default widths set above and not the other
  // way round.
  LoadGridColumnsList(grid, &widths, reset);
}

void SaveLayout(TSortGrid* grid) {
  SaveGridColumns(grid);
}

// Old rows are cleared before the new objects are attached, and the texts follow last because they
// are read from those objects. Five objects give six grid rows, with rows[0] in row 1.
void SetRows(TSortGrid* grid, int tab, const std::vector<TObject*>& rows) {
  grid->ClearRows();
  grid->SetRowCount(std::max<int>(2, int(rows.size()) + 1));
  for (size_t i = 0; i < rows.size(); ++i)
    grid->SetRowObject(int(i) + 1, rows[i]);
  RefreshTexts(grid, tab);
}

int ColWidth(TSortGrid* grid, int col) {
  return grid->ColWidths(col);
}

int GridWidth(TSortGrid* grid) {
  return grid->GridWidth();
}

// Collects the objects in the order the grid holds them now, which after a sort differs from the
// order given to SetRows. The filler row has no object and is left out.
std::vector<TObject*> Rows(TSortGrid* grid) {
  std::vector<TObject*> rows;
  for (int row = 1; row < grid->RowCount(); ++row)
    if (TObject* rij = grid->GetRowObject(row)) rows.push_back(rij);
  return rows;
}

// Also blanks the cells of rows without an object, so no text of an earlier row stays behind.
void RefreshTexts(TSortGrid* grid, int tab) {
  for (int row = 1; row < grid->RowCount(); ++row) {
    TObject* rij = grid->GetRowObject(row);
    for (int col = 0; col < grid->ColCount(); ++col)
      grid->SetCells(col, row, rij != nullptr ? MainGrid::CelTekst(tab, *rij, col) : "");
  }
}

int Row(TSortGrid* grid) {
  return grid->Row();
}
void SetRow(TSortGrid* grid, int row) {
  grid->SetRow(row);
}
int Col(TSortGrid* grid) {
  return grid->Col();
}
void SetCol(TSortGrid* grid, int col) {
  grid->SetCol(col);
}
// Includes the header, so the last data row is RowCount - 1.
int RowCount(TSortGrid* grid) {
  return grid->RowCount();
}
int ColCount(TSortGrid* grid) {
  return grid->ColCount();
}
// The header and rows past the end give null, so callers may pass a row number unchecked: with a
// RowCount of 2 only row 1 can give an object.
TObject* RowObject(TSortGrid* grid, int row) {
  return row >= 1 && row < grid->RowCount() ? grid->GetRowObject(row) : nullptr;
}
std::string Cell(TSortGrid* grid, int col, int row) {
  return grid->Cells(col, row);
}
void SortByColumn(TSortGrid* grid, int col) {
  grid->SortByColumn(col);
}

}  // namespace MainGridView
