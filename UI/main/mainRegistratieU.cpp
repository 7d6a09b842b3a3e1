/*
 * Gives the session's user interface a factory for the update dialog, so that it can ask for one
 * without knowing the form. Each call builds a new adapter around the form, with the queue and
 * updates folder the program session has at that moment. RegisterMainForms itself does not touch
 * the session.
 */
#include "UI/main/mainRegistratieU.h"

#include "All/dirKindU.h"
#include "DataAccess/programSessionU.h"
#include "UI/main/checkUpdateFormU.h"
#include "UI/zylSessionUIu.h"

namespace {

// The update dialog of the running session, as the session's user
// interface asks for it.
class TSessionUpdateDialog : public TUpdateDialog {
 public:
  explicit TSessionUpdateDialog(TProgramSession& session)
      : form_(session.MainThreadQueue(), session.GetDir(dkUpdates)) {}
  int Execute(const std::string& installerAdres, const std::string& infoAdres,
              const std::string& sha256) override {
    return form_.Execute(installerAdres, infoAdres, sha256);
  }
  std::string GetSetupFile() override { return form_.GetSetupFile(); }

 private:
  TcheckUpdateForm form_;
};

}  // namespace

void RegisterMainForms() {
  TZylSessionUI::SetUpdateDialogFactory(
      [] { return std::make_unique<TSessionUpdateDialog>(ProgramSession()); });
}
