// The two questions of the operations adder: some operations have no norm on
// the building part (go on with the valid ones or with none), and the line
// already has operations (overwrite them or add to them).
// Thread-safety: GUI thread only.
#pragma once

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "UI/baseForms/baseDialogFormU.h"
#include "classes/bewerkingenToevoeger.h"

class TOngeldigeBewerkingenForm : public TZylBaseDialogForm, public TOngeldigeBewerkingenVraag {
  ZYL_FORM(TOngeldigeBewerkingenForm, TZylBaseDialogForm, 1052)
 public:
  explicit TOngeldigeBewerkingenForm(QWidget* owner = nullptr);
  // 1 (OK: only the valid operations) or 2 (Afbreken: none).
  int ExecuteOngeldig(TBewerkingList& bewerkingen, const TIntList& ongeldig, TBouwdeel* bouwdeel,
                      bool uitSysteem) override;
  // The explanation above the list.
  static std::string Uitleg(const std::string& bouwdeel, bool uitSysteem);

  QLabel* UitlegLabel() const { return lblUitleg_; }
  QListWidget* Lijst() const { return lbBewerkingen_; }
  QPushButton* JaButton() const { return btnJa_; }
  QPushButton* NeeButton() const { return btnNee_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLabel* lblUitleg_;
  QListWidget* lbBewerkingen_;
  QPushButton* btnJa_;
  QPushButton* btnNee_;
};

class TAskBewerkingenCopyForm : public TZylbaseDialogCancelOkForm, public TBewerkingenKopieVraag {
  ZYL_FORM(TAskBewerkingenCopyForm, TZylbaseDialogCancelOkForm, 1076)
 public:
  explicit TAskBewerkingenCopyForm(QWidget* owner = nullptr);
  // 0 overwrite, 1 add, 2 cancelled; soort is kept and has no effect.
  int ExecuteKopie(int soort, TSysteem* systeem, bool heeftBewerkingen) override;
  static std::string Titel(const TSysteem* systeem, bool heeftBewerkingen);
  // 0 or 1 for the checked button, 2 for none.
  int Antwoord() const;

  QRadioButton* OverschrijfButton() const { return rbOverschrijf_; }
  QRadioButton* VoegToeButton() const { return rbVoegToe_; }
  void actOkExecute() override;

 private:
  void KeuzeGewijzigd();
  void BewaarKeuze(int antwoord);

  int soort_ = 0;
  QRadioButton* rbOverschrijf_;
  QRadioButton* rbVoegToe_;
};
