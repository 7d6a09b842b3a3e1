// "Wat kopiëren?" as a step of the new-project wizard: the dialog's check
// boxes with "Vorige" and "Volgende" beside "Afbreken".
// Thread-safety: GUI thread only.
#pragma once

#include "UI/whatToCopyFormU.h"

class TwhatToCopyPrevNextForm : public TbaseWhatToCopyForm {
  ZYL_FORM(TwhatToCopyPrevNextForm, TbaseWhatToCopyForm, 1090)
 public:
  explicit TwhatToCopyPrevNextForm(QWidget* owner = nullptr);
  TZylBitButton* btnVorige;
  TZylBitButton* btnVolgende;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};
