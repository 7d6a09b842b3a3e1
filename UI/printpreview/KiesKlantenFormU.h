// "Kies klanten": the two-list chooser of customers, each listed by its code
// and full name.
// Thread-safety: GUI thread only.
#pragma once

#include <string>

#include "UI/baseForms/baseKiesIdObjectenFormU.h"

class TKiesKlantenForm : public TKiesIDobjectenForm {
  ZYL_FORM(TKiesKlantenForm, TKiesIDobjectenForm, -1)
 public:
  explicit TKiesKlantenForm(QWidget* owner = nullptr);
  // The chosen indexes point into the given list.
  int Execute(const TNamedIDlist* klanten, const TIntList* vooraf, TIntList* gekozen);
  // The code, a blank and the full name; the full name alone without a code.
  std::string ItemText(TNamedIdObject* obj) override;
};
