/*
 * Keeps only the addresses of the caller's line, pane list and pane lines and then shows itself
 * modally, so those objects must outlive any later use of the getters.
 */
#include "UI/glass/verdeelRuitenFormU.h"

#include "classes/Glas/ruitU.h"

bool VerdeelGlasOverRegels() {
  return false;
}

TverdeelRuitenForm::TverdeelRuitenForm(QWidget* owner) : TZylbaseDialogCancelOkForm(owner) {
  setWindowTitle(QStringLiteral("Ruiten verdelen"));
  SetDesign(400, 300, 41);
}

int TverdeelRuitenForm::Execute(TProjectDeelRegel& regel, TconcrRuitList& ruiten,
                                TConcrRuitPrjDlRglList& regels, int ruitenPerRegel) {
  regel_ = &regel;
  ruiten_ = &ruiten;
  regels_ = &regels;
  ruitenPerRegel_ = ruitenPerRegel;
  return ShowModal();
}
