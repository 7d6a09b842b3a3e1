// Reading RTF from outside: foreign encodings of the features, plain text,
// and bad input that must end in a bounded message or a sound document.
#include <sys/mman.h>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>

#include <cmath>
#include <cstring>
#include <functional>

#include "docDescribe.h"
#include "docTestApp.h"
#include "documents/rtfDocument.h"
#include "documents/rtfReader.h"
#include "documents/rtfWriter.h"

namespace {

using ::testing::HasSubstr;
using namespace std::string_literals;

// Wraps a body in a sound header with two fonts and adds the final brace itself, so a body must
// leave its own braces balanced. "abc}" closes the document one brace early, which is how
// ExtraClosingBrace gets its error.
std::string Rtf(const std::string& body) {
  return "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}" + body + "}";
}

// Two digits a byte without separators, the form in which \pict carries its data when \bin is not
// used.
std::string HexOf(const QByteArray& bytes) {
  return bytes.toHex().toStdString();
}

// RGB32 has no alpha channel, so the same image can be saved as PNG and as JPEG.
QByteArray Encoded(QSize size, const char* format) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::green);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}
QByteArray Png(QSize size) {
  return Encoded(size, "PNG");
}

// A JPEG whose frame header claims a size its data cannot hold.
QByteArray JpegClaiming(int width, int height) {
  // The real picture is 8x8, so the input stays tiny while the patched header announces width
  // times height pixels.
  QByteArray bytes = Encoded({8, 8}, "JPEG");
  // FF C0 opens a baseline frame header, so the search relies on the encoder writing baseline and
  // not progressive JPEG.
  const qsizetype sof = bytes.indexOf("\xFF\xC0");
  // Marker (2), length (2), precision (1), then height and width.
  bytes[sof + 5] = static_cast<char>(height >> 8);
  // Both sizes are 16-bit big-endian numbers, so 65535 is the most that can be claimed. 60000 is
  // 0xEA60: EA goes to offset 5 and 60 to offset 6.
  bytes[sof + 6] = static_cast<char>(height & 0xFF);
  bytes[sof + 7] = static_cast<char>(width >> 8);
  bytes[sof + 8] = static_cast<char>(width & 0xFF);
  return bytes;
}

// toPlainText puts a newline between blocks, and each table cell starts a block, so empty cells
// show up as bare newlines in the expected texts.
std::string AllText(const QTextDocument& doc) {
  return doc.toPlainText().toStdString();
}

struct TBadCase {
  const char* name;
  // A function, so a large text is built when its own test runs and not while the table of cases
  // is initialised.
  std::function<std::string()> input;
  const char* message;  // part of the message
};

// The cases for a count go just past the bound, so a bound that moves by one is noticed. The
// messages are matched literally in Dutch: a change of wording in the reader has to be followed
// here.
const TBadCase kBadCases[] = {
    {"Truncated", [] { return std::string("{\\rtf1 {\\b abc"); }, "onvolledig"},
    {"TruncatedInControlWord", [] { return std::string("{\\rtf1 abc\\"); }, "onvolledig"},
    {"TruncatedInHex", [] { return std::string("{\\rtf1 \\'4"); }, "onvolledig"},
    {"TruncatedBinary", [] { return std::string("{\\rtf1 \\bin20 abc}"); }, "onvolledig"},
    {"TruncatedInSkippedGroup", [] { return std::string("{\\rtf1 {\\*\\foo {abc}"); },
     "onvolledig"},
    {"ExtraClosingBrace", [] { return Rtf("abc}"); }, "accolade te veel"},
    {"TextAfterTheEnd", [] { return Rtf("abc") + " meer"; }, "accolade te veel"},
    {"BadHexEscape", [] { return Rtf("caf\\'zz"); }, "ongeldig hexadecimaal teken op positie"},
    {"BadHexInPicture", [] { return Rtf("{\\pict\\pngblip 89504x47}"); }, "hexadecimaal"},
    {"OddHexInPicture", [] { return Rtf("{\\pict\\pngblip 89504}"); }, "hexadecimaal"},
    {"DeepNesting",
     [] { return "{\\rtf1 " + std::string(300, '{') + "x" + std::string(300, '}') + "}"; },
     "dieper genest dan 200 niveaus"},
    {"DeepNestingInSkippedGroup",
     [] { return Rtf("{\\*\\foo " + std::string(300, '{') + std::string(300, '}') + "}"); },
     "dieper genest dan 200 niveaus"},
    {"TooManyColumnsDefined",
     [] {
       // 64 cell edges, one more than a row may define. The row holds a single cell, so it is the
       // definition that trips the bound.
       std::string row = "\\trowd";
       for (int i = 1; i <= 64; ++i)
         row += "\\cellx" + std::to_string(i * 100);
       return Rtf(row + "\\pard\\intbl a\\cell\\row");
     },
     "meer dan 63 kolommen"},
    {"TooManyCellsInARow",
     [] {
       // The counterpart of the case above: one column is defined, and the 64 cells in the text go
       // past the bound.
       std::string row = "\\trowd\\cellx1000\\pard\\intbl ";
       for (int i = 0; i < 64; ++i)
         row += "x\\cell ";
       return Rtf(row + "\\row");
     },
     "meer dan 63 kolommen"},
    {"TooManyPictures",
     [] {
       // The smallest possible picture, so the number of pictures is reached long before a bound
       // on their size.
       const std::string pict = "{\\pict\\pngblip " + HexOf(Png({1, 1})) + "}";
       std::string body;
       for (int i = 0; i < 501; ++i)
         body += pict;
       return Rtf(body);
     },
     "meer dan 500 afbeeldingen"},
    {"TooManyTabStops",
     [] {
       // 65 stops at rising positions, so no two of them can be taken for the same stop.
       std::string tabs;
       for (int i = 1; i <= 65; ++i)
         tabs += "\\tx" + std::to_string(i * 100);
       return Rtf("\\pard" + tabs + " a\\par");
     },
     "meer dan 64 tabstops"},
    {"TooManyRunsInAParagraph",
     [] {
       // Bold and italic alternate, so neighbouring runs never share a format and cannot be
       // merged. 250 pairs make exactly 500 runs, and the underlined z is number 501.
       std::string body;
       for (int i = 0; i < 250; ++i)
         body += "{\\b x}{\\i y}";
       return Rtf(body + "{\\ul z}");
     },
     "meer dan 500 keer van opmaak"},
    {"TooManyParagraphs",
     [] {
       // A document starts with one paragraph open, so 100000 breaks lead to 100001 paragraphs.
       std::string body;
       for (int i = 0; i < 100000; ++i)
         body += "\\par ";
       return Rtf(body);
     },
     "meer dan 100000 alinea's en tabelcellen"},
    {"TooManyCellsOnceShortRowsAreFilled",
     [] {
       // The first row makes the table 63 columns wide, and each of the 1600 later rows brings one
       // cell. That is only 1663 cells in the text, but 1601 rows of 63 make 100863 once the short
       // rows are filled up, so the bound has to count the filled cells.
       std::string body = "\\trowd\\cellx100\\pard\\intbl ";
       for (int i = 0; i < 63; ++i)
         body += "x\\cell ";
       body += "\\row ";
       for (int i = 0; i < 1600; ++i)
         body += "\\intbl a\\cell\\row ";
       return Rtf(body);
     },
     "meer dan 100000 alinea's en tabelcellen"},
    {"TooManyPlainTextLines", [] { return std::string(100000, '\n'); }, "meer dan 100000 alinea's"},
    {"PicturesTogetherTooLarge",
     [] {
       // Each within the image reader's limit, both together past it.
       const int side =
           static_cast<int>(std::sqrt(0.6 * (int64_t{QImageReader::allocationLimit()} << 20) / 4));
       // At an image limit of 256 MB the side comes to 6345 pixels: with 4 bytes a pixel each
       // picture claims 0.6 of the limit and the pair 1.2 times the limit.
       const std::string pict = "{\\pict\\jpegblip " + HexOf(JpegClaiming(side, side)) + "}";
       return Rtf(pict + pict);
     },
     "samen uitgepakt meer dan"},
    {"PictureClaimingAHugeSize",
     [] { return Rtf("{\\pict\\jpegblip " + HexOf(JpegClaiming(60000, 60000)) + "}"); },
     "uitgepakt meer dan"},
};

class RtfBadInput : public DocTest, public ::testing::WithParamInterface<TBadCase> {};

// Reading must be all or nothing: an input that fails halfway may not leave part of itself behind
// in the target.
TEST_P(RtfBadInput, StopsWithABoundedMessageAndLeavesTheDocument) {
  QTextDocument doc;
  PrepareDocument(doc);
  // Text that was there before lets the last check tell an untouched document from one that was
  // emptied.
  QTextCursor(&doc).insertText("vorige inhoud");
  try {
    ReadRtf(doc, GetParam().input());
    // Reached when nothing was thrown. An exception of another type is not caught here, and the
    // test framework reports it as a failure.
    FAIL() << "no error";
  } catch (const ERtfError& e) {
    // A substring is enough, because some messages go on with a position or a number.
    EXPECT_THAT(e.what(), HasSubstr(GetParam().message));
  }
  EXPECT_EQ(AllText(doc), "vorige inhoud");
}

// The case name becomes part of the test name, so it must be unique and hold nothing but letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RtfBadInput, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Input of a given size that starts with a given text, in pages that are
// only mapped: the bounds are checked before the bytes are looked at, so the
// test costs no memory traffic.
class TLargeInput {
 public:
  // The size must be at least that of the start text. Anonymous pages read as zero, so everything
  // after the start text is NUL bytes.
  TLargeInput(const std::string& start, size_t size) : size_(size) {
    data_ = static_cast<char*>(
        ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    // Stops the test program before the copy below would write through MAP_FAILED.
    if (data_ == MAP_FAILED) ::abort();
    std::memcpy(data_, start.data(), start.size());
  }
  ~TLargeInput() { ::munmap(data_, size_); }
  // The view points into the mapping and is valid only as long as this object lives.
  std::string_view View() const { return {data_, size_}; }

 private:
  char* data_;
  size_t size_;
};

TEST_F(DocTest, DocumentAndPictureSizesAreBounded) {
  QTextDocument doc;
  const TLargeInput document("{\\rtf1 ", kMaxRtfBytes + 1);
  // The inner handler checks the exact message and throws on, because EXPECT_THROW must still see
  // the exception to check its type.
  EXPECT_THROW(
      {
        try {
          ReadRtf(doc, document.View());
        } catch (const ERtfError& e) {
          EXPECT_STREQ(e.what(), "Het RTF-document is groter dan 64 MB");
          throw;
        }
      },
      ERtfError);
  const size_t n = kMaxRtfPictureBytes + 1;
  // The header takes 33 bytes when n has eight digits, so n + 64 leaves room for all the announced
  // data. The input is therefore not cut short, and the size of the picture is what gets refused.
  const TLargeInput picture("{\\rtf1{\\pict\\pngblip\\bin" + std::to_string(n) + " ", n + 64);
  EXPECT_THROW(
      {
        try {
          ReadRtf(doc, picture.View());
        } catch (const ERtfError& e) {
          EXPECT_STREQ(e.what(), "Een afbeelding in het RTF-document is groter dan 32 MB");
          throw;
        }
      },
      ERtfError);
}

// Input that is damaged or odd but can be read soundly.
struct TSoundCase {
  const char* name;
  std::function<std::string()> input;
  // Runs inside the test. An ASSERT in it leaves only this function, after which the write and
  // second read still follow.
  std::function<void(const QTextDocument&)> check;
};

const TSoundCase kSoundCases[] = {
    {"BlanksAfterTheEnd", [] { return Rtf("abc") + "\r\n\0"s; },
     [](const QTextDocument& d) { EXPECT_EQ(AllText(d), "abc"); }},
    {"HugeAndNegativeNumbersAreClamped",
     [] {
       return Rtf(
           "\\pard\\li-99999999999999999999\\fi99999999\\sb-40\\tx-5 "
           "\\fs99999999999999 groot\\fs-20  min\\uc-5\\u99999999 \\u-99999999 x");
     },
     [](const QTextDocument& d) {
       const QTextBlock b = d.begin();
       // An indent may be negative and is clamped at both ends, whereas the space before a
       // paragraph stops at 0.
       EXPECT_EQ(twips::LeftIndent(b.blockFormat()), -kMaxMeasureTwips);
       EXPECT_EQ(twips::FirstIndent(b.blockFormat()), kMaxMeasureTwips);
       EXPECT_EQ(twips::SpaceBefore(b.blockFormat()), 0);
       const auto runs = DocumentRuns(d);
       // Guards the indexing of the first two runs below.
       ASSERT_GE(runs.size(), 2u);
       EXPECT_EQ(runs[0].format.fontPointSize(), 1638);
       EXPECT_EQ(runs[1].format.fontPointSize(), 12);
       EXPECT_EQ(runs[1].text.toStdString(), " min\xEF\xBF\xBF"s + '\0' + "x");
     }},
    {"ParagraphBordersAsWordProcessorsWriteThem",
     [] {
       return Rtf(
           "{\\colortbl;\\red0\\green0\\blue255;}"
           "\\pard\\brdrt\\brdrs\\brdrw10\\brsp20\\brdrcf1\\brdrb\\brdrs kader\\par "
           "\\pard\\box\\brdrs\\brdrnone doos zonder\\par "
           "\\trowd\\clbrdrt\\brdrs\\brdrw10\\cellx2000\\pard\\intbl cel\\cell\\row"
           "\\pard na");
     },
     [](const QTextDocument& d) {
       QTextBlock b = d.begin();
       // A paragraph has one width, space and colour for its sides together. The bottom side
       // states none of its own, and that must not undo what the top side set.
       const TParaBorder kader = ParagraphBorder(b.blockFormat());
       EXPECT_EQ(kader.sides, kBorderTop | kBorderBottom);
       EXPECT_EQ(kader.width, 10);
       EXPECT_EQ(kader.space, 20);
       EXPECT_EQ(kader.color, QColor(Qt::blue));
       EXPECT_EQ(ParagraphBorder(b.next().blockFormat()).sides, 0);
       // A cell's border is the table's, not its paragraph's.
       for (b = b.next().next(); b.isValid(); b = b.next())
         EXPECT_EQ(ParagraphBorder(b.blockFormat()).sides, 0) << b.text().toStdString();
     }},
    {"NegativeBinaryIsIgnored", [] { return Rtf("a\\bin-5 b"); },
     [](const QTextDocument& d) { EXPECT_EQ(AllText(d), "ab"); }},
    {"RowsWithTooFewAndTooManyCells",
     [] {
       return Rtf(
           "\\trowd\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl a\\cell b\\cell c\\cell\\row"
           "\\trowd\\cellx1000\\pard\\intbl d\\cell\\row"
           "\\trowd\\cellx1000\\pard\\intbl e\\cell f\\cell g\\cell h\\cell\\row\\pard na");
     },
     [](const QTextDocument& d) {
       const std::string text = docdescribe::Describe(d);
       // The widest row decides the number of columns. No row defines a fourth edge, yet that
       // column comes out as wide as the others.
       EXPECT_THAT(text, HasSubstr("table 3x4 w1000 w1000 w1000 w1000"));
       // The first newline ends the paragraph before the table. One empty cell follows c and three
       // follow d, as those rows are filled up to four cells.
       EXPECT_EQ(AllText(d), "\na\nb\nc\n\nd\n\n\n\ne\nf\ng\nh\nna");
     }},
    {"CellsWithoutRowEnd", [] { return Rtf("\\trowd\\cellx1000\\pard\\intbl a\\cell b"); },
     [](const QTextDocument& d) { EXPECT_THAT(docdescribe::Describe(d), HasSubstr("table 1x2")); }},
    {"PictureStatedSizeLies",
     [] {
       return Rtf("{\\pict\\pngblip\\picw99999\\pich1\\picwgoal999999999\\pichgoal-7 " +
                  HexOf(Png({4, 2})) + "}");
     },
     [](const QTextDocument& d) {
       // The outsized width goal is clamped. The negative height goal is not used, nor is \pich1:
       // 2 pixels at 15 twips each give 30.
       EXPECT_THAT(docdescribe::Describe(d), HasSubstr(std::to_string(kMaxMeasureTwips) + "x30\n"));
     }},
    {"PictureTypeFromItsBytes",
     [] {
       return Rtf("{\\pict\\jpegblip " + HexOf(Png({2, 2})) + "}");
     },
     [](const QTextDocument& d) { EXPECT_THAT(docdescribe::Describe(d), HasSubstr("30x30")); }},
    {"PictureThatIsNoPictureIsDropped",
     [] { return Rtf("a{\\pict\\pngblip 0102030405}b{\\pict\\wmetafile8 0102}c"); },
     [](const QTextDocument& d) { EXPECT_EQ(AllText(d), "abc"); }},
    {"SkippedGroups",
     [] {
       // The three braces after \bin3 are data. Binary bytes must be counted in a skipped group
       // too, or these braces would close the document early.
       return Rtf(
           "{\\header kop}{\\footer voet}{\\*\\generator x}{\\stylesheet{\\s0 Normal;}}"
           "{\\info{\\title t}}{\\*\\bkmkstart b}tekst{\\nonshppict{\\pict\\wmetafile8 00}}"
           "{\\*\\foo \\bin3 }}} }");
     },
     [](const QTextDocument& d) { EXPECT_EQ(AllText(d), "tekst"); }},
    {"UnicodeFallbacks",
     [] { return Rtf("\\uc2\\u8364\\'80\\'80X{\\uc5\\u8364}Y\\uc1\\u-10179?\\u-8704?\\u-8704?"); },
     [](const QTextDocument& d) { EXPECT_EQ(AllText(d), "\u20acX\u20acY\U0001F600\uFFFD"); }},
    {"FieldWithoutResultKeepsAPlace",
     [] { return Rtf("{\\field{\\*\\fldinst MERGEFIELD naam \\\\* MERGEFORMAT}}"); },
     [](const QTextDocument& d) {
       // Without a result the field name in guillemets stands in as text, and the MERGEFORMAT
       // switch is no part of the field code.
       EXPECT_EQ(AllText(d), "\u00abnaam\u00bb");
       EXPECT_EQ(FieldCodeOf(DocumentRuns(d).front().format).toStdString(), "naam");
     }},
    {"OtherFieldsAreText",
     [] { return Rtf("{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt klik}}"); },
     [](const QTextDocument& d) {
       EXPECT_EQ(FieldKindOf(DocumentRuns(d).front().format), TDocFieldKind::None);
     }},
    {"PageInTheMiddleOfAParagraph", [] { return Rtf("een\\page twee"); },
     [](const QTextDocument& d) {
       EXPECT_EQ(d.blockCount(), 2);
       // The break splits the paragraph and is kept on the first half, not as a break before the
       // second.
       EXPECT_TRUE(d.begin().blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter);
     }},
    {"LandscapeWordStyle", [] { return Rtf("\\paperw16838\\paperh11906\\landscape x"); },
     [](const QTextDocument& d) {
       const TPageLayout p = PageLayoutOf(d);
       EXPECT_TRUE(p.landscape);
       // The paper is stored upright with a flag: 16838 by 11906 becomes a paper width of 11906,
       // and PageWidth swaps the sides again.
       EXPECT_EQ(p.paperWidth, 11906);
       EXPECT_EQ(p.PageWidth(), 16838);
     }},
    {"MarginsLeavingNoBody", [] { return Rtf("\\paperw11906\\margl9000\\margr9000 x"); },
     [](const QTextDocument& d) { EXPECT_EQ(PageLayoutOf(d).marginLeft, 1800); }},
    {"ColourTableWithoutBlack",
     [] { return Rtf("{\\colortbl;\\red255\\green0\\blue0;}{\\cf1 rood}{\\cf7 geen}"); },
     [](const QTextDocument& d) {
       const auto runs = DocumentRuns(d);
       EXPECT_EQ(runs[0].format.foreground().color(), QColor(255, 0, 0));
       // Colour 7 is not in the table, so the run gets no colour instead of a made-up one.
       EXPECT_FALSE(runs[1].format.hasProperty(QTextFormat::ForegroundBrush));
       // The writer puts black first in its own table, although the table that was read had none.
       EXPECT_THAT(WriteRtf(d), HasSubstr("{\\colortbl;\\red0\\green0\\blue0;\\red255"));
     }},
    {"PlainTextUtf8",
     [] { return std::string("\xEF\xBB\xBFRegel \xC3\xA9\xC3\xA9n\r\nRegel\ttwee\rdrie"); },
     [](const QTextDocument& d) {
       // The byte order mark is dropped, and both \r\n and a lone \r end one line.
       EXPECT_EQ(AllText(d), "Regel \u00e9\u00e9n\nRegel\ttwee\ndrie");
       EXPECT_EQ(DocumentRuns(d).front().format.fontPointSize(), 12);
     }},
    {"PlainTextCp1252", [] { return std::string("caf\xe9 \x80 5"); },
     [](const QTextDocument& d) { EXPECT_EQ(AllText(d), "caf\u00e9 \u20ac 5"); }},
};

class RtfSoundInput : public DocTest, public ::testing::WithParamInterface<TSoundCase> {};

TEST_P(RtfSoundInput, ReadsASoundDocument) {
  QTextDocument doc;
  // The target has not gone through PrepareDocument, so the reader has to work on a bare document.
  ReadRtf(doc, GetParam().input());
  GetParam().check(doc);
  // What was read is written and read again without complaint.
  QTextDocument again;
  ReadRtf(again, WriteRtf(doc));
  // The descriptions are compared because the RTF itself may differ from the odd input that was
  // read.
  EXPECT_EQ(docdescribe::Describe(again), docdescribe::Describe(doc));
}

INSTANTIATE_TEST_SUITE_P(Cases, RtfSoundInput, ::testing::ValuesIn(kSoundCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Nesting up to the bound is read.
TEST_F(DocTest, NestingUpToTheBoundIsRead) {
  // The brace before \rtf1 counts as a level, so depth - 1 more are added. With a bound of 200
  // that makes 199 open groups.
  const int depth = kMaxRtfNesting - 1;
  QTextDocument doc;
  ReadRtf(doc, "{\\rtf1 " + std::string(depth - 1, '{') + "x" + std::string(depth - 1, '}') + "}");
  EXPECT_EQ(AllText(doc), "x");
}

}  // namespace
