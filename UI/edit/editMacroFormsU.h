// The letter-template editors of the document kinds: the editor base with
// the texts of its kind, registered under the class id its letters name.
// The customer and staff editors keep the macros that repeat per person out
// of the total design.
// Thread-safety: GUI thread only.
#pragma once

#include "UI/edit/editMacroBase2U.h"

class TEditMacroSoortForm : public TEditMacroBase2Form {
  ZYL_FORM(TEditMacroSoortForm, TEditMacroBase2Form, -1)
 public:
  TEditMacroSoortForm(int classId, QWidget* owner);
  int ExecuteSimple(TBrief& brief, TMacroList& macros) override;
  bool AcceptsMacroInTotal(TBaseMacro* macro) override;
  int SoortId() const { return soortId_; }

 private:
  int soortId_;
};

#define ZYL_SJABLOON_EDITOR(Name, Id)                                           \
  class Name : public TEditMacroSoortForm {                                     \
    ZYL_FORM(Name, TEditMacroSoortForm, Id)                                     \
   public:                                                                      \
    explicit Name(QWidget* owner = nullptr) : TEditMacroSoortForm(Id, owner) {} \
  };

ZYL_SJABLOON_EDITOR(TeditMacroMeetstaatform, 6001)
ZYL_SJABLOON_EDITOR(TeditMacroWerkbonForm, 6002)
ZYL_SJABLOON_EDITOR(TeditMacroOpleveringbonForm, 6003)
ZYL_SJABLOON_EDITOR(TeditMacroMinderMeerWerkbonForm, 6004)
ZYL_SJABLOON_EDITOR(TeditMacroOfferteFactuurForm, 6006)
ZYL_SJABLOON_EDITOR(TeditMacroAanmaningForm, 6007)
ZYL_SJABLOON_EDITOR(TEditMacroBasePrjForm, 6008)
ZYL_SJABLOON_EDITOR(TeditMacroOfferteForm, 6097)

#undef ZYL_SJABLOON_EDITOR

// Only the total design's changes count.
class TeditMacroRegiewerkFactuurForm : public TEditMacroSoortForm {
  ZYL_FORM(TeditMacroRegiewerkFactuurForm, TEditMacroSoortForm, 6005)
 public:
  explicit TeditMacroRegiewerkFactuurForm(QWidget* owner = nullptr);
  bool GetModified() override;
};

// With selection ("Vraag om selectie") the letter repeats its line per
// customer, so the line design shows exactly then.
class TEditMacroKlantenForm : public TEditMacroSoortForm {
  ZYL_FORM(TEditMacroKlantenForm, TEditMacroSoortForm, 6009)
 public:
  explicit TEditMacroKlantenForm(QWidget* owner = nullptr);

 protected:
  void ForAllClicked() override;
  void MenuChanged() override;
};

class TeditMacroPersoneelForm : public TEditMacroSoortForm {
  ZYL_FORM(TeditMacroPersoneelForm, TEditMacroSoortForm, 6010)
 public:
  explicit TeditMacroPersoneelForm(QWidget* owner = nullptr);
  // The general macros and the staff-lines table.
  void PrepareMacros() override;
};

class TeditMacroWeekstaatForm : public TEditMacroSoortForm {
  ZYL_FORM(TeditMacroWeekstaatForm, TEditMacroSoortForm, 6011)
 public:
  explicit TeditMacroWeekstaatForm(QWidget* owner = nullptr);
  virtual std::string GetCaption() { return "Ontwerp weekstaat"; }
  int ExecuteSimple(TBrief& brief, TMacroList& macros) override;
};
