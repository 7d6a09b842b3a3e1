// The RTF writer: font and colour tables first, then the page layout, then
// the frames of the document in order.
#include "documents/rtfWriter.h"

#include <QBuffer>
#include <QImageReader>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "documents/rtfCharset.h"
#include "documents/rtfDocument.h"

namespace {

// Turns a QTextDocument into one RTF string. Collect walks the document first and numbers its
// fonts and colours, because RTF puts those tables ahead of the text that refers to them; Write
// then emits the tables, the page layout and the frames, down through tables and paragraphs to
// runs, fields and pictures. All of these append to out_, and the body looks its indices up in the
// same lists, so whatever the body uses must have been seen by Collect. A writer is good for one
// call of Write, which moves the result out. WriteRtf is the entry point and converts an editor's
// document on a copy first.
class TRtfWriter {
 public:
  // Keeps a reference only, so the document must outlive the writer.
  explicit TRtfWriter(const QTextDocument& doc) : doc_(doc) {}
  std::string Write();

 private:
  void Collect();
  void WriteFrame(const QTextFrame* frame);
  void WriteTable(const QTextTable* table);
  void WriteParagraph(const QTextBlock& block, bool inTable, const char* end);
  void WriteRuns(const QTextBlock& block);
  void WriteRun(const QTextFragment& fragment);
  void WritePicture(const QTextImageFormat& format);
  void WriteCharProps(const QTextCharFormat& f);
  void WriteParaProps(const QTextBlockFormat& f, bool inTable);
  void Text(const QString& text);
  // A field instruction's argument: quoted (with \" and \\ inside) when
  // asked or when it would not read back as one plain word.
  void Argument(const QString& text, bool quoted);
  // Appends as is, for control words and fixed syntax only; text from the document has to go
  // through Text, which escapes it.
  void Word(const char* word) { out_ += word; }
  void Word(const char* word, int64_t value);
  void Hex(const QByteArray& bytes);

  QString FamilyOf(const QTextCharFormat& f) const;
  int HalfPointsOf(const QTextCharFormat& f) const;
  int FontIndex(const QString& family);
  int ColorIndex(const QColor& color);
  void Remember(const QTextCharFormat& f);

  const QTextDocument& doc_;
  std::string out_;
  std::vector<QString> fonts_;
  std::map<QString, int> fontIndex_;
  std::vector<QColor> colors_;  // index 1 onwards; 1 is black
  std::map<QRgb, int> colorIndex_;
};

// Adds no delimiter after the number, so the caller must follow it with something that is not a
// digit. The longest 64-bit value takes 20 characters with its sign, which fits the buffer;
// to_chars writes no terminating zero, hence the append by range.
void TRtfWriter::Word(const char* word, int64_t value) {
  out_ += word;
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out_.append(buffer, result.ptr);
}

// A font table entry ends at ";" and is one line: a family name keeps
// neither.
QString FontTableName(const QString& family) {
  QString name;
  for (const QChar c : family)
    if (c != ';' && c.unicode() >= 0x20 && c.unicode() != 0x2028 && c.unicode() != 0x2029)
      name += c;
  return name.trimmed();
}

// Only the first family of the list is used. Collect and WriteCharProps both come through here,
// which guarantees that they look a font up under the same cleaned name.
QString TRtfWriter::FamilyOf(const QTextCharFormat& f) const {
  const QStringList families = f.fontFamilies().toStringList();
  if (!families.isEmpty()) {
    const QString name = FontTableName(families.front());
    // A name that consisted only of dropped characters counts as no name, and the document's
    // default font takes over.
    if (!name.isEmpty()) return name;
  }
  return FontTableName(doc_.defaultFont().family());
}

// RTF counts font sizes in half points, so 10.5 points becomes 21. Qt reports no positive point
// size for a font set in pixels; the fallback is then 12 points, written as 24.
int TRtfWriter::HalfPointsOf(const QTextCharFormat& f) const {
  const double points = f.fontPointSize() > 0 ? f.fontPointSize() : doc_.defaultFont().pointSizeF();
  return std::max(1, static_cast<int>(std::lround((points > 0 ? points : 12) * 2)));
}

// The new index is the list's size before the addition, so a family's number is its place in
// fonts_, counting from 0. A known family keeps its first number.
int TRtfWriter::FontIndex(const QString& family) {
  auto [it, added] = fontIndex_.emplace(family, static_cast<int>(fonts_.size()));
  if (added) fonts_.push_back(family);
  return it->second;
}

int TRtfWriter::ColorIndex(const QColor& color) {
  // One higher than the place in colors_, because entry 0 of the RTF colour table is the automatic
  // colour. The key leaves out transparency, so colours that differ only in alpha share an entry.
  auto [it, added] = colorIndex_.emplace(color.rgb(), static_cast<int>(colors_.size()) + 1);
  if (added) colors_.push_back(color);
  return it->second;
}

// The test for a colour is the same as in WriteCharProps; if the two drift apart, the body could
// refer to a colour that the table lacks.
void TRtfWriter::Remember(const QTextCharFormat& f) {
  FontIndex(FamilyOf(f));
  if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
    ColorIndex(f.foreground().color());
}

void TRtfWriter::Collect() {
  // Registered before anything else so that the default font becomes number 0, which \deff0 in the
  // header points to, and black becomes colour 1.
  FontIndex(FontTableName(doc_.defaultFont().family()));
  ColorIndex(Qt::black);
  // Going from block to block also reaches the text inside tables and nested frames, so no
  // separate walk over the frames is needed.
  for (QTextBlock block = doc_.begin(); block.isValid(); block = block.next()) {
    if (const TParaBorder border = ParagraphBorder(block.blockFormat()); border.sides != 0)
      ColorIndex(border.color);
    // The block's own format counts as well, since WriteParagraph writes it for the paragraph
    // mark.
    Remember(block.charFormat());
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (it.fragment().isValid()) Remember(it.fragment().charFormat());
  }
}

std::string TRtfWriter::Write() {
  Collect();
  out_ = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
  for (size_t i = 0; i < fonts_.size(); ++i) {
    Word("{\\f", static_cast<int64_t>(i));
    Word("\\fnil\\fcharset0 ");
    // Goes through Text because a family name may hold a brace, a backslash or characters outside
    // ASCII.
    Text(fonts_[i]);
    Word(";}");
  }
  // The bare semicolon is the empty entry 0, the automatic colour; the collected colours follow
  // from 1.
  Word("}\n{\\colortbl;");
  for (const QColor& c : colors_) {
    Word("\\red", c.red());
    Word("\\green", c.green());
    Word("\\blue", c.blue());
    Word(";");
  }
  Word("}\n");
  const TPageLayout page = PageLayoutOf(doc_);
  Word("\\paperw", page.PageWidth());
  Word("\\paperh", page.PageHeight());
  Word("\\margl", page.marginLeft);
  Word("\\margr", page.marginRight);
  Word("\\margt", page.marginTop);
  Word("\\margb", page.marginBottom);
  if (page.landscape) Word("\\landscape");
  Word("\n");
  WriteFrame(doc_.rootFrame());
  Word("}\n");
  // out_ is a member, so without the move the whole text would be copied.
  return std::move(out_);
}

void TRtfWriter::WriteFrame(const QTextFrame* frame) {
  for (auto it = frame->begin(); !it.atEnd(); ++it) {
    if (const QTextFrame* child = it.currentFrame()) {
      if (const auto* table = qobject_cast<const QTextTable*>(child))
        WriteTable(table);
      else
        WriteFrame(child);  // other frames are read back as plain paragraphs
    } else {
      const QTextBlock block = it.currentBlock();
      // The last block gets no \par, which would start one more, empty paragraph at the end.
      WriteParagraph(block, false, block == doc_.lastBlock() ? "" : "\\par\n");
    }
  }
}

void TRtfWriter::WriteTable(const QTextTable* table) {
  const QTextTableFormat tf = table->format();
  const int cols = table->columns();
  const int body = PageLayoutOf(doc_).BodyWidth();
  const QList<QTextLength> constraints = tf.columnWidthConstraints();
  // Each column starts with an equal share of the body width, and only a fixed or percentage
  // constraint replaces it. With a body of 9000 and three columns that is 3000 each; a constraint
  // of 50% makes one 4500.
  std::vector<int> widths(cols, cols > 0 ? body / cols : 0);
  for (int c = 0; c < cols && c < constraints.size(); ++c) {
    if (constraints[c].type() == QTextLength::FixedLength)
      widths[c] = twips::FromFormat(constraints[c].rawValue());
    else if (constraints[c].type() == QTextLength::PercentageLength)
      widths[c] = static_cast<int>(std::lround(constraints[c].rawValue() * body / 100));
  }
  const int border = tf.borderStyle() != QTextFrameFormat::BorderStyle_None && tf.border() > 0
                         ? twips::FromFormat(tf.border())
                         : 0;
  for (int r = 0; r < table->rows(); ++r) {
    // \trowd clears the row definition, so the borders and cell edges are written again for each
    // row.
    Word("\\trowd\\trgaph", twips::FromFormat(tf.cellPadding()));
    Word("\\trleft0");
    if (r < tf.headerRowCount()) Word("\\trhdr");
    int right = 0;
    for (int c = 0; c < cols; ++c) {
      if (border > 0)
        for (const char* side : {"\\clbrdrt", "\\clbrdrl", "\\clbrdrb", "\\clbrdrr"}) {
          Word(side);
          Word("\\brdrs\\brdrw", border);
        }
      // \cellx takes the right edge of the cell, not its width: three columns of 3000 give 3000,
      // 6000 and 9000.
      right += widths[c];
      Word("\\cellx", right);
    }
    Word("\n");
    for (int c = 0; c < cols; ++c) {
      const QTextTableCell cell = table->cellAt(r, c);
      std::vector<QTextBlock> blocks;
      // cellAt returns a merged cell for every grid position it covers. Its content is written
      // only at its top left position; the others become empty cells, so that each row has as many
      // \cell as \cellx.
      if (cell.row() == r && cell.column() == c) {
        // Blocks of frames inside the cell are written as its paragraphs.
        for (auto it = cell.begin(); !it.atEnd(); ++it) {
          if (const QTextFrame* child = it.currentFrame()) {
            for (QTextBlock b = doc_.findBlock(child->firstPosition());
                 b.isValid() && b.position() < child->lastPosition(); b = b.next())
              blocks.push_back(b);
          } else {
            blocks.push_back(it.currentBlock());
          }
        }
      }
      if (blocks.empty()) {
        Word("\\pard\\intbl\\cell\n");
        continue;
      }
      // \cell itself ends the last paragraph of a cell: three blocks end in \par, \par and \cell.
      for (size_t i = 0; i < blocks.size(); ++i)
        WriteParagraph(blocks[i], true, i + 1 < blocks.size() ? "\\par\n" : "\\cell\n");
    }
    Word("\\row\n");
  }
}

void TRtfWriter::WriteParagraph(const QTextBlock& block, bool inTable, const char* end) {
  const QTextBlockFormat bf = block.blockFormat();
  WriteParaProps(bf, inTable);
  WriteRuns(block);
  if (!inTable && (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)) Word("\\page");
  // These properties belong to the paragraph mark and so come directly before the word that ends
  // the paragraph. The runs stand in groups of their own, so their formats do not reach this
  // point.
  WriteCharProps(block.charFormat());
  Word(end);
}

// \pard resets the paragraph properties, so nothing carries over from the paragraph before, and
// zero values and left alignment can be left out. Page breaks and paragraph borders are not
// written inside tables.
void TRtfWriter::WriteParaProps(const QTextBlockFormat& f, bool inTable) {
  Word("\\pard");
  if (inTable) Word("\\intbl");
  const Qt::Alignment align = f.alignment() & Qt::AlignHorizontal_Mask;
  if (align & Qt::AlignJustify)
    Word("\\qj");
  else if (align & Qt::AlignRight)
    Word("\\qr");
  else if (align & Qt::AlignHCenter)
    Word("\\qc");
  if (const int v = twips::LeftIndent(f)) Word("\\li", v);
  if (const int v = twips::RightIndent(f)) Word("\\ri", v);
  if (const int v = twips::FirstIndent(f)) Word("\\fi", v);
  if (const int v = twips::SpaceBefore(f)) Word("\\sb", v);
  if (const int v = twips::SpaceAfter(f)) Word("\\sa", v);
  bool multiple = false;
  if (const int v = twips::LineSpacing(f, &multiple)) {
    Word("\\sl", v);
    // Tells how to read \sl: 1 as a multiple of single spacing, 0 as a height in twips.
    Word("\\slmult", multiple ? 1 : 0);
  }
  if (!inTable && (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)) Word("\\pagebb");
  if (KeepsWithNext(f)) Word("\\keepn");
  // The kind has to precede the \tx it applies to; a left stop has no word for it, being the
  // default. A position below 0 is written as 0.
  for (const TTabStop& stop : twips::TabStops(f)) {
    switch (stop.kind) {
      case TTabKind::Right:
        Word("\\tqr");
        break;
      case TTabKind::Centre:
        Word("\\tqc");
        break;
      case TTabKind::Decimal:
        Word("\\tqdec");
        break;
      case TTabKind::Left:
        break;
    }
    Word("\\tx", std::max(stop.position, 0));
  }
  if (const TParaBorder border = ParagraphBorder(f); border.sides != 0 && !inTable) {
    auto side = [&](const char* word) {
      Word(word);
      Word("\\brdrs");
      Word("\\brdrw", border.width);
      Word("\\brsp", border.space);
      Word("\\brdrcf", ColorIndex(border.color));
    };
    // \box gives the four sides in one go; any other combination is written side by side, each
    // with its full line properties.
    if (border.sides == kBorderBox) {
      side("\\box");
    } else {
      if (border.sides & kBorderTop) side("\\brdrt");
      if (border.sides & kBorderLeft) side("\\brdrl");
      if (border.sides & kBorderBottom) side("\\brdrb");
      if (border.sides & kBorderRight) side("\\brdrr");
    }
  }
  // The space ends the last control word and is not part of the text.
  Word(" ");
}

// \plain resets the character properties, so only what is switched on needs writing. Weights from
// DemiBold up all become plain bold, and a format without a colour gets no \cf, which leaves the
// automatic colour.
void TRtfWriter::WriteCharProps(const QTextCharFormat& f) {
  Word("\\plain\\f", FontIndex(FamilyOf(f)));
  Word("\\fs", HalfPointsOf(f));
  if (f.fontWeight() >= QFont::DemiBold) Word("\\b");
  if (f.fontItalic()) Word("\\i");
  if (f.fontUnderline()) Word("\\ul");
  if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
    Word("\\cf", ColorIndex(f.foreground().color()));
  // Without this space a text that begins with a digit would join the number before it: \fs24 and
  // "5" would read as \fs245.
  Word(" ");
}

void TRtfWriter::WriteRuns(const QTextBlock& block) {
  auto it = block.begin();
  while (!it.atEnd()) {
    const QTextFragment fragment = it.fragment();
    if (!fragment.isValid()) {
      ++it;
      continue;
    }
    const QTextCharFormat f = fragment.charFormat();
    const TDocFieldKind kind = FieldKindOf(f);
    if (kind == TDocFieldKind::None) {
      WriteRun(fragment);
      ++it;
      continue;
    }
    // A field is written as its instruction plus a result, the text the document shows for it now.
    // The \* lets a reader that does not know the destination skip it.
    Word("{\\field{\\*\\fldinst ");
    switch (kind) {
      case TDocFieldKind::Merge: {
        Word("MERGEFIELD ");
        Argument(FieldCodeOf(f), false);
        // The texts around a value that is not empty, always quoted: they
        // are mostly a caption and its blank.
        if (const QString before = MergeFieldBefore(f); !before.isEmpty()) {
          // Written through Text so that the backslash is doubled: it belongs to the field
          // instruction, and a single one would be read as the RTF word for bold.
          Text(QStringLiteral(" \\b "));
          Argument(before, true);
        }
        if (const QString after = MergeFieldAfter(f); !after.isEmpty()) {
          Text(QStringLiteral(" \\f "));
          Argument(after, true);
        }
        break;
      }
      case TDocFieldKind::Page:
        Word("PAGE");
        break;
      case TDocFieldKind::PageCount:
        Word("NUMPAGES");
        break;
      case TDocFieldKind::NextPage:
        Word("NEXTPAGE");
        break;
      case TDocFieldKind::PrevPage:
        Word("PREVPAGE");
        break;
      case TDocFieldKind::None:
        break;
    }
    Word(" }{\\fldrslt ");
    // A field whose text has several formats consists of several fragments; all of them go into
    // the one result. This loop moves the iterator past the field itself, so the outer loop does
    // not advance it again.
    while (!it.atEnd() && (!it.fragment().isValid() || SameField(it.fragment().charFormat(), f))) {
      if (it.fragment().isValid()) WriteRun(it.fragment());
      ++it;
    }
    Word("}}");
  }
}

void TRtfWriter::WriteRun(const QTextFragment& fragment) {
  const QTextCharFormat f = fragment.charFormat();
  if (f.isImageFormat()) {
    // Equal pictures next to each other form one fragment with a placeholder character for each,
    // so the picture is written once per character.
    for (qsizetype i = 0; i < fragment.text().size(); ++i)
      WritePicture(f.toImageFormat());
    return;
  }
  // The group keeps the run's properties from reaching the text after it.
  Word("{");
  WriteCharProps(f);
  Text(fragment.text());
  Word("}");
}

void TRtfWriter::WritePicture(const QTextImageFormat& format) {
  const QByteArray bytes = PictureBytes(doc_, format.name());
  const TPictureType type = PictureTypeOf(bytes);
  // Data that is neither of the two known picture types is left out without a trace in the output.
  if (type == TPictureType::None) return;
  QByteArray copy = bytes;
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  // Gives the size in pixels, which replaces a width or height the format does not set. An
  // unreadable size is -1 by -1 in Qt, hence the lower bound of 0 on \picw and \pich.
  const QSize pixels = QImageReader(&buffer).size();
  const int width = format.width() > 0 ? PictureWidthTwips(format)
                                       : static_cast<int>(pixels.width() * kTwipsPerFormatUnit);
  const int height = format.height() > 0 ? PictureHeightTwips(format)
                                         : static_cast<int>(pixels.height() * kTwipsPerFormatUnit);
  Word(type == TPictureType::Png ? "{\\pict\\pngblip" : "{\\pict\\jpegblip");
  Word("\\picw", std::max(pixels.width(), 0));
  Word("\\pich", std::max(pixels.height(), 0));
  Word("\\picwgoal", width);
  Word("\\pichgoal", height);
  // Ends the number of \pichgoal; the hex digits that follow could otherwise be read as part of
  // it.
  Word("\n");
  Hex(bytes);
  Word("}");
}

void TRtfWriter::Hex(const QByteArray& bytes) {
  static const char digits[] = "0123456789abcdef";
  // Two digits per byte plus a line break after every 64 bytes, reserved at once so that a large
  // picture does not make the string grow in many steps.
  out_.reserve(out_.size() + static_cast<size_t>(bytes.size()) * 2 + bytes.size() / 64 + 1);
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    out_ += digits[b >> 4];
    out_ += digits[b & 15];
    if (i % 64 == 63) out_ += '\n';
  }
}

void TRtfWriter::Argument(const QString& text, bool quoted) {
  // An empty argument is quoted too, as it would otherwise vanish from the instruction.
  quoted = quoted || text.isEmpty() || std::any_of(text.begin(), text.end(), [](QChar c) {
             return c.isSpace() || c == '"' || c == '\\';
           });
  if (!quoted) {
    Text(text);
    return;
  }
  QString escaped = text;
  // Backslashes are doubled before the quotes are escaped; the other way round, the backslashes
  // added for the quotes would be doubled as well. Text then escapes once more for RTF itself: a"b
  // becomes a\"b here and a\\"b in the output.
  escaped.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
  escaped.replace(QStringLiteral("\""), QStringLiteral("\\\""));
  Word("\"");
  Text(escaped);
  Word("\"");
}

void TRtfWriter::Text(const QString& text) {
  static const char digits[] = "0123456789abcdef";
  for (const QChar qc : text) {
    const char16_t c = qc.unicode();
    // Tested before the plain ASCII range, which these three characters also fall in.
    if (c == '\\' || c == '{' || c == '}') {
      out_ += '\\';
      out_ += static_cast<char>(c);
    } else if (c == '\t') {
      out_ += "\\tab ";
    } else if (c == 0x2028) {
      out_ += "\\line ";
    } else if (c >= 0x20 && c < 0x80) {
      out_ += static_cast<char>(c);
    } else if (const int b = UnicodeToCp1252(c); b >= 0x80) {
      // A character that code page 1252 has above 0x7F takes its byte in hex: é is written as
      // \'e9.
      out_ += "\\'";
      out_ += digits[b >> 4];
      out_ += digits[b & 15];
    } else {
      // \u takes a signed 16-bit number.
      Word("\\u", c > 0x7FFF ? int64_t{c} - 0x10000 : int64_t{c});
      out_ += '?';
    }
  }
}

}  // namespace

std::string WriteRtf(const QTextDocument& doc) {
  if (ScreenScale(doc) > 0) {
    // An editor's document: written from a copy in twips.
    std::unique_ptr<QTextDocument> copy(doc.clone());
    // Works on the clone, so the editor's own document keeps its screen scaling; the clone lives
    // until the text has been written.
    PrepareDocument(*copy);
    return TRtfWriter(*copy).Write();
  }
  return TRtfWriter(doc).Write();
}
