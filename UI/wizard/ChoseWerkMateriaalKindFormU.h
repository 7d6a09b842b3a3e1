// "Hoe calculeren?": the kind of calculation of the new project, a radio
// button per kind beside its explanation (a click on the explanation ticks
// the kind too).
// Thread-safety: GUI thread only.
#pragma once

#include <QLabel>
#include <QRadioButton>
#include <array>

#include "UI/wizard/stapFormU.h"

class TChoseWerkmateriaalKindForm : public TNieuwProjectStapForm {
  ZYL_FORM(TChoseWerkmateriaalKindForm, TNieuwProjectStapForm, 1074)
 public:
  explicit TChoseWerkmateriaalKindForm(QWidget* owner = nullptr);
  // The kind in is ticked (3: none); out the ticked one (0, 1, 2; 3 none).
  int Execute(const std::string& caption, int& kind);

  QRadioButton* rbFull;
  QRadioButton* rbUren;
  QRadioButton* rbPrijsPerEenheid;
  QLabel* Uitleg(int kind) const { return uitleg_[static_cast<size_t>(kind)]; }
  void ArrangeControls() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Ticks the kind's button and clears the others, without their handlers.
  void Kies(int kind);
  int Gekozen() const;

  std::array<QRadioButton*, 3> knoppen_{};
  std::array<QLabel*, 3> uitleg_{};
};
