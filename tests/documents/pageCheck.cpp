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
    for (QTextFrame* frame : geometry_.Copy().rootFrame()->childFrames())
      Tables(frame);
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
        const int n = static_cast<int>(row.segments.size());
        if (n - 1 > static_cast<int>(stops.size())) continue;
        columns.assign(n, TColumn{});
        std::vector<double> anchor(n);
        std::vector<TTabKind> kind(n, TTabKind::Left);
        int position = 0;
        for (int c = 0; c < n; ++c) {
          columns[c].header = row.segments[c].trimmed();
          columns[c].painted = PaintedColumn(block, position);
          columns[c].printed = row.present[c];
          columns[c].headLo = row.lo[c];
          columns[c].headHi = row.hi[c];
          position += static_cast<int>(row.segments[c].size()) + 1;
          anchor[c] = c == 0 ? indent : left + stops[c - 1].position;
          if (c > 0) kind[c] = stops[c - 1].kind;
        }
        // Each header at its own stop: a header pushed past its stop by the
        // one before it jumps to a stop that is not its own.
        for (int c = 1; c < n; ++c) {
          if (!row.present[c]) continue;
          const double x = kind[c] == TTabKind::Left    ? row.lo[c]
                           : kind[c] == TTabKind::Right ? row.hi[c]
                                                        : (row.lo[c] + row.hi[c]) / 2;
          if (kind[c] != TTabKind::Decimal && std::abs(x - anchor[c]) > kSlack)
            Fault(line.page, "header '" + Str(columns[c].header) + "' stands " +
                                 std::to_string(std::lround(x - anchor[c])) +
                                 " twips from its tab stop (header '" + Str(Readable(text)) + "')");
        }
        for (int c = 1; c < n; ++c) {
          const double boundary = kind[c] == TTabKind::Left ? anchor[c]
                                  : kind[c - 1] == TTabKind::Right
                                      ? anchor[c - 1]
                                      : (anchor[c - 1] + anchor[c]) / 2;
          columns[c - 1].hi = boundary;
          columns[c].lo = boundary;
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
        // The column: the painter's, else the header's that holds the stop.
        TColumn own;
        if (const int painted = PaintedColumn(block, at); painted > 0) {
          own.lo = left + segmentFormat(block, at).intProperty(tablecell::Start);
          own.hi = left + segmentFormat(block, at).intProperty(tablecell::End);
          own.header = QStringLiteral("column %1").arg(painted);
          for (const TColumn& c : columns)
            if (c.painted == painted && !c.header.isEmpty()) {
              own.header = c.header;
              own.printed = c.printed;
              own.headLo = c.headLo;
              own.headHi = c.headHi;
            }
        } else {
          // A column ends where the next one's left stop starts it, or at
          // its own right stop.
          bool found = false;
          for (const TColumn& c : columns)
            if (!found && (kind == TTabKind::Right ? anchor > c.lo && anchor <= c.hi
                                                   : anchor >= c.lo && anchor < c.hi)) {
              own = c;
              found = true;
            }
        }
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
  void Tables(QTextFrame* frame) {
    if (auto* table = qobject_cast<QTextTable*>(frame)) {
      RowsOnOnePage(*table);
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

  static QString Readable(QString text) { return text.replace(QLatin1Char('\t'), " | "); }

  TPrintGeometry geometry_;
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
