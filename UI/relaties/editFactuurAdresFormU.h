// The separate invoice address of a customer ("Bewerk factuuradres"): name,
// street, PO box, postcode, place and country. OK needs a name, a street
// and a place.
// Thread-safety: GUI thread only.
#pragma once

#include <QLineEdit>
#include <string>
#include <vector>

#include "UI/baseForms/baseDialogFormU.h"
#include "classes/nawObjectU.h"

class TeditFactuurAdresForm : public TZylbaseDialogCancelOkForm {
  ZYL_FORM(TeditFactuurAdresForm, TZylbaseDialogCancelOkForm, 6098)
 public:
  explicit TeditFactuurAdresForm(QWidget* owner = nullptr);
  // Shows the address and the two texts; on OK or Yes all eight fields go
  // back. The modal result.
  int Execute(TAdres& adres, std::string& voorvoegsel, std::string& naam);
  // The lines of the warning for the blank required fields; empty when
  // none is blank.
  std::vector<std::string> OntbrekendeVelden() const;
  void actOkExecute() override;

  QLineEdit *edVoorvoegsel, *edNaam, *edStraat, *edPostbus, *edPostcode, *edPlaats, *edLand,
      *edPostcodePostbus;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::vector<QLineEdit*> edits_;
};
