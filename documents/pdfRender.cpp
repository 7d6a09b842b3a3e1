// PDF output: the document is copied, paginated at its body size in twips
// and drawn page by page on a 1440-dpi PDF writer, so document and PDF share
// one unit and one layout.
#include "documents/pdfRender.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <memory>
#include <vector>

#include "All/zylBase.h"
#include "All/zylFormat.h"
#include "documents/rtfDocument.h"
#include "documents/rtfTablePainter.h"
#include "platform/folderRights.h"

namespace {

int PageOfPosition(const QTextDocument& doc, int position) {
  const QTextBlock block = doc.findBlock(position);
  const QTextLayout* layout = block.layout();
  double y = doc.documentLayout()->blockBoundingRect(block).top();
  if (layout != nullptr && layout->lineCount() > 0) {
    const QTextLine line = layout->lineForTextPosition(position - block.position());
    if (line.isValid()) y += line.y() + line.height() / 2;
  }
  const double pageHeight = doc.pageSize().height();
  return pageHeight > 0 ? static_cast<int>(y / pageHeight) + 1 : 1;
}

// Where a line of a laid-out block lands: its page (from 0) and its top
// on that page, in the layout's units.
struct TLinePlace {
  int page = 0;
  double top = 0;
};

TLinePlace PlaceOfLine(const QTextDocument& doc, const QTextBlock& block, int line) {
  const double pageHeight = std::max(doc.pageSize().height(), 1.0);
  const QTextLine l = block.layout()->lineAt(line);
  const double y = doc.documentLayout()->blockBoundingRect(block).top() + l.y();
  const int page = static_cast<int>((y + l.height() / 2) / pageHeight);
  return {page, y - page * pageHeight};
}

// Text, or a cell of a table (a ruled cell is printed even when empty).
bool HasText(const QTextBlock& block) {
  return block.layout() != nullptr && block.layout()->lineCount() > 0 &&
         (!block.text().trimmed().isEmpty() || QTextCursor(block).currentTable() != nullptr);
}

// A page break before the paragraph (its own, or its table's at the first
// row) or after the one before it.
bool StartsAPage(const QTextBlock& block) {
  QTextFormat::PageBreakFlags before = block.blockFormat().pageBreakPolicy();
  QTextCursor at(block);
  if (QTextTable* table = at.currentTable(); table != nullptr && table->cellAt(at).row() == 0)
    before |= table->format().pageBreakPolicy();
  const QTextBlock previous = block.previous();
  return (before & QTextFormat::PageBreak_AlwaysBefore) ||
         (previous.isValid() &&
          (previous.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter));
}

// A run of paragraphs that keep with the next one (empty paragraphs between
// them included) is printed on the page of the first text after it: when
// that text starts a later page than the run's last line, the run starts
// that page too. A run that already starts a page stays, or a run longer
// than a page would push its page on for ever. The first row of a table
// moves the whole table. A page break of the document's own ends a run: what
// keeps with the next text does not follow it onto the next letter's page.
void KeepHeadingsWithText(QTextDocument& doc) {
  QAbstractTextDocumentLayout* layout = doc.documentLayout();
  layout->documentSize();
  QTextBlock run, last;  // the run's first paragraph, the last one with text
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    if (StartsAPage(block)) run = QTextBlock();
    if (!HasText(block)) continue;
    if (run.isValid() && PlaceOfLine(doc, block, 0).page >
                             PlaceOfLine(doc, last, last.layout()->lineCount() - 1).page) {
      const TLinePlace start = PlaceOfLine(doc, run, 0);
      if (start.top > block.layout()->lineAt(0).height() / 2) {
        QTextCursor at(run);
        if (QTextTable* table = at.currentTable()) {
          if (table->cellAt(at).row() == 0) {
            QTextTableFormat f = table->format();
            f.setPageBreakPolicy(f.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
            table->setFormat(f);
          }
        } else {
          QTextBlockFormat f = run.blockFormat();
          f.setPageBreakPolicy(f.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
          at.setBlockFormat(f);
        }
        layout->documentSize();
      }
    }
    if (!KeepsWithNext(block.blockFormat()))
      run = QTextBlock();
    else if (!run.isValid())
      run = block;
    last = block;
  }
}

// Where the lines of a table row stand: the pages (from 0) of the first and
// the last, -1 for a row without lines, and the row's height.
struct TRowPlace {
  int first = -1, last = -1;
  double height = 0;
};

TRowPlace PlaceOfRow(const QTextDocument& doc, const QTextTable& table, int row) {
  TRowPlace place;
  double top = 0, bottom = 0;
  for (int c = 0; c < table.columns(); ++c) {
    const QTextTableCell cell = table.cellAt(row, c);
    if (cell.row() != row || cell.column() != c) continue;  // part of a merged cell
    for (QTextBlock b = cell.firstCursorPosition().block();
         b.isValid() && b.position() <= cell.lastCursorPosition().position(); b = b.next()) {
      const int lines = b.layout() != nullptr ? b.layout()->lineCount() : 0;
      if (lines == 0) continue;
      const QRectF rect = doc.documentLayout()->blockBoundingRect(b);
      const int page = PlaceOfLine(doc, b, 0).page;
      const bool firstLines = place.first < 0;
      place.first = firstLines ? page : std::min(place.first, page);
      place.last = std::max(place.last, PlaceOfLine(doc, b, lines - 1).page);
      top = firstLines ? rect.top() : std::min(top, rect.top());
      bottom = firstLines ? rect.bottom() : std::max(bottom, rect.bottom());
    }
  }
  place.height = bottom - top;
  return place;
}

// The first row of the table that does not go on from the page of the rows
// before it: it starts a later page, or its lines stand on two pages where
// the row would fit on one; 0 when none. A row that a merged cell runs into
// from the row above is never one.
int RowStartingAPage(const QTextDocument& doc, const QTextTable& table) {
  const double pageHeight = doc.pageSize().height();
  int before = -1;
  for (int r = 0; r < table.rows(); ++r) {
    const TRowPlace place = PlaceOfRow(doc, table, r);
    if (place.first < 0) continue;
    bool free = true;
    for (int c = 0; c < table.columns() && free; ++c)
      free = table.cellAt(r, c).row() == r;
    const bool broken = place.last > place.first && place.height < pageHeight;
    if (before >= 0 && free && (place.first > before || broken)) return r;
    before = std::max(before, place.last);
  }
  return 0;
}

// Moves the rows from the row on into a table of their own that starts the
// next page, with the table's format, name and column widths, each cell with
// its format, text and merges; the table's header rows (RTF's \trhdr) head
// it again. Between the two tables stands a paragraph without height.
QTextTable* SplitTable(QTextTable& table, int row) {
  QTextCursor at(table.document());
  // One change for the layout, not one per cell.
  at.beginEditBlock();
  at.setPosition(table.lastPosition() + 1);
  const QTextBlockFormat next = at.blockFormat();
  const QTextCharFormat nextChars = at.blockCharFormat();
  QTextTableFormat format = table.format();
  format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
  const int headers = row > format.headerRowCount() ? format.headerRowCount() : 0;
  format.setHeaderRowCount(headers);
  std::vector<int> rows(static_cast<size_t>(headers));
  for (int r = 0; r < headers; ++r)
    rows[static_cast<size_t>(r)] = r;
  for (int r = row; r < table.rows(); ++r)
    rows.push_back(r);
  QTextTable* rest = at.insertTable(static_cast<int>(rows.size()), table.columns(), format);
  QTextCursor between(table.document());
  between.setPosition(rest->firstPosition() - 1);
  QTextBlockFormat flat;
  flat.setLineHeight(1, QTextBlockFormat::FixedHeight);
  between.setBlockFormat(flat);
  QTextCharFormat tiny;
  tiny.setFontPointSize(1);
  between.setBlockCharFormat(tiny);
  QTextCursor after(table.document());
  after.setPosition(rest->lastPosition() + 1);
  after.setBlockFormat(next);
  after.setBlockCharFormat(nextChars);
  rest->setObjectName(table.objectName());
  for (int to = 0; to < static_cast<int>(rows.size()); ++to) {
    const int r = rows[static_cast<size_t>(to)];
    for (int c = 0; c < table.columns(); ++c) {
      const QTextTableCell cell = table.cellAt(r, c);
      if (cell.row() != r || cell.column() != c) continue;
      QTextCursor from = cell.firstCursorPosition();
      from.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
      QTextTableCell into = rest->cellAt(to, c);
      into.setFormat(cell.format());
      QTextCursor text = into.firstCursorPosition();
      text.setBlockFormat(cell.firstCursorPosition().blockFormat());
      text.setBlockCharFormat(cell.firstCursorPosition().blockCharFormat());
      text.insertFragment(QTextDocumentFragment(from));
      if (cell.rowSpan() > 1 || cell.columnSpan() > 1)
        rest->mergeCells(to, c, cell.rowSpan(), cell.columnSpan());
    }
  }
  table.removeRows(row, table.rows() - row);
  at.endEditBlock();
  return rest;
}

// A table whose rows stand on two pages is cut where a page starts: the
// layout pushes a row that does not fit to the next page by stretching the
// row before it to the page's foot, which then prints open, without its
// rule. A table of its own on the next page ends each page's rows with
// their rule.
void SplitTablesAtPageBreaks(QTextDocument& doc) {
  QAbstractTextDocumentLayout* layout = doc.documentLayout();
  layout->documentSize();
  for (bool split = true; split;) {
    split = false;
    for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
      auto* table = qobject_cast<QTextTable*>(frame);
      if (table == nullptr) continue;
      if (const int row = RowStartingAPage(doc, *table); row > 0) {
        const int page = PlaceOfRow(doc, *table, row - 1).last;
        QTextTable* rest = SplitTable(*table, row);
        layout->documentSize();
        // Where the space above the new table already ends the page, the
        // break would leave a page empty: the table starts the page as it is.
        if (PlaceOfRow(doc, *rest, 0).first > page + 1) {
          QTextTableFormat f = rest->format();
          f.setPageBreakPolicy(table->format().pageBreakPolicy());
          rest->setFormat(f);
          layout->documentSize();
        }
        split = true;
        break;
      }
    }
  }
}

// A painted table (tab-stop rows) whose header row heads it again
// (tablecell::HeadsAgain) gets a copy of that row at the top of each page
// its rows run on to, as a table object's header rows head its pieces
// (SplitTablesAtPageBreaks). The copy starts the page, so it never stands
// alone at the foot of the page before.
void RepeatPaintedHeaders(QTextDocument& doc) {
  QAbstractTextDocumentLayout* layout = doc.documentLayout();
  layout->documentSize();
  QTextBlock header;  // the header of the painted table being read
  int page = -1;      // the page of its last row with text
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    const int table = block.blockFormat().intProperty(tablecell::Table);
    if (block.blockFormat().boolProperty(tablecell::HeadsAgain)) {
      header = block;
      page = HasText(block) ? PlaceOfLine(doc, block, 0).page : -1;
      continue;
    }
    if (!header.isValid() || table == 0 ||
        table != header.blockFormat().intProperty(tablecell::Table) || !HasText(block))
      continue;
    const int here = PlaceOfLine(doc, block, 0).page;
    if (page >= 0 && here > page) {
      QTextCursor at(block);
      at.beginEditBlock();
      at.insertBlock(block.blockFormat(), block.charFormat());
      at.movePosition(QTextCursor::PreviousBlock);
      QTextBlockFormat kop = header.blockFormat();
      kop.setPageBreakPolicy(kop.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
      at.setBlockFormat(kop);
      at.setBlockCharFormat(header.charFormat());
      QTextCursor tekst(header);
      tekst.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
      at.insertFragment(tekst.selection());
      at.endEditBlock();
      layout->documentSize();
      // Read on from the copy, which now heads the rows of this page.
      block = at.block();
      header = block;
      page = PlaceOfLine(doc, block, 0).page;
      continue;
    }
    page = here;
  }
}

}  // namespace

void FillPageFields(QTextDocument& doc) {
  struct TPageField {
    int position;
    int length;
    TDocFieldKind kind;
    QTextCharFormat format;
  };
  std::vector<TPageField> fields;
  for (const TDocRun& run : DocumentRuns(doc)) {
    const TDocFieldKind kind = FieldKindOf(run.format);
    if (kind == TDocFieldKind::None || kind == TDocFieldKind::Merge) continue;
    if (!fields.empty() && fields.back().position + fields.back().length == run.position &&
        SameField(fields.back().format, run.format))
      fields.back().length += static_cast<int>(run.text.size());
    else
      fields.push_back({run.position, static_cast<int>(run.text.size()), kind, run.format});
  }
  if (fields.empty()) return;
  const int pageCount = doc.pageCount();
  // From the end, so the positions of the fields before stay valid.
  for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
    const int page = PageOfPosition(doc, it->position);
    const int value = it->kind == TDocFieldKind::Page       ? page
                      : it->kind == TDocFieldKind::NextPage ? page + 1
                      : it->kind == TDocFieldKind::PrevPage ? page - 1
                                                            : pageCount;
    QTextCursor c(&doc);
    c.setPosition(it->position);
    c.setPosition(it->position + it->length, QTextCursor::KeepAnchor);
    c.insertText(QString::number(value), it->format);
  }
}

std::unique_ptr<QTextDocument> PrintLayout(const QTextDocument& doc) {
  std::unique_ptr<QTextDocument> copy(doc.clone());
  PrepareDocument(*copy);
  copy->setDefaultFont(doc.defaultFont());
  const TPageLayout page = PageLayoutOf(doc);
  SetPageLayout(*copy, page);
  SettleDecimalTabs(*copy);
  ReserveBorderSpace(*copy);
  copy->setPageSize(QSizeF(std::max(page.BodyWidth(), 1), std::max(page.BodyHeight(), 1)));
  KeepHeadingsWithText(*copy);
  RepeatPaintedHeaders(*copy);
  SplitTablesAtPageBreaks(*copy);
  FillPageFields(*copy);
  return copy;
}

int RenderDocument(const QTextDocument& doc, QPagedPaintDevice& device,
                   const TPdfOptions& options) {
  std::unique_ptr<QTextDocument> copy = PrintLayout(doc);
  const TPageLayout page = PageLayoutOf(doc);
  const double bodyWidth = std::max(page.BodyWidth(), 1);
  const double bodyHeight = std::max(page.BodyHeight(), 1);
  const int pageCount = std::max(copy->pageCount(), 1);

  const QPageSize size(QSizeF(page.paperWidth / 20.0, page.paperHeight / 20.0), QPageSize::Point);
  device.setPageLayout(QPageLayout(size,
                                   page.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                   QMarginsF(0, 0, 0, 0)));
  QPainter painter(&device);
  // A printer has a resolution of its own; the drawing stays in twips.
  const double scaleX = device.logicalDpiX() / double(kTwipsPerInch);
  const double scaleY = device.logicalDpiY() / double(kTwipsPerInch);
  TPdfPage info;
  info.pageCount = pageCount;
  info.paper = QRectF(0, 0, page.PageWidth(), page.PageHeight());
  info.body = QRectF(page.marginLeft, page.marginTop, bodyWidth, bodyHeight);
  for (int i = 0; i < pageCount; ++i) {
    if (i > 0) device.newPage();
    painter.save();
    painter.scale(scaleX, scaleY);
    painter.translate(page.marginLeft, page.marginTop - i * bodyHeight);
    const QRectF clip(0, i * bodyHeight, bodyWidth, bodyHeight);
    painter.setClipRect(clip);
    // The layout draws what touches its clip, edges included: without the
    // half-twip margins, the first line of the next page would also be drawn
    // (hidden by the clip, but still text in the PDF).
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip.adjusted(0, 0.5, 0, -0.5);
    context.palette.setColor(QPalette::Text, Qt::black);
    copy->documentLayout()->draw(&painter, context);
    // A box stands its space outside the text, into the side margins.
    painter.setClipRect(clip.adjusted(-kTwipsPerInch / 2, 0, kTwipsPerInch / 2, 0));
    DrawParagraphBorders(painter, *copy, context.clip);
    painter.restore();
    if (options.onPage) {
      info.page = i + 1;
      painter.save();
      painter.scale(scaleX, scaleY);
      options.onPage(painter, info);
      painter.restore();
    }
  }
  painter.end();
  return pageCount;
}

int RenderPdf(const QTextDocument& doc, QIODevice& out, const TPdfOptions& options) {
  QPdfWriter writer(&out);
  writer.setResolution(kTwipsPerInch);
  writer.setCreator(QStringLiteral("Palentor"));
  if (!options.title.isEmpty()) writer.setTitle(options.title);
  return RenderDocument(doc, writer, options);
}

int RenderPdf(const QTextDocument& doc, const QString& fileName, const TPdfOptions& options) {
  QFile file(fileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw EZylException(Format("Kan het PDF-bestand %s niet schrijven", fileName.toStdString()));
  const int pages = RenderPdf(doc, file, options);
  file.close();
  if (file.error() != QFileDevice::NoError)
    throw EZylException(Format("Kan het PDF-bestand %s niet schrijven", fileName.toStdString()));
  // Saved in a project's folder, it is the other workstations' as well.
  (void)platform::GiveRightsTo(fileName.toStdString());
  return pages;
}

TPdfPageHook PageNumberFooter() {
  return [](QPainter& painter, const TPdfPage& page) {
    QPen pen(Qt::black);
    pen.setWidth(2);
    painter.setPen(pen);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QFont font = MakeFont(QStringLiteral("Arial"), 10, false, false);
    painter.setFont(font);
    const QString text = QStringLiteral("-%1-").arg(page.page);
    const QFontMetricsF metrics = TwipsMetrics(font);
    // The footer is the upper half of the bottom margin.
    const QRectF footer(page.body.left(), page.body.bottom(), page.body.width(),
                        (page.paper.bottom() - page.body.bottom()) / 2);
    const double x = footer.left() + (footer.width() - metrics.horizontalAdvance(text)) / 2;
    const double y = footer.bottom() - metrics.height() + 40;
    painter.drawText(QPointF(x, y + metrics.ascent()), text);
  };
}
