// The project's results panels: plan against real cost and the profit per
// labour, material and general costs. One window class per panel kind (the
// kinds and their values are worked out in classes/resultatenU); each is
// registered under its own form name, shown modally by the session's user
// interface or embedded in the consumption window. They only read the model.
// Thread-safety: GUI thread only.
#pragma once

#include <QPointer>
#include <map>
#include <string>
#include <utility>

#include "UI/baseForms/baseFrm.h"
#include "UI/sessionFormInterfacesU.h"
#include "classes/resultatenU.h"

class QGridLayout;
class TProject;
class TBaseVerbruikHandler;

class TResultatenForm : public TZylBaseForm, public TResultatenVenster {
  ZYL_FORM(TResultatenForm, TZylBaseForm, -1)
 public:
  explicit TResultatenForm(QWidget* owner = nullptr,
                           TResultatenPaneel paneel = TResultatenPaneel::OffOrd);
  ~TResultatenForm() override;

  bool FillsWorkArea() override { return false; }
  // Embedded: shows itself without waiting and answers 1; else modal.
  int Execute(TProject& project, bool embedded) override;
  virtual void SetEmbedded(bool embedded);
  virtual void ShowResults();
  // The lowest bottom edge of the visible amount labels.
  int ContentHeight() const;

  TResultatenPaneel Paneel() const { return paneel_; }
  // A label by its name ("lblLoonPlan", "percTotaal"); nullptr when the
  // panel has none.
  QLabel* Label(const std::string& name) const;
  const TResultaten& Waarden() const { return waarden_; }

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  void HerstelHintPauzes();

  TResultatenPaneel paneel_;
  TProject* project_ = nullptr;  // not owned
  TResultaten waarden_;
  std::map<std::string, QLabel*> labels_;
  QWidget* mainPanel_ = nullptr;
  QWidget* topPanel_ = nullptr;
  QWidget* buttonPanel_ = nullptr;
  std::pair<int, int> oudePauzes_;
  bool pauzesGewisseld_ = false;
};

// One class per panel, under the names the session's user interface asks for.
#define ZYL_RESULTATEN_PANEEL(Name, Kind)                                     \
  class Name : public TResultatenForm {                                       \
    ZYL_FORM(Name, TResultatenForm, -1)                                       \
   public:                                                                    \
    explicit Name(QWidget* owner = nullptr) : TResultatenForm(owner, Kind) {} \
  };
ZYL_RESULTATEN_PANEEL(TResultatenOffOrdForm, TResultatenPaneel::OffOrd)
ZYL_RESULTATEN_PANEEL(TResultatenOrdOrdForm, TResultatenPaneel::OrdOrd)
ZYL_RESULTATEN_PANEEL(TresultatenOffOrdAangenomenMwForm, TResultatenPaneel::OffOrdAangenomenMw)
ZYL_RESULTATEN_PANEEL(TResultatenOffOrdMeerwerkForm, TResultatenPaneel::OffOrdMeerwerk)
ZYL_RESULTATEN_PANEEL(TresultatenPPEenheidForm, TResultatenPaneel::PPEenheid)
ZYL_RESULTATEN_PANEEL(TResultatenPPEenheidMeerwerkForm, TResultatenPaneel::PPEenheidMeerwerk)
ZYL_RESULTATEN_PANEEL(TResultatenPPEenheidAangenomenMeerwerkForm,
                      TResultatenPaneel::PPEenheidAangenomenMeerwerk)
#undef ZYL_RESULTATEN_PANEEL

// The form class of a panel kind; nullptr for none.
TFormClass ResultatenPaneelFormClass(TResultatenPaneel paneel);
