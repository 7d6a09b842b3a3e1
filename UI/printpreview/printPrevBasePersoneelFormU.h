// The base of the staff documents: a staff letter (one part, or two with
// the second in an editor of its own whose fields take the macros' values)
// for a list of staff members, the staff macros pointed at the member being
// painted while it shows. And the staff list (2024): the staff in service
// as paragraphs at the staff-rows marker.
// Thread-safety: GUI thread only.
#pragma once

#include <QTextEdit>
#include <string>

#include "UI/printpreview/printPrevLosBriefFormU.h"
#include "UI/sessionFormInterfacesU.h"
#include "classes/personeelU.h"

class TprintPrevBasePersoneelForm : public TPrintPrevLosBriefForm, public TBriefVenster {
  ZYL_FORM(TprintPrevBasePersoneelForm, TPrintPrevLosBriefForm, -1)
 public:
  explicit TprintPrevBasePersoneelForm(QWidget* owner = nullptr);

  // Fills the letter and shows it with the staff macros on the current
  // member; answers the modal result.
  int Execute(TBrief* brief);
  int ExecuteBrief(TBrief& brief, TIDObject* object) override;
  // The general and the staff macros.
  void PrepareMacros() override;
  // The letter's parts into the document (merged) and the second editor.
  void Fill() override;

  QTextEdit* PersoneelRegelRT() const { return personeelRegelRT_; }
  TPersoneelList& Personeel() { return personeel_; }
  // The member being painted; nullptr outside the list.
  Tpersoneel* HuidigPersoneelslid() const;
  void SetHuidigIndex(int index) { huidig_ = index; }

 private:
  QTextEdit* personeelRegelRT_;
  TPersoneelList personeel_;
  int huidig_ = -1;
};

class TprintPrevPersoneelForm : public TprintPrevBasePersoneelForm {
  ZYL_FORM(TprintPrevPersoneelForm, TprintPrevBasePersoneelForm, 2024)
 public:
  using TprintPrevBasePersoneelForm::TprintPrevBasePersoneelForm;
  // The staff macros and the staff-rows macro.
  void PrepareMacros() override;
  // The base fill, the list of staff in service at the staff-rows marker.
  void Fill() override;

 protected:
  void PaintAtMarkers() override;
};
