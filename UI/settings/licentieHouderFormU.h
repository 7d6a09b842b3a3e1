// The dialog "Bedrijfsgegevens": the company's own details that every quote,
// work order, invoice and letter prints as its sender (every field of the
// session's TLicentieHouder), checked and saved in userData.ini on "Ok".
// Thread-safety: GUI thread only.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <map>
#include <string>

#include "UI/baseForms/baseDialogFormU.h"
#include "UI/project/nawEditorU.h"
#include "UI/sessionFormInterfacesU.h"

class TLicentieHouder;

class TLicentieHouderForm : public TZylbaseDialogCancelOkForm, public TBedrijfsgegevensVenster {
  ZYL_FORM(TLicentieHouderForm, TZylbaseDialogCancelOkForm, 1160)
 public:
  explicit TLicentieHouderForm(QWidget* owner = nullptr);

  // The session's details in the edits; 1 when they were saved, 2 when the
  // user cancelled (at first use: chose to fill them in later).
  int ExecuteBedrijfsgegevens(bool eersteGebruik) override;

  // The edit of a field by its key in userData.ini, without regard to case
  // ("naam", "G_Rekening").
  QLineEdit* Veld(const std::string& key) const;
  QLabel* Uitleg() const { return lblUitleg_; }

  // Details the check refuses show its message and keep the dialog open on
  // the field; saved ones close it.
  void actOkExecute() override;
  void reject() override { actCancelExecute(); }
  void setVisible(bool visible) override;
  void Initialise() override;

 private:
  void Vul();
  // The typed details over a copy of the session's.
  void LeesIn(TLicentieHouder& houder) const;

  QLabel* lblUitleg_;
  std::map<std::string, QLineEdit*> velden_;
  // The address and the phones with the e-mail address; the details are
  // filled and read by their keys in userData.ini.
  TNawEditor adres_;
  TNawEditor contact_;
  bool gevuld_ = false;
};
