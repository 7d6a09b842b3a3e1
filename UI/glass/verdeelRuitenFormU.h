// The form that would spread the chosen panes over the pane lines of a
// project part. The calculation form never opens it (VerdeelGlasOverRegels
// answers false): all chosen panes go to the line itself. It keeps what it
// is given and shows itself.
// Thread-safety: GUI thread only.
#pragma once

#include "UI/baseForms/baseDialogFormU.h"

class TProjectDeelRegel;
class TconcrRuitList;
class TConcrRuitPrjDlRglList;

// Whether the chosen panes are spread over the lines of the project part.
bool VerdeelGlasOverRegels();

class TverdeelRuitenForm : public TZylbaseDialogCancelOkForm {
  ZYL_FORM(TverdeelRuitenForm, TZylbaseDialogCancelOkForm, -1)
 public:
  explicit TverdeelRuitenForm(QWidget* owner = nullptr);
  int Execute(TProjectDeelRegel& regel, TconcrRuitList& ruiten, TConcrRuitPrjDlRglList& regels,
              int ruitenPerRegel);

  TProjectDeelRegel* Regel() const { return regel_; }
  TconcrRuitList* Ruiten() const { return ruiten_; }
  TConcrRuitPrjDlRglList* RuitRegels() const { return regels_; }
  int RuitenPerRegel() const { return ruitenPerRegel_; }

 private:
  TProjectDeelRegel* regel_ = nullptr;
  TconcrRuitList* ruiten_ = nullptr;
  TConcrRuitPrjDlRglList* regels_ = nullptr;
  int ruitenPerRegel_ = 0;
};
