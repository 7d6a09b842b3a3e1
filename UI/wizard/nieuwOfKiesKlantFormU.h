// The customer step of the new-project wizard, in its least form until the
// customer forms come: pick a customer of the session, or type the name of
// a new one (checked as every customer is).
// Thread-safety: GUI thread only.
#pragma once

#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include "UI/wizard/stapFormU.h"
#include "classes/klantU.h"

class TNieuwOfKiesKlantForm : public TNieuwProjectStapForm {
  ZYL_FORM(TNieuwOfKiesKlantForm, TNieuwProjectStapForm, -1)
 public:
  explicit TNieuwOfKiesKlantForm(QWidget* owner = nullptr);
  // On "Volgende" klant is the chosen customer (a copy with its id) or a new
  // one with the typed name (no id). The customers stay the caller's.
  int Execute(const std::string& caption, const TKlantList& klanten, TKlant& klant);

  QRadioButton* rbBestaand;
  QRadioButton* rbNieuw;
  QListWidget* lbKlanten;
  QLineEdit* edNaam;
  void ArrangeControls() override;

 protected:
  bool MagSluiten(bool volgende) override;

 private:
  bool KiestBestaande() const;

  const TKlantList* klanten_ = nullptr;
};
