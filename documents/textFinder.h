// Finding text in a document and replacing table markers: a table macro's
// value is a marker string that the merge writes into the document; the
// marker is then found, removed, and a table is painted in its place in the
// marker's font.
#pragma once

#include <QString>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>

#include "documents/ZylhufuRich.h"

class TTablePainter;

// Searches a document from the start; each find can be removed, and the
// search goes on after whatever is then written in its place.
class TTextFinder {
 public:
  explicit TTextFinder(QTextDocument& doc);
  void ToStart();
  // The next occurrence (case-sensitive) from the finder's position.
  bool Find(const QString& text);
  const QTextCursor& Found() const { return found_; }
  // The character attributes of the found text's first character.
  TCharAttr CharAttrAtFind() const;
  // Removes the found text; answers a cursor where it was. The finder goes
  // on after what is inserted there.
  QTextCursor RemoveFind();

 private:
  QTextDocument& doc_;
  QTextCursor position_;
  QTextCursor found_;
};

using TMarkerPaint = std::function<void(QTextCursor& at, const TCharAttr& marker)>;

// Every occurrence of the marker is removed and painted over once, in
// document order; answers how many were painted. An empty marker paints
// nothing.
int ReplaceMarker(QTextDocument& doc, const QString& marker, const TMarkerPaint& paint);

// The painter takes the marker's font size, and bold and italic (added or
// removed); its font name and other styles stay.
void ApplyMarkerFont(TTablePainter& painter, const TCharAttr& marker);
// The same, and the painter takes the marker's font name; the document's
// default font takes the marker's size.
void ApplyCharAttrToPainter(TTablePainter& painter, const TCharAttr& marker, QTextDocument& doc);
