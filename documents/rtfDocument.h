// The rich-text document model that the RTF reader and writer, the painters,
// the merge pass and the PDF output share: a QTextDocument laid out in twips,
// with its page layout, its fields and its pictures.
//
// Units. Every document here is laid out on one paint device of 1440 dpi, so
// layout coordinates (line positions, widths, the page size) are twips, and
// text is measured by one metrics provider, the same on screen, in tests and
// in PDF. Qt keeps some format values in 96-dpi units and scales them to the
// device (tab positions, top and bottom margins, line heights, picture sizes,
// table lengths, paddings and borders), others in layout units (left and right
// margins, first-line indent). The helpers below take and answer twips for
// all of them; code outside this unit never converts.
//
// Not thread-safe: documents live on the GUI thread.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextImageFormat>
#include <vector>

constexpr int kTwipsPerInch = 1440;
// Qt's 96-dpi format units in twips.
constexpr double kTwipsPerFormatUnit = kTwipsPerInch / 96.0;
// The largest measure the program accepts from a document: Word's largest
// page (22 inches).
constexpr int kMaxMeasureTwips = 22 * kTwipsPerInch;

// ---- Metrics ----
// The paint device of 1440 dpi on which every document is laid out and every
// text measured.
QPaintDevice* TwipsDevice();
QFontMetricsF TwipsMetrics(const QFont& font);
double TextWidthTwips(const QFont& font, const QString& text);
// The families documents name, printed with free fonts of the same metrics
// (fonts-liberation, fonts-crosextra-carlito, fonts-crosextra-caladea), so a
// text breaks and lines up where its template was laid out.
struct TMetricTwin {
  const char* family;
  const char* twin;
};
extern const TMetricTwin kMetricTwins[9];
// A font by family, size (points) and styles, for measuring and writing.
QFont MakeFont(const QString& family, double pointSize, bool bold, bool italic,
               bool underline = false);

// ---- Page layout ----
// The sheet is kept upright (paperWidth <= paperHeight for normal paper);
// landscape turns it. Margins belong to the page as printed.
struct TPageLayout {
  int paperWidth = 11906;  // A4
  int paperHeight = 16838;
  int marginLeft = 1800;
  int marginRight = 1800;
  int marginTop = 1440;
  int marginBottom = 1440;
  bool landscape = false;

  int PageWidth() const { return landscape ? paperHeight : paperWidth; }
  int PageHeight() const { return landscape ? paperWidth : paperHeight; }
  int BodyWidth() const { return PageWidth() - marginLeft - marginRight; }
  int BodyHeight() const { return PageHeight() - marginTop - marginBottom; }
  bool operator==(const TPageLayout&) const = default;
};

// Stored in the root frame's format, so it travels with QTextDocument::clone.
TPageLayout PageLayoutOf(const QTextDocument& doc);
// Also sets the document's text width to the body width.
void SetPageLayout(QTextDocument& doc, const TPageLayout& layout);

// Makes a document one of ours: laid out in twips, no document margin, the
// default font "Arial" 12 points, the text width of its page. Idempotent; the
// reader, the painters and the renderer call it on every document they get.
void PrepareDocument(QTextDocument& doc);

// An editor shows a document laid out for its screen: the measures that Qt
// keeps in layout units become pixels of the device (nullptr: the default
// screen) and the text width the body's width in pixels; the content and
// the twips values of the formats stay. PrepareDocument (so every reader,
// writer, painter and the renderer, on a copy) turns it back into twips.
void LayOutForScreen(QTextDocument& doc, QPaintDevice* screen = nullptr);
// Screen pixels per twip of a document laid out for the screen; 0 for the
// twips layout.
double ScreenScale(const QTextDocument& doc);

// The default character format of reading (RTF's \plain): "Arial", 12 points.
QTextCharFormat PlainCharFormat();

// ---- Paragraph measures in twips ----
enum class TTabKind { Left = 0, Right = 1, Centre = 2, Decimal = 3 };
struct TTabStop {
  int position = 0;  // twips from the left edge of the text area
  TTabKind kind = TTabKind::Left;
  QChar delimiter;  // decimal tabs only
  bool operator==(const TTabStop&) const = default;
};

namespace twips {
int LeftIndent(const QTextBlockFormat& f);
int RightIndent(const QTextBlockFormat& f);
int FirstIndent(const QTextBlockFormat& f);
int SpaceBefore(const QTextBlockFormat& f);
int SpaceAfter(const QTextBlockFormat& f);
void SetLeftIndent(QTextBlockFormat& f, int value);
void SetRightIndent(QTextBlockFormat& f, int value);
void SetFirstIndent(QTextBlockFormat& f, int value);
void SetSpaceBefore(QTextBlockFormat& f, int value);
void SetSpaceAfter(QTextBlockFormat& f, int value);
// Line spacing as RTF gives it: \slN (twips; negative = exactly, positive = at
// least) and \slmult1 (N/240 lines). 0 = single.
int LineSpacing(const QTextBlockFormat& f, bool* multiple);
void SetLineSpacing(QTextBlockFormat& f, int value, bool multiple);

// Set the indents of a format before its tab stops: stops are kept relative
// to the first line's start.
std::vector<TTabStop> TabStops(const QTextBlockFormat& f);
void SetTabStops(QTextBlockFormat& f, const std::vector<TTabStop>& stops);

// Picture and table lengths.
double ToFormat(int twipsValue);
int FromFormat(double formatValue);
}  // namespace twips

// Qt places the text after a decimal tab by the first decimal separator it
// finds after the tab, past any further tabs: an empty cell, or a whole
// number, before a cell with a separator pulls that cell's text onto its own
// stop. A decimal stop whose own text (up to the next tab) has no separator
// aligns as a right stop there, as word processors align it, so it becomes
// one. Answers whether the format changed.
bool SettleDecimalTabs(QTextBlockFormat& f, const QString& text);
// The same for every paragraph, as a load: no undo steps, the modified flag
// as it was. The layouts that print or show a document call it.
void SettleDecimalTabs(QTextDocument& doc);

// ---- Paragraph borders ----
// A line along sides of a paragraph, kept in its block format. Consecutive
// paragraphs with the same border share one box, as in word processors.
enum TBorderSide : int {
  kBorderTop = 1,
  kBorderLeft = 2,
  kBorderBottom = 4,
  kBorderRight = 8,
  kBorderBox = 15,
};
struct TParaBorder {
  int sides = 0;   // TBorderSide bits; 0: none
  int width = 15;  // twips
  int space = 40;  // twips between the text and the line
  QColor color = Qt::black;
  bool operator==(const TParaBorder&) const = default;
};
// The thin black box of a heading.
inline TParaBorder ThinBox() {
  return {kBorderBox, 15, 40, Qt::black};
}
TParaBorder ParagraphBorder(const QTextBlockFormat& f);
// Sides 0 takes the border away.
void SetParagraphBorder(QTextBlockFormat& f, const TParaBorder& border);
// Makes room for the lines before the document is laid out for print: each
// bordered run of paragraphs gets the border's space and width added to the
// space before its first and after its last paragraph, so the lines fall
// between the paragraphs and not across their text. As a load.
void ReserveBorderSpace(QTextDocument& doc);
// Draws the borders of the paragraphs of a laid-out document that meet the
// clip, in the document's layout units (twips, or screen pixels for a
// document laid out for the screen); the painter is at the document's
// origin. Lines are kept inside the bounds when given (an editor shows the
// text area only).
void DrawParagraphBorders(QPainter& painter, const QTextDocument& doc, const QRectF& clip,
                          const QRectF& bounds = {});

// ---- Keeping a heading with what it heads ----
// A paragraph that keeps with the next one (RTF's \keepn): printed on the
// page of the next paragraph that has text, unless that would leave its own
// page empty. The print layout moves it (PrintLayout).
bool KeepsWithNext(const QTextBlockFormat& f);
void SetKeepWithNext(QTextBlockFormat& f, bool on);

// ---- Fields ----
// A field is a run whose character format carries its kind (and, for a merge
// field, its code). A filled merge field also carries the filled mark until
// ReleaseMergeMarks takes its field identity away.
enum class TDocFieldKind {
  None = 0,
  Merge = 1,
  Page = 2,
  NextPage = 3,
  PrevPage = 4,
  PageCount = 5
};

namespace fieldprop {
constexpr int Kind = QTextFormat::UserProperty + 1;
constexpr int Code = QTextFormat::UserProperty + 2;
constexpr int Filled = QTextFormat::UserProperty + 3;
// A merge field's texts printed before and after its value when the value
// is not empty (the field switches \b and \f).
constexpr int Before = QTextFormat::UserProperty + 4;
constexpr int After = QTextFormat::UserProperty + 5;
// Each field's own mark (never written): a run carries the format of its
// fragment, and two fields of one code side by side would otherwise be one
// fragment, so one field when written.
constexpr int Instance = QTextFormat::UserProperty + 6;
}  // namespace fieldprop

TDocFieldKind FieldKindOf(const QTextCharFormat& f);
QString FieldCodeOf(const QTextCharFormat& f);
bool IsFilledField(const QTextCharFormat& f);
void SetField(QTextCharFormat& f, TDocFieldKind kind, const QString& code = {});
// The texts a merge field puts before and after a value that is not empty.
void SetMergeFieldFrame(QTextCharFormat& f, const QString& before, const QString& after);
QString MergeFieldBefore(const QTextCharFormat& f);
QString MergeFieldAfter(const QTextCharFormat& f);
void ClearField(QTextCharFormat& f);
// A mark no field of this run of the program had yet (fieldprop::Instance).
int NewFieldInstance();
void SetFieldInstance(QTextCharFormat& f, int instance);
// Two runs belong to one field when kind, code, frame texts and mark agree.
bool SameField(const QTextCharFormat& a, const QTextCharFormat& b);

// A run of a block: its text and format; pictures are one-character runs.
struct TDocRun {
  int position = 0;  // in the document
  QString text;
  QTextCharFormat format;
};
// Every run of the document in order, tables included.
std::vector<TDocRun> DocumentRuns(const QTextDocument& doc);

// ---- Pictures ----
// Pictures are kept as their encoded bytes (PNG or JPEG) in a document
// resource named "zylimg:<n>", so writing gives back the bytes that were read.
enum class TPictureType { None, Png, Jpeg };
TPictureType PictureTypeOf(const QByteArray& bytes);
// Adds the bytes under a name that the document does not use yet.
QString AddPicture(QTextDocument& doc, const QByteArray& encoded);
// The encoded bytes of a picture resource; a resource that holds an image is
// encoded as PNG. Empty when the document has no such picture.
QByteArray PictureBytes(const QTextDocument& doc, const QString& name);
QTextImageFormat PictureFormat(const QString& name, int widthTwips, int heightTwips);
int PictureWidthTwips(const QTextImageFormat& f);
int PictureHeightTwips(const QTextImageFormat& f);
// Inserts a picture at the cursor.
void InsertPicture(QTextCursor& cursor, const QByteArray& encoded, int widthTwips, int heightTwips);
