// The dialogs of the systems editor: a new system, a system's code, name and
// long text, a copy of a system, and the check list that asks which doubles
// are copied after all.
// Thread-safety: GUI thread only.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTextEdit>
#include <vector>

#include "UI/baseForms/baseDialogFormU.h"
#include "UI/kies/kiesSysteemBewerkingU.h"
#include "UI/systemen/core/systeemRegelsU.h"

class QScrollArea;
class QMenuBar;
class TSysteem;
class Tondergrond;

class TcheckItemsForm : public TZylbaseDialogCancelOkForm {
  ZYL_FORM(TcheckItemsForm, TZylbaseDialogCancelOkForm, -1)
 public:
  explicit TcheckItemsForm(QWidget* owner = nullptr);
  // One tick box per text; on Ok the boxes' states go back into the ticks.
  int Execute(const std::string& caption, const std::vector<std::string>& teksten,
              std::vector<bool>& vinkjes);
  std::vector<QCheckBox*> Vakjes() const { return vakjes_; }
  void actCancelExecute() override;

 private:
  QScrollArea* scroll_;
  QWidget* rijen_ = nullptr;
  std::vector<QCheckBox*> vakjes_;
};

class TNieuwSysteemForm : public TZylbaseDialogCancelOkForm {
  ZYL_FORM(TNieuwSysteemForm, TZylbaseDialogCancelOkForm, 1051)
 public:
  explicit TNieuwSysteemForm(QWidget* owner = nullptr);
  int Execute(const std::string& caption, TCodeBestaat codeBestaat);
  // Prefix and code.
  std::string GetCode() const;
  std::string GetOmschrijving() const;
  Tondergrond* GetOndergrond() const;

  QLineEdit* edNieuwBouw;
  QLineEdit* edCode;
  QRadioButton* rbNieuwbouw;
  QRadioButton* rbOudbouw;
  QLineEdit* edOmschrijving;
  QListWidget* lbOndergrond;

 protected:
  void done(int result) override;

 private:
  void PasPrefixToe();
  void SchoonCodeOp(QLineEdit* edit);
  TCodeBestaat codeBestaat_;
};

class TeditSysteemForm : public TZylbaseDialogCancelOkForm, public IEditSysteemVenster {
  ZYL_FORM(TeditSysteemForm, TZylbaseDialogCancelOkForm, 1087)
 public:
  explicit TeditSysteemForm(QWidget* owner = nullptr);
  // codeBestaat empty: no code check (the read-only view of the choosers).
  int Execute(TSysteem& systeem, bool readOnly, TCodeBestaat codeBestaat);
  int ExecuteEditSysteem(TSysteem& systeem, bool readOnly) override {
    return Execute(systeem, readOnly, nullptr);
  }

  QLineEdit* edCode;
  QLineEdit* edOmschrijving;
  QWidget* pnlWaarschuwing;
  QLabel* lblWaarschuwing;
  QTextEdit* reLangtekst;
  QMenuBar* menu;

 protected:
  void done(int result) override;

 private:
  void CodeGewijzigd();
  void ZetCaption();
  TCodeBestaat codeBestaat_;
  std::string startCode_;
  std::vector<QMenu*> bewerkMenus_;
};

class TkopieerSysteemForm : public TZylbaseDialogCancelOkForm {
  ZYL_FORM(TkopieerSysteemForm, TZylbaseDialogCancelOkForm, 1004)
 public:
  explicit TkopieerSysteemForm(QWidget* owner = nullptr);
  int Execute(const std::string& caption, TSysteem& bron, TCodeBestaat codeBestaat, TSysteem& doel);

  QLineEdit* edCode;
  QLineEdit* edBeschrijving;
  QCheckBox* cbBewerkingen;
  QCheckBox* cbLangtekst;

 protected:
  void done(int result) override;

 private:
  TCodeBestaat codeBestaat_;
};
