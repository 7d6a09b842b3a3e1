// The substrate chooser embedded in other windows, the building-part
// choosers (modal, and the modeless one the calculation editor keeps open
// beside it) and the profile chooser and profile edit dialog.
// Thread-safety: GUI thread only.
#pragma once

#include <QLineEdit>
#include <QRadioButton>
#include <functional>
#include <vector>

#include "classes/calcEditor/regelVensters.h"
#include "UI/baseForms/baseDialogFormU.h"
#include "UI/kies/kiesIDObjectFormU.h"
#include "classes/bouwdeelU.h"
#include "classes/catalogusSoortenU.h"
#include "classes/profielU.h"

// One radio per substrate of the session (by name), optionally first "Alle
// ondergronden"; a click chooses and calls back.
class TKiesOndergrondForm : public QWidget {
 public:
  explicit TKiesOndergrondForm(QWidget* parent);
  void Execute(bool metAlle, std::function<void()> callback);
  Tondergrond* FirstChosen() const { return chosen_.empty() ? nullptr : chosen_.front(); }
  void GetChosen(std::vector<Tondergrond*>& list) const { list = chosen_; }
  // Checks the substrate's radio and chooses it as a click does.
  void SelectByTag(int id);
  const std::vector<QRadioButton*>& Radios() const { return radios_; }

 private:
  void Choose(int tag);
  std::vector<QRadioButton*> radios_;
  std::vector<Tondergrond*> chosen_;
  std::function<void()> callback_;
};

class TkiesBouwdeelSoortForm : public TKiesIDObjectForm {
  ZYL_FORM(TkiesBouwdeelSoortForm, TKiesIDObjectForm, 1003)
 public:
  explicit TkiesBouwdeelSoortForm(QWidget* owner = nullptr);
  int Execute(int waarde, std::function<void()> callback);
  void ClearItems() override;
  void RestoreSelection() override;
  void StoreSelection() override;
  TKiesOndergrondForm* Ondergronden() const { return ondergrondForm_; }
  QWidget* pnlOndergrond;

 protected:
  void KiesExecute();
  void PrepareOndergronden();
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool cancelled_ = false;

 private:
  TKiesOndergrondForm* ondergrondForm_ = nullptr;
  std::vector<Tondergrond*> ondergronden_;
  int waarde_ = 0;
  std::function<void()> callback_;
};

// Modeless: "Kies" and "Sluit" call back and leave closing to the caller.
class TKiesBouwdeelSoortCBForm : public TkiesBouwdeelSoortForm {
  ZYL_FORM(TKiesBouwdeelSoortCBForm, TkiesBouwdeelSoortForm, 1050)
 public:
  explicit TKiesBouwdeelSoortCBForm(QWidget* owner = nullptr);
  using TCallback = std::function<void(TKiesBouwdeelSoortCBForm& form)>;
  void Execute(TCallback callback);
  bool Cancelled() const { return cancelled_; }
  void GetGekozen(std::vector<TBouwdeel*>& lijst) const;

 protected:
  void OkExecute() override;
  void AfbrekenExecute() override;

 private:
  TCallback cbCallback_;
};

class TKiesProfielForm : public TKiesIDObjectForm, public TProfielKiezer {
  ZYL_FORM(TKiesProfielForm, TKiesIDObjectForm, 1011)
 public:
  explicit TKiesProfielForm(QWidget* owner = nullptr);
  int Execute(const std::string& caption, TprofielHandler& handler, Tprofiel* profiel);
  int KiesProfiel(const std::string& caption, TprofielHandler& handler, Tprofiel* profiel,
                  Tprofiel*& gekozen) override {
    const int result = Execute(caption, handler, profiel);
    gekozen = GetGekozen();
    return result;
  }
  void ClearItems() override;
  Tprofiel* GetGekozen() const { return dynamic_cast<Tprofiel*>(SelectedObject()); }

 protected:
  bool event(QEvent* event) override;

 private:
  TprofielHandler* handler_ = nullptr;
  Tprofiel* profiel_ = nullptr;
  bool toonNaam_ = false;
};

class TeditProfielForm : public TZylbaseDialogCancelOkForm {
  ZYL_FORM(TeditProfielForm, TZylbaseDialogCancelOkForm, -1)
 public:
  explicit TeditProfielForm(QWidget* owner = nullptr);
  int Execute(bool toonNaam, bool toonOmschrijving, Tprofiel& profiel);

  QLabel* lblMenu;
  QLineEdit* edMenu;
  QLabel* lblOmschrijving;
  QLineEdit* edOmschrijving;

 protected:
  void done(int result) override;

 private:
  Tprofiel* profiel_ = nullptr;
  bool toonNaam_ = false;
};
