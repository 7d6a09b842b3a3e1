// A warning with only "Ok": a caption and its lines.
// Thread-safety: GUI thread only.
#pragma once

#include <QLabel>

#include "UI/baseForms/baseDialogFormU.h"
#include "UI/sessionFormInterfacesU.h"

class TwarnNoChoiceForm : public TZylBaseDialogForm, public TWaarschuwingZonderKeuze {
  ZYL_FORM(TwarnNoChoiceForm, TZylBaseDialogForm, -1)
 public:
  explicit TwarnNoChoiceForm(QWidget* owner = nullptr);
  int Execute(const std::string& caption, const std::vector<std::string>& lines) override;

  QLabel* Melding() const { return wpMelding_; }
  QAbstractButton* OkButton() const { return btnOk_; }

 private:
  QLabel* wpMelding_;
  QAbstractButton* btnOk_;
};
