// The document model's units, page layout, fields and pictures.
#include "documents/rtfDocument.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextLayout>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

// Root frame properties of the page layout.
enum : int {
  // The values run on from here: kPaperWidth is UserProperty + 20 and kScreenScale is + 27. The
  // paragraph properties further down start at + 40.
  kPaperWidth = QTextFormat::UserProperty + 20,
  kPaperHeight,
  kMarginLeft,
  kMarginRight,
  kMarginTop,
  kMarginBottom,
  kLandscape,
  // Screen pixels per twip of a document laid out for the screen; absent
  // for the twips layout.
  kScreenScale,
};

// An absent property reads as 0, so 0 means the twips layout and callers test for more than 0
// before they multiply or divide by it.
double ScreenScaleOf(const QTextDocument& doc) {
  return doc.rootFrame()->frameFormat().doubleProperty(kScreenScale);
}

// Changes made as a load for as long as it lives: no undo steps, the
// modified flag as it was.
class TAsLoad {
 public:
  // Both states are read in the initialiser list, before undo is switched off. Switching it off
  // also clears Qt's undo stack, so steps recorded before the load cannot be undone after it.
  explicit TAsLoad(QTextDocument& doc)
      : doc_(doc), modified_(doc.isModified()), undo_(doc.isUndoRedoEnabled()) {
    doc.setUndoRedoEnabled(false);
  }
  // The modified flag goes back last, because the changes made in between may have set it.
  ~TAsLoad() {
    doc_.setUndoRedoEnabled(undo_);
    doc_.setModified(modified_);
  }
  // A copy would restore the document's state a second time, possibly in the middle of another
  // load.
  TAsLoad(const TAsLoad&) = delete;
  TAsLoad& operator=(const TAsLoad&) = delete;

 private:
  // Held by reference, so the document must outlive the guard.
  QTextDocument& doc_;
  const bool modified_;
  const bool undo_;
};

// Changes each paragraph's block format where change says so, as a load.
template <typename Change>
void ChangeBlockFormats(QTextDocument& doc, Change change) {
  // The change works on a copy of the format and answers whether to write it back. Writing a block
  // format neither adds nor removes blocks, so the loop can go on from the block it just changed.
  const TAsLoad load(doc);
  QTextCursor cursor(&doc);
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    QTextBlockFormat f = block.blockFormat();
    if (!change(f, block)) continue;
    cursor.setPosition(block.position());
    // This replaces the whole format. Nothing is lost, because f began as a full copy of the
    // block's own format.
    cursor.setBlockFormat(f);
  }
}

// The root frame's format holds the page and the screen scale: settings of
// the document, written as a load is, without an undo step. An undo past
// the user's own edits would otherwise take the screen scale away while the
// indents and tab stops stay in screen units, and they would be written and
// printed as twips.
void SetRootFrameFormat(QTextDocument& doc, const QTextFrameFormat& f) {
  // The frame format is replaced as a whole, so callers start from the current one and change only
  // their own properties in it.
  const TAsLoad load(doc);
  doc.rootFrame()->setFrameFormat(f);
}

// The paragraph measures that Qt keeps in layout units, times the factor.
void ScaleLayoutUnits(QTextDocument& doc, double factor) {
  // At 96 dpi the factor is 96 / 1440 = 1/15: an indent of 720 twips becomes 48 pixels, and the
  // factor 15 brings it back to 720. Vertical margins and tab stops are left out, as Qt scales
  // those from 96 dpi itself.
  ChangeBlockFormats(doc, [factor](QTextBlockFormat& f, const QTextBlock&) {
    if (f.leftMargin() == 0 && f.rightMargin() == 0 && f.textIndent() == 0) return false;
    f.setLeftMargin(f.leftMargin() * factor);
    f.setRightMargin(f.rightMargin() * factor);
    f.setTextIndent(f.textIndent() * factor);
    return true;
  });
}

// 1440 dots per inch / 0.0254 metre per inch = 56692.9, rounded to 56693.
constexpr int kDotsPerMeter1440 = 56693;  // 1440 dpi, as QImage rounds it

int Round(double v) {
  return static_cast<int>(std::lround(v));
}

}  // namespace

// Each twin has the same character widths as its family, so lines break at the same places on a
// machine that lacks the family. TwipsDevice registers them as Qt's font substitutions.
const TMetricTwin kMetricTwins[9] = {
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Arial Narrow", "Liberation Sans Narrow"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
    {"Calibri", "Carlito"},
    {"Cambria", "Caladea"},
};

// Built once, at the first call, and kept until the program ends, because document layouts hold
// the bare pointer. PrepareDocument also compares against it to see whether a document has been
// prepared.
QPaintDevice* TwipsDevice() {
  static QImage* device = [] {
    auto* image = new QImage(1, 1, QImage::Format_ARGB32);
    // At this resolution one layout unit is one twip, 1/1440 inch; the image itself is only a
    // carrier for the resolution.
    image->setDotsPerMeterX(kDotsPerMeter1440);
    image->setDotsPerMeterY(kDotsPerMeter1440);
    for (const TMetricTwin& font : kMetricTwins)
      QFont::insertSubstitution(QString::fromLatin1(font.family), QString::fromLatin1(font.twin));
    return image;
  }();
  return device;
}

// Measured against the 1440 dpi device, the results are twips: the em of a 12 point font is 12 x
// 20 = 240.
QFontMetricsF TwipsMetrics(const QFont& font) {
  return QFontMetricsF(font, TwipsDevice());
}

double TextWidthTwips(const QFont& font, const QString& text) {
  return TwipsMetrics(font).horizontalAdvance(text);
}

QFont MakeFont(const QString& family, double pointSize, bool bold, bool italic, bool underline) {
  TwipsDevice();  // the substitutions are in place before the first font resolves
  QFont font(family);
  // Qt refuses a point size of zero or less, so such a size becomes 12.
  font.setPointSizeF(pointSize > 0 ? pointSize : 12);
  font.setBold(bold);
  font.setItalic(italic);
  font.setUnderline(underline);
  return font;
}

// ---- Page layout ----

TPageLayout PageLayoutOf(const QTextDocument& doc) {
  const QTextFrameFormat f = doc.rootFrame()->frameFormat();
  TPageLayout layout;
  // SetPageLayout writes the seven properties together, so the paper width stands for all of them;
  // without it the layout's defaults are answered.
  if (!f.hasProperty(kPaperWidth)) return layout;
  layout.paperWidth = f.intProperty(kPaperWidth);
  layout.paperHeight = f.intProperty(kPaperHeight);
  layout.marginLeft = f.intProperty(kMarginLeft);
  layout.marginRight = f.intProperty(kMarginRight);
  layout.marginTop = f.intProperty(kMarginTop);
  layout.marginBottom = f.intProperty(kMarginBottom);
  layout.landscape = f.boolProperty(kLandscape);
  return layout;
}

// Stores the page in twips whatever the layout, then sets the wrapping width in layout units. The
// screen scale survives, because the new format starts from the current one.
void SetPageLayout(QTextDocument& doc, const TPageLayout& layout) {
  QTextFrameFormat f = doc.rootFrame()->frameFormat();
  f.setProperty(kPaperWidth, layout.paperWidth);
  f.setProperty(kPaperHeight, layout.paperHeight);
  f.setProperty(kMarginLeft, layout.marginLeft);
  f.setProperty(kMarginRight, layout.marginRight);
  f.setProperty(kMarginTop, layout.marginTop);
  f.setProperty(kMarginBottom, layout.marginBottom);
  f.setProperty(kLandscape, layout.landscape);
  SetRootFrameFormat(doc, f);
  const double scale = ScreenScaleOf(doc);
  // A body of 9000 twips wraps at 9000 in the twips layout and at 600 pixels at 96 dpi. The
  // minimum of 1 matters when the margins take up the whole paper: Qt reads a negative text width
  // as no width at all.
  doc.setTextWidth(std::max(layout.BodyWidth(), 1) * (scale > 0 ? scale : 1.0));
}

// Brings a document to the twips layout from either of two states: laid out for a screen, or new.
// On a document already in twips both steps are skipped and only the page layout is written again,
// so it can be called repeatedly.
void PrepareDocument(QTextDocument& doc) {
  if (const double scale = ScreenScaleOf(doc); scale > 0) {
    ScaleLayoutUnits(doc, 1 / scale);
    QTextFrameFormat f = doc.rootFrame()->frameFormat();
    // The scale has to go before SetPageLayout runs below, which would otherwise still set the
    // width in pixels.
    f.clearProperty(kScreenScale);
    SetRootFrameFormat(doc, f);
    const QFont font = doc.defaultFont();
    doc.documentLayout()->setPaintDevice(TwipsDevice());
    // Setting the default font makes Qt lay out the whole document again; a change of paint device
    // alone does not. The font itself stays the same.
    doc.setDefaultFont(font);
  }
  // True only for a document that has not been prepared: one coming back from the screen got the
  // twips device above, so it keeps its own default font.
  if (doc.documentLayout()->paintDevice() != TwipsDevice()) {
    doc.documentLayout()->setPaintDevice(TwipsDevice());
    // Qt puts a margin of 4 units around a document by default, which would shift the text from
    // the body's corner and narrow its lines.
    doc.setDocumentMargin(0);
    doc.setDefaultFont(MakeFont("Arial", 12, false, false));
  }
  // For a new document this also stores the default page as properties.
  SetPageLayout(doc, PageLayoutOf(doc));
}

// Goes by way of the twips layout, so a second call, or a call for another screen, starts from
// twips and does not scale on top of an earlier scale.
void LayOutForScreen(QTextDocument& doc, QPaintDevice* screen) {
  PrepareDocument(doc);
  SettleDecimalTabs(doc);
  // Without a screen 96 dpi is assumed, which makes the scale 96 / 1440 = 1/15 pixel per twip.
  const double dpi = screen != nullptr ? screen->logicalDpiX() : 96.0;
  const double scale = dpi / kTwipsPerInch;
  ScaleLayoutUnits(doc, scale);
  const QFont font = doc.defaultFont();
  doc.documentLayout()->setPaintDevice(screen);
  doc.setDefaultFont(font);
  QTextFrameFormat f = doc.rootFrame()->frameFormat();
  // Must be the very factor the indents were scaled by, since PrepareDocument divides it out
  // again. It is stored before SetPageLayout, which reads it for the text width.
  f.setProperty(kScreenScale, scale);
  SetRootFrameFormat(doc, f);
  SetPageLayout(doc, PageLayoutOf(doc));
}

bool SettleDecimalTabs(QTextBlockFormat& f, const QString& text) {
  // A soft line break starts the stops again: such paragraphs are left.
  if (!f.hasProperty(QTextFormat::TabPositions) || text.contains(QChar::LineSeparator))
    return false;
  // Example: "a", tab, "b", tab, "1,50" splits into three segments; segment 1 goes with stop 0 and
  // segment 2 with stop 1. With a comma as delimiter, stop 1 stays decimal and stop 0, if decimal,
  // becomes a right stop, so that "b" ends at it.
  QList<QTextOption::Tab> tabs = f.tabPositions();
  const QStringList segments = text.split(QLatin1Char('\t'));
  bool changed = false;
  // The text after the n-th tab stands at the n-th stop.
  for (qsizetype s = 1; s < segments.size() && s - 1 < tabs.size(); ++s) {
    QTextOption::Tab& tab = tabs[s - 1];
    if (tab.type != QTextOption::DelimiterTab || segments[s].contains(tab.delimiter)) continue;
    tab.type = QTextOption::RightTab;
    // The delimiter is dropped with the type, so the change is one way: typing a delimiter later
    // does not bring the decimal stop back.
    tab.delimiter = QChar();
    changed = true;
  }
  if (changed) f.setTabPositions(tabs);
  return changed;
}

void SettleDecimalTabs(QTextDocument& doc) {
  // The answer of the overload for one format decides whether the paragraph is written back, so
  // paragraphs without such stops are left untouched.
  ChangeBlockFormats(doc, [](QTextBlockFormat& f, const QTextBlock& block) {
    return SettleDecimalTabs(f, block.text());
  });
}

double ScreenScale(const QTextDocument& doc) {
  return ScreenScaleOf(doc);
}

// The same family and size that PrepareDocument gives a new document as its default font.
QTextCharFormat PlainCharFormat() {
  QTextCharFormat f;
  f.setFontFamilies({QStringLiteral("Arial")});
  f.setFontPointSize(12);
  return f;
}

// ---- Paragraph measures ----

namespace twips {

// Left and right margins and the first-line indent are in layout units.
int LeftIndent(const QTextBlockFormat& f) {
  // The answer is in twips only while the document has its twips layout. In one laid out for a 96
  // dpi screen, an indent of 720 twips reads as 48.
  return Round(f.leftMargin());
}
int RightIndent(const QTextBlockFormat& f) {
  return Round(f.rightMargin());
}
// Negative for a hanging indent, where the first line starts left of the others.
int FirstIndent(const QTextBlockFormat& f) {
  return Round(f.textIndent());
}
void SetLeftIndent(QTextBlockFormat& f, int value) {
  f.setLeftMargin(value);
}
void SetRightIndent(QTextBlockFormat& f, int value) {
  f.setRightMargin(value);
}
void SetFirstIndent(QTextBlockFormat& f, int value) {
  f.setTextIndent(value);
}

// Vertical margins are scaled from 96 dpi.
double ToFormat(int twipsValue) {
  // With 96 format units to the inch a unit is 15 twips: 240 twips is stored as 16 and reads back
  // as 240.
  return twipsValue / kTwipsPerFormatUnit;
}
int FromFormat(double formatValue) {
  return Round(formatValue * kTwipsPerFormatUnit);
}

// Unlike the indents, this reads the same in both layouts, because ScaleLayoutUnits leaves the
// vertical margins alone.
int SpaceBefore(const QTextBlockFormat& f) {
  return FromFormat(f.topMargin());
}
int SpaceAfter(const QTextBlockFormat& f) {
  return FromFormat(f.bottomMargin());
}
void SetSpaceBefore(QTextBlockFormat& f, int value) {
  f.setTopMargin(ToFormat(value));
}
void SetSpaceAfter(QTextBlockFormat& f, int value) {
  f.setBottomMargin(ToFormat(value));
}

// Answers 0 for single spacing, a positive number for a minimum height and a negative one for an
// exact height, both in twips. With multiple set, the number counts 240ths of a line.
int LineSpacing(const QTextBlockFormat& f, bool* multiple) {
  *multiple = false;
  switch (f.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
      *multiple = true;
      // 150 percent gives 150 x 240 / 100 = 360, one and a half lines.
      return Round(f.lineHeight() * 240 / 100);
    case QTextBlockFormat::MinimumHeight:
      return FromFormat(f.lineHeight());
    case QTextBlockFormat::FixedHeight:
      return -FromFormat(f.lineHeight());
    default:
      return 0;
  }
}

void SetLineSpacing(QTextBlockFormat& f, int value, bool multiple) {
  // Zero means single spacing even when multiple is set. For a multiple the sign carries no
  // meaning and is dropped; otherwise it chooses between minimum and exact, so -240 becomes a
  // fixed height of 16 units.
  if (value == 0)
    f.setLineHeight(0, QTextBlockFormat::SingleHeight);
  else if (multiple)
    f.setLineHeight(std::abs(value) * 100.0 / 240, QTextBlockFormat::ProportionalHeight);
  else if (value > 0)
    f.setLineHeight(ToFormat(value), QTextBlockFormat::MinimumHeight);
  else
    f.setLineHeight(ToFormat(-value), QTextBlockFormat::FixedHeight);
}

// Tab positions are scaled from 96 dpi, and Qt measures them from the start
// of each line where documents measure them from the text area's left edge.
// They are converted at the first line's start (left and first-line indent),
// where a hanging indent's tab sits; later lines of a paragraph with a
// first-line indent keep their stops shifted by it.
namespace {
// With a left indent of 720 and a first-line indent of -360 the first line starts at 360. The
// indents are read in layout units, so tab stops can be converted only in the twips layout.
int FirstLineStart(const QTextBlockFormat& f) {
  return LeftIndent(f) + FirstIndent(f);
}
}  // namespace

std::vector<TTabStop> TabStops(const QTextBlockFormat& f) {
  std::vector<TTabStop> stops;
  for (const QTextOption::Tab& tab : f.tabPositions()) {
    TTabStop stop;
    // The reverse of SetTabStops: with the first line starting at 360, a stored 24 units gives 24
    // x 15 + 360 = 720 twips from the text area's edge.
    stop.position = FromFormat(tab.position) + FirstLineStart(f);
    switch (tab.type) {
      case QTextOption::RightTab:
        stop.kind = TTabKind::Right;
        break;
      case QTextOption::CenterTab:
        stop.kind = TTabKind::Centre;
        break;
      case QTextOption::DelimiterTab:
        stop.kind = TTabKind::Decimal;
        stop.delimiter = tab.delimiter;
        break;
      default:
        stop.kind = TTabKind::Left;
    }
    stops.push_back(stop);
  }
  return stops;
}

void SetTabStops(QTextBlockFormat& f, const std::vector<TTabStop>& stops) {
  QList<QTextOption::Tab> tabs;
  for (const TTabStop& stop : stops) {
    QTextOption::Tab tab;
    // The indents must be set before the stops, because they are subtracted here; changing them
    // afterwards moves the stops that TabStops answers. A stop at 720 with the line starting at
    // 360 is stored as 360 / 15 = 24 units.
    tab.position = ToFormat(stop.position - FirstLineStart(f));
    switch (stop.kind) {
      case TTabKind::Right:
        tab.type = QTextOption::RightTab;
        break;
      case TTabKind::Centre:
        tab.type = QTextOption::CenterTab;
        break;
      case TTabKind::Decimal:
        tab.type = QTextOption::DelimiterTab;
        tab.delimiter = stop.delimiter;
        break;
      default:
        tab.type = QTextOption::LeftTab;
    }
    tabs.append(tab);
  }
  // With no stops the property is removed rather than stored empty, so SettleDecimalTabs, which
  // tests for its presence, passes the paragraph by.
  if (tabs.isEmpty())
    f.clearProperty(QTextFormat::TabPositions);
  else
    f.setTabPositions(tabs);
}

}  // namespace twips

// ---- Paragraph borders ----

namespace {
enum : int {
  kBorderSides = QTextFormat::UserProperty + 40,
  kBorderWidth,
  kBorderSpace,
  kBorderColor,
};
}  // namespace

TParaBorder ParagraphBorder(const QTextBlockFormat& f) {
  TParaBorder border;
  // Only the bits of the four sides count; a paragraph without the property reads as 0, no border.
  border.sides = f.intProperty(kBorderSides) & kBorderBox;
  if (border.sides == 0) return {0};
  border.width = f.intProperty(kBorderWidth);
  border.space = f.intProperty(kBorderSpace);
  border.color = f.colorProperty(kBorderColor);
  return border;
}

void SetParagraphBorder(QTextBlockFormat& f, const TParaBorder& border) {
  if ((border.sides & kBorderBox) == 0) {
    // All four go, so no width or colour stays behind and the format equals one that never had a
    // border.
    for (int p : {kBorderSides, kBorderWidth, kBorderSpace, kBorderColor})
      f.clearProperty(p);
    return;
  }
  f.setProperty(kBorderSides, border.sides & kBorderBox);
  // Values outside the range are pulled in rather than refused: a width of 0 is stored as 1. A
  // border read back can therefore differ from the one that was set.
  f.setProperty(kBorderWidth, std::clamp(border.width, 1, 255));
  f.setProperty(kBorderSpace, std::clamp(border.space, 0, 600));
  f.setProperty(kBorderColor, border.color.isValid() ? border.color : QColor(Qt::black));
}

namespace {

// Paragraphs that share a border are one box: runs of consecutive
// paragraphs outside tables with the same border and left indent.
std::vector<std::pair<QTextBlock, QTextBlock>> BorderGroups(const QTextDocument& doc) {
  // Pairs of first and last paragraph, both included, in document order. Paragraphs A and B with
  // the same border followed by C with another give (A, B) and (C, C).
  std::vector<std::pair<QTextBlock, QTextBlock>> groups;
  QTextBlock block = doc.begin();
  while (block.isValid()) {
    const TParaBorder border = ParagraphBorder(block.blockFormat());
    // A paragraph in a table gets no group, and it also ends a run that comes before the table.
    if (border.sides == 0 || QTextCursor(block).currentTable() != nullptr) {
      block = block.next();
      continue;
    }
    QTextBlock last = block;
    for (QTextBlock next = block.next();
         next.isValid() && ParagraphBorder(next.blockFormat()) == border &&
         twips::LeftIndent(next.blockFormat()) == twips::LeftIndent(block.blockFormat()) &&
         QTextCursor(next).currentTable() == nullptr;
         next = next.next())
      last = next;
    groups.emplace_back(block, last);
    // Goes on after the run, so groups never overlap and the loop moves forward even for a run of
    // one.
    block = last.next();
  }
  return groups;
}

}  // namespace

// The room is added to the spacing already there, so a second call on the same document would add
// it again. Only the outer paragraphs of a group get it; those between have no line above or below
// them.
void ReserveBorderSpace(QTextDocument& doc) {
  const TAsLoad load(doc);
  QTextCursor cursor(&doc);
  for (const auto& [first, last] : BorderGroups(doc)) {
    const TParaBorder border = ParagraphBorder(first.blockFormat());
    // Twips, like the spacing it is added to: a space of 80 and a width of 20 turn 200 before the
    // paragraph into 300.
    const int room = border.space + border.width;
    if (border.sides & kBorderTop) {
      QTextBlockFormat f = first.blockFormat();
      twips::SetSpaceBefore(f, twips::SpaceBefore(f) + room);
      cursor.setPosition(first.position());
      cursor.setBlockFormat(f);
    }
    if (border.sides & kBorderBottom) {
      // Read afresh from the document, so when first and last are the same paragraph, the space
      // just added above is kept.
      QTextBlockFormat f = last.blockFormat();
      twips::SetSpaceAfter(f, twips::SpaceAfter(f) + room);
      cursor.setPosition(last.position());
      cursor.setBlockFormat(f);
    }
  }
}

void DrawParagraphBorders(QPainter& painter, const QTextDocument& doc, const QRectF& clip,
                          const QRectF& bounds) {
  const double scale = ScreenScaleOf(doc) > 0 ? ScreenScaleOf(doc) : 1.0;
  QAbstractTextDocumentLayout* layout = doc.documentLayout();
  for (const auto& [first, last] : BorderGroups(doc)) {
    // Line positions exist only once a paragraph has been laid out; without lines there is no edge
    // to draw from.
    if (first.layout() == nullptr || first.layout()->lineCount() == 0 || last.layout() == nullptr ||
        last.layout()->lineCount() == 0)
      continue;
    const TParaBorder border = ParagraphBorder(first.blockFormat());
    const QTextBlockFormat f = first.blockFormat();
    const QRectF firstRect = layout->blockBoundingRect(first);
    // Line positions count from their own paragraph, so the paragraph's top is added. The box runs
    // from the top of the first line to the foot of the last.
    const double top = firstRect.top() + first.layout()->lineAt(0).y();
    const QRectF lastRect = layout->blockBoundingRect(last);
    const QTextLine lastLine = last.layout()->lineAt(last.layout()->lineCount() - 1);
    const double bottom = lastRect.top() + lastLine.y() + lastLine.height();
    // The lines stand the border's space away from the text, outside it.
    const double space = border.space * scale;
    // The paragraph's margins are in layout units already and are not scaled; the border's space
    // and width are twips and are.
    const double left = firstRect.left() + f.leftMargin();
    // In twips, with a text width of 9000, a left indent of 720, no right indent and a space of
    // 80, the box starts at 640 and is 8280 + 160 = 8440 wide, so it ends at 9080, 80 outside the
    // text.
    QRectF box(left - space, top - space, doc.textWidth() - f.rightMargin() - left + 2 * space,
               bottom - top + 2 * space);
    const double half = border.width * scale / 2;
    // The pen draws half its width on either side of the line, so the bounds shrink by that half
    // to keep the whole stroke inside. Null bounds set no limit.
    if (!bounds.isNull()) box = box.intersected(bounds.adjusted(half, half, -half, -half));
    if (!box.adjusted(-space, -space, space, space).intersects(clip)) continue;
    QPen pen(border.color, border.width * scale);
    // Square caps run half a pen width past each end, which fills the corners where two sides
    // meet.
    pen.setCapStyle(Qt::SquareCap);
    painter.save();
    painter.setPen(pen);
    if (border.sides & kBorderTop) painter.drawLine(box.topLeft(), box.topRight());
    if (border.sides & kBorderBottom) painter.drawLine(box.bottomLeft(), box.bottomRight());
    if (border.sides & kBorderLeft) painter.drawLine(box.topLeft(), box.bottomLeft());
    if (border.sides & kBorderRight) painter.drawLine(box.topRight(), box.bottomRight());
    painter.restore();
  }
}

// ---- Fields ----

TDocFieldKind FieldKindOf(const QTextCharFormat& f) {
  // An absent property reads as 0 and falls outside the range, so ordinary text answers None, and
  // a number without a kind is never cast.
  int kind = f.intProperty(fieldprop::Kind);
  return kind >= 1 && kind <= 5 ? static_cast<TDocFieldKind>(kind) : TDocFieldKind::None;
}

namespace {
constexpr int kKeepWithNext = QTextFormat::UserProperty + 46;
}  // namespace

bool KeepsWithNext(const QTextBlockFormat& f) {
  return f.boolProperty(kKeepWithNext);
}

// Off removes the property instead of storing false, so the format stays equal to one that never
// had it.
void SetKeepWithNext(QTextBlockFormat& f, bool on) {
  if (on)
    f.setProperty(kKeepWithNext, true);
  else
    f.clearProperty(kKeepWithNext);
}

QString FieldCodeOf(const QTextCharFormat& f) {
  return f.stringProperty(fieldprop::Code);
}

bool IsFilledField(const QTextCharFormat& f) {
  return f.boolProperty(fieldprop::Filled);
}

// Clears all field properties first, the frame and the instance included, so SetMergeFieldFrame
// and SetFieldInstance have to come after this call.
void SetField(QTextCharFormat& f, TDocFieldKind kind, const QString& code) {
  ClearField(f);
  if (kind == TDocFieldKind::None) return;
  f.setProperty(fieldprop::Kind, static_cast<int>(kind));
  // Only merge fields carry a code; for the other kinds the argument is ignored.
  if (kind == TDocFieldKind::Merge) f.setProperty(fieldprop::Code, code);
}

// An empty text is stored as no property, which reads back as an empty string. Both old texts go
// first, so nothing of an earlier frame remains.
void SetMergeFieldFrame(QTextCharFormat& f, const QString& before, const QString& after) {
  f.clearProperty(fieldprop::Before);
  f.clearProperty(fieldprop::After);
  if (!before.isEmpty()) f.setProperty(fieldprop::Before, before);
  if (!after.isEmpty()) f.setProperty(fieldprop::After, after);
}

QString MergeFieldBefore(const QTextCharFormat& f) {
  return f.stringProperty(fieldprop::Before);
}

QString MergeFieldAfter(const QTextCharFormat& f) {
  return f.stringProperty(fieldprop::After);
}

void ClearField(QTextCharFormat& f) {
  f.clearProperty(fieldprop::Kind);
  f.clearProperty(fieldprop::Code);
  f.clearProperty(fieldprop::Filled);
  f.clearProperty(fieldprop::Before);
  f.clearProperty(fieldprop::After);
  f.clearProperty(fieldprop::Instance);
}

int NewFieldInstance() {
  // Starts at 1, because an absent instance reads as 0; atomic, so calls from several threads get
  // different numbers.
  static std::atomic<int> volgende{1};
  return volgende++;
}

void SetFieldInstance(QTextCharFormat& f, int instance) {
  f.setProperty(fieldprop::Instance, instance);
}

// The instance tells apart two neighbouring fields with the same kind, code and frame. Whether a
// field is filled does not count, and two formats without field properties compare as equal.
bool SameField(const QTextCharFormat& a, const QTextCharFormat& b) {
  return FieldKindOf(a) == FieldKindOf(b) && FieldCodeOf(a) == FieldCodeOf(b) &&
         MergeFieldBefore(a) == MergeFieldBefore(b) && MergeFieldAfter(a) == MergeFieldAfter(b) &&
         a.intProperty(fieldprop::Instance) == b.intProperty(fieldprop::Instance);
}

// A run is a stretch of one paragraph with a single character format, at its position in the whole
// document. Empty paragraphs give no run, and paragraph ends are not marked in the result.
std::vector<TDocRun> DocumentRuns(const QTextDocument& doc) {
  std::vector<TDocRun> runs;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (fragment.isValid())
        runs.push_back({fragment.position(), fragment.text(), fragment.charFormat()});
    }
  return runs;
}

// ---- Pictures ----

TPictureType PictureTypeOf(const QByteArray& bytes) {
  // Goes by the signature at the start of the data; empty or shorter data matches neither and
  // answers None.
  if (bytes.startsWith("\x89PNG\r\n\x1a\n")) return TPictureType::Png;
  if (bytes.startsWith("\xff\xd8\xff")) return TPictureType::Jpeg;
  return TPictureType::None;
}

QString AddPicture(QTextDocument& doc, const QByteArray& encoded) {
  // Names are numbered on; a name in use is never taken over.
  int n = doc.property("zylPictureCount").toInt();
  QString name;
  // The count kept on the document is only a starting point: with a count of 2 and zylimg:3
  // already in use, the picture becomes zylimg:4 and the count 4.
  do {
    name = QStringLiteral("zylimg:%1").arg(++n);
  } while (doc.resource(QTextDocument::ImageResource, QUrl(name)).isValid());
  doc.setProperty("zylPictureCount", n);
  // The bytes are stored as they came, not decoded, so PictureBytes can give them back without
  // encoding them again.
  doc.addResource(QTextDocument::ImageResource, QUrl(name), encoded);
  return name;
}

QByteArray PictureBytes(const QTextDocument& doc, const QString& name) {
  const QVariant resource = doc.resource(QTextDocument::ImageResource, QUrl(name));
  // A picture held as encoded bytes comes back unchanged; one held as an image is encoded as PNG
  // below.
  if (resource.userType() == QMetaType::QByteArray) return resource.toByteArray();
  QImage image;
  if (resource.userType() == QMetaType::QImage)
    image = resource.value<QImage>();
  else if (resource.canConvert<QImage>())
    image = resource.value<QImage>();
  // A name without a resource, or a resource that yields no image, answers empty bytes.
  if (image.isNull()) return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

QTextImageFormat PictureFormat(const QString& name, int widthTwips, int heightTwips) {
  QTextImageFormat f;
  f.setName(name);
  // Sizes are stored in format units of 15 twips, like vertical margins: 1500 twips wide becomes
  // 100.
  f.setWidth(twips::ToFormat(widthTwips));
  f.setHeight(twips::ToFormat(heightTwips));
  return f;
}

// A format without a width answers 0.
int PictureWidthTwips(const QTextImageFormat& f) {
  return twips::FromFormat(f.width());
}
int PictureHeightTwips(const QTextImageFormat& f) {
  return twips::FromFormat(f.height());
}

void InsertPicture(QTextCursor& cursor, const QByteArray& encoded, int widthTwips,
                   int heightTwips) {
  // The cursor must belong to a document. The picture is added to that document before the image
  // goes in, so its name already resolves when the text is laid out.
  QTextDocument& doc = *cursor.document();
  cursor.insertImage(PictureFormat(AddPicture(doc, encoded), widthTwips, heightTwips));
}
