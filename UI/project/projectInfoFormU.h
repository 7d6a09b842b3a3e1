// The project information dialog of full calculations and time-and-material
// projects ("Informatie over project"), with the calculation's extra article
// margin: a changed margin is put to the user with its effect on the costs
// before the dialog closes.
// Thread-safety: GUI thread only.
#pragma once

#include "UI/project/baseProjectInfoFormU.h"

class TCalc;

class TprojectInfoForm : public TBaseprojectInfoForm {
  ZYL_FORM(TprojectInfoForm, TBaseprojectInfoForm, 1017)
 public:
  explicit TprojectInfoForm(QWidget* owner = nullptr);
  TMoney OnthoudenMarge() const { return onthoudenMarge_; }
  void done(int result) override;

 protected:
  void Activate() override;
  void Prepare() override;
  void FillControls() override;
  void StoreControls() override;
  bool ExtraChanged() override;

 private:
  // The close check: the input, then a changed margin through its command.
  bool FormCloseQuery();
  TCalc* FullCalc() const;

  TMoney onthoudenMarge_ = 0;
  bool profielenGevuld_ = false;
};
