// Small routines on rich-text documents that the document code shares:
// fitting a text to a width, paragraph and character attributes, tab stops of
// a paragraph, documents to and from RTF streams, and releasing the marks of
// filled merge fields.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <string>
#include <string_view>
#include <vector>

#include "documents/rtfDocument.h"

// The character attributes at a place in a document (a table marker): what a
// table painted there needs of them.
struct TCharAttr {
  QString fontName;
  double fontSize = 0;  // points
  bool bold = false;
  bool italic = false;
  // Invalid: the document's own (no colour of its own at the marker).
  QColor color{};
  QColor background{};
  bool operator==(const TCharAttr&) const = default;
};
// The attributes of a character format, resolved against the document's
// default font.
TCharAttr CharAttrOf(const QTextCharFormat& format, const QTextDocument& doc);

// The trimmed text when it is at most width - 180 twips wide in the font;
// otherwise characters go from its end until the rest followed by "..." fits
// (or nothing is left), and the answer is the trimmed rest and "...".
QString FitTextToWidth(const QFont& font, const QString& text, int widthTwips);

void SetParFontStyles(bool bold, bool underline, bool italic, QTextCharFormat& format);
// Font name, size and colours of the attributes into a format (not bold or
// italic); a colour the attributes do not have is cleared.
void SetParColor(const TCharAttr& attributes, QTextCharFormat& format);
void ClearParProps(QTextCharFormat& format);
void InitParProps(QTextCharFormat& format, double fontSize);

// Replaces the document's content by a text (RTF or plain) as a load, not as
// an edit: the document is unmodified afterwards and has no undo steps.
void SetRtfTextQuiet(QTextDocument& doc, std::string_view text);

// A new paragraph at the cursor with default paragraph attributes.
void StartNewParagraph(QTextCursor& cursor);

// Replaces the tab stops of the cursor's paragraph; decimal stops align on
// the program's decimal separator. The counts must agree.
void SetParagraphTabs(QTextCursor& cursor, const std::vector<int>& positions,
                      const std::vector<TTabKind>& kinds);

// The border of the cursor's paragraph (sides 0: none).
void SetParagraphBorder(QTextCursor& cursor, const TParaBorder& border);

// The header row (row 0) of a table with fixed column widths in one size in
// which every word of every header cell fits its cell: a header word is
// never broken over two lines. The size only goes down, half a point at a
// time, to 6 points at the least. Answers the size (0: nothing changed).
double FitHeaderRow(QTextTable& table);

// Every document as RTF, in order.
std::vector<std::string> SaveDocumentsToStreams(const std::vector<const QTextDocument*>& docs);
// Document i is replaced by stream i; the counts must agree.
void LoadStreamsIntoDocuments(const std::vector<std::string>& streams,
                              const std::vector<QTextDocument*>& docs);

// After a merge: every filled merge field loses its field identity, except
// fields whose text is in the keep list (nullptr: none), so a later merge
// touches only those. Fields that were left unfilled stay fields.
void ReleaseMergeMarks(QTextDocument& doc, const std::vector<QString>* keepList);
