// The printed results (2035 per project, 2036 per customer): the results
// letter whose marker becomes the period line and the window's table under
// the print's own headers, widths and money columns; the per-project print
// adds the totals.
// Thread-safety: GUI thread only.
#pragma once

#include <string>
#include <vector>

#include "All/dateRangeU.h"
#include "UI/printpreview/printPrevLosBriefFormU.h"
#include "classes/prjResultatenWalkerU.h"

class TprintPrevBaseResultatenForm : public TPrintPrevLosBriefForm {
  ZYL_FORM(TprintPrevBaseResultatenForm, TPrintPrevLosBriefForm, -1)
 public:
  explicit TprintPrevBaseResultatenForm(QWidget* owner = nullptr);

  // Takes the painter's texts (the window's grid, header row included), the
  // totals and the period, fills the letter shown by this form's class and
  // shows it; mrCancel without such a letter.
  int Execute(const TDateRange& periode, TTablePainter& painter, const TTotResultaten& totalen);
  // The general macros and the results macros.
  void PrepareMacros() override;
  // The one-part template, merged, with the tables at its marker.
  void Fill() override;
  // The marker's character attributes into the painter, then Refill.
  void PaintAtMarker(const TCharAttr& marker);
  // The period line, then the result table with its totals.
  virtual void Refill();
  // The table's page width and header; the descendants add their columns.
  virtual void PaintResultTable();
  virtual void PaintTotals() {}

 protected:
  void PaintAtMarkers() override;
  // The kind of letter this print shows; none here.
  virtual TClass BriefSoort() const { return nullptr; }
  const TTotResultaten& Totalen() const { return totalen_; }

 private:
  TTablePainter teksten_;
  TTotResultaten totalen_;
  TDateRange periode_;
};

class TprintPrevProjectenResultatenForm : public TprintPrevBaseResultatenForm {
  ZYL_FORM(TprintPrevProjectenResultatenForm, TprintPrevBaseResultatenForm, 2035)
 public:
  explicit TprintPrevProjectenResultatenForm(QWidget* owner = nullptr);
  void PaintResultTable() override;
  void PaintTotals() override;

 protected:
  TClass BriefSoort() const override;
};

class TprintPrevProjectenResultatenGroupByKlantForm : public TprintPrevBaseResultatenForm {
  ZYL_FORM(TprintPrevProjectenResultatenGroupByKlantForm, TprintPrevBaseResultatenForm, 2036)
 public:
  explicit TprintPrevProjectenResultatenGroupByKlantForm(QWidget* owner = nullptr);
  void PaintResultTable() override;

 protected:
  TClass BriefSoort() const override;
};
