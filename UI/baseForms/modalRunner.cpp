// The real modal runner and the installed one.
#include "UI/baseForms/modalRunner.h"

namespace {

class TExecRunner : public TModalRunner {
 public:
  int RunModal(QDialog& form) override { return form.exec(); }
};

TExecRunner gExecRunner;
// Not null at any time: SetModalRunner puts the default here in place of nullptr.
TModalRunner* gRunner = &gExecRunner;

}  // namespace

int RunModal(QDialog& form) {
  return gRunner->RunModal(form);
}

TModalRunner* SetModalRunner(TModalRunner* runner) {
  TModalRunner* old = gRunner;
  gRunner = runner ? runner : &gExecRunner;
  // The default is reported as nullptr, so the answer can be handed back to SetModalRunner to
  // restore the former state.
  return old == &gExecRunner ? nullptr : old;
}
