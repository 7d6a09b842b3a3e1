// Containers of the program's own making: the painted group box that can
// spread or centre its children, the page control whose pages fill it without
// a border, and the transparent panel.
// Thread-safety: GUI thread only.
#pragma once

#include <QTabWidget>
#include <QWidget>

#include "compon/zylGraphics.h"

class TZylGroupBox : public QWidget {
 public:
  explicit TZylGroupBox(QWidget* parent = nullptr);

  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  Qt::Alignment Alignment() const { return alignment_; }
  void SetAlignment(Qt::Alignment alignment);
  void SetTextIndent(int value);
  void SetBorderSpaceH(int value);
  void SetBorderSpaceV(int value);
  void SetBorderColor(TZylColor color);
  void SetBorderVisible(bool value);
  void SetBorder3d(bool value);
  TZylColor Color() const { return color_; }
  void SetColor(TZylColor color);
  bool VCenter() const { return vCenter_; }
  void SetVCenter(bool value);  // spreads the visible children at once
  bool HCenter() const { return hCenter_; }
  void SetHCenter(bool value);  // centres every child at once
  void SetVControlMargin(int value);

  // The frame: the client area less BorderSpaceH left and right and
  // BorderSpaceV at the bottom, its top at the middle of the title.
  QRect GetContentRect() const;
  // Where forms place children.
  QRect GetInnerRect() const;
  QRect TitleRect() const;
  // Half the caption's text height; 0 for a blank caption.
  int HalfCaptionHeight() const;

  void ArrangeVertically();
  void ArrangeHorizontally();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QString caption_;
  Qt::Alignment alignment_ = Qt::AlignLeft;
  int textIndent_ = 10;
  int borderSpaceH_ = 4;
  int borderSpaceV_ = 6;
  TZylColor borderColor_ = clZylBorder;
  bool borderVisible_ = true;
  bool border3d_ = false;
  TZylColor color_ = clZylForm;
  bool vCenter_ = false;
  bool hCenter_ = false;
  int vControlMargin_ = 2;
};

// Pages fill the whole control below the tabs, without the usual frame.
class TPageControlEx : public QTabWidget {
 public:
  explicit TPageControlEx(QWidget* parent = nullptr);
};

// A container that paints no background; with Border a frame in the button
// shadow colour.
class TTranPanel : public QWidget {
 public:
  explicit TTranPanel(QWidget* parent = nullptr);
  bool Border() const { return border_; }
  void SetBorder(bool value);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool border_ = false;
};
