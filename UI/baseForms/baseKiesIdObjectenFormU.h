// Choosing a subset of a list of named objects: the objects not chosen in the
// left list "Te kiezen", the chosen ones in the right list "Gekozen", arrow
// buttons to move them across. Both lists keep the order of all items.
// Thread-safety: GUI thread only.
#pragma once

#include <QLabel>
#include <QListWidget>

#include "All/Intlist.h"
#include "UI/baseForms/baseFrm.h"
#include "classes/IDObject.h"

class TbaseKiesIDobjectenForm : public TZylBaseForm {
  ZYL_FORM(TbaseKiesIDobjectenForm, TZylBaseForm, -1)
 public:
  explicit TbaseKiesIDobjectenForm(QWidget* owner = nullptr);
  bool FillsWorkArea() override { return false; }

  // The chosen objects' indexes in allItems go to result, also when the form
  // is closed otherwise than by OK; the caller decides by the modal result.
  int Execute(const TNamedIDlist* allItems, const TIntList* initialChoice, TIntList* result);

  virtual std::string ItemText(TNamedIdObject* obj);
  virtual void StoreChosen();
  virtual void SortList(QListWidget* box);
  virtual void UpdateButtons();
  virtual void FillLists();

  void btnRightClick();
  void btnLeftClick();
  void btnAllRightClick();
  void btnAllLeftClick();
  void lbLeftDblClick() { btnRightClick(); }
  void AfbrekenExecute() { SetModalResult(2); }
  // The focus after an activation: the left list, or the right one when the
  // left is empty, with its first item selected.
  void FocusLists();

  void Initialise() override;
  void ArrangeControls() override;
  void done(int result) override;

  QListWidget* lbLeft;
  QListWidget* lbRight;
  QLabel* lblLeft;
  QLabel* lblRight;
  TZylGraphicButton* btnRight;
  TZylGraphicButton* btnAllRight;
  TZylGraphicButton* btnLeft;
  TZylGraphicButton* btnAllLeft;
  QWidget* pnlButtons;
  TZylBitButton* btnCancel;

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void BeginListUpdate();
  void EndListUpdate();

 private:
  void MoveSelected(QListWidget* source, QListWidget* target);
  void MoveAll(QListWidget* source, QListWidget* target);

  const TNamedIDlist* allItems_ = nullptr;
  const TIntList* initialChoice_ = nullptr;
  TIntList* result_ = nullptr;
  int updateDepth_ = 0;
};

class TKiesIDobjectenForm : public TbaseKiesIDobjectenForm {
  ZYL_FORM(TKiesIDobjectenForm, TbaseKiesIDobjectenForm, -1)
 public:
  explicit TKiesIDobjectenForm(QWidget* owner = nullptr);
  void SluitenExecute() { SetModalResult(1); }
  void ArrangeControls() override;
  TZylBitButton* btnOk;
};
