// The new-project wizard: customer, work address, kind of calculation,
// optionally parts of an earlier project with its prices or today's, and
// the project information. The project is stored once the customer is
// known; a cancel removes what the run stored. Its rules are the model's
// (core/nieuwProjectModelU); here the step forms are run and answered.
// Thread-safety: GUI thread only.
#pragma once

#include "UI/baseForms/baseFrm.h"
#include "UI/baseForms/wizardU.h"
#include "UI/wizard/core/nieuwProjectModelU.h"

class TProgramSession;

class TNieuwProjectwizard : public Twizard {
 public:
  TNieuwProjectwizard(QObject* owner, TProgramSession& session);
  ~TNieuwProjectwizard() override;

  // 1 when a new project exists afterwards, 2 when cancelled. An error of
  // the data layer removes what the run stored and passes on.
  int Execute(int state);
  // The new project: the session's open project once stored.
  TProject* GetProject() const { return model_.GetProject(); }
  bool HasSourceProject() const { return model_.HasSourceProject(); }
  TNieuwProjectModel& Model() { return model_; }

  void SetUp() override;
  void Next() override;
  void Restart() override;
  void Cancelled() override;

  // The form class of a step (the information forms through the registry).
  static TFormClass FormClassOf(TNieuwProjectStap stap);

 private:
  TNieuwProjectStap StapVan(const TZylBaseForm* form) const;
  int RunWaarschuwing();
  int RunKlant();
  int RunWerkAdres();
  int RunCalcSoort();
  int RunWilKopieren();
  int RunKiesProject();
  int RunWatKopieren();
  int RunPrijsItems();
  int RunProjectInfo();

  TProgramSession& session_;
  TNieuwProjectModel model_;
};

// The main window opens the wizard by its name through the form registry,
// as it opens forms: this window is never seen. Shown modally it runs the
// wizard for the state in its property "projectStatus" and ends with the
// wizard's answer (1 a new project, the session's open project; 2
// cancelled), leaving in "heeftBronProject" whether parts were copied.
class TNieuwProjectwizardStarter : public TWizardStarter {
 public:
  static constexpr const char* StatusProperty = "projectStatus";
  static constexpr const char* GekopieerdProperty = "heeftBronProject";
  // Registered as "TNieuwProjectwizard".
  static TFormClass StaticFormClass();
  TFormClass FormClass() const override { return StaticFormClass(); }
  explicit TNieuwProjectwizardStarter(QWidget* owner = nullptr);

 protected:
  int RunWizard() override;
};
