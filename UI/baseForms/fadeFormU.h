// The fading message window: shown at a place for some seconds, fading from
// opaque to faint, then closing; a click on the text holds it.
// Thread-safety: GUI thread only.
#pragma once

#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include "UI/baseForms/AgBlend.h"
#include "compon/skplabel.h"

class TFadeForm : public QWidget {
 public:
  explicit TFadeForm(QWidget* owner = nullptr);

  // Bounds, seconds of fading (the timer steps seconds × 1000 / 155 ms) and
  // the text (plain).
  void Start(int left, int top, int width, int height, int seconds, const QString& text);
  // One step of the fade; at opacity 100 the window closes.
  void TimerTimer();
  // Holds the message (opaque again) or lets it fade on.
  void lblMsgClick();
  void actSluitExecute() { close(); }

  QTimer* Timer() const { return timer_; }
  TAgBlend* Blender() const { return blender_; }
  TSKPLabel* Label() const { return lblMsg_; }
  QToolButton* CloseButton() const { return btnClose_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* panel2_;
  TSKPLabel* lblMsg_;
  QWidget* panel1_;
  QToolButton* btnClose_;
  QTimer* timer_;
  TAgBlend* blender_;
};
