// The base of the consumption form's pages: one sortable grid of one kind of
// booking of a consumption handler (the work order or the extra work), a
// booking per data row as its row object. The pages (hours, articles,
// general costs) say how their columns look and how a booking is made; this
// base fills, adds, deletes and cleans up rows the same way for each.
// Thread-safety: GUI thread only.
#pragma once

#include <string>
#include <vector>

#include <functional>

#include "All/floatList.h"
#include "All/zylMoney.h"
#include "UI/baseForms/baseFrm.h"
#include "classes/sortGridData.h"

struct TVerbruikLayout;
class TBaseVerbruik;
class TBaseVerbruikHandler;
class TSortGrid;

// What a page asks of the window that holds it (the consumption form): the
// totals and the results shown again after an edit, the profit-percentage
// group's rule applied again for a new handler, and the percentage new
// general costs take when it is set to apply.
class TVerbruikPaginaHouder {
 public:
  virtual void ShowTotals() = 0;
  virtual void RefreshResultaten() = 0;
  virtual void ApplyWinstPercentageRule() = 0;
  virtual bool AutoWinstPercentage() const = 0;
  virtual TMoney WinstPercentage() const = 0;

 protected:
  ~TVerbruikPaginaHouder() = default;
};

class TbaseVerbruikForm : public TZylBaseForm {
  ZYL_FORM(TbaseVerbruikForm, TZylBaseForm, -1)
 public:
  explicit TbaseVerbruikForm(QWidget* owner = nullptr);

  // ---- What each page answers ----
  // A page described by a layout (time and material, or not) answers it;
  // the sort styles and columns below then follow from it.
  virtual const TVerbruikLayout* PageLayout(bool regie) const {
    (void)regie;
    return nullptr;
  }
  virtual TSortStyle GetSortStyleRegie(int col);
  virtual TSortStyle GetSortStyle(int col);
  // The grid's Tag (its remembered layout) and header texts.
  virtual void SetupColumns();
  virtual void ShowRow(int row) = 0;
  // A new booking of the page's kind, not yet added; nullptr when none can
  // be made.
  virtual TBaseVerbruik* CreateVerbruik() = 0;
  // -1: the page has no date column.
  virtual int GetDateColumn() { return -1; }
  // The column widths in per cent; the base raises "getDefaultColWidths is
  // niet geïmplementeerd voor %s".
  virtual TFloatList getDefaultColWidths();
  virtual bool IsMeerwerkHandler();
  virtual bool ShowsWinstPercentage() { return false; }
  // Where the cursor goes in the row that Enter in the last cell adds.
  virtual int NewRowColumn() { return 0; }
  virtual void Fill() = 0;
  // Takes every booking that reports itself empty out of the handler.
  virtual void RemoveEmptyRows();
  virtual void SetHandler(TBaseVerbruikHandler* handler);
  // Makes, adds and selects a booking; answers it (nullptr when none).
  virtual TBaseVerbruik* NewVerbruik();
  virtual void SaveGridSettings();
  // False when nothing is selected or the booking is on an invoice (a
  // warning says so).
  virtual bool DeleteSelected();

  // ---- For the frame and the pages ----
  TBaseVerbruikHandler* Handler() const { return handler_; }
  TSortGrid* Grid() const { return grVerbruik; }
  TBaseVerbruik* RowVerbruik(int row) const;
  TBaseVerbruik* SelectedVerbruik() const;
  // The row's cells from the first column on.
  void ShowCells(int row, const std::vector<std::string>& cells);
  // Clears the grid and shows one row per booking of the list.
  void FillRows(const std::vector<TBaseVerbruik*>& bookings);
  // The page's bookings (count, then each) as its rows, sorted again, the
  // grid's selection and position kept.
  void FillBookings(int count, const std::function<TBaseVerbruik*(int)>& booking);
  // The layout's remembered-columns tag and headers on the grid.
  void SetupColumnsOf(const TVerbruikLayout& layout);
  // Selects the booking's row; false when it has none.
  bool SelectVerbruik(const TBaseVerbruik* booking);
  // The copy of the selected booking, on no invoice, added and selected.
  TBaseVerbruik* CopySelected();
  // After an edit: the totals into the project, the results and the totals
  // shown.
  void Recompute();
  // The consumption form that holds the page; nullptr outside one.
  TVerbruikPaginaHouder* Owner() const;
  // The handler's time-and-material switch; false without handler.
  bool IsRegie() const;

 protected:
  TSortGrid* grVerbruik;
  TBaseVerbruikHandler* handler_ = nullptr;  // not owned
  bool columnsLoaded_ = false;
};
