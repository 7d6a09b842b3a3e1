// Progress objects that show a window: one inside another form (a borderless
// progress window filling it) and one on its own (the text-and-gauge panel).
// Thread-safety: GUI thread only.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "UI/baseForms/progressFormU.h"
#include "classes/progressInfoU.h"

class TBaseFormProgressInfo : public TBaseProgressInfo {
  ZYL_CLASS(TBaseFormProgressInfo, TBaseProgressInfo)
 public:
  virtual QWidget* ProgressWindow() const = 0;
  void HideWindow() override;

 protected:
  // The window: the per cent of the screen width, centred horizontally.
  void PlaceWindow(int widthPercent) override;
  void ShowWindowNow() override;
};

class TEmbeddedFormProgressInfo : public TBaseFormProgressInfo {
  ZYL_CLASS(TEmbeddedFormProgressInfo, TBaseFormProgressInfo)
 public:
  // The progress window belongs to the owner's window tree; freeing the
  // progress object frees it.
  explicit TEmbeddedFormProgressInfo(QWidget* owner);
  ~TEmbeddedFormProgressInfo() override;

  QWidget* ProgressWindow() const override { return form_; }
  TProgressForm* Form() const { return form_; }
  void SetPosition(float percent) override;
  void SetMessage(const std::string& text) override;
  // Puts the progress window into the form, filling its client area.
  void ShowIn(const std::string& caption, QWidget* form);

 private:
  QPointer<TProgressForm> form_;
};

class TProgressInfo : public TBaseFormProgressInfo {
  ZYL_CLASS(TProgressInfo, TBaseFormProgressInfo)
 public:
  TProgressInfo();
  ~TProgressInfo() override;

  QWidget* ProgressWindow() const override { return form_.get(); }
  TshowStringForm* Form() const { return form_.get(); }
  void SetPosition(float percent) override;
  int GetStepDelay() const override { return form_->StepDelay(); }
  void SetStepDelay(int milliseconds) override { form_->SetStepDelay(milliseconds); }
  void StartJob(const std::string& text, float jobStart, float jobEnd, int widthPercent) override;
  void SetMessage(const std::string& text) override;

 private:
  std::unique_ptr<TshowStringForm> form_;
};
