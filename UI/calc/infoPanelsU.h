// The panel docked in the calculation editor for the element of the current
// row: its surcharges ("Nieuw", "Bewerk") and, for the calculation row, the
// discount, the site factors, the base surcharges and the total of all
// surcharges. The editor replaces the panel when the current row needs
// another class and passes it the element to show.
// Thread-safety: GUI thread only.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

#include "UI/baseForms/baseFrm.h"

class TCalcElt;
class TToeslag;
class TBaseCalc;
class TObject;

// What a panel asks of the editor that holds it.
class TCalcPanelHost {
 public:
  virtual ~TCalcPanelHost() = default;
  virtual bool PanelReadOnly() = 0;
  virtual bool HuidigeRijIsToeslag() = 0;
  virtual void SelecteerRijObject(TObject* object) = 0;
  // The editor shows its totals after the current event (message 1042).
  virtual void PostTotalen() = 0;
};

class TbasePrjCompInfoForm : public TZylBaseForm {
  ZYL_FORM(TbasePrjCompInfoForm, TZylBaseForm, -1)
 public:
  using TVervangen = std::function<void(TToeslag* oud, TToeslag* nieuw)>;
  using TGewijzigd = std::function<void()>;

  explicit TbasePrjCompInfoForm(QWidget* owner = nullptr);
  bool FillsWorkArea() override { return false; }
  void Init(bool readOnly, TVervangen vervangen, TGewijzigd gewijzigd);
  void SetElement(TCalcElt* element);
  TCalcElt* Element() const { return element_; }
  virtual void Refresh();
  virtual void Clear();
  void Update() { Refresh(); }
  // "Bewerk" on a surcharge element, "Nieuw" from the default surcharges.
  void EditToeslag();
  void NewToeslag();
  bool NieuweToeslagBezig() const { return nieuwBezig_; }
  TCalcPanelHost* GetCalcForm() const;
  QPushButton* NieuwKnop() const { return btnNew_; }
  QPushButton* BewerkKnop() const { return btnEdit_; }
  QLabel* DoelLabel() const { return lblTarget_; }
  // The enabled states of "Nieuw" and "Bewerk".
  virtual void UpdateActions();

 protected:
  TBaseCalc* Calc() const;
  void Gewijzigd();
  QGroupBox* panel5_;
  QVBoxLayout* inhoud_;

 private:
  TCalcElt* element_ = nullptr;
  TVervangen vervangen_;
  TGewijzigd gewijzigd_;
  bool nieuwBezig_ = false;
  QPushButton* btnNew_;
  QPushButton* btnEdit_;
  QLabel* lblTarget_;
};

class TcalcCompInfoForm : public TbasePrjCompInfoForm {
  ZYL_FORM(TcalcCompInfoForm, TbasePrjCompInfoForm, -1)
 public:
  explicit TcalcCompInfoForm(QWidget* owner = nullptr);
  void Refresh() override;
  void Clear() override;
  void EditKorting();
  void EditBouwplaatsFactoren();
  QLabel* KortingKop() const { return lblKortingHeader_; }
  QLabel* KortingLabel() const { return lblKorting_; }
  QLabel* KortingTeken() const { return lblKortingSign_; }
  QLabel* BouwplaatsKop() const { return lblBouwplaatsHeader_; }
  QLabel* BouwplaatsLabel() const { return lblBouwplaatsToeslag_; }
  QLabel* BasisToeslagenLabel() const { return lblBasisToeslagen_; }
  QLabel* TotaalLabel() const { return lblTot_; }
  QPushButton* KortingKnop() const { return sbKorting_; }
  QPushButton* BouwplaatsKnop() const { return sbBouwplaats_; }

 private:
  QLabel* lblKortingHeader_;
  QLabel* lblKorting_;
  QLabel* lblKortingSign_;
  QPushButton* sbKorting_;
  QLabel* lblBouwplaatsHeader_;
  QLabel* lblBouwplaatsToeslag_;
  QPushButton* sbBouwplaats_;
  QLabel* lblBasisToeslagen_;
  QLabel* lblTot_;
};

class TPartCompInfoForm : public TbasePrjCompInfoForm {
  ZYL_FORM(TPartCompInfoForm, TbasePrjCompInfoForm, -1)
 public:
  explicit TPartCompInfoForm(QWidget* owner = nullptr);
  void Refresh() override;
  void Clear() override;
  QLabel* ToeslagKostenLabel() const { return lblTotToeslagKosten_; }

 protected:
  QLabel* lblTotToeslagKosten_;
};

class TtoeslagPrjCompInfoForm : public TPartCompInfoForm {
  ZYL_FORM(TtoeslagPrjCompInfoForm, TPartCompInfoForm, -1)
 public:
  using TPartCompInfoForm::TPartCompInfoForm;
  void Refresh() override;
  void UpdateActions() override;
};

// The panel class for the element: none without element, the calculation's
// panel for a calculation, the surcharge panel for a surcharge, else the
// part panel.
TFormClass InfoPanelClassVoor(TObject* element);
