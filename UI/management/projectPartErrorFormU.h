// The errors a project check found, each taking the user to the window and
// row where it is mended (double click or Enter), and the choice of the
// kinds of errors to check ("Waarop controleren?").
// Thread-safety: GUI thread only.
#pragma once

#include <QLabel>
#include <QListWidget>
#include <memory>

#include "UI/baseForms/baseDialogFormU.h"
#include "UI/sessionFormInterfacesU.h"
#include "classes/errorVisitorU.h"

class TprojectPartErrorForm : public TZylbaseDialogCancelOkForm, public TProjectFoutenVenster {
  ZYL_FORM(TprojectPartErrorForm, TZylbaseDialogCancelOkForm, 1121)
 public:
  explicit TprojectPartErrorForm(QWidget* owner = nullptr);
  ~TprojectPartErrorForm() override;

  int ExecuteFouten(TErrorVisitor& visitor, TProject& project, int mode, int parts) override;
  void FillErrors();
  // Takes the user to the selected error's spot; a beep without one.
  void GaNaarFout();
  void TeNegerenFouten();

  QListWidget* Lijst() const { return lbErrors_; }
  QLabel* AantalLabel() const { return lblErrorCnt_; }
  QPushButton* IgnoreKnop() const { return btnIgnoreError_; }
  TErrorFilterListO* Filters() const { return filters_.get(); }
  TBaseError* FoutVan(int item) const;

 protected:
  void Initialise() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // "Waarop controleren?" keeps left of the Cancel button as it moves.
  void resizeEvent(QResizeEvent* event) override;

 private:
  TErrorVisitor* visitor_ = nullptr;
  TProject* project_ = nullptr;
  std::unique_ptr<TErrorFilterListO> filters_;
  QLabel* lblErrorCnt_;
  QListWidget* lbErrors_;
  QPushButton* btnIgnoreError_;
};

class TCalcIgnoreErrorsForm : public TZylbaseDialogCancelOkForm {
  ZYL_FORM(TCalcIgnoreErrorsForm, TZylbaseDialogCancelOkForm, 1122)
 public:
  explicit TCalcIgnoreErrorsForm(QWidget* owner = nullptr);
  // On OK the list takes the choice over and keeps it in the settings.
  int Execute(TErrorFilterList& filters);
  QListWidget* Lijst() const { return lbFilters_; }

 private:
  TErrorFilterListO werkKopie_;
  QListWidget* lbFilters_;
};
