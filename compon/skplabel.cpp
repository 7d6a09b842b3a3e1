// Wrapping, measuring and painting of the labels.
#include "compon/skplabel.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

// Lays out and paints the labels. In TSKPLabel the setters that can move line breaks mark the
// cached lines stale, while those that only change the look just ask for a repaint. Painting
// fetches the lines through DisplayLines, which wraps the caption again only if the cache is
// stale. TChopLabel and TFileNameLabel keep no such cache and shorten their text at each paint.
// TFittedLabel keeps the whole text itself and hands QLabel a cut copy, renewed at each resize.
bool Fits(const QFontMetrics& m, const QString& s, int width) {
  return m.horizontalAdvance(s) < width;
}

// Whole characters only: never split a surrogate pair.
int SafeCount(const QString& s, int n) {
  // Rounds up rather than down: a count of 1 that ends inside a pair becomes 2, so the caller
  // still gets at least one whole character.
  if (n > 0 && n < s.size() && s[n - 1].isHighSurrogate()) ++n;
  return n;
}

}  // namespace

// --- TSKPLabel ---

TSKPLabel::TSKPLabel(QWidget* parent) : QWidget(parent) {
  resize(85, 30);
  // Tells Qt not to clear the background first. That holds only while paintEvent fills the whole
  // rectangle, so SetTransparent has to switch it along with transparent_.
  setAttribute(Qt::WA_OpaquePaintEvent, true);
}

// Only marks the lines stale. The wrapping waits for the next DisplayLines call, so several
// setters in a row cost one pass.
void TSKPLabel::Invalidate() {
  rebuild_ = true;
  update();
}

void TSKPLabel::SetCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  Invalidate();
}
void TSKPLabel::SetColor(TZylColor color) {
  if (color == color_) return;
  color_ = color;
  update();
}
void TSKPLabel::SetTransparent(bool value) {
  if (value == transparent_) return;
  transparent_ = value;
  setAttribute(Qt::WA_OpaquePaintEvent, !value);
  update();
}
void TSKPLabel::SetBorderThickness(int value) {
  if (value == borderThickness_) return;
  borderThickness_ = value;
  Invalidate();
}
void TSKPLabel::SetBorderColor(TZylColor color) {
  if (color == borderColor_) return;
  borderColor_ = color;
  update();
}
void TSKPLabel::SetLeftMargin(int value) {
  if (value < 0 || value == leftMargin_) return;
  leftMargin_ = value;
  Invalidate();
}
void TSKPLabel::SetRightMargin(int value) {
  if (value < 0 || value == rightMargin_) return;
  rightMargin_ = value;
  Invalidate();
}
void TSKPLabel::SetAlignment(Qt::Alignment alignment) {
  if (alignment == alignment_) return;
  alignment_ = alignment;
  // Alignment moves the lines but not their breaks, so the cached lines stay valid.
  update();
}
void TSKPLabel::SetVAlignment(TvAlignment alignment) {
  if (alignment == vAlignment_) return;
  vAlignment_ = alignment;
  update();
}
void TSKPLabel::SetWrap(bool value) {
  if (value == wrap_) return;
  wrap_ = value;
  Invalidate();
}

int TSKPLabel::LineHeight() const {
  const QFontMetrics m(font());
  return m.height() + (parentWidget() ? m.leading() : 0);
}

// Each margin counts twice here: a label 85 wide with margins 4 and 0 wraps at 77. A negative
// result becomes 1, and WrapText then still puts at least one character on each line.
int TSKPLabel::WrapWidth() const {
  const int w = width() - 2 * rightMargin_ - 2 * leftMargin_;
  return w < 0 ? 1 : w;
}

// Unifies the line breaks, then takes lines off the front of text until nothing is left. A line
// ends at a break, at the end of the text, or at the best cut within the longest part that fits.
// An empty caption gives no lines, and a break at the very end adds no empty line.
QStringList TSKPLabel::WrapText(const QString& caption, const QFontMetrics& m, int width) {
  QString text = caption;
  // Turns at most five typed marks into breaks; a later one stays in the text as typed.
  for (int i = 0; i < 5; ++i) {
    const int at = text.indexOf(QStringLiteral("\\n\\r"));
    if (at < 0) break;
    text.replace(at, 4, QStringLiteral("\n"));
  }
  // Must come before the lone "\r" is replaced, or each "\r\n" would become two breaks and leave
  // an empty line between.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QChar('\r'), QChar('\n'));
  QStringList lines;
  while (!text.isEmpty()) {
    const int br = text.indexOf(QChar('\n'));
    if (br >= 0 && Fits(m, text.left(br), width)) {
      lines << text.left(br);
      // The break goes with its line. Two breaks in a row leave br at 0, which adds an empty line.
      text.remove(0, br + 1);
      continue;
    }
    if (br < 0 && Fits(m, text, width)) {
      lines << text;
      break;
    }
    // The most leading characters that fit, found by halving; at least one.
    int low = 1, high = text.size();
    // Rounding mid up is what ends the loop: with low 1 and high 2 it tries 2, where rounding down
    // would try 1 for ever. If 6 of 10 characters fit, it tries 6, 8 and 7 and stops at 6.
    while (low < high) {
      const int mid = (low + high + 1) / 2;
      if (Fits(m, text.left(mid), width))
        low = mid;
      else
        high = mid - 1;
    }
    int n = SafeCount(text, low);
    int cut = n;
    // Cuts after the last space, and looks for "-" and then "/" only if there is no space. If 7
    // characters of "red green" fit, head is "red gre", the space is at 3 and cut is 4, so the
    // line is "red " and "green" remains. With none of the three, the word is split at n.
    if (text[n - 1] != QChar(' ')) {
      const QString head = text.left(n);
      int at = head.lastIndexOf(QChar(' '));
      if (at < 0) at = head.lastIndexOf(QChar('-'));
      if (at < 0) at = head.lastIndexOf(QChar('/'));
      if (at >= 0) cut = at + 1;
    }
    lines << text.left(cut);
    text.remove(0, cut);
  }
  return lines;
}

// The returned reference is to the cache itself, so its content changes with the next rebuild.
const QStringList& TSKPLabel::DisplayLines() {
  if (rebuild_) {
    if (wrap_) {
      lines_ = WrapText(caption_, QFontMetrics(font()), WrapWidth());
    } else {
      // Without wrapping, typed marks and a lone "\r" stay in the text. An empty caption gives one
      // empty line here, but none when wrapping.
      QString text = caption_;
      text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
      lines_ = text.split(QChar('\n'));
    }
    rebuild_ = false;
  }
  return lines_;
}

int TSKPLabel::FirstLineTop() {
  const int lh = LineHeight();
  switch (vAlignment_) {
    case vaCenter:
      // Three lines of 15 in a height of 100 start at 27. The top is negative when the lines are
      // taller than the label, so both ends overflow.
      return (height() - static_cast<int>(DisplayLines().size()) * lh) / 2;
    case vaBottom:
      return height() - lh - borderThickness_ - 2;
    default:
      return borderThickness_;
  }
}

void TSKPLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(font());
  if (!transparent_) {
    p.fillRect(rect(), ToQColor(color_));
    if (borderThickness_ > 0) {
      p.setPen(QPen(ToQColor(borderColor_), borderThickness_));
      p.setBrush(Qt::NoBrush);
      // The pen is centred on its path, so the path lies half a thickness inside. With thickness 3
      // it starts at 1.5 and the stroke covers pixels 0 to 3.
      const qreal half = borderThickness_ / 2.0;
      p.drawRect(QRectF(half, half, width() - borderThickness_, height() - borderThickness_));
    }
  }
  p.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  const QStringList& lines = DisplayLines();
  const int left = leftMargin_, right = width() - rightMargin_;
  if (wrap_) {
    const int lh = LineHeight();
    int top = FirstLineTop();
    for (const QString& line : lines) {
      // Wrapping leaves the space at a cut on its line. It is dropped here so that right-aligned
      // and centred lines are placed by their visible text.
      QString shown = line;
      while (shown.endsWith(QChar(' ')))
        shown.chop(1);
      p.drawText(LTRB(left, top, right, top + lh),
                 static_cast<int>(alignment_) | Qt::AlignVCenter | Qt::TextSingleLine, shown);
      top += lh;
    }
  } else if (!lines.isEmpty()) {
    const int v = vAlignment_ == vaCenter   ? Qt::AlignVCenter
                  : vAlignment_ == vaBottom ? Qt::AlignBottom
                                            : Qt::AlignTop;
    const QRect r = LTRB(left, -borderThickness_, right, height() - borderThickness_);
    p.drawText(r, static_cast<int>(alignment_) | v | Qt::TextSingleLine, lines.first());
  }
}

void TSKPLabel::resizeEvent(QResizeEvent* event) {
  // Only the flag is needed, because Qt repaints the widget after a resize anyway.
  rebuild_ = true;
  QWidget::resizeEvent(event);
}

void TSKPLabel::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) Invalidate();
  QWidget::changeEvent(event);
}

void TSKPLabel::mouseReleaseEvent(QMouseEvent* event) {
  // A press that is dragged off the label and released outside does not count. OnClick must not
  // delete the label, since the base handler still runs on it.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
    OnClick();
  QWidget::mouseReleaseEvent(event);
}

// --- TChopLabel ---

TChopLabel::TChopLabel(QWidget* parent) : QWidget(parent) {
  resize(80, 18);
}

void TChopLabel::SetCaption(const QString& caption) {
  caption_ = caption;
  update();
}
void TChopLabel::SetColor(TZylColor color) {
  color_ = color;
  update();
}
void TChopLabel::SetAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  update();
}
void TChopLabel::SetBorder(int border) {
  border_ = border;
  update();
}
void TChopLabel::SetBorderColor(TZylColor color) {
  borderColor_ = color;
  update();
}

QRect TChopLabel::TextRect() const {
  const int b = std::max(border_, 0);
  return LTRB(b + 1, b, width() - b, height() - b);
}

QString TChopLabel::ShownText() const {
  // The end gives way to "..." until the text fits.
  const QFontMetrics m(font());
  const int width = TextRect().width();
  if (m.horizontalAdvance(caption_) <= width) return caption_;
  QString head = caption_;
  // The dots are measured along with the text. If even they are too wide, head runs empty and
  // "..." alone is returned.
  while (!head.isEmpty() && m.horizontalAdvance(head + QStringLiteral("...")) > width)
    head.chop(1);
  return head + QStringLiteral("...");
}

void TChopLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ToQColor(color_));
  if (border_ > 0) {
    p.setPen(QPen(ToQColor(borderColor_), border_));
    const qreal half = border_ / 2.0;
    p.drawRect(QRectF(half, half, width() - border_, height() - border_));
  }
  p.setPen(palette().color(QPalette::WindowText));
  p.setFont(font());
  p.drawText(TextRect(), static_cast<int>(alignment_) | Qt::AlignVCenter | Qt::TextSingleLine,
             ShownText());
}

// --- TFileNameLabel ---

TFileNameLabel::TFileNameLabel(QWidget* parent) : TChopLabel(parent) {
  borderColor_ = clBlack;
}

QString TFileNameLabel::ShownText() const {
  const QFontMetrics m(font());
  // MinimizeName never cuts the file name itself, so a name that is too long alone is cut in its
  // middle by the next step.
  const QString shortened = MinimizeName(caption_, m, width() - 10);
  return m.elidedText(shortened, Qt::ElideMiddle, TextRect().width());
}

// ShownText is not virtual, so the inherited paintEvent would paint TChopLabel's text. This one
// calls the path version, and ignores alignment_ and borderColor_.
void TFileNameLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ToQColor(color_));
  if (border_ > 0) {
    p.setPen(QPen(Qt::black, border_));
    const qreal half = border_ / 2.0;
    p.drawRect(QRectF(half, half, width() - border_, height() - border_));
  }
  p.setPen(palette().color(QPalette::WindowText));
  p.setFont(font());
  p.drawText(TextRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, ShownText());
}

QString MinimizeName(const QString& fileName, const QFontMetrics& m, int maxWidth) {
  auto isSep = [](QChar c) { return c == QChar('/') || c == QChar('\\'); };
  int lastSep = -1;
  for (int i = 0; i < fileName.size(); ++i)
    if (isSep(fileName[i])) lastSep = i;
  QString drive;
  if (fileName.size() >= 2 && fileName[1] == QChar(':')) drive = fileName.left(2);
  QString dir = fileName.mid(drive.size(), lastSep + 1 - drive.size());
  const QString name = fileName.mid(lastSep + 1);
  // The mark uses the path's own last separator, so a path with "\\" is not given a "/".
  const QChar sep = lastSep >= 0 ? fileName[lastSep] : QChar('/');
  const QString dots = QStringLiteral("...") + sep;
  QString result = fileName;
  // Drops the first folder of dir, marking the cut with "...".
  auto cutFirstFolder = [&](QString& s) {
    if (s.size() == 1 && isSep(s[0])) {
      s.clear();
      return;
    }
    const bool root = !s.isEmpty() && isSep(s[0]);
    if (root) s.remove(0, 1);
    // Takes off the earlier mark, three dots and a separator, so that marks do not pile up.
    if (s.startsWith(QStringLiteral("..."))) s.remove(0, 4);
    int at = -1;
    for (int i = 0; i < s.size(); ++i)
      if (isSep(s[i])) {
        at = i;
        break;
      }
    s = at >= 0 ? dots + s.mid(at + 1) : QString();
    if (root) s.prepend(sep);
  };
  // Ends when the path fits or only the name is left. "C:\\a\\b\\f.txt" becomes
  // "C:\\...\\b\\f.txt", "C:\\...\\f.txt", "...\\f.txt" and at last "f.txt".
  while ((!dir.isEmpty() || !drive.isEmpty()) && m.horizontalAdvance(result) > maxWidth) {
    if (dir == sep + dots) {
      drive.clear();
      dir = dots;
    } else if (dir.isEmpty()) {
      drive.clear();
    } else {
      cutFirstFolder(dir);
    }
    result = drive + dir + name;
  }
  return result;
}

TFittedLabel::TFittedLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
}

void TFittedLabel::SetFullText(const QString& text) {
  full_ = text;
  Fit();
  // The size hint depends on full_, so the layout must hear of a new text even when the cut text
  // stays the same.
  updateGeometry();
}

QSize TFittedLabel::sizeHint() const {
  // The room of the whole text, not of what is shown now.
  QSize size = QLabel::sizeHint();
  // Swaps the width of the cut text for that of the whole: a hint of 64 with 60 shown and 200 in
  // full becomes 204. Otherwise a label once cut would never ask for its room back.
  size.setWidth(size.width() - fontMetrics().horizontalAdvance(text()) +
                fontMetrics().horizontalAdvance(full_));
  return size;
}

QSize TFittedLabel::minimumSizeHint() const {
  QSize size = QLabel::minimumSizeHint();
  size.setWidth(
      std::min(sizeHint().width(), fontMetrics().horizontalAdvance(QStringLiteral("Wwwww..."))));
  return size;
}

void TFittedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Fit();
}

void TFittedLabel::Fit() {
  const QString shown = fontMetrics().elidedText(full_, Qt::ElideRight, std::max(width(), 0));
  // setText makes the layout run again, which may resize the label and call Fit once more.
  // Skipping an unchanged text ends that round.
  if (shown != text()) setText(shown);
  setToolTip(shown == full_ ? QString() : full_);
}
