// The rich-text table painter: tab stops per row, cell texts fitted to the
// room their stops leave.
#include "documents/rtfTablePainter.h"

#include <QRegularExpression>
#include <atomic>
#include <cmath>

#include "All/zylMoney.h"
#include "documents/ZylhufuRich.h"

// Writes a table model into a QTextDocument as one paragraph per row, with a tab character in
// front of the cells that need one and a matching tab stop for each of them. Paint measures the
// decimal tails first, then each row goes through BuildTabs, which fills tabs_; AvailableWidth and
// the text step read that list, so it must describe the row being written. Column positions are in
// twips, taken from the table model, and the number of tabs inserted has to equal the number of
// enabled stops. The container at the end keeps several painters for one document and tracks the
// current one.
TRtfTablePainter::TRtfTablePainter(QTextDocument* doc) : doc_(doc) {
  ZYL_ASSERT(doc != nullptr, "TRtfTablePainter zonder document");
  PrepareDocument(*doc_);
  cursor_ = QTextCursor(doc_);
  cursor_.movePosition(QTextCursor::End);
  TRtfTablePainter::ResetFormat();
  TRtfTablePainter::FitToPage();
}

void TRtfTablePainter::ResetFormat() {
  TTablePainter::ResetFormat();
  tabs_.Clear();
}

// Rescales each column by new total / old total: going from 9000 to 12000 twips, a column of 3000
// becomes 4000. The product is taken in 64 bits before dividing, and a previous total of 0 leaves
// the columns alone because there is no ratio to apply.
void TRtfTablePainter::FitToPage() {
  const TPageLayout page = PageLayoutOf(*doc_);
  const int previous = TotalWidth();
  const int total = page.PageWidth() - page.marginLeft - page.marginRight - 100;
  SetTotalWidth(total);
  if (previous > 0)
    for (int i = 0; i < ColCount(); ++i)
      SetColWidth(i, static_cast<int>(int64_t{GetColWidth(i)} * total / previous));
}

QFont TRtfTablePainter::CellFont(const TCell* cell) {
  const TFontStyles styles = cell->GetFontStyles();
  return MakeFont(QString::fromStdString(cell->GetFontName()), cell->GetFontSize(), styles & fsBold,
                  styles & fsItalic, styles & fsUnderline);
}

int TRtfTablePainter::TextWidth(const TCell* cell) const {
  return static_cast<int>(
      std::lround(TextWidthTwips(CellFont(cell), QString::fromStdString(cell->GetText()))));
}

// Each comparison uses the width as already grown, so a column never shrinks here. The outcome is
// not held to the page width.
void TRtfTablePainter::AutoFitCols() {
  for (int col = 0; col < ColCount(); ++col)
    for (int row = 0; row < RowCount(); ++row)
      SetColWidth(col, std::max(TextWidth(Row(row)->Get(col)) + 200, GetColWidth(col)));
}

// Uses the same 200 twips of slack as AutoFitCols. FitCellText keeps 100 twips back, so an amount
// or centred text in a column that gets its full need is not shortened. Without rows each need is
// 0.
std::vector<int> TRtfTablePainter::TextNeeds() const {
  std::vector<int> needs(static_cast<size_t>(ColCount()), 0);
  for (int col = 0; col < ColCount(); ++col)
    for (int row = 0; row < RowCount(); ++row)
      needs[static_cast<size_t>(col)] =
          std::max(needs[static_cast<size_t>(col)], TextWidth(Row(row)->Get(col)) + 200);
  return needs;
}

void TRtfTablePainter::ShareWidth(const std::vector<int>& needs) {
  const int n = ColCount();
  // The needs must have one entry per column, as TextNeeds returns them; any other size leaves the
  // widths unchanged.
  if (n == 0 || static_cast<int>(needs.size()) != n) return;
  int64_t given = 0, needed = 0;
  for (int col = 0; col < n; ++col) {
    given += GetColWidth(col);
    needed += needs[static_cast<size_t>(col)];
  }
  if (given <= 0) return;
  std::vector<int64_t> widths(static_cast<size_t>(n));
  // Widths 1000, 1000, 1000 with needs 400, 600, 1000 leave 1000 over, so each column gets its
  // need plus 333: 733, 933, 1333. The missing twip is added to the last column below.
  if (needed <= given) {
    const int64_t over = given - needed, shares = given;
    for (int col = 0; col < n; ++col)
      widths[static_cast<size_t>(col)] =
          needs[static_cast<size_t>(col)] + over * GetColWidth(col) / shares;
  } else {
    // Widths 1000, 1000, 1000 with needs 400, 2000, 4000: the first keeps 400, and the remaining
    // 2600 is split 2000 : 4000 into 866 and 1733. Since the needs exceed the total, at least one
    // column is too narrow, so wide is above 0 when it divides.
    int64_t rest = given, wide = 0;
    for (int col = 0; col < n; ++col)
      if (needs[static_cast<size_t>(col)] <= GetColWidth(col))
        rest -= widths[static_cast<size_t>(col)] = needs[static_cast<size_t>(col)];
      else
        wide += needs[static_cast<size_t>(col)];
    for (int col = 0; col < n; ++col)
      if (needs[static_cast<size_t>(col)] > GetColWidth(col))
        widths[static_cast<size_t>(col)] = rest * needs[static_cast<size_t>(col)] / wide;
  }
  // What rounding left over goes to the last column.
  int64_t sum = 0;
  for (int64_t w : widths)
    sum += w;
  // The integer divisions round down; this correction makes the new widths add up to exactly the
  // old total.
  widths.back() += given - sum;
  for (int col = 0; col < n; ++col)
    SetColWidth(col, static_cast<int>(widths[static_cast<size_t>(col)]));
}

// A left-aligned first column that starts within 20 twips of the text edge begins where the
// paragraph itself begins, so a tab would only push it away.
bool TRtfTablePainter::NeedsTab(const TCell* cell) const {
  return !(cell->GetColIndex() == 0 && cell->GetAlignment() == taLeftJustify && ColStart(0) <= 20);
}

// Before the first measurement tails_ is empty, so the index is checked and two decimals serve as
// the fallback.
int TRtfTablePainter::DecimalTail(const TCell* cell) const {
  const int col = cell->GetColIndex();
  const int twoDecimals =
      static_cast<int>(std::lround(TextWidthTwips(CellFont(cell), QStringLiteral(".00"))));
  return col < static_cast<int>(tails_.size()) ? std::max(tails_[col], twoDecimals) : twoDecimals;
}

void TRtfTablePainter::MeasureDecimalTails() {
  tails_.assign(static_cast<size_t>(ColCount()), 0);
  const QChar separator = QLatin1Char(DecimalSeparatorChar());
  // The header row is left out, since its caption says nothing about the decimals of the amounts.
  for (int row = HasHeader() ? 1 : 0; row < RowCount(); ++row)
    for (int col = 0; col < ColCount(); ++col) {
      const TCell* cell = GetCell(col, row);
      if (!cell->GetIsGeld()) continue;
      const QString text = QString::fromStdString(cell->GetText());
      const qsizetype at = text.indexOf(separator);
      // An amount without a separator has nothing to the right of the stop and does not widen the
      // tail.
      if (at < 0) continue;
      // The tail includes the separator itself: with a comma as separator, "12,345" is measured as
      // ",345".
      tails_[static_cast<size_t>(col)] =
          std::max(tails_[static_cast<size_t>(col)],
                   static_cast<int>(std::lround(TextWidthTwips(CellFont(cell), text.mid(at)))));
    }
}

int TRtfTablePainter::TabPosOfCell(const TCell* cell) const {
  const int col = cell->GetColIndex();
  // Amounts are handled before the alignment is looked at, so an amount's own alignment does not
  // move its stop. With a column end of 5000 and a tail of 240 the stop is at 4710 and the
  // decimals run to 4950, 50 short of the edge.
  if (cell->GetIsGeld()) return ColEnd(col) - DecimalTail(cell) - 50 + cell->GetTabOffset();
  switch (cell->GetAlignment()) {
    case taLeftJustify:
      return ColStart(col) + 10 + cell->GetTabOffset();
    case taRightJustify:
      // With a column end of 5000 the stop is at 4990, or at 4975 in the last column.
      return ColEnd(col) - (col == LastCol() ? 25 : 10) + cell->GetTabOffset();
    case taCenter:
      return (ColStart(col) + ColEnd(col)) / 2 + cell->GetTabOffset();
    default:
      return 0;
  }
}

void TRtfTablePainter::AlignHeadersWithColumns() {
  if (!HasHeader() || RowCount() == 0) return;
  // Must come first: the loop indexes tails_ per column, and both DecimalTail and TabPosOfCell
  // depend on fresh values.
  MeasureDecimalTails();
  for (int col = 0; col < ColCount(); ++col) {
    TCell* header = GetCell(col, 0);
    const TCol* column = GetCol(col);
    if (column->GetIsGeld()) {
      // An amount ends where its decimal stop and its decimals put it.
      const TCell* amount = RowCount() > 1 ? GetCell(col, 1) : header;
      // The first row under the header supplies the font for measuring the decimals; a table with
      // only a header uses the header cell itself.
      const int stop = ColEnd(col) - 50 - DecimalTail(amount);
      const int widest =
          std::max(tails_[static_cast<size_t>(col)],
                   static_cast<int>(std::lround(TextWidthTwips(CellFont(amount), ",00"))));
      const int end = stop + widest;
      // The alignment is set before the offset is worked out, because TabPosOfCell chooses its
      // formula by alignment.
      header->SetAlignment(taRightJustify);
      header->SetTabOffset(header->GetTabOffset() + end - TabPosOfCell(header));
    } else {
      header->SetAlignment(column->GetAlignment());
    }
  }
}

// Leaves one entry per column in tabs_, also for stops that are switched off, so that tabs_[col]
// can be indexed by column afterwards.
void TRtfTablePainter::BuildTabs(int row) {
  tabs_.Clear();
  const TCellList* cells = Row(row);
  for (int col = 0; col < ColCount(); ++col) {
    const TCell* cell = cells->Get(col);
    auto* tab = tabs_.Add(new TTabInfo);
    tab->colIndex = col;
    tab->kind = cell->GetIsGeld()                        ? TTabKind::Decimal
                : cell->GetAlignment() == taRightJustify ? TTabKind::Right
                : cell->GetAlignment() == taCenter       ? TTabKind::Centre
                                                         : TTabKind::Left;
    tab->position = TabPosOfCell(cell);
    tab->enabled = NeedsTab(cell);
  }
  // A left-aligned text may run on over the empty cells to its right, a
  // right-aligned one over those to its left: their stops go.
  auto empty = [cells](int col) { return cells->Get(col)->GetText().empty(); };
  const int n = tabs_.Count();
  // With left-aligned cells "A", "", "", "B", the first switches off stops 1 and 2 and halts at 3.
  // "A" can then use the room up to "B", and the empty cells get no tab character either.
  for (int i = 0; i < n;) {
    if (tabs_[i]->kind != TTabKind::Left) {
      ++i;
      continue;
    }
    int j = i + 1;
    for (; j < n && empty(j); ++j)
      tabs_[j]->enabled = false;
    i = j + 1;  // the stop with text is not itself a starting point
  }
  // The same from right to left for right-aligned texts. It runs after the first pass and only
  // switches stops off, so it cannot bring back one that pass removed.
  for (int i = n - 1; i >= 0;) {
    if (tabs_[i]->kind != TTabKind::Right) {
      --i;
      continue;
    }
    int j = i - 1;
    for (; j >= 0 && empty(j); --j)
      tabs_[j]->enabled = false;
    i = j - 1;
  }
}

QString TRtfTablePainter::FitCellText(const QString& text, int widthTwips, const QFont& font) {
  QString rest = text;
  while (!rest.isEmpty() && rest.back().isSpace())
    rest.chop(1);
  if (widthTwips < 110) return QStringLiteral("..");
  // The 100 twips held back keep a gap between this text and whatever follows it.
  const double room = widthTwips - 100;
  if (TextWidthTwips(font, rest) <= room) return rest;
  // The full text is known to be too wide, so at least one character goes before the dots are
  // tried. If nothing fits, the loop ends on an empty text and the result is just "...".
  while (!rest.isEmpty()) {
    // A character stored as a surrogate pair is removed whole; half a pair would not be valid
    // text.
    if (rest.size() >= 2 && rest.back().isLowSurrogate()) rest.chop(1);
    rest.chop(1);
    if (TextWidthTwips(font, rest + QStringLiteral("...")) <= room) break;
  }
  return rest + QStringLiteral("...");
}

// Only meaningful after BuildTabs for this same row, since it reads the enabled flags in tabs_.
int TRtfTablePainter::AvailableWidth(int row, int col) const {
  const TTabInfo* tab = tabs_[col];
  switch (tab->kind) {
    case TTabKind::Left: {
      int next = col + 1;
      while (next < ColCount() && !tabs_[next]->enabled)
        ++next;
      if (next >= ColCount()) return ColEnd(LastCol()) - ColStart(col);
      // With columns of 1000 and the next stop two columns on, the text gets 2000. If the cell
      // there is right-aligned and its text takes 300, the 700 free to its left are added; if it
      // is centred, half of that, 350.
      int width = ColStart(next) - ColStart(col);
      const TCell* neighbour = Row(row)->Get(next);
      const int room = GetColWidth(next) - TextWidth(neighbour);
      if (neighbour->GetAlignment() == taRightJustify)
        width += std::max(room, 0);
      else if (neighbour->GetAlignment() == taCenter && room > 0)
        width += room / 2;
      return width;
    }
    case TTabKind::Right: {
      int previous = col - 1;
      while (previous >= 0 && !tabs_[previous]->enabled)
        --previous;
      if (previous < 0) return ColEnd(col) - ColStart(0);
      return ColEnd(col) - ColEnd(previous);
    }
    default:
      return GetColWidth(col);
  }
}

void TRtfTablePainter::PaintRow(int row) {
  const TCellList* cells = Row(row);
  // The paragraph's own character format follows the first cell, so that a row without text does
  // not fall back on another font and size.
  QTextCharFormat mark = base_;
  if (ColCount() > 0) {
    const TCell* first = cells->Get(0);
    mark.setFontFamilies({QString::fromStdString(first->GetFontName())});
    mark.setFontPointSize(first->GetFontSize());
  }
  StartNewParagraph(cursor_);
  cursor_.setBlockCharFormat(mark);
  BuildTabs(row);
  std::vector<int> positions;
  std::vector<TTabKind> kinds;
  for (const TTabInfo* tab : tabs_)
    if (tab->enabled) {
      positions.push_back(tab->position);
      kinds.push_back(tab->kind);
    }
  SetParagraphTabs(cursor_, positions, kinds);

  const bool headerRow = row == 0 && HasHeader();
  // Read back after SetParagraphTabs, because setBlockFormat below replaces the whole format and
  // would otherwise drop the stops just set.
  QTextBlockFormat paragraph = cursor_.blockFormat();
  paragraph.setProperty(tablecell::Table, table_);
  // A header, a title, or a row that heads the rows after it (bold, no
  // figure: "Toeslag(en) op ...") is printed on the page of what it heads.
  if (headerRow || (row + 1 < RowCount() && HeadsNextRows(row))) SetKeepWithNext(paragraph, true);
  if (headerRow && repeatHeader_) paragraph.setProperty(tablecell::HeadsAgain, true);
  cursor_.setBlockFormat(paragraph);
  for (int col = 0; col < ColCount(); ++col) {
    const TCell* cell = cells->Get(col);
    const TFontStyles styles = cell->GetFontStyles();
    QTextCharFormat format = base_;
    format.setFontFamilies({QString::fromStdString(cell->GetFontName())});
    format.setFontPointSize(cell->GetFontSize());
    SetParFontStyles(styles & fsBold, styles & fsUnderline, styles & fsItalic, format);
    // Counted from 1 because Qt answers 0 for an integer property that is not there.
    format.setProperty(tablecell::Column, col + 1);
    format.setProperty(tablecell::Start, ColStart(col));
    format.setProperty(tablecell::End, ColEnd(col));
    // Has to agree with the stops collected above: one tab too many or too few would shift the
    // later cells of the row to the wrong stop.
    const bool leadingTab = tabs_[col]->enabled && NeedsTab(cell);
    const QString cellText = QString::fromStdString(cell->GetText());
    const QString text =
        headerRow ? cellText : FitCellText(cellText, AvailableWidth(row, col), CellFont(cell));
    // An underlined tab would draw a line across the gap before the text, so the tab goes in as a
    // run of its own without underline, still carrying the cell's column properties.
    if ((styles & fsUnderline) && leadingTab && !cell->GetUnderlineTabs()) {
      QTextCharFormat plainTab = format;
      plainTab.setFontUnderline(false);
      cursor_.insertText(QStringLiteral("\t"), plainTab);
      cursor_.insertText(text, format);
    } else {
      cursor_.insertText(leadingTab ? QStringLiteral("\t") + text : text, format);
    }
  }
}

// One text that is not bold or that holds a digit settles it as false. A row with only empty cells
// is false too, because no text was seen.
bool TRtfTablePainter::HeadsNextRows(int row) const {
  static const QRegularExpression figure(QStringLiteral("\\d"));
  bool text = false;
  for (int col = 0; col < ColCount(); ++col) {
    const TCell* cell = Row(row)->Get(col);
    const QString t = QString::fromStdString(cell->GetText()).trimmed();
    if (t.isEmpty()) continue;
    if (!(cell->GetFontStyles() & fsBold) || t.contains(figure)) return false;
    text = true;
  }
  return text;
}

void TRtfTablePainter::Paint() {
  // What the text keeps of its place: the colour. Font, size and styles come
  // from the cells (the marker's through ApplyCharAttrToPainter).
  base_ = QTextCharFormat();
  // Read before the first row is inserted, while the cursor still stands in the surrounding text;
  // a picture's format is passed over.
  const QTextCharFormat here = cursor_.charFormat();
  if (!here.isImageFormat() && here.hasProperty(QTextFormat::ForegroundBrush))
    base_.setForeground(here.foreground());
  // Shared by all painters and atomic, so every Paint in the program gets its own number, counting
  // from 1.
  static std::atomic<int> tables = 0;
  table_ = ++tables;
  // Groups the insertions into one undo step.
  cursor_.beginEditBlock();
  if (GetAutoFit()) AutoFitCols();
  // Needed before the first row, as the decimal stops that BuildTabs places depend on these tails.
  MeasureDecimalTails();
  for (int row = 0; row < RowCount(); ++row)
    PaintRow(row);
  cursor_.endEditBlock();
}

// ---- Container ----

TRtfTablePainterContainer::TRtfTablePainterContainer(QTextDocument* doc) : doc_(doc) {
  ZYL_ASSERT(doc != nullptr, "TRtfTablePainterContainer zonder document");
}

TRtfTablePainter* TRtfTablePainterContainer::Current() const {
  return painters_.ValidIndex(current_) ? painters_[current_] : nullptr;
}

TRtfTablePainter* TRtfTablePainterContainer::AddPainter() {
  TRtfTablePainter* painter = painters_.Add(new TRtfTablePainter(doc_));
  current_ = painters_.Count() - 1;
  return painter;
}

int TRtfTablePainterContainer::RemoveLast() {
  if (painters_.IsEmpty()) {
    current_ = 1;
    return 0;
  }
  painters_.DeleteLast();
  // After the only painter is removed this is -1, which Current answers with nullptr.
  current_ = painters_.Count() - 1;
  return current_;
}
