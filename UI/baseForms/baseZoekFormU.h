// The search bar a list form embeds beside its grid: a borderless strip with
// a text field and a button "Zoek". It keeps the searcher object of the class
// it was made with and calls the found callback with its text field after a
// search. TzoekForm (ZoekFormU) searches a sort grid with it.
// Thread-safety: GUI thread only.
#pragma once

#include <QAction>
#include <QLineEdit>
#include <functional>
#include <memory>

#include "UI/baseForms/baseFrm.h"

class TbaseZoekForm : public TZylBaseForm {
  ZYL_FORM(TbaseZoekForm, TZylBaseForm, -1)
 public:
  using TFoundCallback = std::function<void(QLineEdit* edit)>;
  static constexpr const char* ZoekHint =
      "Zoek in het grid naar een cel met de gezochte tekst daarin";

  // Placed in the panel (callers align it left, 10 pixels from the edge);
  // the searcher object is an instance of searcherClass (nullptr: none).
  TbaseZoekForm(QWidget* owner, QWidget* parentPanel, TFoundCallback found, TClass searcherClass);
  ~TbaseZoekForm() override;
  bool FillsWorkArea() override { return false; }

  virtual void SetState(int state) { state_ = state; }
  virtual void SetSearchEnabled(bool on);
  virtual void SearchTextChanged() {}
  int State() const { return state_; }

  QLineEdit* edSearch;
  TZylGraphicButton* ZoekBtn;
  QAction* Zoek;
  TObject* Searcher() const { return searcher_.get(); }

  // Published handlers.
  void FormResize();
  virtual void ZoekExecute() {}
  void edSearchChange() { SearchTextChanged(); }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  // The panel that holds the bar: the bar keeps within its height.
  bool eventFilter(QObject* watched, QEvent* event) override;
  TFoundCallback found_;
  int state_ = 0;

 private:
  // The bar reaches from its top to its panel's bottom, whatever height it
  // is given: its controls are centred in the panel's strip, never below it.
  void KeepInPanel();

  std::unique_ptr<TObject> searcher_;
  QWidget* panel_ = nullptr;
};
