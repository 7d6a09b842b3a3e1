// A modal runner for a wizard opened by its registered name: the starter
// form runs its own real modal loop, the wizard's forms are played from the
// script. It notes whether the starter had a window on the screen while
// the wizard's forms ran.
#pragma once

#include <QWindow>

#include "UI/baseForms/wizardU.h"
#include "UI/uiTestSupport.h"

class TEchteStarterRunner : public TModalRunner {
 public:
  explicit TEchteStarterRunner(TScriptedRunner& script) : script_(script) {
    previous_ = SetModalRunner(this);
  }
  ~TEchteStarterRunner() override { SetModalRunner(previous_); }

  int RunModal(QDialog& form) override {
    if (dynamic_cast<TWizardStarter*>(&form) != nullptr) {
      starter_ = &form;
      return form.exec();
    }
    if (starter_ != nullptr && starter_->windowHandle() != nullptr &&
        starter_->windowHandle()->isVisible())
      starterOnScreen_ = true;
    return script_.RunModal(form);
  }

  bool StarterOnScreen() const { return starterOnScreen_; }

 private:
  TScriptedRunner& script_;
  TModalRunner* previous_;
  QDialog* starter_ = nullptr;
  bool starterOnScreen_ = false;
};
