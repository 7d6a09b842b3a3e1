// The surcharge windows of the calculation editor: the list of default
// surcharges to choose from, the project's surcharges, the choice of a
// target, one surcharge in detail (new or edited) and the delete question.
// Thread-safety: GUI thread only.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "UI/baseForms/baseDialogFormU.h"
#include "UI/sessionFormInterfacesU.h"
#include "classes/calcEditor/prjToeslagen.h"
#include "classes/calcEditor/toeslagBewerken.h"

class TSortGrid;
class TToeslagenHandler;
class TBaseCalc;

// "Weet u zeker dat u <text> wilt wissen?" with Ja (mrOk) and Nee (mrCancel);
// the text is shown as plain text.
int AskForDelete(const std::string& text);

// The grid of surcharges the two lists share: the calculation, the handler
// shown, the permitted kinds and target classes, the read-only flag; column
// widths are remembered per grid (its Tag) and the bounds per class.
class TToeslagenForm : public TZylBaseForm {
  ZYL_FORM(TToeslagenForm, TZylBaseForm, -1)
 public:
  TToeslagenForm(QWidget* owner, int gridTag);
  bool FillsWorkArea() override { return false; }
  int Execute(const std::string& caption, TBaseCalc& calc, TToeslagenHandler& handler,
              const std::vector<TClass>& klassen, const std::vector<TClass>& soorten,
              bool readOnly);
  TToeslag* GetGeselecteerd() const;
  TSortGrid* Grid() const { return grid_; }
  bool IsToegestaneSoort(const TToeslag& toeslag) const;

 protected:
  // The headers and the default widths (percentages).
  virtual std::vector<float> InitKolommen() = 0;
  virtual void VulToeslagen() = 0;
  void Initialise() override;

  TSortGrid* grid_;
  TBaseCalc* calc_ = nullptr;
  TToeslagenHandler* handler_ = nullptr;
  std::vector<TClass> klassen_;
  std::vector<TClass> soorten_;
  std::vector<float> breedtes_;
};

// The default surcharges whose kind the calculation permits; "Kies" answers
// mrOk with the selected one, "Sluiten" mrCancel.
class TsessionToeslagenForm : public TToeslagenForm {
  ZYL_FORM(TsessionToeslagenForm, TToeslagenForm, 1024)
 public:
  explicit TsessionToeslagenForm(QWidget* owner = nullptr);
  // With the calculation's own kinds and target classes.
  int Execute(const std::string& caption, TBaseCalc& calc, TToeslagenHandler& handler,
              bool readOnly);
  using TToeslagenForm::Execute;
  void Kies() { SetModalResult(1); }
  // "Nieuw": a new default surcharge of a permitted kind.
  void Nieuw();

 protected:
  std::vector<float> InitKolommen() override;
  void VulToeslagen() override;
};

// "Huidige toeslagen bij project": every surcharge of the calculation, with
// its name, target and value editable in place.
class TprjToeslagenForm : public TToeslagenForm, public TToeslagenVenster {
  ZYL_FORM(TprjToeslagenForm, TToeslagenForm, 1023)
 public:
  explicit TprjToeslagenForm(QWidget* owner = nullptr);
  int ExecuteToeslagen(const std::string& caption, TBaseCalc& calc, TToeslagenHandler& handler,
                       const std::vector<TClass>& klassen, const std::vector<TClass>& soorten,
                       bool readOnly) override {
    return Execute(caption, calc, handler, klassen, soorten, readOnly);
  }
  // "Nieuw": a default surcharge chosen, copied and aimed.
  void NieuweToeslag();
  void VerwijderToeslag();
  void Sluiten() { SetModalResult(1); }
  // The grid's cell events, also for tests.
  void KiesDoel(int row);
  void KlikOpCel(int col, int row);
  void RefreshRow(int row);
  QAction* Actie(const std::string& naam) const;

 protected:
  std::vector<float> InitKolommen() override;
  void VulToeslagen() override;
  // Closing checks the cell being edited and asks "Lege toeslag"; empty
  // surcharges go when it closes.
  void done(int result) override;

 private:
  TToeslag* RijToeslag(int row) const;
  void UpdateActions();

  std::map<std::string, QAction*> acties_;
  bool sluitend_ = false;
};

// "Kies projectdelen": the target of a surcharge, one checked row.
class TKiesPrjDeelForm : public TZylbaseDialogCancelOkForm {
  ZYL_FORM(TKiesPrjDeelForm, TZylbaseDialogCancelOkForm, 1055)
 public:
  explicit TKiesPrjDeelForm(QWidget* owner = nullptr);
  bool FillsWorkArea() override { return false; }
  // On mrOk or mrYes the chosen element becomes the surcharge's target.
  int Execute(TBaseCalc& calc, TToeslag& toeslag, const std::vector<TClass>& klassen,
              bool readOnly);
  void actOkExecute() override;
  TSortGrid* Grid() const { return grid_; }
  QLabel* Uitleg() const { return lblUitleg_; }
  // A click on the check box of the row.
  void Vink(int row, bool aan);

 protected:
  void Initialise() override;

 private:
  void Vul();

  TSortGrid* grid_;
  QLabel* lblUitleg_;
  std::unique_ptr<TToeslagDoelKeuze> keuze_;
};

// "Gegevens nieuw soort toeslag": the name, the kind (only permitted ones)
// and whether a labour percentage is passed on as hours.
class TnewSessionToeslagForm : public TZylbaseDialogCancelOkForm {
  ZYL_FORM(TnewSessionToeslagForm, TZylbaseDialogCancelOkForm, 1101)
 public:
  explicit TnewSessionToeslagForm(QWidget* owner = nullptr);
  int Execute(std::string& naam, const std::vector<TClass>& soorten, bool& doorberekenen,
              TClass& soort);
  void actOkExecute() override;
  QLineEdit* NaamEdit() const { return edNaam_; }
  QRadioButton* SoortKnop(int i) const { return knoppen_[i]; }
  QCheckBox* DoorberekenenBox() const { return cbDoorberekenen_; }

 private:
  TClass Gekozen() const;
  void SoortGeklikt();

  QLineEdit* edNaam_;
  std::vector<QRadioButton*> knoppen_;
  QCheckBox* cbDoorberekenen_;
};

// One surcharge in detail: the target, the name, one row per kind the
// target's calculation permits and the passed-on hours.
class TbaseToeslagForm : public TZylbaseDialogCancelOkForm {
  ZYL_FORM(TbaseToeslagForm, TZylbaseDialogCancelOkForm, -1)
 public:
  explicit TbaseToeslagForm(QWidget* owner = nullptr);
  ~TbaseToeslagForm() override;
  // A new copy of the edited surcharge.
  std::unique_ptr<TToeslag> GetToeslag() const;
  void actOkExecute() override;

  QLineEdit* NaamEdit() const { return edNaam_; }
  QRadioButton* SoortKnop(int i) const { return rijen_[i].knop; }
  QLineEdit* WaardeEdit(int i) const { return rijen_[i].waarde; }
  QLabel* UitlegLabel(int i) const { return rijen_[i].uitleg; }
  QCheckBox* DoorberekenenBox() const { return cbDoorberekenen_; }
  QLabel* UrenLabel() const { return lblUren_; }
  TToeslagBewerking* Bewerking() const { return bewerking_.get(); }

 protected:
  int Run(const TToeslag& toeslag, bool nieuw);
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct TSoortRij {
    QLabel* label;
    QRadioButton* knop;
    QLineEdit* waarde;
    QLabel* uitleg;
  };
  void Bouw();
  void KiesSoort(int index);
  void Ververs();
  // The chosen kind's explanation and the passed-on hours, as typed.
  void VerversUitleg();

  std::unique_ptr<TToeslagBewerking> bewerking_;
  std::vector<TSoortRij> rijen_;
  QLabel* lblDoelSoort_;
  QLabel* lblDoel_;
  QLabel* lblKosten_;
  QLineEdit* edNaam_;
  QWidget* pnlSoorten_;
  QWidget* pnlUren_;
  QCheckBox* cbDoorberekenen_;
  QLabel* lblUren_;
  bool vullen_ = false;
};

class TnewToeslagForm : public TbaseToeslagForm {
  ZYL_FORM(TnewToeslagForm, TbaseToeslagForm, 1111)
 public:
  using TbaseToeslagForm::TbaseToeslagForm;
  // The surcharge must have its target; the dialog edits a copy at 0.
  int Execute(const TToeslag& toeslag);
};

class TeditToeslagForm : public TbaseToeslagForm {
  ZYL_FORM(TeditToeslagForm, TbaseToeslagForm, 1110)
 public:
  using TbaseToeslagForm::TbaseToeslagForm;
  // Read-only ("Toeslag (alleen lezen)") when the calculation is locked.
  int Execute(const TToeslag& toeslag);
};
