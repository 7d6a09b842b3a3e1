// The text finder and the table-marker loop.
#include "documents/textFinder.h"

#include <cmath>

#include "documents/tablePainter.h"

// Finds marker text, takes it out and hands the gap to a callback, carrying the marker's character
// format along. Find leaves the hit in found_ and moves position_ to its end. CharAttrAtFind needs
// that hit, so it must run before RemoveFind, which empties found_.
TTextFinder::TTextFinder(QTextDocument& doc) : doc_(doc), position_(&doc) {}

void TTextFinder::ToStart() {
  position_ = QTextCursor(&doc_);
  found_ = QTextCursor();
}

bool TTextFinder::Find(const QString& text) {
  if (text.isEmpty()) return false;
  found_ = doc_.find(text, position_.position(), QTextDocument::FindCaseSensitively);
  if (found_.isNull()) return false;
  position_.setPosition(found_.selectionEnd());
  return true;
}

TCharAttr TTextFinder::CharAttrAtFind() const {
  QTextCursor first(&doc_);
  // charFormat describes the character before the cursor, so the position must lie one past the
  // hit's start: for a hit at 10, position 11 reads character 10.
  first.setPosition(found_.selectionStart() + 1);
  return CharAttrOf(first.charFormat(), doc_);
}

QTextCursor TTextFinder::RemoveFind() {
  QTextCursor at = found_;
  at.removeSelectedText();
  // The finder stands where the find was; text inserted there moves it on.
  position_.setPosition(at.position());
  found_ = QTextCursor();
  return at;
}

int ReplaceMarker(QTextDocument& doc, const QString& marker, const TMarkerPaint& paint) {
  if (marker.isEmpty()) return 0;
  TTextFinder finder(doc);
  finder.ToStart();
  int painted = 0;
  while (finder.Find(marker)) {
    const TCharAttr attributes = finder.CharAttrAtFind();
    QTextCursor at = finder.RemoveFind();
    paint(at, attributes);
    ++painted;
  }
  return painted;
}

void ApplyMarkerFont(TTablePainter& painter, const TCharAttr& marker) {
  // The painter takes whole points, so 10.5 becomes 11, while the default font set in
  // ApplyCharAttrToPainter keeps the fraction.
  painter.SetFontSize(static_cast<int>(std::lround(marker.fontSize)));
  marker.bold ? painter.IncludeFontStyle(fsBold) : painter.ExcludeFontStyle(fsBold);
  marker.italic ? painter.IncludeFontStyle(fsItalic) : painter.ExcludeFontStyle(fsItalic);
}

void ApplyCharAttrToPainter(TTablePainter& painter, const TCharAttr& marker, QTextDocument& doc) {
  ApplyMarkerFont(painter, marker);
  painter.SetFontName(marker.fontName.toStdString());
  QFont font = doc.defaultFont();
  font.setPointSizeF(marker.fontSize);
  doc.setDefaultFont(font);
}
