// The extra information of a customer, a staff member or a supplier: rich
// text with pictures, edited on a copy that goes back into the caller's
// stream on "Ok". The family members differ only in their class id.
// Thread-safety: GUI thread only.
#pragma once

#include <QAction>
#include <QMenuBar>
#include <QTextEdit>
#include <QToolBar>
#include <functional>
#include <string>

#include "UI/baseForms/baseFrm.h"

class TStream;

class TExtraInfoForm : public TZylBaseForm {
  ZYL_FORM(TExtraInfoForm, TZylBaseForm, -1)
 public:
  explicit TExtraInfoForm(QWidget* owner = nullptr);
  bool FillsWorkArea() override { return false; }

  // Loads the stream's text (rich text, or plain) into the editor; on "Ok"
  // the stream is emptied and receives the editor's rich text. The modal
  // result.
  int Execute(const std::string& caption, TStream& stream);
  // The picture file chosen for "Voeg figuur in"; by default the open
  // dialog on "*.jpg". Empty: nothing chosen.
  std::function<QString(QWidget* owner)> KiesFiguur;

  void VoegFiguurInExecute();

  QTextEdit* wpExtraInfo;
  QAction *Sluit, *afbreken, *VoegFiguurIn, *clear;
  QMenuBar* menu;
  QToolBar* toolbar;

 protected:
  bool event(QEvent* event) override;
};

class TExtraInfoKlantForm : public TExtraInfoForm {
  ZYL_FORM(TExtraInfoKlantForm, TExtraInfoForm, 1082)
 public:
  using TExtraInfoForm::TExtraInfoForm;
};

class TExtraInfoPersoneelForm : public TExtraInfoForm {
  ZYL_FORM(TExtraInfoPersoneelForm, TExtraInfoForm, 1083)
 public:
  using TExtraInfoForm::TExtraInfoForm;
};

class TExtraInfoProducentForm : public TExtraInfoForm {
  ZYL_FORM(TExtraInfoProducentForm, TExtraInfoForm, 1086)
 public:
  using TExtraInfoForm::TExtraInfoForm;
};
