// The program's labels. TSKPLabel: background colour, optional border,
// margins, horizontal and vertical alignment, and its own word wrapping that
// breaks at spaces first, then after "-" or "/". TChopLabel shows one line cut
// with "..."; TFileNameLabel shortens a path in the middle; TFittedLabel is a
// plain label that cuts its text to the room a layout gives it.
// Thread-safety: GUI thread only.
#pragma once

#include <QLabel>
#include <QStringList>
#include <QWidget>

#include "compon/zylGraphics.h"

enum TvAlignment { vaTop, vaCenter, vaBottom };

class TSKPLabel : public QWidget {
 public:
  explicit TSKPLabel(QWidget* parent = nullptr);

  QString Caption() const { return caption_; }
  // The pair backslash-n backslash-r ("\n\r" typed with backslashes) is a
  // forced line break. Captions are plain text.
  void SetCaption(const QString& caption);
  TZylColor Color() const { return color_; }
  void SetColor(TZylColor color);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);
  int BorderThickness() const { return borderThickness_; }
  void SetBorderThickness(int value);
  TZylColor BorderColor() const { return borderColor_; }
  void SetBorderColor(TZylColor color);
  int LeftMargin() const { return leftMargin_; }
  void SetLeftMargin(int value);  // negative values are ignored
  int RightMargin() const { return rightMargin_; }
  void SetRightMargin(int value);
  Qt::Alignment Alignment() const { return alignment_; }
  void SetAlignment(Qt::Alignment alignment);  // left, right or centre
  TvAlignment VAlignment() const { return vAlignment_; }
  void SetVAlignment(TvAlignment alignment);
  bool Wrap() const { return wrap_; }
  void SetWrap(bool value);
  // Runs on a left click.
  std::function<void()> OnClick;

  // The lines as they are painted (rebuilt when caption, font, size, border or
  // Wrap changed).
  const QStringList& DisplayLines();
  int LineHeight() const;
  int WrapWidth() const;
  // The top of the first line.
  int FirstLineTop();

  // Breaks a text into lines no wider than width with the font (the label's
  // rules; exposed for the forms that measure the same way).
  static QStringList WrapText(const QString& text, const QFontMetrics& metrics, int width);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Invalidate();

  QString caption_;
  TZylColor color_ = clWhiteColor;
  bool transparent_ = false;
  int borderThickness_ = 0;
  TZylColor borderColor_ = clZylBorder;
  int leftMargin_ = 4;
  int rightMargin_ = 0;
  Qt::Alignment alignment_ = Qt::AlignLeft;
  TvAlignment vAlignment_ = vaTop;
  bool wrap_ = true;
  bool rebuild_ = true;
  QStringList lines_;
};

class TChopLabel : public QWidget {
 public:
  explicit TChopLabel(QWidget* parent = nullptr);
  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption);
  void SetColor(TZylColor color);
  void SetAlignment(Qt::Alignment alignment);
  int Border() const { return border_; }
  void SetBorder(int border);
  void SetBorderColor(TZylColor color);
  // The text as painted: cut with "..." when it does not fit.
  QString ShownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  QRect TextRect() const;

  QString caption_;
  TZylColor color_ = clBtnFace;
  Qt::Alignment alignment_ = Qt::AlignLeft;
  int border_ = 1;
  TZylColor borderColor_ = clZylBorder;
};

class TFileNameLabel : public TChopLabel {
 public:
  explicit TFileNameLabel(QWidget* parent = nullptr);
  // The path shortened to the width less 10: drive kept, folders replaced by
  // "..." from the left until it fits.
  QString ShownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The class library's file-name shortening for a width in pixels; "\" and "/"
// both separate folders.
QString MinimizeName(const QString& fileName, const QFontMetrics& metrics, int maxWidth);

// A label that shows its text cut with "..." to the width a layout gives it
// and the whole text in its tip: it asks for the room of the whole text but
// takes less (a project's description in a header) without cutting unseen.
class TFittedLabel : public QLabel {
 public:
  explicit TFittedLabel(QWidget* parent = nullptr);
  void SetFullText(const QString& text);
  const QString& FullText() const { return full_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Fit();
  QString full_;
};
