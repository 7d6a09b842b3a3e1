// The measurement statements: project letters whose "Meetstaat" marker is
// replaced by the calculation's measurements, in detail (2017) or summed per
// catalogue building part (2018).
// Thread-safety: GUI thread only.
#pragma once

#include <QTextCursor>

#include "UI/printpreview/printPreViewFormU.h"

class TBaseCalc;

// The detailed statement, or the summary per building part, of the
// calculation at the cursor in the marker's font.
void SchilderMeetstaat(QTextCursor& at, const TCharAttr& marker, TBaseCalc& calc, bool overzicht);

class TPrintPrevBaseMeetStaatForm : public TprintPrevBasePrjForm {
  ZYL_FORM(TPrintPrevBaseMeetStaatForm, TprintPrevBasePrjForm, -1)
 public:
  explicit TPrintPrevBaseMeetStaatForm(QWidget* owner = nullptr);

  // The project's calculation, then the project preview.
  int Execute(TPrjComp* project, TBrief* brief) override;
  // The project macros and the statement's marker; no consumption lines.
  void PrepareMacros() override;
  // Keeps the marker's attributes; the statements write their paragraphs.
  virtual void PaintMeetstaat(QTextCursor& at, const TCharAttr& marker);

  TBaseCalc* Calc() const { return calc_; }
  void SetCalc(TBaseCalc* calc) { calc_ = calc; }

 protected:
  // Paints at every statement marker.
  void PaintAtMarkers() override;

 private:
  TBaseCalc* calc_ = nullptr;  // not owned
};

class TPrintPrevMeetStaatForm : public TPrintPrevBaseMeetStaatForm {
  ZYL_FORM(TPrintPrevMeetStaatForm, TPrintPrevBaseMeetStaatForm, 2017)
 public:
  using TPrintPrevBaseMeetStaatForm::TPrintPrevBaseMeetStaatForm;
  void PaintMeetstaat(QTextCursor& at, const TCharAttr& marker) override;
};

class TPrintPrevMeetStaatForm2 : public TPrintPrevBaseMeetStaatForm {
  ZYL_FORM(TPrintPrevMeetStaatForm2, TPrintPrevBaseMeetStaatForm, 2018)
 public:
  using TPrintPrevBaseMeetStaatForm::TPrintPrevBaseMeetStaatForm;
  void PaintMeetstaat(QTextCursor& at, const TCharAttr& marker) override;
};
