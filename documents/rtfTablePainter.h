// Writes a table model into a document at a cursor as plain paragraphs with
// tab stops: one paragraph per row, one tab stop per cell, money on decimal
// tabs. Documents therefore hold no table objects for these tables.
// Not thread-safe: a painter belongs to one document.
#pragma once

#include <QFont>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

#include "documents/rtfDocument.h"
#include "documents/tablePainter.h"

// What the text of a painted cell carries besides its looks: its column
// (from 1) and the column's extent in twips from the text area's left edge,
// so that a reader of the document knows which column a text belongs to;
// and what each painted row's paragraph carries: the table it is a row of
// (a number of its own per painted table, its empty rows included); and a
// header row that heads its table again on each page the table runs on to
// (the print layout repeats it, RepeatPaintedHeaders in pdfRender).
namespace tablecell {
constexpr int Column = QTextFormat::UserProperty + 50;
constexpr int Start = QTextFormat::UserProperty + 51;
constexpr int End = QTextFormat::UserProperty + 52;
constexpr int Table = QTextFormat::UserProperty + 53;
constexpr int HeadsAgain = QTextFormat::UserProperty + 54;
}  // namespace tablecell

// The tab stop of one cell of the row being written.
class TTabInfo : public TObject {
  ZYL_CLASS(TTabInfo, TObject)
 public:
  bool enabled = true;
  int colIndex = 0;
  int position = 0;  // twips from the left edge of the text area
  TTabKind kind = TTabKind::Left;
};
ZYL_DECLARE_LISTS(TTabInfo)

class TRtfTablePainter : public TTablePainter {
  ZYL_CLASS(TRtfTablePainter, TTablePainter)
 public:
  // Writes into the document, at its end until SetCursor says otherwise; the
  // total width fits the document's page.
  explicit TRtfTablePainter(QTextDocument* doc);

  QTextDocument* Document() const { return doc_; }
  QTextCursor& Cursor() { return cursor_; }
  void SetCursor(const QTextCursor& cursor) { cursor_ = cursor; }

  void ResetFormat() override;
  // Total width: the page width (height when landscape) less both margins
  // and 100; column widths keep their shares.
  void FitToPage() override;
  // Columns grow to their widest text + 200 twips.
  void AutoFitCols() override;
  // Per column the room its widest text (the header's too) needs, + 200.
  std::vector<int> TextNeeds() const;
  // The total width shared by what the columns need: each its need and of
  // what is left its share of the widths set; when they need more than
  // there is, the columns that fit keep their need and the others share
  // the rest by theirs (a long text column gets the room a short one does
  // not use).
  void ShareWidth(const std::vector<int>& needs);
  // Writes every row at the cursor, as one edit; the cursor ends after it.
  void Paint();
  // The header row heads the table again at the top of every page its rows
  // run on to, when printed (off by default).
  void SetRepeatHeader(bool on) { repeatHeader_ = on; }
  // Each header stands where its column's values stand: over a text column
  // from where the texts start, over an amount column ending where the
  // amounts end, centred or right-aligned as its column is; a header offset
  // given is kept on top. (The header format centres the middle headers,
  // which sets a short text beside its header in a wide column.)
  void AlignHeadersWithColumns();

  // The row's tab stops, one per column, without those of empty neighbours.
  void BuildTabs(int row);
  const TTabInfoListO& Tabs() const { return tabs_; }
  bool NeedsTab(const TCell* cell) const;
  // An amount's decimal stop leaves room for what follows the separator in
  // the column's widest such text (two decimals at least), as measured by
  // the last Paint or AlignHeadersWithColumns.
  int TabPosOfCell(const TCell* cell) const;
  // Trailing blanks go; below 110 twips ".."; a text wider than width - 100
  // is shortened and ends in "...".
  static QString FitCellText(const QString& text, int widthTwips, const QFont& font);
  static QFont CellFont(const TCell* cell);

 private:
  void PaintRow(int row);
  int TextWidth(const TCell* cell) const;
  // Per column: the width of ".00" or of the widest text from a value's
  // decimal separator on, whichever is wider.
  void MeasureDecimalTails();
  int DecimalTail(const TCell* cell) const;
  // Every text of the row is bold and none holds a figure: a title.
  bool HeadsNextRows(int row) const;
  int AvailableWidth(int row, int col) const;

  QTextDocument* doc_;
  QTextCursor cursor_;
  TTabInfoListO tabs_;
  QTextCharFormat base_;    // what the written text keeps of the place it is written at
  int table_ = 0;           // the number of the table being painted (tablecell::Table)
  bool repeatHeader_ = false;
  std::vector<int> tails_;  // MeasureDecimalTails, per column
};
ZYL_DECLARE_LISTS(TRtfTablePainter)

// The painters of one document; one of them is current.
class TRtfTablePainterContainer : public TObject {
  ZYL_CLASS(TRtfTablePainterContainer, TObject)
 public:
  explicit TRtfTablePainterContainer(QTextDocument* doc);
  // nullptr when the index is not inside the list.
  TRtfTablePainter* Current() const;
  // A new painter on the document, appended and made current.
  TRtfTablePainter* AddPainter();
  // Removes the last painter and makes the new last one current; answers the
  // current index. On an empty list only the index changes (to 1), answer 0.
  int RemoveLast();
  int Count() const { return painters_.Count(); }

 private:
  QTextDocument* doc_;
  TRtfTablePainterListO painters_;
  int current_ = -1;
};
