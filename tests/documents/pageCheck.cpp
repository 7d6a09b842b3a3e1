#include "pageCheck.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "docTestApp.h"
#include "documents/pdfRender.h"
#include "documents/rtfDocument.h"
#include "documents/rtfTablePainter.h"

namespace {

constexpr double kTwipsPerPoint = 20;
// What a printed box may stand past a line without a reader seeing it.
constexpr double kTolerance = 20;
// How far a text may stand outside its column: a decimal separator is
// placed within a character's width.
constexpr double kSlack = 60;
// Boxes are shrunk by this before they count as overlapping: glyph boxes of
// neighbouring words and lines may touch.
constexpr double kShrink = 10;

std::string Str(const QString& s) {
  return s.toStdString();
}

QStringList Words(const QString& text) {
  static const QRegularExpression space(QStringLiteral("\\s+"),
                                        QRegularExpression::UseUnicodePropertiesOption);
  return text.normalized(QString::NormalizationForm_KC).split(space, Qt::SkipEmptyParts);
}

struct TLineBox {
  int page = 0;
  double top = 0, bottom = 0;  // page-local twips
};

// Where the copy's layout puts a line on the printed pages.
class TPrintGeometry {
 public:
  explicit TPrintGeometry(const QTextDocument& doc)
      : copy_(PrintLayout(doc)), page_(PageLayoutOf(doc)) {
    bodyHeight_ = std::max(page_.BodyHeight(), 1);
    // The whole document laid out, not only what was asked of it so far.
    copy_->documentLayout()->documentSize();
  }
  QTextDocument& Copy() { return *copy_; }
  const TPageLayout& Page() const { return page_; }

  TLineBox Line(const QTextBlock& block, int index) const {
    const QRectF r = copy_->documentLayout()->blockBoundingRect(block);
    const QTextLine line = block.layout()->lineAt(index);
    return Place(r.top() + line.y(), line.height());
  }
  TLineBox Place(double y, double height) const {
    TLineBox box;
    box.page = static_cast<int>((y + height / 2) / bodyHeight_);
    box.top = page_.marginTop + y - box.page * bodyHeight_;
    box.bottom = box.top + height;
    return box;
  }

 private:
  std::unique_ptr<QTextDocument> copy_;
  TPageLayout page_;
  double bodyHeight_;
};

// The words of a page whose middle lies in the line, left to right.
std::vector<const TPrintedWord*> WordsOnLine(const std::vector<TPrintedPage>& pages,
                                             const TLineBox& line) {
  std::vector<const TPrintedWord*> words;
  if (line.page < 0 || line.page >= static_cast<int>(pages.size())) return words;
  for (const TPrintedWord& w : pages[line.page].words)
    if (w.CentreY() >= line.top && w.CentreY() <= line.bottom) words.push_back(&w);
  std::sort(words.begin(), words.end(),
            [](const TPrintedWord* a, const TPrintedWord* b) { return a->xMin < b->xMin; });
  return words;
}

QString Joined(const std::vector<const TPrintedWord*>& words) {
  QStringList texts;
  for (const TPrintedWord* w : words)
    texts << w->text;
  return texts.join(QLatin1Char(' '));
}

// A tab-stop row as printed: per segment (the text before the first tab,
// then the text after each tab) the union of its word boxes; empty when the
// printed words are not the row's words in order.
struct TPrintedRow {
  QStringList segments;
  std::vector<bool> present;
  std::vector<double> lo, hi;  // x extent per segment
};

bool MatchRow(const QString& text, const std::vector<const TPrintedWord*>& printed,
              TPrintedRow& row) {
  row.segments = text.split(QLatin1Char('\t'));
  const int n = static_cast<int>(row.segments.size());
  row.present.assign(n, false);
  row.lo.assign(n, 0);
  row.hi.assign(n, 0);
  size_t next = 0;
  for (int s = 0; s < n; ++s)
    for (const QString& word : Words(row.segments[s])) {
      if (next >= printed.size() || printed[next]->text != word) return false;
      const TPrintedWord* w = printed[next++];
      row.lo[s] = row.present[s] ? std::min(row.lo[s], w->xMin) : w->xMin;
      row.hi[s] = row.present[s] ? std::max(row.hi[s], w->xMax) : w->xMax;
      row.present[s] = true;
    }
  return next == printed.size();
}

bool IsHeaderParagraph(const QTextBlock& block) {
  if (!block.text().contains(QLatin1Char('\t')) || twips::TabStops(block.blockFormat()).empty())
    return false;
  int filled = 0;
  for (const QString& s : block.text().split(QLatin1Char('\t')))
    if (!s.trimmed().isEmpty()) ++filled;
  if (filled < 2) return false;
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextCharFormat f = it.fragment().charFormat();
    if (it.fragment().text().trimmed().isEmpty()) continue;
    if (!f.fontUnderline() && f.fontWeight() < QFont::DemiBold) return false;
  }
  return true;
}

bool InTable(const QTextBlock& block) {
  return QTextCursor(block).currentTable() != nullptr;
}

class TChecker {
 public:
  TChecker(const QTextDocument& doc, const std::string& pdf, bool valuesUnderHeaders)
      : geometry_(doc), pages_(PrintedPages(pdf)), valuesUnderHeaders_(valuesUnderHeaders) {}

  std::vector<std::string> Run() {
    BlankPages();
    Margins();
    Overlaps();
    Headings();
    TabTables();
    PaintedHeadersGoOn();
    for (QTextFrame* frame : geometry_.Copy().rootFrame()->childFrames())
      Tables(frame);
    return faults_;
  }

  // The figures a reader recomputes (see FigureFaults).
  std::vector<std::string> Figures() {
    CollectFigureRows();
    for (size_t r = 0; r < rows_.size(); ++r) {
      SumsUnderARule(r);
      Products(r);
    }
    return faults_;
  }

 private:
  void Fault(int page, const std::string& what) {
    faults_.push_back("page " + std::to_string(page + 1) + ": " + what);
  }

  // A page that prints nothing but its number: no text on it and no table.
  void BlankPages() {
    std::vector<bool> used(pages_.size(), false);
    for (QTextBlock block = geometry_.Copy().begin(); block.isValid(); block = block.next()) {
      if (block.text().trimmed().isEmpty() && !InTable(block)) continue;
      for (int i = 0; i < block.layout()->lineCount(); ++i) {
        const int page = geometry_.Line(block, i).page;
        if (page >= 0 && page < static_cast<int>(used.size())) used[page] = true;
      }
    }
    for (size_t p = 0; p < used.size(); ++p)
      if (!used[p]) Fault(int(p), "the page is empty");
  }

  void Margins() {
    const TPageLayout& page = geometry_.Page();
    const double right = page.PageWidth() - page.marginRight;
    const double bottom = page.PageHeight() - page.marginBottom;
    static const QRegularExpression footer(QStringLiteral("^-\\d+-$"));
    for (size_t p = 0; p < pages_.size(); ++p)
      for (const TPrintedWord& w : pages_[p].words) {
        if (w.yMin >= bottom && footer.match(w.text).hasMatch()) continue;
        if (w.xMax > right + kTolerance)
          Fault(int(p), "'" + Str(w.text) + "' crosses the right margin by " +
                            std::to_string(std::lround(w.xMax - right)) + " twips");
        if (w.yMax > bottom + kTolerance)
          Fault(int(p), "'" + Str(w.text) + "' crosses the bottom margin by " +
                            std::to_string(std::lround(w.yMax - bottom)) + " twips");
      }
  }

  // A heading (a paragraph whose words are all bold or underlined and hold
  // no figure: a title, a table's header row) is read with what follows it:
  // never the last line of a page with the text it heads on the next.
  void Headings() {
    QTextDocument& copy = geometry_.Copy();
    static const QRegularExpression figure(QStringLiteral("\\d"));
    const QTextBlock none;
    QTextBlock heading;
    for (QTextBlock block = copy.begin(); block.isValid(); block = block.next()) {
      // What it heads: text, or the cells of a table (ruled, maybe empty).
      if ((block.text().trimmed().isEmpty() && !InTable(block)) || block.layout()->lineCount() == 0)
        continue;
      if (heading.isValid()) {
        const TLineBox last = geometry_.Line(heading, heading.layout()->lineCount() - 1);
        const TLineBox next = geometry_.Line(block, 0);
        if (next.page > last.page)
          Fault(last.page, "heading '" + Str(Readable(heading.text()).trimmed()) +
                               "' is the last line of its page");
      }
      heading =
          !block.text().trimmed().isEmpty() && IsHeading(block) && !block.text().contains(figure)
              ? block
              : none;
    }
  }

  static bool IsHeading(const QTextBlock& block) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (f.text().trimmed().isEmpty()) continue;
      const QTextCharFormat c = f.charFormat();
      if (!c.fontUnderline() && c.fontWeight() < QFont::DemiBold) return false;
    }
    return true;
  }

  void Overlaps() {
    for (size_t p = 0; p < pages_.size(); ++p) {
      const auto& words = pages_[p].words;
      for (size_t i = 0; i < words.size(); ++i)
        for (size_t j = i + 1; j < words.size(); ++j) {
          const TPrintedWord& a = words[i];
          const TPrintedWord& b = words[j];
          if (a.xMin + kShrink < b.xMax - kShrink && b.xMin + kShrink < a.xMax - kShrink &&
              a.yMin + kShrink < b.yMax - kShrink && b.yMin + kShrink < a.yMax - kShrink)
            Fault(int(p), "'" + Str(a.text) + "' and '" + Str(b.text) + "' overlap");
        }
    }
  }

  // A painted table whose header row heads it again (tablecell::HeadsAgain)
  // is headed by that row at the top of every page its rows run on to.
  void PaintedHeadersGoOn() {
    QTextDocument& copy = geometry_.Copy();
    QString header;
    int table = 0, page = -1;
    for (QTextBlock block = copy.begin(); block.isValid(); block = block.next()) {
      if (InTable(block) || block.layout()->lineCount() == 0) continue;
      const int of = block.blockFormat().intProperty(tablecell::Table);
      const int here = geometry_.Line(block, 0).page;
      if (block.blockFormat().boolProperty(tablecell::HeadsAgain)) {
        header = block.text();
        table = of;
        page = here;
        continue;
      }
      if (table == 0 || of != table || block.text().trimmed().isEmpty()) continue;
      if (here > page)
        Fault(here, "a table goes on without its header row '" + Str(Readable(header)) + "'");
      page = here;
    }
  }

  // A table of tab-stop paragraphs: a header paragraph (every word bold or
  // underlined) and the tab-stop paragraphs after it, empty paragraphs
  // between them included. A column's extent comes from the painter where it
  // painted the cell (its column and the column's extent ride on the text),
  // otherwise from the header's tab stops: a column starts at its own left
  // stop, or ends at a right stop before it, or else halfway between the two
  // stops.
  struct TColumn {
    QString header;
    int painted = 0;  // the painter's column (from 1); 0: not painted
    int table = 0;    // the painted table (tablecell::Table); 0: not painted
    double lo = -1e9, hi = 1e9;
    bool printed = false;  // the header's words as printed
    double headLo = 0, headHi = 0;
  };

  static int PaintedColumn(const QTextBlock& block, int position) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (position >= f.position() - block.position() &&
          position < f.position() - block.position() + f.length())
        return f.charFormat().intProperty(tablecell::Column);
    }
    return 0;
  }

  // The columns a header paragraph heads, each from where the one before
  // it ends: a column starts at its own left stop, or ends at a right stop
  // before it, or else halfway between the two stops.
  std::vector<TColumn> HeaderColumns(const QTextBlock& block, const TPrintedRow& row,
                                     const std::vector<TTabStop>& stops, double indent) const {
    const double left = geometry_.Page().marginLeft;
    const int n = static_cast<int>(row.segments.size());
    std::vector<TColumn> columns(n);
    std::vector<double> anchor(n);
    std::vector<TTabKind> kind(n, TTabKind::Left);
    int position = 0;
    for (int c = 0; c < n; ++c) {
      columns[c].header = row.segments[c].trimmed();
      columns[c].painted = PaintedColumn(block, position);
      columns[c].table = block.blockFormat().intProperty(tablecell::Table);
      columns[c].printed = row.present[c];
      columns[c].headLo = row.lo[c];
      columns[c].headHi = row.hi[c];
      position += static_cast<int>(row.segments[c].size()) + 1;
      anchor[c] = c == 0 ? indent : left + stops[c - 1].position;
      if (c > 0) kind[c] = stops[c - 1].kind;
    }
    for (int c = 1; c < n; ++c) {
      const double boundary = kind[c] == TTabKind::Left        ? anchor[c]
                              : kind[c - 1] == TTabKind::Right ? anchor[c - 1]
                                                               : (anchor[c - 1] + anchor[c]) / 2;
      columns[c - 1].hi = boundary;
      columns[c].lo = boundary;
    }
    return columns;
  }

  // The column of a row's segment: the painter's, else the header's that
  // holds the segment's stop.
  TColumn ColumnOf(const QTextBlock& block, int at, double anchor, TTabKind kind,
                   const std::vector<TColumn>& columns) const {
    const double left = geometry_.Page().marginLeft;
    TColumn own;
    if (const int painted = PaintedColumn(block, at); painted > 0) {
      own.lo = left + segmentFormat(block, at).intProperty(tablecell::Start);
      own.hi = left + segmentFormat(block, at).intProperty(tablecell::End);
      own.header = QStringLiteral("column %1").arg(painted);
      // The header of the same painted table: a total's line painted after
      // the table is a table of its own.
      const int table = block.blockFormat().intProperty(tablecell::Table);
      for (const TColumn& c : columns)
        if (c.painted == painted && c.table == table && !c.header.isEmpty()) {
          own.header = c.header;
          own.printed = c.printed;
          own.headLo = c.headLo;
          own.headHi = c.headHi;
        }
      return own;
    }
    // A column ends where the next one's left stop starts it, or at its own
    // right stop.
    for (const TColumn& c : columns)
      if (kind == TTabKind::Right ? anchor > c.lo && anchor <= c.hi
                                  : anchor >= c.lo && anchor < c.hi)
        return c;
    return own;
  }

  void TabTables() {
    QTextDocument& copy = geometry_.Copy();
    const double left = geometry_.Page().marginLeft;
    bool inTable = false;
    std::vector<TColumn> columns;
    for (QTextBlock block = copy.begin(); block.isValid(); block = block.next()) {
      if (InTable(block)) continue;
      const QString text = block.text();
      const std::vector<TTabStop> stops = twips::TabStops(block.blockFormat());
      const QTextBlockFormat f = block.blockFormat();
      const double indent = left + twips::LeftIndent(f) + twips::FirstIndent(f);
      if (IsHeaderParagraph(block)) {
        inTable = false;
        const TLineBox line = geometry_.Line(block, 0);
        if (block.layout()->lineCount() > 1) {
          Fault(line.page, "header '" + Str(Readable(text)) + "' breaks over " +
                               std::to_string(block.layout()->lineCount()) + " lines");
          continue;
        }
        TPrintedRow row;
        const auto printed = WordsOnLine(pages_, line);
        if (!MatchRow(text, printed, row)) {
          Fault(line.page, "header '" + Str(Readable(text)) + "' is printed as '" +
                               Str(Joined(printed)) + "'");
          continue;
        }
        if (static_cast<int>(row.segments.size()) - 1 > static_cast<int>(stops.size())) continue;
        columns = HeaderColumns(block, row, stops, indent);
        // Each header at its own stop: a header pushed past its stop by the
        // one before it jumps to a stop that is not its own.
        for (int c = 1; c < static_cast<int>(columns.size()); ++c) {
          if (!row.present[c]) continue;
          const TTabKind kind = stops[c - 1].kind;
          const double anchor = left + stops[c - 1].position;
          const double x = kind == TTabKind::Left    ? row.lo[c]
                           : kind == TTabKind::Right ? row.hi[c]
                                                     : (row.lo[c] + row.hi[c]) / 2;
          if (kind != TTabKind::Decimal && std::abs(x - anchor) > kSlack)
            Fault(line.page, "header '" + Str(columns[c].header) + "' stands " +
                                 std::to_string(std::lround(x - anchor)) +
                                 " twips from its tab stop (header '" + Str(Readable(text)) + "')");
        }
        inTable = true;
        continue;
      }
      if (!inTable || text.trimmed().isEmpty()) continue;
      if (!text.contains(QLatin1Char('\t')) || stops.empty()) {
        inTable = false;
        continue;
      }
      const TLineBox line = geometry_.Line(block, 0);
      if (block.layout()->lineCount() > 1) {
        Fault(line.page, "row '" + Str(Readable(text)) + "' breaks over " +
                             std::to_string(block.layout()->lineCount()) + " lines");
        continue;
      }
      TPrintedRow row;
      const auto printed = WordsOnLine(pages_, line);
      if (!MatchRow(text, printed, row)) {
        Fault(line.page,
              "row '" + Str(Readable(text)) + "' is printed as '" + Str(Joined(printed)) + "'");
        continue;
      }
      int position = 0;
      for (int s = 0; s < row.segments.size(); ++s) {
        const QString segment = row.segments[s];
        const int at = position;  // the segment's first character
        position += static_cast<int>(segment.size()) + 1;
        if (!row.present[s]) continue;
        if (s > static_cast<int>(stops.size())) {
          Fault(line.page, "row '" + Str(Readable(text)) + "' has more tabs than tab stops");
          break;
        }
        const double anchor = s == 0 ? indent : left + stops[s - 1].position;
        const TTabKind kind = s == 0 ? TTabKind::Left : stops[s - 1].kind;
        const TColumn own = ColumnOf(block, at, anchor, kind, columns);
        // Where the text stands by its stop: its left or right end, its
        // middle, or its decimal separator.
        double x = (row.lo[s] + row.hi[s]) / 2;
        if (kind == TTabKind::Left) x = row.lo[s];
        if (kind == TTabKind::Right) x = row.hi[s];
        if (kind == TTabKind::Decimal) {
          x = row.hi[s];
          const QChar separator = stops[s - 1].delimiter;
          for (const TPrintedWord* w : WordsOf(printed, text, s))
            if (const qsizetype i = w->text.indexOf(separator); i >= 0) {
              x = w->xMin + (w->xMax - w->xMin) * i / w->text.size();
              break;
            }
        }
        if (x < own.lo - kSlack || x > own.hi + kSlack)
          Fault(line.page, "'" + Str(segment.trimmed()) + "' stands outside its column '" +
                               Str(own.header) + "' (row '" + Str(Readable(text)) + "')");
        else if (valuesUnderHeaders_ && own.printed &&
                 !segment.trimmed().endsWith(QLatin1Char(':')))
          UnderHeader(line.page, segment.trimmed(), kind, row.lo[s], row.hi[s], own, text);
      }
    }
  }

  // A value stands under its header as the column aligns them: a text that
  // starts where its header starts, an amount that ends where its header
  // ends, a centred value under its header's middle; never beside it.
  void UnderHeader(int page, const QString& value, TTabKind kind, double lo, double hi,
                   const TColumn& column, const QString& row) {
    const std::string where =
        " its header '" + Str(column.header) + "' (row '" + Str(Readable(row)) + "')";
    const double centre = (lo + hi) / 2;
    if (hi < column.headLo - kSlack || lo > column.headHi + kSlack)
      Fault(page, "'" + Str(value) + "' stands beside" + where);
    else if (kind == TTabKind::Left && std::abs(lo - column.headLo) > kSlack)
      Fault(page, "'" + Str(value) + "' starts " + std::to_string(std::lround(column.headLo - lo)) +
                      " twips left of" + where);
    else if ((kind == TTabKind::Right || kind == TTabKind::Decimal) && hi > column.headHi + kSlack)
      Fault(page, "'" + Str(value) + "' ends " + std::to_string(std::lround(hi - column.headHi)) +
                      " twips right of" + where);
    else if (kind == TTabKind::Centre && (centre < column.headLo || centre > column.headHi))
      Fault(page, "'" + Str(value) + "' is not centred under" + where);
  }

  static QTextCharFormat segmentFormat(const QTextBlock& block, int position) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (position >= f.position() - block.position() &&
          position < f.position() - block.position() + f.length())
        return f.charFormat();
    }
    return {};
  }

  // The printed words of segment s of the row's text.
  static std::vector<const TPrintedWord*> WordsOf(const std::vector<const TPrintedWord*>& printed,
                                                  const QString& text, int s) {
    const QStringList segments = text.split(QLatin1Char('\t'));
    size_t first = 0;
    for (int i = 0; i < s; ++i)
      first += Words(segments[i]).size();
    const size_t n = Words(segments[s]).size();
    return {printed.begin() + std::min(first, printed.size()),
            printed.begin() + std::min(first + n, printed.size())};
  }

  // The rows of a table object stand on one page: where the layout pushes a
  // row that does not fit to the next page, it stretches the row before it
  // to the page's foot, printed open, without its rule; a row whose lines
  // stand on two pages is read in two halves. (A row higher than a page
  // is on two pages itself.)
  void RowsOnOnePage(QTextTable& table) {
    int before = -1;
    for (int r = 0; r < table.rows(); ++r) {
      int first = -1, last = -1;
      double top = 0, bottom = 0;
      for (int c = 0; c < table.columns(); ++c) {
        const QTextTableCell cell = table.cellAt(r, c);
        if (cell.row() != r || cell.column() != c) continue;  // part of a merged cell
        for (QTextBlock b = cell.firstCursorPosition().block();
             b.isValid() && b.position() <= cell.lastCursorPosition().position(); b = b.next()) {
          const int lines = b.layout()->lineCount();
          if (lines == 0) continue;
          const QRectF rect = geometry_.Copy().documentLayout()->blockBoundingRect(b);
          const int page = geometry_.Line(b, 0).page;
          top = first < 0 ? rect.top() : std::min(top, rect.top());
          bottom = first < 0 ? rect.bottom() : std::max(bottom, rect.bottom());
          first = first < 0 ? page : std::min(first, page);
          last = std::max(last, geometry_.Line(b, lines - 1).page);
        }
      }
      if (first < 0) continue;
      const std::string row = std::to_string(r + 1);
      if (last > first && bottom - top < geometry_.Page().BodyHeight())
        Fault(first, "row " + row + " of a table is printed half on page " +
                         std::to_string(first + 1) + " and half on page " +
                         std::to_string(last + 1));
      else if (before >= 0 && first > before)
        Fault(before, "a table runs on to page " + std::to_string(first + 1) + " at its row " +
                          row + ", the row before it printed open at the page's foot");
      before = std::max(before, last);
    }
  }

  // The header row of a table object: every word of a cell printed whole
  // inside the cell.
  // A row's texts, cell by cell.
  static QStringList RowTexts(QTextTable& table, int row) {
    QStringList texts;
    for (int c = 0; c < table.columns(); ++c) {
      const QTextTableCell cell = table.cellAt(row, c);
      QTextCursor all = cell.firstCursorPosition();
      all.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
      texts << all.selectedText().trimmed();
    }
    return texts;
  }

  static bool BoldRow(QTextTable& table, int row) {
    for (int c = 0; c < table.columns(); ++c) {
      const QTextTableCell cell = table.cellAt(row, c);
      for (QTextBlock b = cell.firstCursorPosition().block();
           b.isValid() && b.position() <= cell.lastCursorPosition().position(); b = b.next())
        if (!b.text().trimmed().isEmpty() && !IsHeading(b)) return false;
    }
    return true;
  }

  // A table object that goes on to a next page (cut into a table of its own
  // there: the next table object, with the same name and columns, starting
  // a page) is headed there by its header row again.
  void HeaderGoesOn(QTextTable& table) {
    const bool goesOn =
        last_ != nullptr && table.objectName() == last_->objectName() &&
        table.columns() == last_->columns() &&
        table.format().columnWidthConstraints() == last_->format().columnWidthConstraints() &&
        (table.format().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
    if (!goesOn) first_ = &table;
    if (goesOn && BoldRow(*first_, 0) && RowTexts(table, 0) != RowTexts(*first_, 0)) {
      const QTextBlock top = table.cellAt(0, 0).firstCursorPosition().block();
      Fault(geometry_.Line(top, 0).page,
            "table '" + Str(table.objectName()) + "' goes on without its header row '" +
                Str(RowTexts(*first_, 0).join(QLatin1Char(' '))) + "'");
    }
    last_ = &table;
  }

  void Tables(QTextFrame* frame) {
    if (auto* table = qobject_cast<QTextTable*>(frame)) {
      RowsOnOnePage(*table);
      HeaderGoesOn(*table);
      for (int c = 0; c < table->columns(); ++c) {
        const QTextTableCell cell = table->cellAt(0, c);
        QString text;
        QRectF rect;
        for (QTextBlock b = cell.firstCursorPosition().block();
             b.isValid() && b.position() <= cell.lastCursorPosition().position(); b = b.next()) {
          text += b.text() + QLatin1Char(' ');
          rect |= geometry_.Copy().documentLayout()->blockBoundingRect(b);
        }
        if (Words(text).isEmpty()) continue;
        const TLineBox box = geometry_.Place(rect.top(), rect.height());
        const double x0 = geometry_.Page().marginLeft + rect.left();
        const double x1 = geometry_.Page().marginLeft + rect.right();
        std::vector<const TPrintedWord*> printed;
        if (box.page < static_cast<int>(pages_.size()))
          for (const TPrintedWord& w : pages_[box.page].words)
            if (w.CentreY() >= box.top && w.CentreY() <= box.bottom && w.CentreX() >= x0 &&
                w.CentreX() <= x1)
              printed.push_back(&w);
        std::sort(printed.begin(), printed.end(), [](auto* a, auto* b) {
          return std::abs(a->yMin - b->yMin) > 20 ? a->yMin < b->yMin : a->xMin < b->xMin;
        });
        QStringList got;
        for (const TPrintedWord* w : printed)
          got << w->text;
        if (got != Words(text))
          Fault(box.page, "header cell '" + Str(text.trimmed()) + "' is printed as '" +
                              Str(got.join(QLatin1Char(' '))) + "'");
      }
    }
    for (QTextFrame* child : frame->childFrames())
      Tables(child);
  }

  // ---- Figures ----

  // A figure as printed: an amount or a number in ten-thousandths, or a
  // time (h:mm) in minutes.
  struct TFigure {
    bool time = false;
    __int128 value = 0;
  };

  // The figure a cell prints: a number in Dutch notation (thousands points,
  // a decimal comma, at most four decimals), "- " or "+ " before it, a unit
  // after it ("0,55 blik", "13,83/blik") when the unit is allowed; or h:mm.
  static std::optional<TFigure> ParseFigure(const QString& text, bool withUnit) {
    static const QRegularExpression time(QStringLiteral("^(\\d+):([0-5]\\d)$"));
    static const QRegularExpression number(QStringLiteral(
        "^([+-]) ?(\\d{1,3}(?:\\.\\d{3})+|\\d+)(?:,(\\d{1,4}))?$|^(\\d{1,3}(?:\\.\\d{3})+|\\d+)"
        "(?:,(\\d{1,4}))?((?: |/)\\S+)?$"));
    const QString t = text.trimmed();
    if (const auto m = time.match(t); m.hasMatch())
      return TFigure{true, __int128{m.captured(1).toLongLong()} * 60 + m.captured(2).toInt()};
    const auto m = number.match(t);
    if (!m.hasMatch() || (!withUnit && !m.captured(6).isEmpty())) return std::nullopt;
    const bool signed_ = !m.captured(1).isEmpty();
    QString whole = m.captured(signed_ ? 2 : 4);
    QString fraction = m.captured(signed_ ? 3 : 5);
    whole.remove(QLatin1Char('.'));
    while (fraction.size() < 4)
      fraction += QLatin1Char('0');
    __int128 value = __int128{whole.toLongLong()} * 10000 + fraction.toInt();
    if (m.captured(1) == QLatin1String("-")) value = -value;
    return TFigure{false, value};
  }

  // A value in ten-thousandths (or minutes) as a reader writes it.
  static std::string Text(const TFigure& f) {
    if (f.time) {
      const long long m = static_cast<long long>(f.value);
      return std::to_string(m / 60) + ":" + (m % 60 < 10 ? "0" : "") + std::to_string(m % 60);
    }
    const long long v = static_cast<long long>(f.value < 0 ? -f.value : f.value);
    std::string frac = std::to_string(v % 10000);
    frac.insert(0, 4 - frac.size(), '0');
    while (frac.size() > 2 && frac.back() == '0')
      frac.pop_back();
    return (f.value < 0 ? "-" : "") + std::to_string(v / 10000) + "," + frac;
  }

  // A quotient rounded to cents (in ten-thousandths) with halves away from
  // zero, as a reader rounds.
  static __int128 ToCents(__int128 numerator, __int128 denominator) {
    if (denominator < 0) numerator = -numerator, denominator = -denominator;
    const __int128 unit = denominator * 100;  // one cent
    const __int128 cents = numerator >= 0 ? (2 * numerator + unit) / (2 * unit)
                                          : -((-2 * numerator + unit) / (2 * unit));
    return cents * 100;
  }

  // A quotient rounded to four decimals (in ten-thousandths) with halves
  // away from zero.
  static __int128 Round4(__int128 numerator, __int128 denominator) {
    if (denominator < 0) numerator = -numerator, denominator = -denominator;
    return numerator >= 0 ? (2 * numerator + denominator) / (2 * denominator)
                          : -((-2 * numerator + denominator) / (2 * denominator));
  }

  struct TFigureCell {
    QString text;
    QString header;  // the header of its column, empty outside a table with a header
    double x = 0;    // where the column aligns it: its decimal comma, else its right end
    bool underlined = false;
  };
  struct TFigureRow {
    // Empty: an empty row of a table (it has tab stops); an empty paragraph
    // without tab stops ends the table as text does (Other).
    enum Kind { Row, Header, Other, Empty } kind = Other;
    int page = 0;
    int table = 0;  // the painted table it is a row of (tablecell::Table), 0: none
    QString text;
    std::vector<TFigureCell> cells;
    bool total = false;  // the sum of a column above it
  };

  static bool AllUnderlined(const QTextBlock& block, int from, int length) {
    bool any = false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      const int start = f.position() - block.position();
      const QString part =
          f.text().mid(std::max(0, from - start),
                       std::min(start + f.length(), from + length) - std::max(start, from));
      if (start + f.length() <= from || start >= from + length || part.trimmed().isEmpty())
        continue;
      if (!f.charFormat().fontUnderline()) return false;
      any = true;
    }
    return any;
  }

  // Every paragraph outside a table object, as printed: its cells with
  // their columns, or a header, or a paragraph that ends a table.
  void CollectFigureRows() {
    QTextDocument& copy = geometry_.Copy();
    const double left = geometry_.Page().marginLeft;
    std::vector<TColumn> columns;
    for (QTextBlock block = copy.begin(); block.isValid(); block = block.next()) {
      TFigureRow row;
      row.text = Readable(block.text());
      row.table = block.blockFormat().intProperty(tablecell::Table);
      if (InTable(block) || block.layout()->lineCount() == 0) {
        if (InTable(block)) columns.clear();
        rows_.push_back(row);
        continue;
      }
      if (block.text().trimmed().isEmpty()) {
        if (!twips::TabStops(block.blockFormat()).empty()) row.kind = TFigureRow::Empty;
        rows_.push_back(row);
        continue;
      }
      const std::vector<TTabStop> stops = twips::TabStops(block.blockFormat());
      const TLineBox line = geometry_.Line(block, 0);
      row.page = line.page;
      TPrintedRow printed;
      const auto words = WordsOnLine(pages_, line);
      // A paragraph over several lines, or not printed as laid out (which the
      // page check reports), ends a table.
      if (block.layout()->lineCount() > 1 || !MatchRow(block.text(), words, printed)) {
        columns.clear();
        rows_.push_back(row);
        continue;
      }
      const QTextBlockFormat f = block.blockFormat();
      const double indent = left + twips::LeftIndent(f) + twips::FirstIndent(f);
      if (IsHeaderParagraph(block) &&
          static_cast<int>(printed.segments.size()) - 1 <= static_cast<int>(stops.size())) {
        columns = HeaderColumns(block, printed, stops, indent);
        row.kind = TFigureRow::Header;
        rows_.push_back(row);
        continue;
      }
      if (!block.text().contains(QLatin1Char('\t'))) columns.clear();
      row.kind = TFigureRow::Row;
      int position = 0;
      for (int s = 0; s < printed.segments.size(); ++s) {
        const QString segment = printed.segments[s];
        const int at = position;
        position += static_cast<int>(segment.size()) + 1;
        if (!printed.present[s] || s > static_cast<int>(stops.size())) continue;
        TFigureCell cell;
        cell.text = segment.trimmed();
        cell.underlined = AllUnderlined(block, at, static_cast<int>(segment.size()));
        const double anchor = s == 0 ? indent : left + stops[s - 1].position;
        const TTabKind kind = s == 0 ? TTabKind::Left : stops[s - 1].kind;
        if (!columns.empty()) cell.header = ColumnOf(block, at, anchor, kind, columns).header;
        cell.x = printed.hi[s];
        for (const TPrintedWord* w : WordsOf(words, block.text(), s))
          if (const qsizetype i = w->text.indexOf(QLatin1Char(',')); i >= 0) {
            cell.x = w->xMin + (w->xMax - w->xMin) * i / w->text.size();
            break;
          }
        row.cells.push_back(cell);
      }
      rows_.push_back(row);
    }
  }

  // The cell of the row whose figure stands in the column at x.
  static const TFigureCell* CellAt(const TFigureRow& row, double x) {
    for (const TFigureCell& c : row.cells)
      if (std::abs(c.x - x) <= kSlack && ParseFigure(c.text, false)) return &c;
    return nullptr;
  }

  void FigureFault(const TFigureRow& row, const std::string& what) {
    Fault(row.page, what + " (row '" + Str(row.text) + "')");
  }

  // A column whose last figure is underlined adds up to the figure below
  // the rule: the figures from the table's first row, or from the total
  // above them, down to the rule.
  void SumsUnderARule(size_t r) {
    for (const TFigureCell& under : rows_[r].cells) {
      if (!under.underlined) continue;
      const auto last = ParseFigure(under.text, false);
      if (!last) continue;
      // The total: the next figure in the column before the table ends.
      size_t t = r + 1;
      const TFigureCell* total = nullptr;
      for (; t < rows_.size(); ++t) {
        if (rows_[t].kind == TFigureRow::Empty ||
            (rows_[t].kind == TFigureRow::Other && rows_[t].text.trimmed().isEmpty()))
          continue;
        if (rows_[t].kind != TFigureRow::Row) break;
        if ((total = CellAt(rows_[t], under.x)) != nullptr) break;
      }
      if (total == nullptr) continue;
      const auto printed = ParseFigure(total->text, false);
      rows_[t].total = true;
      TFigure sum{last->time, 0};
      for (size_t a = r + 1; a-- > 0;) {
        const TFigureRow& row = rows_[a];
        // A painted table's rows, its empty ones included; else the rows
        // up to a paragraph that is no row.
        if (rows_[r].table != 0 && row.table != rows_[r].table) break;
        if (row.kind == TFigureRow::Empty || row.text.trimmed().isEmpty()) continue;
        if (row.kind != TFigureRow::Row) break;
        if (const TFigureCell* c = CellAt(row, under.x))
          sum.value += ParseFigure(c->text, false)->value;
        if (row.total && a != r) break;
      }
      if (printed->time != sum.time || printed->value != sum.value)
        FigureFault(rows_[t], "'" + Str(total->text) +
                                  "' is printed under a column that adds up to " + Text(sum));
    }
  }

  // The figure of the row's cell under the header (case-insensitive), none
  // when the row has no such cell.
  static std::optional<TFigure> Under(const TFigureRow& row, const char* header) {
    for (const TFigureCell& c : row.cells)
      if (c.header.compare(QLatin1String(header), Qt::CaseInsensitive) == 0)
        return ParseFigure(c.text, true);
    return std::nullopt;
  }

  // The last figure of the row: its amount.
  static std::optional<TFigure> Amount(const TFigureRow& row) {
    for (auto it = row.cells.rbegin(); it != row.cells.rend(); ++it)
      if (const auto f = ParseFigure(it->text, false)) return f;
    return std::nullopt;
  }

  void Expect(const TFigureRow& row, const TFigure& printed, __int128 expected,
              const std::string& how) {
    if (printed.value != expected)
      FigureFault(
          row, "'" + Text(printed) + "' where " + how + " gives " + Text(TFigure{false, expected}));
  }

  // A line that states how its amount is made: time at an hourly wage,
  // a percentage of a base, a total times a factor, a quantity at a price,
  // labour plus material.
  void Products(size_t r) {
    const TFigureRow& row = rows_[r];
    if (row.kind != TFigureRow::Row) return;
    static const QRegularExpression uren(QStringLiteral("^(\\d+:\\d\\d)u\\. a (\\S+)$"));
    static const QRegularExpression procent(QStringLiteral("^(\\S+)% .* a (\\S+)$"));
    static const QRegularExpression factor(QStringLiteral("^Totaal met factor \\((\\d+)x\\)$"));
    static const QRegularExpression btw(QStringLiteral("^BTW \\((\\S+) %\\)$"));
    const auto amount = Amount(row);
    for (const TFigureCell& c : row.cells) {
      if (!amount) break;
      if (const auto m = uren.match(c.text); m.hasMatch()) {
        const auto tijd = ParseFigure(m.captured(1), false);
        const auto loon = ParseFigure(m.captured(2), false);
        if (tijd && loon)
          Expect(row, *amount, ToCents(tijd->value * loon->value, 60),
                 Str(m.captured(1)) + " hours at " + Text(*loon));
      } else if (const auto p = procent.match(c.text); p.hasMatch()) {
        const auto perc = ParseFigure(p.captured(1), false);
        const auto basis = ParseFigure(p.captured(2), false);
        if (perc && basis)
          Expect(row, *amount, ToCents(perc->value * basis->value, 100 * 10000),
                 Text(*perc) + "% of " + Text(*basis));
      } else if (const auto b = btw.match(c.text); b.hasMatch()) {
        // The VAT of the amount above it.
        const auto perc = ParseFigure(b.captured(1), false);
        for (size_t a = r; perc && a-- > 0;)
          if (const TFigureCell* boven = rows_[a].kind == TFigureRow::Row
                                             ? CellAt(rows_[a], row.cells.back().x)
                                             : nullptr) {
            const __int128 basis = ParseFigure(boven->text, false)->value;
            Expect(row, *amount, ToCents(perc->value * basis, 100 * 10000),
                   Text(*perc) + "% VAT of " + Text(TFigure{false, basis}));
            break;
          } else if (rows_[a].kind == TFigureRow::Header || rows_[a].kind == TFigureRow::Other) {
            break;
          }
      } else if (const auto f = factor.match(c.text); f.hasMatch()) {
        // Times the total per piece above it.
        for (size_t a = r; a-- > 0;)
          if (rows_[a].kind == TFigureRow::Row && !rows_[a].cells.empty() &&
              rows_[a].cells.front().text.startsWith(QLatin1String("Totaal"))) {
            if (const auto stuk = Amount(rows_[a]))
              Expect(row, *amount, stuk->value * f.captured(1).toInt(),
                     Text(*stuk) + " times " + Str(f.captured(1)));
            break;
          }
      }
    }
    // A quantity at a price: every quantity column times the price. A cost
    // or a wage is what the amount is made of; a price per unit of a quote
    // may be worked out from the amount instead.
    bool uitBedrag = false;
    const auto prijs = [&]() -> std::optional<TFigure> {
      for (const char* h :
           {"kosten/eenh", "uurloon", "prijs/eenh.", "prijs/eenh", "prijs(verk)/eenh"})
        if (auto f = Under(row, h)) {
          uitBedrag = std::string_view(h).starts_with("prijs/");
          return f;
        }
      return std::nullopt;
    }();
    const auto bedrag = [&]() -> std::optional<TFigure> {
      for (const char* h : {"kosten", "prijs", "bedrag", "totaal"})
        if (auto f = Under(row, h)) return f;
      return std::nullopt;
    }();
    if (prijs && bedrag) {
      __int128 product = prijs->value;
      __int128 scale = 1;
      std::string how = Text(*prijs);
      std::vector<TFigure> quantities;
      for (const char* h : {"aantal", "verbruik", "uren", "afmeting", "afm."})
        if (const auto q = Under(row, h)) {
          product *= q->value;
          scale *= q->time ? 60 : 10000;
          how = Text(*q) + " x " + how;
          quantities.push_back(*q);
        }
      // A price per unit worked out from the amount is read the other way:
      // the amount divided by the quantity.
      const bool perUnit = uitBedrag && quantities.size() == 1 && quantities[0].value != 0 &&
                           ToCents(bedrag->value * (quantities[0].time ? 60 : 10000),
                                   quantities[0].value) == prijs->value;
      if (!quantities.empty() && !perUnit) Expect(row, *bedrag, ToCents(product, scale), how);
    }
    // A measured piece of the measurement statement: its area is width
    // times height times its count, its perimeter twice their sum times the
    // count (where it counts two widths and two heights, no extra length
    // and no developed size), each rounded to four decimals as a reader
    // rounds (halves away from zero).
    const auto breedte = Under(row, "Breedte");
    const auto hoogte = Under(row, "Hoogte");
    const auto stuks = Under(row, "Aant");
    int aantallen = 0;
    for (const TFigureCell& c : row.cells)
      if (c.header == QLatin1String("Aant")) ++aantallen;
    if (breedte && hoogte && stuks && aantallen == 1 && !Under(row, "Lengte") &&
        !Under(row, "Maat")) {
      const std::string maten = Text(*breedte) + " x " + Text(*hoogte) + " x " + Text(*stuks);
      if (const auto m2 = Under(row, "m2"))
        Expect(row, *m2, Round4(breedte->value * hoogte->value * stuks->value, 10000LL * 10000),
               maten);
      if (const auto m = Under(row, "m"))
        Expect(row, *m, Round4(2 * (breedte->value + hoogte->value) * stuks->value, 10000),
               "2 x (" + Text(*breedte) + " + " + Text(*hoogte) + ") x " + Text(*stuks));
    }
    // A factor line of the measurement statement: the line's total times
    // the factor it names.
    static const QRegularExpression maal(QStringLiteral("Factor: (\\d+)$"));
    if (const auto f = row.cells.empty() ? QRegularExpressionMatch()
                                         : maal.match(row.cells.front().text);
        f.hasMatch())
      for (size_t a = r; a-- > 0;)
        if (rows_[a].kind == TFigureRow::Row && !rows_[a].cells.empty() &&
            rows_[a].cells.front().text == QLatin1String("Totaal")) {
          for (const TFigureCell& c : row.cells)
            if (const auto waarde = ParseFigure(c.text, false))
              if (const TFigureCell* totaal = CellAt(rows_[a], c.x))
                Expect(row, *waarde, ParseFigure(totaal->text, false)->value * f.captured(1).toInt(),
                       Str(totaal->text) + " times " + Str(f.captured(1)));
          break;
        }
    // Labour plus material.
    const auto loon = Under(row, "loon");
    const auto materiaal = Under(row, "materiaal");
    const auto totaal = Under(row, "totaal");
    if (loon && materiaal && totaal && !loon->time)
      Expect(row, *totaal, loon->value + materiaal->value, "labour plus material");
  }

  std::vector<TFigureRow> rows_;

  static QString Readable(QString text) { return text.replace(QLatin1Char('\t'), " | "); }

  TPrintGeometry geometry_;
  // The table object Tables() saw last, and the first piece of the table it
  // is a piece of.
  QTextTable* last_ = nullptr;
  QTextTable* first_ = nullptr;
  std::vector<TPrintedPage> pages_;
  bool valuesUnderHeaders_;
  std::vector<std::string> faults_;
};

}  // namespace

std::vector<TPrintedPage> PrintedPages(const std::string& pdf) {
  const std::string xml = PopplerTool(
      QStringLiteral("pdftotext"),
      {QStringLiteral("-bbox-layout"), QString::fromStdString(pdf), QStringLiteral("-")});
  std::vector<TPrintedPage> pages;
  QXmlStreamReader reader(QByteArray::fromStdString(xml));
  auto number = [&](const char* name) {
    return reader.attributes().value(QLatin1String(name)).toDouble() * kTwipsPerPoint;
  };
  while (!reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement) continue;
    if (reader.name() == QLatin1String("page")) {
      pages.push_back({number("width"), number("height"), {}});
    } else if (reader.name() == QLatin1String("word") && !pages.empty()) {
      TPrintedWord w;
      w.xMin = number("xMin");
      w.yMin = number("yMin");
      w.xMax = number("xMax");
      w.yMax = number("yMax");
      w.text = reader.readElementText().normalized(QString::NormalizationForm_KC);
      pages.back().words.push_back(w);
    }
  }
  return pages;
}

std::vector<std::string> PageFaults(const QTextDocument& doc, const std::string& pdf,
                                    bool valuesUnderHeaders) {
  return TChecker(doc, pdf, valuesUnderHeaders).Run();
}

std::vector<std::string> FigureFaults(const QTextDocument& doc, const std::string& pdf) {
  return TChecker(doc, pdf, false).Figures();
}

std::vector<std::string> UnruledParagraphs(const QTextDocument& doc, const std::string& pdf,
                                           const QString& start) {
  TPrintGeometry geometry(doc);
  QTemporaryDir dir;
  std::map<int, QImage> pages;
  // 144 dpi: a pixel is 10 twips.
  auto page = [&](int p) -> const QImage& {
    if (!pages.count(p)) {
      const QString png = dir.filePath(QStringLiteral("p%1").arg(p));
      PopplerTool(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-gray"),
                   QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-f"),
                   QString::number(p + 1), QStringLiteral("-l"), QString::number(p + 1),
                   QString::fromStdString(pdf), png});
      pages[p] = QImage(png + QStringLiteral(".png"));
    }
    return pages[p];
  };
  // A dark row of pixels over most of the text's width within the band.
  auto ruled = [&](const QImage& image, double x0, double x1, double y0, double y1) {
    for (int y = int(y0 / 10); y <= int(y1 / 10); ++y) {
      if (y < 0 || y >= image.height()) continue;
      int dark = 0, all = 0;
      for (int x = int(x0 / 10); x <= int(x1 / 10) && x < image.width(); ++x, ++all)
        if (qGray(image.pixel(x, y)) < 160) ++dark;
      if (all > 0 && dark >= all * 9 / 10) return true;
    }
    return false;
  };
  std::vector<std::string> faults;
  int found = 0;
  for (QTextBlock block = geometry.Copy().begin(); block.isValid(); block = block.next()) {
    if (!block.text().startsWith(start) || block.layout()->lineCount() == 0) continue;
    ++found;
    const TLineBox first = geometry.Line(block, 0);
    const TLineBox last = geometry.Line(block, block.layout()->lineCount() - 1);
    const double x0 = geometry.Page().marginLeft + 20;
    const double x1 = x0 + block.layout()->lineAt(0).naturalTextWidth() - 40;
    const QImage& image = page(first.page);
    if (image.isNull() || !ruled(image, x0, x1, first.top - 120, first.top + 10) ||
        !ruled(image, x0, x1, last.bottom - 10, last.bottom + 120))
      faults.push_back("page " + std::to_string(first.page + 1) + ": '" +
                       Str(block.text().replace(QLatin1Char('\t'), QLatin1Char(' '))) +
                       "' has no line above and below it");
  }
  EXPECT_GT(found, 0) << "no paragraph starts with " << Str(start);
  return faults;
}
