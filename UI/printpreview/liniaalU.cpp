/*
 * Draws a ruler that belongs to one text editor. Cursor moves, text changes and horizontal
 * scrolling each ask for a repaint, and every paint computes the positions afresh through Marks(),
 * so no position is kept that could go stale. The centimetre scale and the marks start from the
 * same origin.
 */
#include "UI/printpreview/liniaalU.h"

#include <QPainter>
#include <QPolygon>
#include <QScrollBar>
#include <QTextBlock>

#include "UI/printpreview/core/maatTekstU.h"
#include "compon/guardedU.h"
#include "documents/rtfDocument.h"

// The editor must exist and already hold its document, since the contents signal is taken from the
// document it has now.
TLiniaal::TLiniaal(QTextEdit* editor, QWidget* parent) : QWidget(parent), editor_(editor) {
  setFixedHeight(22);
  auto refresh = [this] { update(); };
  Guarded::connect(editor, &QTextEdit::cursorPositionChanged, this, refresh);
  Guarded::connect(editor->document(), &QTextDocument::contentsChanged, this, refresh);
  Guarded::connect(editor->horizontalScrollBar(), &QScrollBar::valueChanged, this, refresh);
}

TLiniaal::TMarks TLiniaal::Marks() const {
  TMarks marks;
  // The QPointer becomes null when the editor is destroyed; the marks are then all zero.
  if (editor_ == nullptr) return marks;
  const QTextDocument& doc = *editor_->document();
  // A scale that is not positive would put every tab mark on the first-line mark, hence the 1.
  const double scale = ScreenScale(doc) > 0 ? ScreenScale(doc) : 1.0;
  // Mapping both widgets to their common window gives the distance between them; the document
  // margin leads to the start of the text, and scrolling moves it left.
  const int origin = editor_->viewport()->mapTo(window(), QPoint()).x() -
                     mapTo(window(), QPoint()).x() + static_cast<int>(doc.documentMargin()) -
                     editor_->horizontalScrollBar()->value();
  const QTextBlockFormat f = editor_->textCursor().blockFormat();
  // Indents are in the editor's layout units (its pixels), tab stops in
  // twips from the first line's start.
  const int left = origin + static_cast<int>(f.leftMargin());
  marks.left = left;
  marks.first = left + static_cast<int>(f.textIndent());
  marks.right = origin + static_cast<int>(PageLayoutOf(doc).BodyWidth() * scale) -
                static_cast<int>(f.rightMargin());
  for (const QTextOption::Tab& tab : f.tabPositions())
    marks.tabs.push_back(marks.first + static_cast<int>(twips::FromFormat(tab.position) * scale));
  return marks;
}

void TLiniaal::paintEvent(QPaintEvent*) {
  if (editor_ == nullptr) return;
  QPainter p(this);
  p.fillRect(rect(), palette().base());
  const TMarks marks = Marks();
  const QTextDocument& doc = *editor_->document();
  const double scale = ScreenScale(doc) > 0 ? ScreenScale(doc) : 1.0;
  // Takes the left indent off again, which gives the origin that Marks() used: the zero of the
  // scale.
  const int origin =
      marks.left - static_cast<int>(editor_->textCursor().blockFormat().leftMargin());
  const int body = PageLayoutOf(doc).BodyWidth();
  p.setPen(palette().color(QPalette::Text));
  QFont font = p.font();
  font.setPointSize(7);
  p.setFont(font);
  for (int cm = 0; cm * kTwipsPerCm <= body; ++cm) {
    const int x = origin + static_cast<int>(cm * kTwipsPerCm * scale);
    p.drawLine(x, height() - 5, x, height() - 1);
    if (cm > 0) p.drawText(x - 6, 2, 12, 10, Qt::AlignCenter, QString::number(cm));
  }
  p.setBrush(palette().color(QPalette::Mid));
  auto driehoek = [&](int x, bool omhoog) {
    // The first-line mark hangs from the top with its tip down; the others stand on the bottom
    // edge.
    const int y = omhoog ? height() - 1 : 12;
    const int d = omhoog ? -6 : 6;
    p.drawPolygon(QPolygon({QPoint(x - 4, y), QPoint(x + 4, y), QPoint(x, y + d)}));
  };
  driehoek(marks.first, false);
  driehoek(marks.left, true);
  driehoek(marks.right, true);
  for (int x : marks.tabs) {
    p.drawLine(x, height() - 8, x, height() - 2);
    p.drawLine(x, height() - 2, x + 4, height() - 2);
  }
}
