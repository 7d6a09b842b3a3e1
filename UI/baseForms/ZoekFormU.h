// The search bar of a grid: the text is searched in the grid's cells; the
// button reads "Zoek", then walks the hits as "Volgende (i/n)". The hits are
// coloured while the bar's searcher lives.
// Thread-safety: GUI thread only.
#pragma once

#include <QPointer>
#include <string>

#include "UI/baseForms/baseZoekFormU.h"
#include "classes/sortGridData.h"
#include "compon/gridSearch.h"

class TzoekForm : public TbaseZoekForm {
  ZYL_FORM(TzoekForm, TbaseZoekForm, -1)
 public:
  TzoekForm(QWidget* owner, QWidget* parentPanel, TFoundCallback found, TClass searcherClass);
  ~TzoekForm() override;

  // Keeps the current searcher when its text equals the text; otherwise a
  // new one for the grid.
  void StartSearch(TSortGrid* grid, const std::string& text, TZylColor background,
                   TZylColor textColour, bool selectOnGo);
  // With reset the text is emptied; otherwise a non-empty text is searched
  // again (the grid's rows changed).
  void SearchOrReset(bool reset);

  void SetState(int state) override;
  void SearchTextChanged() override;
  void ZoekExecute() override;
  TGridSearcher* GridSearcher() const { return gridSearcher_; }
  bool HasFocus() const { return hasFocus_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void LayoutBar();

  QPointer<TGridSearcher> gridSearcher_;
  TSearchBarWalk walk_;
  bool hasFocus_ = false;
  bool enterDown_ = false;  // Enter went down in the search field
};
