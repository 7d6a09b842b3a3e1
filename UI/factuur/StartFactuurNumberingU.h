// The first number of a new invoice series, and its variant that follows an
// older series (its highest number shown, the next one proposed).
// Thread-safety: GUI thread only.
#pragma once

#include <QLabel>
#include <string>

#include "UI/baseForms/baseDialogFormU.h"
#include "UI/sessionFormInterfacesU.h"

class TXAlignEdit;
class TNummerSpin;

class TStartFactuurNumbering : public TZylbaseDialogCancelOkForm,
                               public TStartFactuurNummerVenster {
  ZYL_FORM(TStartFactuurNumbering, TZylbaseDialogCancelOkForm, 1139)
 public:
  explicit TStartFactuurNumbering(QWidget* owner = nullptr);
  // Shows the number; on OK or Yes the number typed comes back.
  int Execute(int& nummer);
  int ExecuteStart(int hoogsteOud, int& nummer) override;

  // A text that is no whole number, is negative or (after an older series)
  // not above its highest number keeps the dialog open with the message.
  void actOkExecute() override;
  // One up or down; a text that is no whole number shows why and is put
  // back, a step below the lower limit beeps.
  void Stap(int delta);

  TXAlignEdit* edFctNumber() const { return edFctNumber_; }
  TNummerSpin* spinFctNumbers() const { return spin_; }

 protected:
  bool FillsWorkArea() override { return false; }
  int Uitvoeren(int hoogsteOud, int& nummer);
  QLabel* lblOud_ = nullptr;
  QLabel* lblHighestFactuurNumberOld_ = nullptr;

 private:
  TXAlignEdit* edFctNumber_;
  TNummerSpin* spin_;
  int hoogsteOud_ = 0;
  int nummer_ = 0;
  // The last number shown that was whole: a refused step puts it back.
  QString geldig_;
};

class TStartFactuurNumberingWithOldStyleForm : public TStartFactuurNumbering {
  ZYL_FORM(TStartFactuurNumberingWithOldStyleForm, TStartFactuurNumbering, 1140)
 public:
  explicit TStartFactuurNumberingWithOldStyleForm(QWidget* owner = nullptr);
  // The highest old number is shown when above 0; the proposal is the next.
  int Execute(int hoogsteOud, int& nummer);
  int ExecuteStart(int hoogsteOud, int& nummer) override { return Execute(hoogsteOud, nummer); }
  QLabel* lblHighestFactuurNumberOld() const { return lblHighestFactuurNumberOld_; }
};
