// The RTF reader. Parsing fills a model of paragraphs, tables and pictures
// first; the QTextDocument is built from it only when the whole input has
// been read, so an error never leaves half a document behind.
#include "documents/rtfReader.h"

#include <QBuffer>
#include <QImageReader>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "All/zylFormat.h"
#include "documents/rtfCharset.h"
#include "documents/rtfDocument.h"

namespace {

// ---- Messages ----
constexpr const char* kMsgTooLarge = "Het RTF-document is groter dan %d MB";
constexpr const char* kMsgTooDeep = "Het RTF-document is dieper genest dan %d niveaus";
constexpr const char* kMsgPictureTooLarge =
    "Een afbeelding in het RTF-document is groter dan %d MB";
constexpr const char* kMsgPictureTooLargeUnpacked =
    "Een afbeelding in het RTF-document heeft uitgepakt meer dan %d MB nodig";
constexpr const char* kMsgPicturesTooLargeUnpacked =
    "De afbeeldingen in het RTF-document hebben samen uitgepakt meer dan %d MB nodig";
constexpr const char* kMsgTooManyColumns =
    "Een tabel in het RTF-document heeft meer dan %d kolommen";
constexpr const char* kMsgTooManyPictures = "Het RTF-document bevat meer dan %d afbeeldingen";
constexpr const char* kMsgTooManyParagraphs =
    "Het document heeft meer dan %d alinea's en tabelcellen";
constexpr const char* kMsgTooManyRuns =
    "Een alinea in het RTF-document wisselt meer dan %d keer van opmaak";
constexpr const char* kMsgTooManyTabStops =
    "Een alinea in het RTF-document heeft meer dan %d tabstops";
// The position in this message and in kMsgUnbalanced is a zero-based byte offset from the
// document's opening brace: ReadRtf cuts off a byte order mark and blanks before it hands the text
// to the parser.
constexpr const char* kMsgBadHex =
    "Het RTF-document bevat een ongeldig hexadecimaal teken op positie %d";
constexpr const char* kMsgTruncated =
    "Het RTF-document is onvolledig: het houdt op binnen een groep";
constexpr const char* kMsgUnbalanced =
    "Het RTF-document heeft een accolade te veel of tekst na het einde (positie %d)";

// RTF gives font sizes in half-points, so 24 is the 12 points of PlainCharFormat.
constexpr int kDefaultHalfPoints = 24;
constexpr int kMaxHalfPoints = 3276;  // 1638 points, the largest size Word allows
constexpr int kMaxUnicodeSkip = 16;

// Parsing errors leave through here as an exception. ReadRtf runs Build after Parse has returned,
// so the target document is still untouched at that point.
[[noreturn]] void Fail(const std::string& message) {
  throw ERtfError(message);
}

// Takes 64-bit input so that callers can do sums that would overflow an int first. The bounds must
// fit in an int themselves.
int ClampParam(int64_t v, int64_t lo, int64_t hi) {
  return static_cast<int>(std::clamp(v, lo, hi));
}
// For measures that may be negative, such as indents and line spacing: \li-40000 becomes -31680,
// the negative of kMaxMeasureTwips.
int Measure(int64_t v) {
  return ClampParam(v, -kMaxMeasureTwips, kMaxMeasureTwips);
}
// For measures where a negative number has no meaning; -200 becomes 0 and 40000 becomes 31680.
int PositiveMeasure(int64_t v) {
  return ClampParam(v, 0, kMaxMeasureTwips);
}

// Answers -1 for a character that is no hex digit; callers test for that before they combine two
// digits into a byte.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The zero byte counts as blank too, so padding with zeros after the last brace is accepted. The
// same test passes over blanks between the hex digits of a picture and before the opening brace in
// IsRtf.
bool IsRtfBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0';
}

// ---- Parse state ----

enum class TDest : uint8_t { Text, FontTable, ColorTable, FieldInst, Picture };

// The comparison decides where runs split (AddChar compares it through TRunKey), so a member added
// here starts a new run wherever its value changes.
struct TCharState {
  int font = -1;  // -1: the default font
  int halfPoints = kDefaultHalfPoints;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int color = 0;
  bool operator==(const TCharState&) const = default;
};

// Measures are twips. The state stays in force after \par, so the next paragraph inherits it until
// \pard resets it or the group closes. EndParagraph copies it into the finished paragraph.
struct TParaState {
  int align = 0;  // 0 left, 1 right, 2 centre, 3 justified
  int li = 0, ri = 0, fi = 0, sb = 0, sa = 0, sl = 0;
  bool slMultiple = false;
  std::vector<TTabStop> tabs;
  TTabKind pendingTab = TTabKind::Left;
  bool pageBreakBefore = false;
  bool keepWithNext = false;
  bool inTable = false;
  int borderSides = 0;
  int borderWidth = 15;
  int borderSpace = 0;
  int borderColor = 0;
};

// What an RTF group scopes. PushGroup saves a copy at an opening brace and PopGroup puts it back,
// so a change made inside a group ends with it. What must outlive a group, such as the text
// gathered in cur_ or the row definition, is a member of the parser instead.
struct TState {
  TDest dest = TDest::Text;
  TCharState ch;
  TParaState para;
  int uc = 1;
  int field = -1;            // the field whose group this is in
  bool fieldResult = false;  // text here is the field's result
  int picture = -1;
};

// Neighbouring characters with equal keys share one run. The field is an index into fields_, or -1
// for text that is not the result of a recognised field.
struct TRunKey {
  TCharState ch;
  int field = -1;
  bool operator==(const TRunKey&) const = default;
};

// Either text or a picture: with picture at 0 or higher it is an index into pictures_ and the text
// is a single object replacement character.
struct TRun {
  TRunKey key;
  QString text;
  int picture = -1;
};

struct TPara {
  TParaState props;
  // Becomes the block's character format in InsertPara, which gives an empty paragraph its font
  // and so its height.
  TCharState mark;  // the paragraph mark's character format
  std::vector<TRun> runs;
  // Set by \page: the break comes after this paragraph, and text that follows opens a new one.
  bool breakAfter = false;
};

struct TRtfCell {
  std::vector<TPara> paras;
};

// The right edges and the cells are counted separately, as \cellx and \cell are separate words, so
// their numbers may differ. InsertTable copes with a row that has fewer edges than cells.
struct TRow {
  std::vector<TRtfCell> cells;
  std::vector<int> rights;
  int gap = 0;
  int border = 0;
  bool header = false;  // \trhdr: repeated at the top of every page the table runs on to
};

// What \trowd and the words after it describe. It is copied into a row when the row ends and is
// not used up, so rows that follow without a \trowd of their own get the same definition.
struct TRowDef {
  std::vector<int> rights;
  int gap = 0;
  int border = 0;
  bool header = false;
};

// Rows may differ in length here; InsertTable makes the grid as wide as the longest.
struct TTable {
  std::vector<TRow> rows;
};

using TElement = std::variant<TPara, TTable>;

struct TField {
  QString instruction;
  TDocFieldKind kind = TDocFieldKind::None;
  QString code;
  QString before, after;  // a merge field's \b and \f texts
  // Set as soon as a character of the result is stored; FinishField adds a placeholder when it is
  // still false.
  bool hasText = false;
  // The initialiser runs for each field that is added, so two adjacent fields with the same code
  // still carry different marks and stay two fields.
  int instance = NewFieldInstance();
};

struct TPicture {
  QByteArray bytes;
  int nibble = -1;  // the first hex digit of a byte being read
  bool supported = false;
  // The goal sizes are twips and the scales percentages; a goal of 0 means that the file stated
  // none, and FinishPicture then derives the size from the pixels.
  int goalW = 0, goalH = 0, scaleX = 100, scaleY = 100;
  // Filled when the picture is accepted.
  int widthTwips = 0, heightTwips = 0;
};

// ---- Control words ----

// clang-format off
enum class TKw {
  Unknown,
  // destinations
  FontTable, ColorTable, Field, FldInst, FldRslt, Pict, ShpPict, SkipDest,
  // document
  Deff, PaperW, PaperH, MargL, MargR, MargT, MargB, Landscape,
  // characters
  Plain, F, Fs, B, I, Ul, UlNone, Cf, Uc, U,
  Red, Green, Blue,
  // paragraphs
  Pard, Ql, Qr, Qc, Qj, Li, Ri, Fi, Sb, Sa, Sl, SlMult, Tx, Tqr, Tqc, Tqdec, Tb, PageBB, KeepN, InTbl,
  Par, Sect, Page, Line, Tab, Cell, Row, NestCell, NestRow, TRowD, CellX, TrGaph, TrHdr, ClBrdr, BrdrW,
  BrdrNone, Brdr, BrdrCf, BrSp,
  // special characters
  Emdash, Endash, LQuote, RQuote, LDblQuote, RDblQuote, Bullet,
  // pictures
  PngBlip, JpegBlip, OtherBlip, PicWGoal, PicHGoal, PicScaleX, PicScaleY, Bin,
};
// clang-format on

const std::unordered_map<std::string_view, TKw>& Keywords() {
  // clang-format off
  static const std::unordered_map<std::string_view, TKw> table = {
      {"fonttbl", TKw::FontTable}, {"colortbl", TKw::ColorTable}, {"field", TKw::Field},
      {"fldinst", TKw::FldInst}, {"fldrslt", TKw::FldRslt}, {"pict", TKw::Pict},
      {"shppict", TKw::ShpPict},
      // groups whose content never reaches the document
      {"stylesheet", TKw::SkipDest}, {"info", TKw::SkipDest}, {"header", TKw::SkipDest},
      {"headerl", TKw::SkipDest}, {"headerr", TKw::SkipDest}, {"headerf", TKw::SkipDest},
      {"footer", TKw::SkipDest}, {"footerl", TKw::SkipDest}, {"footerr", TKw::SkipDest},
      {"footerf", TKw::SkipDest}, {"footnote", TKw::SkipDest}, {"annotation", TKw::SkipDest},
      {"pn", TKw::SkipDest}, {"pntext", TKw::SkipDest}, {"pntxta", TKw::SkipDest},
      {"pntxtb", TKw::SkipDest}, {"listtext", TKw::SkipDest}, {"object", TKw::SkipDest},
      {"shp", TKw::SkipDest}, {"nonshppict", TKw::SkipDest}, {"xe", TKw::SkipDest},
      {"tc", TKw::SkipDest}, {"txe", TKw::SkipDest}, {"rxe", TKw::SkipDest},
      {"template", TKw::SkipDest}, {"revtbl", TKw::SkipDest}, {"do", TKw::SkipDest},
      {"deff", TKw::Deff}, {"paperw", TKw::PaperW}, {"paperh", TKw::PaperH},
      {"margl", TKw::MargL}, {"margr", TKw::MargR}, {"margt", TKw::MargT},
      {"margb", TKw::MargB}, {"landscape", TKw::Landscape},
      {"plain", TKw::Plain}, {"f", TKw::F}, {"fs", TKw::Fs}, {"b", TKw::B}, {"i", TKw::I},
      {"ul", TKw::Ul}, {"uld", TKw::Ul}, {"uldb", TKw::Ul}, {"uldash", TKw::Ul},
      {"ulth", TKw::Ul}, {"ulw", TKw::Ul}, {"ulwave", TKw::Ul}, {"ulnone", TKw::UlNone},
      {"cf", TKw::Cf}, {"uc", TKw::Uc}, {"u", TKw::U},
      {"red", TKw::Red}, {"green", TKw::Green}, {"blue", TKw::Blue},
      {"pard", TKw::Pard}, {"ql", TKw::Ql}, {"qr", TKw::Qr}, {"qc", TKw::Qc}, {"qj", TKw::Qj},
      {"li", TKw::Li}, {"ri", TKw::Ri}, {"fi", TKw::Fi}, {"sb", TKw::Sb}, {"sa", TKw::Sa},
      {"sl", TKw::Sl}, {"slmult", TKw::SlMult}, {"tx", TKw::Tx}, {"tqr", TKw::Tqr},
      {"tqc", TKw::Tqc}, {"tqdec", TKw::Tqdec}, {"tb", TKw::Tb}, {"pagebb", TKw::PageBB}, {"keepn", TKw::KeepN},
      {"intbl", TKw::InTbl}, {"par", TKw::Par}, {"sect", TKw::Sect}, {"page", TKw::Page},
      {"line", TKw::Line}, {"tab", TKw::Tab}, {"cell", TKw::Cell}, {"row", TKw::Row},
      {"nestcell", TKw::NestCell}, {"nestrow", TKw::NestRow}, {"trowd", TKw::TRowD},
      {"cellx", TKw::CellX}, {"trgaph", TKw::TrGaph}, {"trhdr", TKw::TrHdr}, {"clbrdrt", TKw::ClBrdr},
      {"clbrdrl", TKw::ClBrdr}, {"clbrdrb", TKw::ClBrdr}, {"clbrdrr", TKw::ClBrdr},
      {"brdrw", TKw::BrdrW}, {"brdrnone", TKw::BrdrNone}, {"brdrt", TKw::Brdr},
      {"brdrl", TKw::Brdr}, {"brdrb", TKw::Brdr}, {"brdrr", TKw::Brdr}, {"box", TKw::Brdr},
      {"brdrcf", TKw::BrdrCf}, {"brsp", TKw::BrSp},
      {"emdash", TKw::Emdash}, {"endash", TKw::Endash}, {"lquote", TKw::LQuote},
      {"rquote", TKw::RQuote}, {"ldblquote", TKw::LDblQuote}, {"rdblquote", TKw::RDblQuote},
      {"bullet", TKw::Bullet},
      {"pngblip", TKw::PngBlip}, {"jpegblip", TKw::JpegBlip}, {"wmetafile", TKw::OtherBlip},
      {"emfblip", TKw::OtherBlip}, {"dibitmap", TKw::OtherBlip}, {"wbitmap", TKw::OtherBlip},
      {"macpict", TKw::OtherBlip}, {"pmmetafile", TKw::OtherBlip},
      {"picwgoal", TKw::PicWGoal}, {"pichgoal", TKw::PicHGoal}, {"picscalex", TKw::PicScaleX},
      {"picscaley", TKw::PicScaleY}, {"bin", TKw::Bin},
  };
  // clang-format on
  return table;
}

// ---- The parser ----

class TRtfParser {
 public:
  TRtfParser(std::string_view in, QChar decimal) : in_(in), decimal_(decimal) {}

  // Call once, before Build. It fills the model or throws.
  void Parse();
  // Only reads the model, so it depends on Parse having completed.
  void Build(QTextDocument& doc) const;

 private:
  enum class TParaEnd { Par, Cell, NestCell };

  // tokens
  void ReadControl();
  void HandleSymbol(char c);
  void HandleWord(std::string_view word, bool hasParam, int param);
  void TextByte(char c);
  void TextChar(char16_t ch);
  void DestChar(char16_t ch);
  void UnicodeChar(int value);
  void PushGroup();
  void PopGroup();
  void SkipGroup();
  // Subtracts instead of adding n to pos_, so a huge length from \bin cannot overflow the sum.
  // This relies on pos_ not passing the end of the input.
  void NeedBytes(size_t n) const {
    if (in_.size() - pos_ < n) Fail(kMsgTruncated);
  }

  // content
  void AddChar(char16_t ch);
  void AddRun(TRun run);
  void CountParagraphs(int64_t n);
  void EndParagraph(TParaEnd how);
  void EndRow();
  void CloseTable();
  void FinishDocument();
  void StartPicture();
  void FinishPicture(int index);
  void FinishField(int index);
  void ParseInstruction(TField& field) const;
  TRunKey CurrentKey() const;

  // building
  QTextCharFormat CharFormat(const TCharState& ch, int field) const;
  QTextBlockFormat BlockFormat(const TParaState& p, bool breakAfter) const;
  void InsertPara(QTextCursor& c, const TPara& p, bool reuseBlock, QTextDocument& doc) const;
  void InsertTable(QTextCursor& c, const TTable& t, QTextDocument& doc) const;

  // A view, not a copy: the caller's bytes must stay alive while Parse runs. Text and picture
  // bytes are copied into the model.
  std::string_view in_;
  size_t pos_ = 0;
  QChar decimal_;
  // The saved states of the enclosing groups, while st_ is the state in force. Its size is the
  // nesting depth: 0 before the first brace, 1 directly inside the document group.
  std::vector<TState> stack_;
  TState st_;
  bool ended_ = false;
  bool ignorableNext_ = false;  // "\*" was read: the next word names a destination
  int skipChars_ = 0;           // fallback characters of a \uN still to skip
  char16_t pendingHigh_ = 0;    // a high surrogate waiting for its low half

  // A map and not a vector, as font numbers come from the file and may be negative, sparse or very
  // large.
  std::map<int, QString> fonts_;
  int deff_ = 0;
  int fontNum_ = 0;
  QString fontName_;
  // The index is the number that \cf and \brdrcf use. An entry without a value is one that named
  // no colour, such as the usual empty first entry, and leaves the default colour in place.
  std::vector<std::optional<QColor>> colors_;
  int red_ = 0, green_ = 0, blue_ = 0;
  bool colorSet_ = false;
  TPageLayout page_;
  // Kept apart from page_ so that Build can first set the sheet upright and check it.
  bool landscape_ = false;

  std::vector<TField> fields_;
  std::vector<TPicture> pictures_;
  int acceptedPictures_ = 0;
  int64_t paragraphs_ = 0;
  int64_t decodedPictureBytes_ = 0;

  std::vector<TElement> elements_;
  TPara cur_;
  // True from the first cell paragraph or \row until CloseTable moves the gathered rows to
  // elements_.
  bool tableOpen_ = false;
  TTable table_;
  TRow pendingRow_;
  TRtfCell pendingCell_;
  TRowDef rowDef_;
  // True while border words describe a table cell; it decides whether \brdrw goes to the row or to
  // the paragraph.
  bool cellBorder_ = false;
  int paraBorderSide_ = 0;  // the paragraph's side that border words describe
};

// Walks the input once, byte by byte. Control words and symbols go to ReadControl, braces to
// PushGroup and PopGroup, and other bytes to TextByte. When the outermost group has closed, only
// blanks may follow.
void TRtfParser::Parse() {
  while (pos_ < in_.size()) {
    const char c = in_[pos_];
    if (ended_) {
      if (!IsRtfBlank(c)) Fail(Format(kMsgUnbalanced, static_cast<int64_t>(pos_)));
      ++pos_;
      continue;
    }
    // Bare line ends only wrap the source text. They are passed over before the flag below is
    // cleared, so a line end between \* and its word does not separate the two.
    if (c == '\r' || c == '\n') {
      ++pos_;
      continue;
    }
    // \* applies to the control word straight after it; text or a brace in between cancels it.
    if (c != '\\') ignorableNext_ = false;
    if (c == '{' || c == '}') {
      ++pos_;
      skipChars_ = 0;
      c == '{' ? PushGroup() : PopGroup();
    } else if (c == '\\') {
      ++pos_;
      ReadControl();
    } else {
      ++pos_;
      if (skipChars_ > 0)
        --skipChars_;
      else
        TextByte(c);
    }
  }
  // Reaching the end without the closing brace of the document group means that the input was cut
  // off.
  if (!ended_) Fail(kMsgTruncated);
}

// Reads one control after its backslash. A character that is no letter forms a one-character
// symbol; otherwise a run of letters is the word, followed by an optional signed number and one
// optional space.
void TRtfParser::ReadControl() {
  NeedBytes(1);
  const char c = in_[pos_];
  if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
    ++pos_;
    HandleSymbol(c);
    return;
  }
  const size_t start = pos_;
  while (pos_ < in_.size() &&
         ((in_[pos_] >= 'a' && in_[pos_] <= 'z') || (in_[pos_] >= 'A' && in_[pos_] <= 'Z')))
    ++pos_;
  const std::string_view word = in_.substr(start, pos_ - start);
  bool hasParam = false;
  bool negative = false;
  int64_t value = 0;
  // A minus sign belongs to the number only when a digit follows. In "\b-x" the word is \b without
  // a number, and "-x" is text.
  if (pos_ + 1 < in_.size() && in_[pos_] == '-' && in_[pos_ + 1] >= '0' && in_[pos_ + 1] <= '9') {
    negative = true;
    ++pos_;
  }
  while (pos_ < in_.size() && in_[pos_] >= '0' && in_[pos_] <= '9') {
    hasParam = true;
    // Saturates: a number of any length stays a number in range.
    value = std::min<int64_t>(value * 10 + (in_[pos_] - '0'), INT32_MAX);
    ++pos_;
  }
  // One space after a word is its delimiter and not text, so "\b  x" with two spaces yields a
  // single space before the x.
  if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
  // The value is at most INT32_MAX, so its negative fits in an int as well.
  const int param = static_cast<int>(negative ? -value : value);
  if (skipChars_ > 0) {
    // A control word ends the fallback text of \uN.
    skipChars_ = 0;
  }
  HandleWord(word, hasParam, param);
}

// Handles a backslash followed by a character that is no letter: a hex byte, an escaped brace or
// backslash, a special space or hyphen, the \* mark, or a line end that acts as \par.
void TRtfParser::HandleSymbol(char c) {
  if (c == '\'') {
    NeedBytes(2);
    const int hi = HexValue(in_[pos_]), lo = HexValue(in_[pos_ + 1]);
    if (hi < 0 || lo < 0) Fail(Format(kMsgBadHex, static_cast<int64_t>(pos_)));
    pos_ += 2;
    if (skipChars_ > 0) {
      --skipChars_;
      return;
    }
    // Picture data are bare hex digits or \bin; an escaped byte among them is ignored.
    if (st_.dest == TDest::Picture) return;
    TextChar(Cp1252ToUnicode(static_cast<unsigned char>(hi * 16 + lo)));
    return;
  }
  if (skipChars_ > 0) {
    --skipChars_;
    return;
  }
  switch (c) {
    case '\\':
    case '{':
    case '}':
      TextChar(static_cast<char16_t>(c));
      break;
    case '~':
      TextChar(0x00A0);
      break;
    case '_':
      TextChar(0x2011);
      break;
    case '*':
      // Only noted here; HandleWord acts on it when it knows the next word.
      ignorableNext_ = true;
      break;
    case '\r':
    case '\n':
      if (st_.dest == TDest::Text) EndParagraph(TParaEnd::Par);
      break;
    default:  // \- optional hyphen, \| and \: formula marks, unknown symbols
      break;
  }
}

// Carries out one control word. The current destination comes first: inside the font table, the
// colour table or a picture only a few words count and the rest is dropped. Elsewhere the word
// changes the state, adds a character, or ends a paragraph, cell or row.
void TRtfParser::HandleWord(std::string_view word, bool hasParam, int param) {
  const auto found = Keywords().find(word);
  const TKw kw = found == Keywords().end() ? TKw::Unknown : found->second;
  const bool ignorable = ignorableNext_;
  ignorableNext_ = false;
  // Destination words need a group of their own. In the document group itself SkipGroup would
  // swallow the rest of the document together with its closing brace, so there such a word is
  // ignored.
  const bool outermost = stack_.size() <= 1;
  // A group that starts with \* is skipped even when its word is in the keyword table. The
  // exceptions are \fldinst and \shppict, which are commonly written with \* and hold content that
  // is needed.
  if (ignorable && kw != TKw::FldInst && kw != TKw::ShpPict) {
    if (!outermost) SkipGroup();
    return;
  }
  // A switch without a number is on: \b and \b1 turn bold on, \b0 turns it off.
  const int on = hasParam ? param : 1;
  TCharState& ch = st_.ch;
  TParaState& para = st_.para;
  const bool text = st_.dest == TDest::Text;

  // Words of the tables and the picture first: they mean something else there.
  if (st_.dest == TDest::FontTable) {
    if (kw == TKw::U) {  // font names may hold any character
      UnicodeChar(param);
      skipChars_ = st_.uc;
    } else if (kw == TKw::Uc) {
      st_.uc = ClampParam(param, 0, kMaxUnicodeSkip);
    } else if (kw == TKw::F) {
      // Inside the font table \fN opens the entry for font N; the text up to the semicolon is its
      // name, stored by DestChar.
      fontNum_ = param;
      fontName_.clear();
    } else if (kw == TKw::SkipDest && !outermost) {
      SkipGroup();
    }
    return;
  }
  if (st_.dest == TDest::ColorTable) {
    if (kw == TKw::Red || kw == TKw::Green || kw == TKw::Blue) {
      const int v = ClampParam(param, 0, 255);
      (kw == TKw::Red ? red_ : kw == TKw::Green ? green_ : blue_) = v;
      // Tells black, written as \red0\green0\blue0, from an entry without any colour words; both
      // have the value 0 in all parts.
      colorSet_ = true;
    }
    return;
  }
  if (st_.dest == TDest::Picture) {
    // The reference holds because nothing in this switch adds to pictures_.
    TPicture& pict = pictures_[st_.picture];
    switch (kw) {
      case TKw::PngBlip:
      case TKw::JpegBlip:
        // This is only what the file claims; FinishPicture also looks at the bytes themselves.
        pict.supported = true;
        break;
      case TKw::OtherBlip:
        pict.supported = false;
        break;
      case TKw::PicWGoal:
        pict.goalW = PositiveMeasure(param);
        break;
      case TKw::PicHGoal:
        pict.goalH = PositiveMeasure(param);
        break;
      case TKw::PicScaleX:
        pict.scaleX = ClampParam(param, 1, 1000);
        break;
      case TKw::PicScaleY:
        pict.scaleY = ClampParam(param, 1, 1000);
        break;
      case TKw::Bin: {
        const size_t n = static_cast<size_t>(std::max(param, 0));
        NeedBytes(n);
        // Compares with the bytes already gathered, as a picture may hold several \bin blocks or
        // mix them with hex digits.
        if (static_cast<size_t>(pict.bytes.size()) + n > kMaxRtfPictureBytes)
          Fail(Format(kMsgPictureTooLarge, static_cast<int>(kMaxRtfPictureBytes >> 20)));
        // Raw data may contain braces and backslashes, so it is taken by length here, before Parse
        // could read it as tokens. ReadControl has already passed the space after the number.
        pict.bytes.append(in_.data() + pos_, static_cast<qsizetype>(n));
        pos_ += n;
        break;
      }
      case TKw::SkipDest:
        if (!outermost) SkipGroup();
        break;
      default:
        break;
    }
    return;
  }

  switch (kw) {
    case TKw::Unknown:
      break;
    case TKw::SkipDest:
      if (!outermost) SkipGroup();
      break;
    case TKw::FontTable:
      // Needs no counterpart that switches back: PopGroup restores the outer destination when the
      // table's group closes.
      if (!outermost) st_.dest = TDest::FontTable;
      break;
    case TKw::ColorTable:
      if (!outermost) {
        st_.dest = TDest::ColorTable;
        colors_.clear();
      }
      break;
    case TKw::Field:
      // The new index is stored in the group's state, so inner groups inherit it, and PopGroup
      // recognises the field's own group by the difference with its parent.
      if (text && !outermost) {
        fields_.emplace_back();
        st_.field = static_cast<int>(fields_.size()) - 1;
        st_.fieldResult = false;
      }
      break;
    case TKw::FldInst:
      if (text && st_.field >= 0 && !outermost) st_.dest = TDest::FieldInst;
      break;
    case TKw::FldRslt:
      if (text && st_.field >= 0) {
        // The instruction is parsed before the result is read, because CurrentKey must know the
        // field's kind to tie the result text to it.
        ParseInstruction(fields_[st_.field]);
        st_.fieldResult = true;
      }
      break;
    case TKw::Pict:
      if (text && !outermost) StartPicture();
      break;
    // The group is read as ordinary content, so the \pict inside it is found. The copy for older
    // readers in \nonshppict is skipped, so the picture does not appear twice.
    case TKw::ShpPict:
      break;
    case TKw::Deff:
      deff_ = param;
      break;
    case TKw::PaperW:
      page_.paperWidth = PositiveMeasure(param);
      break;
    case TKw::PaperH:
      page_.paperHeight = PositiveMeasure(param);
      break;
    case TKw::MargL:
      page_.marginLeft = PositiveMeasure(param);
      break;
    case TKw::MargR:
      page_.marginRight = PositiveMeasure(param);
      break;
    case TKw::MargT:
      page_.marginTop = PositiveMeasure(param);
      break;
    case TKw::MargB:
      page_.marginBottom = PositiveMeasure(param);
      break;
    case TKw::Landscape:
      landscape_ = true;
      break;
    case TKw::Plain:
      ch = TCharState{};
      break;
    case TKw::F:
      ch.font = param;
      break;
    case TKw::Fs:
      // \fs without a number, \fs0 and a negative size give 12 points.
      ch.halfPoints = param > 0 ? std::min(param, kMaxHalfPoints) : kDefaultHalfPoints;
      break;
    case TKw::B:
      ch.bold = on != 0;
      break;
    case TKw::I:
      ch.italic = on != 0;
      break;
    case TKw::Ul:
      ch.underline = on != 0;
      break;
    case TKw::UlNone:
      ch.underline = false;
      break;
    case TKw::Cf:
      ch.color = std::max(param, 0);
      break;
    case TKw::Uc:
      st_.uc = ClampParam(param, 0, kMaxUnicodeSkip);
      break;
    case TKw::U:
      UnicodeChar(param);
      skipChars_ = st_.uc;
      break;
    case TKw::Red:
    case TKw::Green:
    case TKw::Blue:
      break;
    case TKw::Pard: {
      // Also clears tab stops, borders, page break, \keepn and \intbl, so a paragraph in a table
      // needs \intbl again after \pard.
      para = TParaState{};
      paraBorderSide_ = 0;
      break;
    }
    case TKw::Ql:
      para.align = 0;
      break;
    case TKw::Qr:
      para.align = 1;
      break;
    case TKw::Qc:
      para.align = 2;
      break;
    case TKw::Qj:
      para.align = 3;
      break;
    case TKw::Li:
      para.li = Measure(param);
      break;
    case TKw::Ri:
      para.ri = Measure(param);
      break;
    case TKw::Fi:
      para.fi = Measure(param);
      break;
    case TKw::Sb:
      para.sb = PositiveMeasure(param);
      break;
    case TKw::Sa:
      para.sa = PositiveMeasure(param);
      break;
    case TKw::Sl:
      para.sl = Measure(param);
      break;
    case TKw::SlMult:
      para.slMultiple = on != 0;
      break;
    case TKw::Tqr:
      para.pendingTab = TTabKind::Right;
      break;
    case TKw::Tqc:
      para.pendingTab = TTabKind::Centre;
      break;
    case TKw::Tqdec:
      para.pendingTab = TTabKind::Decimal;
      break;
    case TKw::Tx: {
      // The kind comes from a \tqr, \tqc or \tqdec read before and is used up here: in
      // "\tqr\tx2000\tx4000" the stop at 2000 is a right stop and the one at 4000 a left stop.
      TTabStop stop{PositiveMeasure(param), para.pendingTab, {}};
      if (stop.kind == TTabKind::Decimal) stop.delimiter = decimal_;
      if (static_cast<int>(para.tabs.size()) >= kMaxRtfTabStops)
        Fail(Format(kMsgTooManyTabStops, kMaxRtfTabStops));
      para.tabs.push_back(stop);
      para.pendingTab = TTabKind::Left;
      break;
    }
    case TKw::Tb:
      para.pendingTab = TTabKind::Left;
      break;
    case TKw::PageBB:
      para.pageBreakBefore = on != 0;
      break;
    case TKw::KeepN:
      para.keepWithNext = on != 0;
      break;
    case TKw::InTbl:
      para.inTable = on != 0;
      break;
    case TKw::Par:
    case TKw::Sect:
      if (text) EndParagraph(TParaEnd::Par);
      break;
    case TKw::Page:
      // Ends the paragraph with a page break after it; text that follows
      // starts the next paragraph (see AddChar).
      if (text && !para.inTable) cur_.breakAfter = true;
      break;
    case TKw::Line:
      // The Unicode line separator, at which Qt starts a new line inside the same block, so the
      // text remains one paragraph.
      TextChar(0x2028);
      break;
    case TKw::Tab:
      TextChar('\t');
      break;
    case TKw::Cell:
      if (text) EndParagraph(TParaEnd::Cell);
      break;
    case TKw::NestCell:
    case TKw::NestRow:
      // Nested tables are read as paragraphs of the outer cell.
      if (text) EndParagraph(TParaEnd::NestCell);
      break;
    case TKw::Row:
      if (text) EndRow();
      break;
    case TKw::TRowD:
      rowDef_ = TRowDef{};
      cellBorder_ = false;
      break;
    case TKw::CellX:
      if (static_cast<int>(rowDef_.rights.size()) >= kMaxRtfTableColumns)
        Fail(Format(kMsgTooManyColumns, kMaxRtfTableColumns));
      // A right edge may lie past the largest measure when the columns
      // before it are wide; each column is bounded when the table is built.
      rowDef_.rights.push_back(
          ClampParam(param, 0, int64_t{kMaxRtfTableColumns} * kMaxMeasureTwips));
      // \cellx closes the description of a cell, so a \brdrw after it no longer belongs to that
      // cell.
      cellBorder_ = false;
      break;
    case TKw::TrGaph:
      rowDef_.gap = PositiveMeasure(param);
      break;
    case TKw::TrHdr:
      rowDef_.header = true;
      break;
    case TKw::ClBrdr:
      // The four sides of a cell are not told apart: the row keeps one width, the largest that its
      // cells name.
      cellBorder_ = true;
      paraBorderSide_ = 0;
      break;
    case TKw::Brdr:
      cellBorder_ = false;
      paraBorderSide_ = word == "brdrt"   ? kBorderTop
                        : word == "brdrl" ? kBorderLeft
                        : word == "brdrb" ? kBorderBottom
                        : word == "brdrr" ? kBorderRight
                                          : kBorderBox;
      // Sides add up: \brdrt followed by \brdrb gives 1 | 4 = 5. Width, space and colour are
      // shared by all sides of the paragraph, so the last value read counts.
      para.borderSides |= paraBorderSide_;
      break;
    case TKw::BrdrW:
      if (cellBorder_)
        rowDef_.border = std::max(rowDef_.border, ClampParam(param, 0, 255));
      else if (paraBorderSide_ != 0)
        para.borderWidth = ClampParam(param, 1, 255);
      break;
    case TKw::BrdrCf:
      if (!cellBorder_ && paraBorderSide_ != 0) para.borderColor = ClampParam(param, 0, 255);
      break;
    case TKw::BrSp:
      if (!cellBorder_ && paraBorderSide_ != 0) para.borderSpace = ClampParam(param, 0, 600);
      break;
    case TKw::BrdrNone:
      // Takes away the side named last: after \box it clears all four bits, after \brdrl only the
      // left one.
      if (!cellBorder_ && paraBorderSide_ != 0) para.borderSides &= ~paraBorderSide_;
      cellBorder_ = false;
      break;
    case TKw::Emdash:
      TextChar(0x2014);
      break;
    case TKw::Endash:
      TextChar(0x2013);
      break;
    case TKw::LQuote:
      TextChar(0x2018);
      break;
    case TKw::RQuote:
      TextChar(0x2019);
      break;
    case TKw::LDblQuote:
      TextChar(0x201C);
      break;
    case TKw::RDblQuote:
      TextChar(0x201D);
      break;
    case TKw::Bullet:
      TextChar(0x2022);
      break;
    case TKw::Bin: {
      // Binary data outside a picture means nothing to us.
      const size_t n = static_cast<size_t>(std::max(param, 0));
      NeedBytes(n);
      pos_ += n;
      break;
    }
    case TKw::PngBlip:
    case TKw::JpegBlip:
    case TKw::OtherBlip:
    case TKw::PicWGoal:
    case TKw::PicHGoal:
    case TKw::PicScaleX:
    case TKw::PicScaleY:
      break;
  }
}

// Opens a group that inherits the whole current state. The limit bounds the memory for saved
// states.
void TRtfParser::PushGroup() {
  if (static_cast<int>(stack_.size()) >= kMaxRtfNesting) Fail(Format(kMsgTooDeep, kMaxRtfNesting));
  if (stack_.empty()) {
    // The document group: it must be RTF's own.
    if (in_.substr(pos_, 4) != "\\rtf") Fail(Format(kMsgUnbalanced, static_cast<int64_t>(pos_)));
  }
  stack_.push_back(st_);
}

// Closes a group. Whatever the group opened is finished while st_ is still the state of that
// group, as FinishPicture and FinishField take their character format from it; only then is the
// parent's state restored.
void TRtfParser::PopGroup() {
  // More closing than opening braces; pos_ has already moved past the brace, hence the minus one.
  if (stack_.empty()) Fail(Format(kMsgUnbalanced, static_cast<int64_t>(pos_ - 1)));
  // The last open group is the document itself, so its pending text and table are stored now, with
  // the paragraph state still in force.
  if (stack_.size() == 1) FinishDocument();
  const TState& parent = stack_.back();
  // An index that differs from the parent's means that this group opened the picture. Groups
  // nested inside it have the same index and do not finish it early.
  if (st_.picture >= 0 && st_.picture != parent.picture && parent.dest == TDest::Text)
    FinishPicture(st_.picture);
  if (st_.field >= 0 && st_.field != parent.field) FinishField(st_.field);
  st_ = std::move(stack_.back());
  stack_.pop_back();
  if (stack_.empty()) ended_ = true;
}

// Passes over a group without storing anything, but must still read escapes and \bin as the parser
// does; otherwise an escaped brace or a brace in binary data would upset the count. Nesting inside
// skipped groups counts towards the limit too.
void TRtfParser::SkipGroup() {
  // The group is open (its state pushed); skip to its closing brace.
  int depth = 1;
  while (depth > 0) {
    NeedBytes(1);
    const char c = in_[pos_++];
    if (c == '{') {
      if (static_cast<int>(stack_.size()) + depth >= kMaxRtfNesting)
        Fail(Format(kMsgTooDeep, kMaxRtfNesting));
      ++depth;
    } else if (c == '}') {
      --depth;
    } else if (c == '\\') {
      NeedBytes(1);
      const char w = in_[pos_];
      if (!((w >= 'a' && w <= 'z') || (w >= 'A' && w <= 'Z'))) {
        ++pos_;  // a symbol; \{ \} \\ are not braces
        continue;
      }
      const size_t start = pos_;
      while (pos_ < in_.size() &&
             ((in_[pos_] >= 'a' && in_[pos_] <= 'z') || (in_[pos_] >= 'A' && in_[pos_] <= 'Z')))
        ++pos_;
      const std::string_view word = in_.substr(start, pos_ - start);
      int64_t value = 0;
      bool negative = false;
      if (pos_ < in_.size() && in_[pos_] == '-') {
        negative = true;
        ++pos_;
      }
      while (pos_ < in_.size() && in_[pos_] >= '0' && in_[pos_] <= '9')
        value = std::min<int64_t>(value * 10 + (in_[pos_++] - '0'), INT32_MAX);
      if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
      // The bytes of \bin are stepped over by their length, since they may look like braces.
      if (word == "bin" && !negative) {
        NeedBytes(static_cast<size_t>(value));
        pos_ += static_cast<size_t>(value);
      }
    }
  }
  // The closing brace has been consumed, so Parse will not call PopGroup for this group and the
  // saved state is put back here.
  st_ = std::move(stack_.back());
  stack_.pop_back();
}

// Takes a plain byte of the input: a hex digit inside a picture, elsewhere a character in
// Windows-1252.
void TRtfParser::TextByte(char c) {
  if (st_.dest == TDest::Picture) {
    if (IsRtfBlank(c)) return;
    const int v = HexValue(c);
    if (v < 0) Fail(Format(kMsgBadHex, static_cast<int64_t>(pos_ - 1)));
    TPicture& pict = pictures_[st_.picture];
    // Two digits make a byte and may be split over lines, so the first waits in the picture: "4",
    // a line end and "a" give 4 * 16 + 10 = 74.
    if (pict.nibble < 0) {
      pict.nibble = v;
    } else {
      if (static_cast<size_t>(pict.bytes.size()) >= kMaxRtfPictureBytes)
        Fail(Format(kMsgPictureTooLarge, static_cast<int>(kMaxRtfPictureBytes >> 20)));
      pict.bytes.append(static_cast<char>(pict.nibble * 16 + v));
      pict.nibble = -1;
    }
    return;
  }
  // Plain char may be signed; without the cast, bytes from 0x80 up would be negative there and
  // fail the test against 0x20.
  const auto u = static_cast<unsigned char>(c);
  if (c == '\t')
    TextChar('\t');
  else if (u >= 0x20)
    TextChar(Cp1252ToUnicode(u));
}

void TRtfParser::UnicodeChar(int value) {
  // \u takes a signed 16-bit number; negative values stand for 32768..65535.
  const int v =
      value < 0 ? ClampParam(int64_t{value} + 65536, 0, 65535) : ClampParam(value, 0, 65535);
  TextChar(static_cast<char16_t>(v));
}

void TRtfParser::TextChar(char16_t ch) {
  // Surrogate pairs arrive as two \u; a half without its partner becomes
  // the replacement character.
  if (QChar::isHighSurrogate(ch)) {
    // Two high halves in a row: the first has lost its partner and is replaced, the second starts
    // waiting.
    if (pendingHigh_ != 0) DestChar(0xFFFD);
    pendingHigh_ = ch;
    return;
  }
  if (pendingHigh_ != 0) {
    const char16_t high = pendingHigh_;
    pendingHigh_ = 0;
    if (QChar::isLowSurrogate(ch)) {
      DestChar(high);
      DestChar(ch);
      return;
    }
    // Replaces the lone high half; the character that came instead of its partner is still
    // delivered below.
    DestChar(0xFFFD);
  } else if (QChar::isLowSurrogate(ch)) {
    ch = 0xFFFD;
  }
  DestChar(ch);
}

// Sends a finished character to the current destination. Font names and colour entries both end at
// a semicolon, and the index of a colour is its place in the table.
void TRtfParser::DestChar(char16_t ch) {
  switch (st_.dest) {
    case TDest::Text:
      AddChar(ch);
      break;
    case TDest::FontTable:
      if (ch == ';') {
        // When a font number occurs twice, the later name replaces the earlier one.
        fonts_[fontNum_] = fontName_.trimmed();
        fontName_.clear();
      } else if (ch >= 0x20 && ch != 0x2028 && ch != 0x2029) {
        // A font name is one line of text.
        fontName_ += QChar(ch);
      }
      break;
    case TDest::ColorTable:
      if (ch == ';') {
        // The table ";\red255\green0\blue0;" gives an entry 0 without a colour and an entry 1 that
        // is red, so \cf1 prints red.
        colors_.push_back(colorSet_ ? std::optional<QColor>(QColor(red_, green_, blue_))
                                    : std::nullopt);
        red_ = green_ = blue_ = 0;
        colorSet_ = false;
      }
      break;
    case TDest::FieldInst:
      // Appended character by character, because the instruction may be spread over several groups
      // with their own formatting.
      fields_[st_.field].instruction += QChar(ch);
      break;
    case TDest::Picture:
      break;
  }
}

TRunKey TRtfParser::CurrentKey() const {
  TRunKey key{st_.ch, -1};
  // Text inside a field of an unrecognised kind gets no field index, so its result stays in the
  // document as ordinary text.
  if (st_.field >= 0 && st_.fieldResult && fields_[st_.field].kind != TDocFieldKind::None)
    key.field = st_.field;
  return key;
}

void TRtfParser::AddChar(char16_t ch) {
  // Text after \page: the paragraph before it ends here with its break, so "a\page b\par" gives
  // "a" with a break after it, and then "b". Both take the paragraph state of their own end.
  if (cur_.breakAfter) EndParagraph(TParaEnd::Par);
  const TRunKey key = CurrentKey();
  // Starts a run at the beginning of a paragraph, after a picture, or when the format or field
  // changes; otherwise the character joins the last run.
  if (cur_.runs.empty() || cur_.runs.back().picture >= 0 || !(cur_.runs.back().key == key))
    AddRun(TRun{key, {}, -1});
  cur_.runs.back().text += QChar(ch);
  if (key.field >= 0) fields_[key.field].hasText = true;
}

// Characters, pictures and field placeholders pass through here, so the limit holds for the sum of
// them.
void TRtfParser::AddRun(TRun run) {
  if (static_cast<int>(cur_.runs.size()) >= kMaxRtfRunsPerParagraph)
    Fail(Format(kMsgTooManyRuns, kMaxRtfRunsPerParagraph));
  cur_.runs.push_back(std::move(run));
}

// Counts paragraphs and also the empty cells that fill up short table rows, so a table with one
// very wide row and many short ones meets the limit before it is built.
void TRtfParser::CountParagraphs(int64_t n) {
  paragraphs_ += n;
  if (paragraphs_ > kMaxRtfParagraphs) Fail(Format(kMsgTooManyParagraphs, kMaxRtfParagraphs));
}

// Moves the gathered runs into a paragraph with the state in force at its end; a \qc anywhere
// before the \par therefore centres the whole paragraph. The paragraph goes to the document or to
// the pending cell.
void TRtfParser::EndParagraph(TParaEnd how) {
  CountParagraphs(1);
  TPara p;
  p.props = st_.para;
  p.mark = st_.ch;
  p.runs = std::move(cur_.runs);
  p.breakAfter = cur_.breakAfter;
  cur_ = TPara{};
  // \cell and \nestcell mean a table even when \intbl is absent; a plain \par follows the
  // paragraph state.
  const bool inTable = how != TParaEnd::Par || st_.para.inTable;
  if (!inTable) {
    // The first paragraph outside a table ends the table before it, which must reach elements_
    // first to keep the order of the document.
    CloseTable();
    elements_.emplace_back(std::move(p));
    return;
  }
  // Page breaks asked for inside a table are dropped.
  p.breakAfter = false;
  p.props.pageBreakBefore = false;
  tableOpen_ = true;
  pendingCell_.paras.push_back(std::move(p));
  // A \par inside a cell only adds a paragraph to it: "a\par b\cell" is one cell of two
  // paragraphs.
  if (how == TParaEnd::Cell) {
    if (static_cast<int>(pendingRow_.cells.size()) >= kMaxRtfTableColumns)
      Fail(Format(kMsgTooManyColumns, kMaxRtfTableColumns));
    pendingRow_.cells.push_back(std::move(pendingCell_));
    pendingCell_ = TRtfCell{};
  }
}

// Completes the row. The definition is read at this point and not at the first cell, so it may
// stand before the cells or be repeated after them, just before \row.
void TRtfParser::EndRow() {
  // Text after the last \cell of a row is one more cell.
  if (!cur_.runs.empty()) {
    EndParagraph(TParaEnd::Cell);
  } else if (!pendingCell_.paras.empty()) {
    if (static_cast<int>(pendingRow_.cells.size()) >= kMaxRtfTableColumns)
      Fail(Format(kMsgTooManyColumns, kMaxRtfTableColumns));
    pendingRow_.cells.push_back(std::move(pendingCell_));
    pendingCell_ = TRtfCell{};
  }
  tableOpen_ = true;
  // A \row without cells adds no row.
  if (pendingRow_.cells.empty()) return;
  pendingRow_.rights = rowDef_.rights;
  pendingRow_.gap = rowDef_.gap;
  pendingRow_.border = rowDef_.border;
  pendingRow_.header = rowDef_.header;
  table_.rows.push_back(std::move(pendingRow_));
  pendingRow_ = TRow{};
}

// Ends the open table, if there is one. A cell or row that was begun but not closed by \cell or
// \row is kept and completed with the current definition.
void TRtfParser::CloseTable() {
  if (!tableOpen_) return;
  tableOpen_ = false;
  if (!pendingCell_.paras.empty()) {
    pendingRow_.cells.push_back(std::move(pendingCell_));
    pendingCell_ = TRtfCell{};
  }
  if (!pendingRow_.cells.empty()) {
    pendingRow_.rights = rowDef_.rights;
    pendingRow_.gap = rowDef_.gap;
    pendingRow_.border = rowDef_.border;
    pendingRow_.header = rowDef_.header;
    table_.rows.push_back(std::move(pendingRow_));
    pendingRow_ = TRow{};
  }
  if (!table_.rows.empty()) {
    // Rows with fewer cells than the widest are filled up with empty ones.
    size_t widest = 0, cells = 0;
    for (const TRow& row : table_.rows) {
      widest = std::max(widest, row.cells.size());
      cells += row.cells.size();
    }
    // With rows of 3, 1 and 2 cells the grid has 3 * 3 = 9 places for 6 cells, so 3 empty cells
    // are counted.
    CountParagraphs(static_cast<int64_t>(widest * table_.rows.size() - cells));
    elements_.emplace_back(std::move(table_));
  }
  table_ = TTable{};
}

// Stores what is pending when the document group closes. A last paragraph is added even when it is
// empty, so "a\par" at the end gives "a" and an empty paragraph, and a table at the end is
// followed by a paragraph.
void TRtfParser::FinishDocument() {
  if (st_.para.inTable && !cur_.runs.empty()) EndParagraph(TParaEnd::Cell);
  CloseTable();
  TPara last;
  last.props = st_.para;
  last.props.inTable = false;
  last.mark = st_.ch;
  last.runs = std::move(cur_.runs);
  last.breakAfter = cur_.breakAfter;
  cur_ = TPara{};
  CountParagraphs(1);
  elements_.emplace_back(std::move(last));
}

void TRtfParser::StartPicture() {
  // Counts pictures as they are opened, including those that turn out to be unusable.
  if (static_cast<int>(pictures_.size()) >= kMaxRtfPictures)
    Fail(Format(kMsgTooManyPictures, kMaxRtfPictures));
  pictures_.emplace_back();
  st_.picture = static_cast<int>(pictures_.size()) - 1;
  st_.dest = TDest::Picture;
}

// Checks the gathered bytes, works out the printed size and puts the picture in the paragraph. A
// picture of another type, or one whose size cannot be read, loses its bytes and gets no run,
// while the rest of the document is read on.
void TRtfParser::FinishPicture(int index) {
  TPicture& pict = pictures_[index];
  // A first digit is still waiting for its second, so the number of hex digits was odd.
  if (pict.nibble >= 0) Fail(Format(kMsgBadHex, static_cast<int64_t>(pos_ - 1)));
  if (!pict.supported || PictureTypeOf(pict.bytes) == TPictureType::None) {
    pict.bytes.clear();
    return;
  }
  QBuffer buffer(&pict.bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // For PNG and JPEG the size comes from the header, so the limits below are checked before any
  // pixels are decoded.
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty()) {
    pict.bytes.clear();  // a picture without a readable size cannot be shown
    return;
  }
  // The decoded picture must fit the image reader's own allocation limit,
  // and so must all of them together: every one is decoded again each time
  // the document is drawn or printed.
  const int limitMb = QImageReader::allocationLimit();
  // Reckons 4 bytes per pixel: 4000 by 3000 pixels take 48,000,000 bytes. With a limit of 128 MB
  // (134,217,728 bytes) one such picture fits, but three together, at 144,000,000 bytes, do not.
  const int64_t decoded = int64_t{size.width()} * size.height() * 4;
  decodedPictureBytes_ += decoded;
  // A limit of 0 is Qt's way to say unlimited, so both checks are left out then.
  if (limitMb > 0 && decoded > (int64_t{limitMb} << 20))
    Fail(Format(kMsgPictureTooLargeUnpacked, limitMb));
  if (limitMb > 0 && decodedPictureBytes_ > (int64_t{limitMb} << 20))
    Fail(Format(kMsgPicturesTooLargeUnpacked, limitMb));
  // The stated size wins when it is sane; otherwise the picture's own at 96 dpi.
  auto twipsOf = [](int goal, int scale, int pixels) {
    // A goal of 1440 at 50 percent gives 720 twips. Without a goal a picture 96 pixels wide
    // becomes 96 * 15 = 1440 twips, one inch, and the scale plays no part.
    const int64_t stated = int64_t{goal} * scale / 100;
    const int64_t value =
        stated > 0 ? stated : static_cast<int64_t>(pixels * kTwipsPerFormatUnit + 0.5);
    return ClampParam(value, 1, kMaxMeasureTwips);
  };
  pict.widthTwips = twipsOf(pict.goalW, pict.scaleX, size.width());
  pict.heightTwips = twipsOf(pict.goalH, pict.scaleY, size.height());
  ++acceptedPictures_;
  // As in AddChar: a picture after \page belongs to the next paragraph.
  if (cur_.breakAfter) EndParagraph(TParaEnd::Par);
  AddRun(TRun{CurrentKey(), QString(QChar::ObjectReplacementCharacter), index});
}

// Runs when the field's group closes. A result that had text is already stored; otherwise a
// recognised field gets a placeholder, such as «Naam» for MERGEFIELD Naam or a 1 for a page
// number.
void TRtfParser::FinishField(int index) {
  TField& field = fields_[index];
  if (field.hasText) return;
  // A field without \fldrslt has not been parsed yet; for one with an empty result this repeats
  // the work with the same outcome.
  ParseInstruction(field);
  if (field.kind != TDocFieldKind::None) {
    // A field without a result keeps a visible place in the document.
    const QString text = field.kind == TDocFieldKind::Merge ? QStringLiteral("«%1»").arg(field.code)
                                                            : QStringLiteral("1");
    // Built by hand, because CurrentKey leaves the field out when no result group is being read.
    TRunKey key{st_.ch, index};
    AddRun(TRun{key, text, -1});
    field.hasText = true;
  }
}

// Splits the instruction into words and quoted arguments. The first word, in any case, gives the
// kind. A backslash in an instruction is doubled in the file and has been reduced to one by
// HandleSymbol, so the switches arrive here as \b and \f.
void TRtfParser::ParseInstruction(TField& field) const {
  const QString text = field.instruction.trimmed();
  qsizetype i = 0;
  auto token = [&]() -> QString {
    while (i < text.size() && text[i].isSpace())
      ++i;
    if (i < text.size() && text[i] == '"') {
      // A quoted argument; \" and \\ stand for a quote and a backslash.
      QString t;
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\'))
          ++i;
        t += text[i];
      }
      // Steps over the closing quote. When it is missing, i ends one past the length, which the
      // comparisons with size() allow for. At the end of the text a token is empty.
      ++i;
      return t;
    }
    const qsizetype start = i;
    while (i < text.size() && !text[i].isSpace())
      ++i;
    return text.mid(start, i - start);
  };
  const QString name = token().toUpper();
  // Reset first, as the same field may be parsed twice.
  field.kind = TDocFieldKind::None;
  if (name == "MERGEFIELD") {
    field.code = token();
    // A merge field without a name is not treated as a field.
    if (!field.code.isEmpty()) field.kind = TDocFieldKind::Merge;
    // The switches \b and \f: a text printed before or after a value
    // that is not empty. Other switches are read past.
    while (i < text.size()) {
      const QString option = token();
      if (option.compare(QStringLiteral("\\b"), Qt::CaseInsensitive) == 0)
        field.before = token();
      else if (option.compare(QStringLiteral("\\f"), Qt::CaseInsensitive) == 0)
        field.after = token();
    }
  } else if (name == "PAGE") {
    field.kind = TDocFieldKind::Page;
  } else if (name == "NUMPAGES") {
    field.kind = TDocFieldKind::PageCount;
  } else if (name == "NEXTPAGE") {
    field.kind = TDocFieldKind::NextPage;
  } else if (name == "PREVPAGE") {
    field.kind = TDocFieldKind::PrevPage;
  }
}

// ---- Building the document ----

QTextCharFormat TRtfParser::CharFormat(const TCharState& ch, int field) const {
  QTextCharFormat f;
  // Looked up while building, so \deff may stand before or after the font table. An unknown number
  // falls back to the default font, and a missing or empty name to Arial.
  auto font = fonts_.find(ch.font < 0 ? deff_ : ch.font);
  if (font == fonts_.end()) font = fonts_.find(deff_);
  const QString family =
      font != fonts_.end() && !font->second.isEmpty() ? font->second : QStringLiteral("Arial");
  f.setFontFamilies({family});
  // An odd number of half-points gives a half size: 21 is 10.5 points.
  f.setFontPointSize(ch.halfPoints / 2.0);
  if (ch.bold) f.setFontWeight(QFont::Bold);
  if (ch.italic) f.setFontItalic(true);
  if (ch.underline) f.setFontUnderline(true);
  // Colour 0, a number outside the table and an entry without a colour leave the foreground unset.
  if (ch.color > 0 && ch.color < static_cast<int>(colors_.size()) && colors_[ch.color])
    f.setForeground(*colors_[ch.color]);
  if (field >= 0) {
    SetField(f, fields_[field].kind, fields_[field].code);
    SetFieldInstance(f, fields_[field].instance);
    if (fields_[field].kind == TDocFieldKind::Merge)
      SetMergeFieldFrame(f, fields_[field].before, fields_[field].after);
  }
  return f;
}

QTextBlockFormat TRtfParser::BlockFormat(const TParaState& p, bool breakAfter) const {
  QTextBlockFormat f;
  switch (p.align) {
    case 1:
      f.setAlignment(Qt::AlignRight);
      break;
    case 2:
      f.setAlignment(Qt::AlignHCenter);
      break;
    case 3:
      f.setAlignment(Qt::AlignJustify);
      break;
    default:
      break;
  }
  // Zero values are not written, so the format carries only properties that differ from the
  // default.
  if (p.li != 0) twips::SetLeftIndent(f, p.li);
  if (p.ri != 0) twips::SetRightIndent(f, p.ri);
  if (p.fi != 0) twips::SetFirstIndent(f, p.fi);
  if (p.sb != 0) twips::SetSpaceBefore(f, p.sb);
  if (p.sa != 0) twips::SetSpaceAfter(f, p.sa);
  if (p.sl != 0) twips::SetLineSpacing(f, p.sl, p.slMultiple);
  // Must come after the indents above, since the stops are stored relative to the start of the
  // first line.
  if (!p.tabs.empty()) twips::SetTabStops(f, p.tabs);
  if (p.borderSides != 0) {
    TParaBorder border{p.borderSides, p.borderWidth, p.borderSpace, QColor(Qt::black)};
    if (p.borderColor > 0 && p.borderColor < static_cast<int>(colors_.size()) &&
        colors_[p.borderColor])
      border.color = *colors_[p.borderColor];
    SetParagraphBorder(f, border);
  }
  if (p.keepWithNext) SetKeepWithNext(f, true);
  // A paragraph can have a break on both sides, so the flags are combined.
  QTextFormat::PageBreakFlags breaks = QTextFormat::PageBreak_Auto;
  if (p.pageBreakBefore) breaks |= QTextFormat::PageBreak_AlwaysBefore;
  if (breakAfter) breaks |= QTextFormat::PageBreak_AlwaysAfter;
  if (breaks != QTextFormat::PageBreak_Auto) f.setPageBreakPolicy(breaks);
  return f;
}

void TRtfParser::InsertPara(QTextCursor& c, const TPara& p, bool reuseBlock,
                            QTextDocument& doc) const {
  const QTextBlockFormat bf = BlockFormat(p.props, p.breakAfter);
  // The paragraph mark belongs to no field, hence the -1.
  const QTextCharFormat mark = CharFormat(p.mark, -1);
  // A new document, a table cell and the place after a table already have an empty block. The
  // first paragraph there takes it over; inserting another would leave an empty line above the
  // text.
  if (reuseBlock) {
    c.setBlockFormat(bf);
    c.setBlockCharFormat(mark);
  } else {
    c.insertBlock(bf, mark);
  }
  for (const TRun& run : p.runs) {
    if (run.picture >= 0) {
      const TPicture& pict = pictures_[run.picture];
      // The resource is added to the target document under a fresh name, so each picture run has
      // its own.
      c.insertImage(PictureFormat(AddPicture(doc, pict.bytes), pict.widthTwips, pict.heightTwips));
    } else {
      c.insertText(run.text, CharFormat(run.key.ch, run.key.field));
    }
  }
}

void TRtfParser::InsertTable(QTextCursor& c, const TTable& t, QTextDocument& doc) const {
  // Rows with fewer cells are filled up with empty cells; the widest row
  // gives the columns their widths.
  const TRow* widest = &t.rows.front();
  for (const TRow& row : t.rows)
    if (row.cells.size() > widest->cells.size()) widest = &row;
  const int cols = static_cast<int>(widest->cells.size());
  QList<QTextLength> widths;
  int left = 0, lastWidth = kTwipsPerInch;
  for (int i = 0; i < cols; ++i) {
    int width = lastWidth;
    if (i < static_cast<int>(widest->rights.size())) {
      // Right edges are measured from the left of the table: 2000 and 5000 give widths of 2000 and
      // 3000. An edge to the left of the previous one gives a width of 0. Columns without an edge
      // repeat the last width, or one inch when there is none.
      width = std::clamp(widest->rights[i] - left, 0, kMaxMeasureTwips);
      left = widest->rights[i];
    }
    lastWidth = width;
    widths.append(QTextLength(QTextLength::FixedLength, twips::ToFormat(width)));
  }
  QTextTableFormat tf;
  tf.setColumnWidthConstraints(widths);
  tf.setCellSpacing(0);
  // \trgaph is half the space between the columns, so it serves as padding on either side of a
  // cell.
  tf.setCellPadding(twips::ToFormat(widest->gap));
  tf.setBorderCollapse(true);
  if (widest->border > 0) {
    tf.setBorder(twips::ToFormat(widest->border));
    tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    tf.setBorderBrush(Qt::black);
  } else {
    tf.setBorder(0);
    tf.setBorderStyle(QTextFrameFormat::BorderStyle_None);
  }
  // The table's first rows marked as header rows.
  int headers = 0;
  // Qt takes a number of rows from the top, so counting stops at the first row without \trhdr; a
  // marked row further down is an ordinary row.
  while (headers < static_cast<int>(t.rows.size()) && t.rows[headers].header)
    ++headers;
  tf.setHeaderRowCount(headers);
  QTextTable* table = c.insertTable(static_cast<int>(t.rows.size()), cols, tf);
  for (int r = 0; r < static_cast<int>(t.rows.size()); ++r) {
    const TRow& row = t.rows[r];
    for (int col = 0; col < static_cast<int>(row.cells.size()); ++col) {
      // A new cell holds one empty block, which its first paragraph takes over. Cells beyond the
      // end of a short row keep that block and stay empty.
      QTextCursor cc = table->cellAt(r, col).firstCursorPosition();
      bool first = true;
      for (const TPara& p : row.cells[col].paras) {
        InsertPara(cc, p, first, doc);
        first = false;
      }
    }
  }
  // The end of the last cell is still inside the table; one block further is the block after it,
  // which Build fills with the next paragraph.
  c = table->lastCursorPosition();
  c.movePosition(QTextCursor::NextBlock);
}

// Replaces the content of the document with the model. Undo is off meanwhile and restored at the
// end, and the document comes out unmodified, as after a load.
void TRtfParser::Build(QTextDocument& doc) const {
  const bool undo = doc.isUndoRedoEnabled();
  doc.setUndoRedoEnabled(false);
  // Before the preparation and the page layout, which is kept in the root frame's format and would
  // be lost with the old content.
  doc.clear();
  PrepareDocument(doc);
  TPageLayout page = page_;
  page.landscape = landscape_;
  // A landscape sheet given as 16838 by 11906 is stored as 11906 by 16838; with the flag set,
  // PageWidth answers 16838 again.
  if (landscape_ && page.paperWidth > page.paperHeight)
    std::swap(page.paperWidth, page.paperHeight);  // kept upright, turned by the flag
  // A sheet with a side below one inch is replaced by the default A4, along with its margins and
  // orientation.
  if (page.paperWidth < kTwipsPerInch || page.paperHeight < kTwipsPerInch) page = TPageLayout{};
  // Margins that leave less than half an inch of body go back to the defaults together: on A4 with
  // 6000 twips left and right the body would be 11906 - 12000 = -94 wide.
  if (page.BodyWidth() < kTwipsPerInch / 2 || page.BodyHeight() < kTwipsPerInch / 2) {
    const TPageLayout defaults;
    page.marginLeft = defaults.marginLeft;
    page.marginRight = defaults.marginRight;
    page.marginTop = defaults.marginTop;
    page.marginBottom = defaults.marginBottom;
  }
  SetPageLayout(doc, page);
  // One edit: the layout runs once at its end, not after every insertion
  // (a table would be laid out again for each of its cells).
  QTextCursor edit(&doc);
  // The edit block is held by a cursor of its own, because InsertTable assigns a new position to
  // the one that inserts.
  edit.beginEditBlock();
  QTextCursor c(&doc);
  bool reuse = true;  // the document's first block, or the block after a table
  for (const TElement& element : elements_) {
    if (const TPara* p = std::get_if<TPara>(&element)) {
      InsertPara(c, *p, reuse, doc);
      reuse = false;
    } else {
      InsertTable(c, std::get<TTable>(element), doc);
      reuse = true;
    }
  }
  edit.endEditBlock();
  doc.setUndoRedoEnabled(undo);
  doc.setModified(false);
}

// Reads data that is not RTF as lines of text, each a paragraph in the default format on the
// default page. Empty input gives one empty paragraph. The size check comes before the document is
// cleared, so an error leaves it as it was.
void ReadPlainText(QTextDocument& doc, std::string_view data) {
  QByteArray bytes(data.data(), static_cast<qsizetype>(data.size()));
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8(bytes);
  // One invalid sequence means the text is not UTF-8, and the whole input is read again as
  // Windows-1252: "caf" followed by the single byte 0xE9 becomes "café".
  if (utf8.hasError()) {
    text.clear();
    text.reserve(bytes.size());
    for (char c : bytes)
      text += QChar(Cp1252ToUnicode(static_cast<unsigned char>(c)));
  }
  // Pairs go first; replacing single carriage returns before them would turn one Windows line end
  // into two.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QChar('\r'), QChar('\n'));
  // There is one line more than there are line ends, so a count equal to the limit is already too
  // many. Counting first avoids splitting a text that will be refused.
  if (text.count(QChar('\n')) >= kMaxRtfParagraphs)
    throw ERtfError(Format(kMsgTooManyParagraphs, kMaxRtfParagraphs));
  const QStringList lines = text.split(QChar('\n'));
  const bool undo = doc.isUndoRedoEnabled();
  doc.setUndoRedoEnabled(false);
  doc.clear();
  PrepareDocument(doc);
  SetPageLayout(doc, TPageLayout{});
  QTextCursor c(&doc);
  c.beginEditBlock();
  const QTextCharFormat plain = PlainCharFormat();
  c.setBlockCharFormat(plain);
  for (qsizetype i = 0; i < lines.size(); ++i) {
    // The cleared document already has a block for the first line.
    if (i > 0) c.insertBlock(QTextBlockFormat(), plain);
    if (!lines[i].isEmpty()) c.insertText(lines[i], plain);
  }
  c.endEditBlock();
  doc.setUndoRedoEnabled(undo);
  doc.setModified(false);
}

}  // namespace

// Looks at the start only, after an optional byte order mark and blanks; whether the rest is well
// formed is for Parse to find out. Empty data is not RTF.
bool IsRtf(std::string_view data) {
  if (data.substr(0, 3) == "\xEF\xBB\xBF") data.remove_prefix(3);
  while (!data.empty() && IsRtfBlank(data.front()))
    data.remove_prefix(1);
  return data.substr(0, 5) == "{\\rtf";
}

// The entry point: data that starts as RTF is parsed and then built, other data is read as plain
// text. The size limit applies to both and is checked before any work is done.
void ReadRtf(QTextDocument& doc, std::string_view data, const TRtfReadOptions& options) {
  if (data.size() > kMaxRtfBytes)
    throw ERtfError(Format(kMsgTooLarge, static_cast<int>(kMaxRtfBytes >> 20)));
  if (!IsRtf(data)) {
    ReadPlainText(doc, data);
    return;
  }
  // IsRtf has established that only a byte order mark and blanks stand before this brace.
  const size_t start = data.find('{');
  // The separator for decimal tab stops; a null character in the options stands for the one in the
  // program's format settings.
  const QChar decimal = options.decimalSeparator.isNull() ? QChar(FormatSettings().DecimalSeparator)
                                                          : options.decimalSeparator;
  TRtfParser parser(data.substr(start), decimal);
  parser.Parse();
  parser.Build(doc);
}
