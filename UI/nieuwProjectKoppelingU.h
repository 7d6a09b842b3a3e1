// Where the new-project wizard meets the forms of other folders without
// knowing their units: the main window starts the wizard through a starter
// that the wizard's library installs, and a project-information form that
// can serve as the wizard's last step says so through TProjectInfoStap.
// Thread-safety: GUI thread only.
#pragma once

#include <functional>
#include <string>

class QWidget;
class TProject;

// A project-information form that runs as the wizard's last step: on the
// given project, with "Vorige" and its next button ("Ok") in place of the
// plain "Ok"; it answers the step state the wizard reads afterwards.
class TProjectInfoStap {
 public:
  virtual ~TProjectInfoStap() = default;
  // Shows the form modally; answers the modal result.
  virtual int ExecuteWizardStap(const std::string& caption, TProject& project) = 0;
};

struct TNieuwProjectUitkomst {
  // The new project, stored and among the session's open projects.
  TProject* project = nullptr;
  // Whether parts were copied from an earlier project.
  bool gekopieerd = false;
};

using TNieuwProjectStarter =
    std::function<int(int state, QWidget* owner, TNieuwProjectUitkomst& uitkomst)>;

// The wizard's library installs its starter; empty removes it.
void SetNieuwProjectStarter(TNieuwProjectStarter starter);

// Runs the new-project wizard for a project in the state (0 "Calculaties",
// 1 "In uitvoering", 2 "Opgeleverd"): 1 with the new project in uitkomst,
// 2 when cancelled. Without a wizard its placeholder shows and answers 2.
int StartNieuwProject(int state, QWidget* owner, TNieuwProjectUitkomst& uitkomst);
