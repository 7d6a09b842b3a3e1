// A document as text: page layout, blocks with their formats and tab stops,
// runs with their character formats and fields, tables and pictures (by
// their bytes). Two documents that read alike to a user describe alike, so
// tests compare descriptions and a failure shows where they differ.
#pragma once

#include <QCryptographicHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <string>

#include "documents/rtfDocument.h"

namespace docdescribe {

// Flattens a QTextDocument into lines of text that can be compared as one string. Describe writes
// the page line and starts FrameText at the root frame. FrameText walks the frames in document
// order and hands tables to TableText and paragraphs to BlockText, which TableText also uses for
// its cells. BlockText gets the wording of character formats from CharText and also uses that
// wording to decide where a run ends. No state is kept between calls.
inline std::string Str(const QString& s) {
  return s.toStdString();
}

// Fills in the document's default family and size where the format sets none, so text that
// inherits the default and text that names it read the same.
inline std::string CharText(const QTextDocument& doc, const QTextCharFormat& f) {
  const QStringList families = f.fontFamilies().toStringList();
  std::string s = Str(families.isEmpty() ? doc.defaultFont().family() : families.front());
  const double size = f.fontPointSize() > 0 ? f.fontPointSize() : doc.defaultFont().pointSizeF();
  // Half points as a whole number: 10.5 pt gives 21hp, and the cast cuts 10.3 pt down to 20hp.
  s += " " + std::to_string(static_cast<int>(size * 2)) + "hp";
  if (f.fontWeight() >= QFont::DemiBold) s += " b";
  if (f.fontItalic()) s += " i";
  if (f.fontUnderline()) s += " u";
  // A colour is written only when a brush was set, so text made black explicitly differs from text
  // without a colour.
  if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
    s += " " + Str(f.foreground().color().name());
  if (FieldKindOf(f) != TDocFieldKind::None)
    s += " field" + std::to_string(static_cast<int>(FieldKindOf(f))) + ":" + Str(FieldCodeOf(f));
  return s;
}

inline std::string BlockText(const QTextDocument& doc, const QTextBlock& block) {
  const QTextBlockFormat f = block.blockFormat();
  std::string s = "block";
  const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
  s += (a & Qt::AlignJustify)   ? " justify"
       : (a & Qt::AlignRight)   ? " right"
       : (a & Qt::AlignHCenter) ? " centre"
                                : " left";
  // These five are written even when zero; the spacing, breaks, tabs and border below appear only
  // when set.
  s += " li" + std::to_string(twips::LeftIndent(f)) + " ri" +
       std::to_string(twips::RightIndent(f)) + " fi" + std::to_string(twips::FirstIndent(f)) +
       " sb" + std::to_string(twips::SpaceBefore(f)) + " sa" + std::to_string(twips::SpaceAfter(f));
  bool multiple = false;
  const int sl = twips::LineSpacing(f, &multiple);
  // The x keeps a multiple apart from a fixed spacing with the same number: sl240x against sl240.
  if (sl != 0) s += " sl" + std::to_string(sl) + (multiple ? "x" : "");
  if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) s += " break-before";
  if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter) s += " break-after";
  for (const TTabStop& t : twips::TabStops(f)) {
    s += " tab" + std::to_string(static_cast<int>(t.kind)) + "@" + std::to_string(t.position);
    if (t.kind == TTabKind::Decimal) s += "'" + Str(QString(t.delimiter)) + "'";
  }
  if (const TParaBorder b = ParagraphBorder(f); b.sides != 0)
    s += " border" + std::to_string(b.sides) + " w" + std::to_string(b.width) + " sp" +
         std::to_string(b.space) + " " + Str(b.color.name());
  // An empty paragraph has no runs, so the mark is the one place where its font shows.
  s += " mark{" + CharText(doc, block.charFormat()) + "}\n";
  // Runs: adjacent fragments of one format are one run.
  QString text;
  QTextCharFormat format;
  // Writes the collected text with the format held at that moment, so it has to run before format
  // is overwritten.
  auto flush = [&] {
    if (text.isEmpty()) return;
    s += "  run \"" + Str(text) + "\" {" + CharText(doc, format) + "}\n";
    text.clear();
  };
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fr = it.fragment();
    if (!fr.isValid()) continue;
    const QTextCharFormat cf = fr.charFormat();
    if (cf.isImageFormat()) {
      // Text collected so far goes out first, or it would end up behind the picture.
      flush();
      const QTextImageFormat img = cf.toImageFormat();
      const QByteArray bytes = PictureBytes(doc, img.name());
      // Qt keeps a picture as one character and joins equal neighbours into one fragment, so three
      // equal pictures in a row give three lines.
      for (qsizetype i = 0; i < fr.text().size(); ++i)
        s += "  picture " +
             QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().toStdString() + " " +
             std::to_string(bytes.size()) + "B " + std::to_string(PictureWidthTwips(img)) + "x" +
             std::to_string(PictureHeightTwips(img)) + "\n";
      continue;
    }
    // Compares the descriptions, not the formats: fragments that differ in a property CharText
    // leaves out stay one run.
    if (!text.isEmpty() && CharText(doc, cf) != CharText(doc, format)) flush();
    format = cf;
    text += fr.text();
  }
  // The last run has no following fragment to push it out.
  flush();
  return s;
}

inline std::string FrameText(const QTextDocument& doc, const QTextFrame* frame);

inline std::string TableText(const QTextDocument& doc, const QTextTable* table) {
  const QTextTableFormat f = table->format();
  std::string s = "table " + std::to_string(table->rows()) + "x" + std::to_string(table->columns());
  for (const QTextLength& l : f.columnWidthConstraints())
    s += " w" + std::to_string(twips::FromFormat(l.rawValue()));
  s += " pad" + std::to_string(twips::FromFormat(f.cellPadding()));
  // Without a border style the width counts as 0, whatever number the format still holds.
  s += " border" + std::to_string(f.borderStyle() == QTextFrameFormat::BorderStyle_None
                                      ? 0
                                      : twips::FromFormat(f.border()));
  s += "\n";
  for (int r = 0; r < table->rows(); ++r)
    for (int c = 0; c < table->columns(); ++c) {
      s += " cell " + std::to_string(r) + "," + std::to_string(c) + "\n";
      // For a merged cell Qt answers the same cell at each position it covers, so its text is
      // repeated under each of those coordinates.
      const QTextTableCell cell = table->cellAt(r, c);
      for (auto it = cell.begin(); !it.atEnd(); ++it)
        if (!it.currentFrame()) s += BlockText(doc, it.currentBlock());
    }
  return s;
}

inline std::string FrameText(const QTextDocument& doc, const QTextFrame* frame) {
  std::string s;
  for (auto it = frame->begin(); !it.atEnd(); ++it) {
    if (const QTextFrame* child = it.currentFrame()) {
      // Other frames get no line of their own; their content appears as if it stood directly in
      // the parent.
      if (const auto* table = qobject_cast<const QTextTable*>(child))
        s += TableText(doc, table);
      else
        s += FrameText(doc, child);
    } else {
      s += BlockText(doc, it.currentBlock());
    }
  }
  return s;
}

inline std::string Describe(const QTextDocument& doc) {
  const TPageLayout p = PageLayoutOf(doc);
  std::string s = "page " + std::to_string(p.paperWidth) + "x" + std::to_string(p.paperHeight) +
                  " margins " + std::to_string(p.marginLeft) + " " + std::to_string(p.marginRight) +
                  " " + std::to_string(p.marginTop) + " " + std::to_string(p.marginBottom) +
                  (p.landscape ? " landscape" : "") + "\n";
  return s + FrameText(doc, doc.rootFrame());
}

}  // namespace docdescribe
