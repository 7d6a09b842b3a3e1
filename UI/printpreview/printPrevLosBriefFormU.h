// What the previews of letters about no project share (the customer and
// staff documents, the time sheets, the management documents): their
// documents go to the overviews folder with the letter's own, and a fill
// that loads the template, merges its fields and paints at its markers.
// Thread-safety: GUI thread only.
#pragma once

#include <functional>
#include <string>

#include "UI/printpreview/printPreViewFormU.h"

class TPrintPrevLosBriefForm : public TPrintPreviewForm {
  ZYL_FORM(TPrintPrevLosBriefForm, TPrintPreviewForm, -1)
 public:
  explicit TPrintPrevLosBriefForm(QWidget* owner = nullptr);
  // The session's overviews folder with the letter's own; empty without a
  // letter.
  std::string DocumentFolder() override;

 protected:
  // With the editor's updates off: the result lines cleared, laad puts the
  // template into the editors, the document's fields are merged, the
  // markers painted, the merge marks released and the document laid out
  // for the screen; then the modified flag as given.
  void VulBrief(const std::function<void()>& laad, bool gewijzigd);
};
