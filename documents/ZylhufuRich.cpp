// Rich-text routines shared by the document code.
#include "documents/ZylhufuRich.h"

#include <QTextBlock>

#include "All/zylBase.h"
#include "All/zylFormat.h"
#include "documents/rtfReader.h"
#include "documents/rtfWriter.h"

namespace {

// Removes the last character, a surrogate pair as one.
void DropLast(QString& text) {
  // The size test comes first because back() needs a non-empty string. A letter followed by an
  // emoji is three code units; chopping two leaves the letter whole, where chopping one would
  // leave half a pair.
  if (text.size() >= 2 && text.back().isLowSurrogate() && text[text.size() - 2].isHighSurrogate())
    text.chop(2);
  else
    text.chop(1);
}

}  // namespace

TCharAttr CharAttrOf(const QTextCharFormat& format, const QTextDocument& doc) {
  TCharAttr attr;
  const QStringList families = format.fontFamilies().toStringList();
  attr.fontName = families.isEmpty() ? doc.defaultFont().family() : families.front();
  // A format without a point size of its own reports 0, and then the document's default size is
  // used.
  attr.fontSize =
      format.fontPointSize() > 0 ? format.fontPointSize() : doc.defaultFont().pointSizeF();
  attr.bold = format.fontWeight() >= QFont::DemiBold;
  attr.italic = format.fontItalic();
  // Without the property the colour stays invalid, which SetParColor later turns into a cleared
  // brush instead of a fixed colour.
  if (format.hasProperty(QTextFormat::ForegroundBrush)) attr.color = format.foreground().color();
  if (format.hasProperty(QTextFormat::BackgroundBrush))
    attr.background = format.background().color();
  return attr;
}

// A width of 1000 leaves 820 twips of room. When not even the dots fit, the loop empties the text
// and the answer is the dots alone. The last trim removes a space left before them, so "Jan "
// becomes "Jan...".
QString FitTextToWidth(const QFont& font, const QString& text, int widthTwips) {
  const double room = widthTwips - 180;
  QString rest = text.trimmed();
  if (TextWidthTwips(font, rest) <= room) return rest;
  while (!rest.isEmpty()) {
    DropLast(rest);
    if (TextWidthTwips(font, rest + QStringLiteral("...")) <= room) break;
  }
  return rest.trimmed() + QStringLiteral("...");
}

// Sets all three explicitly, so false switches a style off instead of leaving it as it was.
void SetParFontStyles(bool bold, bool underline, bool italic, QTextCharFormat& format) {
  format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  format.setFontUnderline(underline);
  format.setFontItalic(italic);
}

void SetParColor(const TCharAttr& attributes, QTextCharFormat& format) {
  format.setFontFamilies({attributes.fontName});
  format.setFontPointSize(attributes.fontSize);
  if (attributes.color.isValid())
    format.setForeground(attributes.color);
  else
    format.clearForeground();
  if (attributes.background.isValid())
    format.setBackground(attributes.background);
  else
    format.clearBackground();
}

// Drops every property, including field marks and image data the format may carry, not just the
// font settings.
void ClearParProps(QTextCharFormat& format) {
  format = QTextCharFormat();
}

void InitParProps(QTextCharFormat& format, double fontSize) {
  ClearParProps(format);
  format.setFontPointSize(fontSize);
}

void SetRtfTextQuiet(QTextDocument& doc, std::string_view text) {
  ReadRtf(doc, text);
  // Both resets must follow the read, since loading content can itself record undo steps and set
  // the modified flag.
  doc.clearUndoRedoStacks();
  doc.setModified(false);
}

void StartNewParagraph(QTextCursor& cursor) {
  QTextCharFormat mark = cursor.charFormat();
  // The format at the cursor carries over to the new paragraph, but not its image or field
  // identity; otherwise text typed there would count as part of that field.
  if (mark.isImageFormat()) mark = QTextCharFormat();
  ClearField(mark);
  cursor.insertBlock(QTextBlockFormat(), mark);
}

void SetParagraphTabs(QTextCursor& cursor, const std::vector<int>& positions,
                      const std::vector<TTabKind>& kinds) {
  // The loop indexes kinds by the positions' count, so a shorter kinds would be read past its end.
  ZYL_ASSERT(positions.size() == kinds.size(), "aantal tabposities en tabsoorten verschillen");
  const QChar decimal(FormatSettings().DecimalSeparator);
  std::vector<TTabStop> stops;
  for (size_t i = 0; i < positions.size(); ++i)
    stops.push_back({positions[i], kinds[i], kinds[i] == TTabKind::Decimal ? decimal : QChar()});
  QTextBlockFormat format = cursor.blockFormat();
  twips::SetTabStops(format, stops);
  cursor.setBlockFormat(format);
}

void SetParagraphBorder(QTextCursor& cursor, const TParaBorder& border) {
  // Reads, changes and writes back the format, so other paragraph attributes survive. The inner
  // call takes a block format and so picks another overload, not this function again.
  QTextBlockFormat format = cursor.blockFormat();
  SetParagraphBorder(format, border);
  cursor.setBlockFormat(format);
}

double FitHeaderRow(QTextTable& table) {
  const QTextTableFormat tf = table.format();
  const QList<QTextLength> widths = tf.columnWidthConstraints();
  // Padding and border on both sides of a cell's text.
  const double frame = 2 * twips::FromFormat(tf.cellPadding() + tf.border());
  struct TWord {
    QTextCharFormat format;
    QString text;
    double room;
  };
  std::vector<TWord> words;
  double size = 0;
  for (int c = 0; c < table.columns() && c < widths.size(); ++c) {
    // Columns without a fixed width set no limit on the size, though their header cells are
    // resized with the rest below.
    if (widths[c].type() != QTextLength::FixedLength) continue;
    // With a frame of 216 twips, a column of 1440 leaves 1224 for a word.
    const double room = twips::FromFormat(widths[c].rawValue()) - frame;
    const QTextTableCell cell = table.cellAt(0, c);
    for (QTextBlock b = cell.firstCursorPosition().block();
         b.isValid() && b.position() <= cell.lastCursorPosition().position(); b = b.next())
      for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        for (const QString& w : it.fragment().text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
          words.push_back({f, w, room});
        // The search starts from the largest size in the row, as one size will serve all cells.
        size = std::max(size, f.fontPointSize());
      }
  }
  if (words.empty() || size <= 0) return 0;
  auto fits = [&](double points) {
    for (const TWord& w : words) {
      QFont font = w.format.font();
      font.setPointSizeF(points);
      if (TextWidthTwips(MakeFont(font.family(), points, font.bold(), font.italic()), w.text) >
          w.room)
        return false;
    }
    return true;
  };
  double points = size;
  // From 9 points it tries 9, 8.5, 8 and so on. It stops at the first size that fits, or once 6 is
  // reached even if a word is still too wide; a row at 6 or less is not reduced.
  while (points > 6 && !fits(points))
    points -= 0.5;
  if (points == size) return 0;
  for (int c = 0; c < table.columns(); ++c) {
    const QTextTableCell cell = table.cellAt(0, c);
    QTextCursor all = cell.firstCursorPosition();
    all.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    QTextCharFormat smaller;
    smaller.setFontPointSize(points);
    all.mergeCharFormat(smaller);
    // The block format is merged too, so empty paragraphs and text typed later take the new size.
    // Merging leaves bold, colour and the rest alone.
    all.mergeBlockCharFormat(smaller);
  }
  return points;
}

std::vector<std::string> SaveDocumentsToStreams(const std::vector<const QTextDocument*>& docs) {
  std::vector<std::string> streams;
  for (const QTextDocument* doc : docs)
    streams.push_back(WriteRtf(*doc));
  return streams;
}

void LoadStreamsIntoDocuments(const std::vector<std::string>& streams,
                              const std::vector<QTextDocument*>& docs) {
  ZYL_ASSERT(streams.size() == docs.size(), "aantal streams en documenten verschillen");
  // Unlike SetRtfTextQuiet, nothing here resets the undo steps or the modified flag afterwards.
  for (size_t i = 0; i < docs.size(); ++i)
    ReadRtf(*docs[i], streams[i]);
}

void ReleaseMergeMarks(QTextDocument& doc, const std::vector<QString>* keepList) {
  // The runs are a snapshot; their positions stay valid because the loop changes formats only,
  // never text.
  const std::vector<TDocRun> runs = DocumentRuns(doc);
  size_t i = 0;
  while (i < runs.size()) {
    if (!IsFilledField(runs[i].format)) {
      ++i;
      continue;
    }
    // One field: the adjacent runs of the same field.
    size_t end = i + 1;
    QString text = runs[i].text;
    // A run joins only if it starts where the last one ends: after position 10 and length 4 it
    // must start at 14. So a field in mixed formatting, "Jan" and "sen", is compared with the keep
    // list as "Jansen".
    while (end < runs.size() && IsFilledField(runs[end].format) &&
           SameField(runs[end].format, runs[i].format) &&
           runs[end].position == runs[end - 1].position + runs[end - 1].text.size()) {
      text += runs[end].text;
      ++end;
    }
    const bool keep = keepList != nullptr &&
                      std::find(keepList->begin(), keepList->end(), text) != keepList->end();
    if (!keep)
      for (size_t k = i; k < end; ++k) {
        QTextCursor c(&doc);
        c.setPosition(runs[k].position);
        c.setPosition(runs[k].position + static_cast<int>(runs[k].text.size()),
                      QTextCursor::KeepAnchor);
        // Each run gets its own format back minus the field, so mixed formatting survives.
        // Replacing is needed because a merge cannot remove properties.
        QTextCharFormat format = runs[k].format;
        ClearField(format);
        c.setCharFormat(format);
      }
    i = end;
  }
}
