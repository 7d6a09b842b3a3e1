// The project information of a quick calculation ("Informatie over
// project"): description, dates, the project's document folder, the work
// address with its contact person, the hourly wages (only for a calculation
// by hours) and the VAT.
// Thread-safety: GUI thread only.
#pragma once

#include "UI/project/baseProjectInfoFormU.h"

class TsdProjectInfoForm : public TBaseprojectInfoForm {
  ZYL_FORM(TsdProjectInfoForm, TBaseprojectInfoForm, 1077)
 public:
  explicit TsdProjectInfoForm(QWidget* owner = nullptr);
  void done(int result) override;
  // Whether the wages are shown (a calculation by hours).
  bool ToontUurloon() const;

 protected:
  void Activate() override;
  void Prepare() override;
  void FillControls() override;
  void StoreControls() override;

 private:
  QLabel* lblVerkoop_ = nullptr;
};
