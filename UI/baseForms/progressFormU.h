// The progress windows: TProgressForm, a small window with a message and a
// bar (also every form's own progress window), and TshowStringForm, a
// borderless panel with a text and a gauge.
// Thread-safety: GUI thread only.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <string>

#include "UI/baseForms/baseFrm.h"
#include "compon/skplabel.h"

class TProgressForm : public QDialog {
 public:
  explicit TProgressForm(QWidget* owner = nullptr);

  void ShowWithCaption(const std::string& caption);
  void SetMessage(const std::string& text);
  // The bar at round(percent).
  void SetPosition(float percent);
  void Step(const std::string& text, float percent);
  int StepDelay() const { return stepDelay_; }
  void SetStepDelay(int milliseconds) { stepDelay_ = milliseconds; }

  QLabel* MessageLabel() const { return lblMsg_; }
  QProgressBar* Bar() const { return pb_; }
  void ArrangeControls();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Delay();

  QLabel* lblMsg_;
  QProgressBar* pb_;
  int stepDelay_ = 0;
};

class TshowStringForm : public TZylBaseForm {
  ZYL_FORM(TshowStringForm, TZylBaseForm, -1)
 public:
  explicit TshowStringForm(QWidget* owner = nullptr);
  bool FillsWorkArea() override { return false; }

  // Answers whether the gauge moved (false outside 0..100).
  bool ShowStep(const std::string& text, float percent);
  void SetText(const std::string& text);
  bool SetPosition(float percent);
  int StepDelay() const { return stepDelay_; }
  void SetStepDelay(int milliseconds) { stepDelay_ = milliseconds; }

  TSKPLabel* Label() const { return label_; }
  QProgressBar* Gauge() const { return gauge_; }
  QWidget* InnerPanel() const { return inner_; }
  void ArrangeControls() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* outer_;
  QWidget* inner_;
  TSKPLabel* label_;
  QProgressBar* gauge_;
  int stepDelay_ = 0;
};
