// Our RTF reader: what the program's templates, letters and memos use, read
// into a QTextDocument (see rtfDocument.h for the model). Text that is not
// RTF loads as plain text.
//
// Read: font and colour tables; fonts, sizes, bold, italic, underline and
// colour per run; paragraph alignment, indents, spacing, tab stops (left,
// right, centre, decimal), tabs, line breaks, page breaks (\page ends the
// paragraph with a break after it) and page-break-before; tables; PNG and
// JPEG pictures in twips; paper size, margins and orientation; merge fields
// and page fields; cp1252 \'xx and \uN/\ucN. Every other control word, every
// {\*...} destination and the header and footer groups are skipped.
//
// Outside input is bounded: past a bound below, on bad hex, on a truncated
// document or on unbalanced braces, reading stops with ERtfError (a Dutch
// message naming the limit) and the document is left as it was. Numbers out
// of range are clamped, rows with too few cells are filled with empty cells,
// and pictures that cannot be shown are dropped.
#pragma once

#include <QChar>
#include <QTextDocument>
#include <cstddef>
#include <string_view>

#include "All/zylBase.h"

class ERtfError : public EZylException {
 public:
  using EZylException::EZylException;
};

inline constexpr size_t kMaxRtfBytes = size_t{64} << 20;
inline constexpr int kMaxRtfNesting = 200;
inline constexpr size_t kMaxRtfPictureBytes = size_t{32} << 20;
inline constexpr int kMaxRtfTableColumns = 63;
inline constexpr int kMaxRtfPictures = 500;
// Paragraphs, table cells included (each holds one at least): about two
// thousand pages. Each costs the layout far more than its bytes.
inline constexpr int kMaxRtfParagraphs = 100000;
// Per paragraph; every copy of a paragraph's properties carries them.
inline constexpr int kMaxRtfTabStops = 64;
// Runs of their own format (pictures and fields included) per paragraph:
// laying out a paragraph takes time that grows with the square of its runs.
inline constexpr int kMaxRtfRunsPerParagraph = 500;

struct TRtfReadOptions {
  // The character that decimal tabs align on; none = the program's decimal
  // separator (FormatSettings).
  QChar decimalSeparator;
};

// Whether the data starts as RTF does ("{\rtf", after a byte-order mark and
// blanks).
bool IsRtf(std::string_view data);

// Replaces the document's content and page layout by the data.
void ReadRtf(QTextDocument& doc, std::string_view data, const TRtfReadOptions& options = {});
